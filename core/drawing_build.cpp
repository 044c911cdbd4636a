// Building the drawing of a parts row and view, the rebuild of the current
// draw data, and the layout of all views of a row side by side.
#include <cmath>
#include <cstring>

#include "bxrdata_internal.h"
#include "bxrdrawing.h"
#include "bxrstr.h"
#include "bxrvalues.h"
#include "programs/bxrinterp.h"
#include "programs/interp_internal.h"
#include "programs/prg_internal.h"
#include "section_image.h"

namespace {

constexpr int kMarkerSize = 1024;
constexpr int kViews = 8;

// The program messages of a current data borrow the texts of the program
// that made them; they are dropped before that program is replaced.
void drop_messages(bxrcurrentdata* cur) {
  bxr_free(cur->prgMsgs);
  cur->prgMsgs = nullptr;
  cur->prgMsgCount = 0;
}

// The data file a drawing reads its programs from: the given path, or the
// data file when none is given. A small container is read once and held for
// every view the drawing builds.
struct ProgramFile {
  ProgramFile(bxrcurrentdb* db, const char* path)
      : name(bxrIsStrNull(path) ? db->data.dataFilePath : path) {
    image.load(name);
  }
  const char* name;
  bxr::FileImage image;
};

// Reads and runs the row's program for one view into the current draw data.
int build_single(bxrcurrentdb* db, ProgramFile& file, int row, int view) {
  DrawData* dd = db->currentDraw;
  if (!dd || !dd->program) return 0;
  bxr_strncpy(db->data.sectionName, bxrgetSectionNameByIndex(db, row), sizeof db->data.sectionName);
  char start[kMarkerSize], end[kMarkerSize];
  bxrGetSectionNamePair(db, nullptr, row, view, start, end);
  drop_messages(&dd->current);
  bxrprg_free(dd->program);
  bxrprg_ini(dd->program);
  if (file.image.held())
    bxrPrgReadHeld(dd->program, file.image, start, end);
  else
    bxrprgread(dd->program, file.name, start, end);
  if (!dd->program->loaded || !dd->elements) return 0;
  bxrEleDataFree(dd->elements);
  bxrEleDataIni(dd->elements);
  return bxrEleDataSet(dd) ? 1 : 0;
}

// An extent moved 2 units away from 0 (a value at 0 stays).
double padded(double v) {
  int side = bxrCompLen(v, 0.0);
  return side > 0 ? v + 2.0 : (side < 0 ? v - 2.0 : v);
}

int build_all_views(bxrcurrentdb* db, const char* path, uint64_t target, int row,
                    const bxrTranslate* place) {
  if (target >= kBxrFirstViewDrawID && target <= kBxrLastViewDrawID) return 0;
  // 1. The target, new and current.
  bxrDelDrawDataByID(db, target);
  DrawData* T = bxrNewDrawData(target, db, nullptr, &db->drawList);
  if (!T) return 0;
  T->owner = db;
  db->currentDraw = T;
  // 2. Every offered view into its work draw data, from one reading of the
  // data file.
  bool offered[kViews] = {};
  int last = -1;
  ProgramFile file(db, path);
  for (int i = 0; i < kViews; ++i) {
    if (!bxrViewFlagOfRow(db, row, i)) continue;
    offered[i] = true;
    last = i;
    if (bxrCreateNewDrawData(kBxrFirstViewDrawID + i, db, row, i)) build_single(db, file, row, i);
  }
  // 3. The target's values for the row; the cell identities come from the
  // last view built (the current draw data now).
  T = bxrGetCurrentDrawDataByID(db, target);
  DrawData* lastView = db->currentDraw;
  if (!T) return 0;
  T->partsRow = row;
  db->currentDraw = T;
  bxrcurrentdata_free(&T->current);
  bxrSetCurrentData(db, &T->current, row);
  db->currentDraw = lastView;
  if (lastView && lastView != T) bxrCurrentData_CopyCellIdentities(db, target);
  // 4. Side by side, left to right in view order.
  double offset = 0.0, prevMaxX = 0.0;
  bool first = true;
  for (int i = 0; i < kViews; ++i) {
    if (!offered[i]) continue;
    T->view = i;
    DrawData* v = bxrGetCurrentDrawDataByID(db, kBxrFirstViewDrawID + i);
    if (!v || !v->elements || !T->elements) continue;
    bxrTranslate_ini(&v->elements->place);
    if (place) {
      v->elements->place.angle = place->angle;
      v->elements->place.mirror = place->mirror;
    }
    double E[4] = {0, 0, 0, 0};
    bxrGetPlacedDrawLimit(v->elements, E);
    for (double& e : E) e = padded(e);
    if (!first) offset += prevMaxX + std::fabs(E[2]);
    first = false;
    prevMaxX = E[0];
    bxrTranslate_ini(&T->elements->place);
    T->elements->place.x = offset;
    bxrMergeDrawData(v, T, nullptr);
  }
  if (T->elements) bxrTranslate_ini(&T->elements->place);
  // 5. The work draw data go; the target is current.
  for (int i = 0; i < kViews; ++i)
    if (offered[i]) bxrDelDrawDataByID(db, kBxrFirstViewDrawID + i);
  db->currentDraw = bxrGetCurrentDrawDataByID(db, target);
  return last >= 0 ? 1 : 0;
}

}  // namespace

int bxrReSetCurrentEleData(bxrcurrentdb* db) {
  if (!db || !db->currentDraw || !db->currentDraw->elements) return 0;
  DrawData* dd = db->currentDraw;
  bxrEleDataFree(dd->elements);
  bxrEleDataIni(dd->elements);
  return bxrEleDataSet(dd) ? 1 : 0;
}

int bxrBuildRowDrawing(bxrcurrentdb* db, const char* path, uint64_t target, int row, int view,
                       const bxrTranslate* place) {
  if (!db) return 0;
  if (view >= kViews) return build_all_views(db, path, target, row, place);
  if (!db->currentDraw || !db->currentDraw->program) return 0;
  ProgramFile file(db, path);
  return build_single(db, file, row, view);
}

extern "C" {

int bxrCreateNewDrawData(uint64_t id, bxrcurrentdb* db, int row, int view) {
  if (!db) return 0;
  bxrDelDrawDataByID(db, id);
  DrawData* dd = bxrNewDrawData(id, db, nullptr, &db->drawList);
  db->currentDraw = dd;
  if (!dd) return 0;
  dd->owner = db;
  bxrSetCurrentData(db, &dd->current, row);
  dd->partsRow = row;
  dd->view = view;
  return dd->program ? 1 : 0;
}

int bxrcurrentdatasetex(void* /*ignored*/, bxrcurrentdb* db, int row, int view) {
  if (!db || !db->currentDraw) return 0;
  DrawData* dd = db->currentDraw;
  dd->partsRow = row;
  dd->view = view;
  if (!dd->program || !dd->program->loaded) return 2;
  return bxrReSetCurrentEleData(db) ? 1 : 2;
}

}  // extern "C"

// The set command: draws the referenced child part that a variable refers
// to into the running drawing, mirrored, turned and moved.
//
// The child's drawing is built in the child context as draw data 0 (which
// stays the child's current draw data) and merged twice: mirrored into the
// work draw data 1, then turned and moved into the running draw data.
#include <cstdlib>
#include <memory>
#include <string>

#include "bxrdata_internal.h"
#include "bxrdrawing.h"
#include "bxrpartsid.h"
#include "bxrsettings.h"
#include "bxrstr.h"
#include "bxrvalues.h"
#include "programs/bxrexpr.h"
#include "programs/interp_internal.h"

namespace {

constexpr uint64_t kChildDraw = 0;
constexpr uint64_t kWorkDraw = 1;
constexpr int kNameSize = 1024;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

// Keeps values handed in through a parts ID away from the child.
struct PartsIDHidden {
  int old;
  PartsIDHidden() : old(bxr::partsid_set_load_status(0)) {}
  ~PartsIDHidden() { bxr::partsid_set_load_status(old); }
  PartsIDHidden(const PartsIDHidden&) = delete;
  PartsIDHidden& operator=(const PartsIDHidden&) = delete;
};

}  // namespace

namespace bxr {

int exec_setcmd(DrawData* dd, int index) {
  PrgCmd* c = bxrPrgCmdAt(dd->program, index);
  if (!c || !c->block || !dd->owner) return 0;
  // The children a part can draw are those loaded with it; the nesting is
  // bounded all the same.
  if (run_depth() >= run_limits().maxDepth || run_exhausted()) return 0;
  const auto& b = *static_cast<PrgSetBlock*>(c->block);
  bxrcurrentdb* db = dd->owner;
  const EleAttr attr{bxratoi(c->colour), bxratoi(c->lineType), 0, 0, 0};

  // 1. The reference variable by name, its child context and child row.
  char name[kNameSize] = {0};
  bxrCalcStr_Translate(b.referVar ? b.referVar : "", name, &db->data);
  int var = bxrCurrentData_CellByName(&dd->current, name);
  if (var < 0 || !bxrCheckDataVarList(&db->data, var) || db->data.vars[var].referStatus != 1)
    return 0;
  bxrcurrentdb* child = nullptr;
  int childRow = -1;
  if (!bxrResolveReferLink(db, var, db->data.currentRow, &child, nullptr, &childRow) || !child ||
      childRow < 0)
    return 0;
  // 2. The view as written (not an expression).
  const int view = bxratoi(b.view);
  // 3. The host names the data file of the child's program section.
  char start[kNameSize], end[kNameSize];
  bxrGetSectionNamePair(child, nullptr, childRow, view, start, end);
  std::string section(start);
  if (section.size() >= 2) section = section.substr(1, section.size() - 2);
  std::unique_ptr<BxrDatFileRequest, FreeDeleter> request(
      static_cast<BxrDatFileRequest*>(std::calloc(1, sizeof(BxrDatFileRequest))));
  if (!request) return 0;
  bxr::request_datfile(request.get(), db->data.vars[var].referPartsID, section.c_str());
  {
    // 4. and 5. The work draw data and the child's drawing.
    PartsIDHidden hidden;
    bxrCreateNewDrawData(kWorkDraw, child, childRow, view);
    bxrCreateNewDrawData(kChildDraw, child, childRow, view);
    const char* file = request->datfile[0] ? request->datfile : child->data.dataFilePath;
    bxrBuildRowDrawing(child, file, kChildDraw, childRow, view, nullptr);
  }
  // All views side by side use the work IDs and remove them; the work draw
  // data is made again when that happened.
  if (!bxrGetCurrentDrawDataByID(child, kWorkDraw)) {
    DrawData* w = bxrNewDrawData(kWorkDraw, child, nullptr, &child->drawList);
    if (w) w->owner = child;
  }
  DrawData* d0 = bxrGetCurrentDrawDataByID(child, kChildDraw);
  DrawData* d1 = bxrGetCurrentDrawDataByID(child, kWorkDraw);
  if (d0 && d1 && d0->elements && d1->elements) {
    // 6. Mirrored into the work draw data.
    bxrTranslate_ini(&d0->elements->place);
    d0->elements->place.mirror = b.mirror;
    bxrMergeDrawData(d0, d1, &attr);
    // 7. Turned and moved into the running drawing.
    bxrTranslate_ini(&d1->elements->place);
    d1->elements->place.angle = bxrgetcalc_value(b.angle, &dd->current);
    double x = bxrgetcalc_value(b.x, &dd->current);
    double y = bxrgetcalc_value(b.y, &dd->current);
    d1->elements->place.x = x;
    d1->elements->place.y = y;
    bxrMergeDrawData(d1, dd, &attr);
  }
  // 8. The child keeps its drawing as draw data 0.
  if (d0 && d0->elements) bxrTranslate_ini(&d0->elements->place);
  bxrDelDrawDataByID(child, kWorkDraw);
  bxrSetCurrentDrawDataByID(child, kChildDraw);
  bxrsetMakerNameFromData(child, request->maker);
  bxrsetHinnMeiFromData(child, request->product);
  return bxratoi(c->gotoText);
}

}  // namespace bxr

// Current-context wrappers of the parts data, its loading, the draw data and
// views, and the current values of the current draw data.
#include <cstdlib>
#include <cstring>

#include "bxrdata_internal.h"
#include "bxrdrawing.h"
#include "bxrenum.h"
#include "bxrfacade.h"
#include "facade_context.h"
#include "bxrsettings.h"
#include "bxrstr.h"
#include "bxrvalues.h"
#include "programs/bxrexpr.h"
#include "programs/bxrinterp.h"
#include "programs/bxrprg.h"

namespace {

using bxr::facade::db;

bxrcurrentdata* current() {
  DrawData* dd = bxr::current_draw();
  return dd ? &dd->current : nullptr;
}

}  // namespace

extern "C" {

// ---- Parts data and loading -----------------------------------------------------

int bxr_getdatafromfile(const char* path, const char* section, int dataID) {
  return bxrgetdatafromfile(db(), path, section, dataID);
}

int bxr_get3ddatainfolistfromfile(const char* path) { return bxrdata_Read3DInfo(&db()->data, path); }

int bxr_get3DDataCount(void) { return bxrdata_Get3DCount(&db()->data); }

int bxr_get3DDataBaseFileName(const char* partsName, char* buffer, int size) {
  return bxrdata_Get3DBaseFileName(&db()->data, partsName, buffer, size);
}

int bxr_get3DDataFileExtensionName(const char* partsName, char* buffer, int size) {
  return bxrdata_Get3DFileExtension(&db()->data, partsName, buffer, size);
}

int bxr_delchilddata(int dataID) { return bxrdelchilddb(db(), dataID); }

int bxr_addchilddataformfilebycatid(const char* section, int catid) {
  bxrcurrentdb* parent = db();
  bxrdelchilddb(parent, catid);
  auto* request = static_cast<BxrDatFileRequest*>(std::calloc(1, sizeof(BxrDatFileRequest)));
  if (!request) return 0;
  int ok = 0;
  if (bxr::request_datfile(request, catid, section ? section : "")) {
    bxrcurrentdb* child = bxraddchilddataformfile(parent, request->datfile, section, catid);
    if (child) {
      bxrsetMakerNameFromData(child, request->maker);
      bxrsetHinnMeiFromData(child, request->product);
      ok = 1;
    }
  }
  std::free(request);
  return ok;
}

int bxrData_CurDataMatch(void) { return bxrMergeChildVariables(db()); }

int bxrDataIsExist(void) { return bxrCheckDataLoaded(&db()->data); }

int bxr_getdata_count(void) { return bxrgetdata_count(db()); }

int bxr_CurrentPartsIndex(int flag, int row) {
  bxrdata* d = &db()->data;
  if (flag == 0) bxrCurrentPartsRow(d, 0, row);
  return d->currentRow;
}

int bxr_PartsIsInvisible(int row) { return bxrPartsIsInvisible(&db()->data, row); }

int bxr_GetPartsID(int row) { return bxrGetPartsID(&db()->data, row); }

int bxr_GetPartsIndexByPartsID(int partsID) {
  return bxrGetPartsIndexByPartsID(&db()->data, partsID);
}

const char* bxr_getPartsName(int row) { return bxrgetPartsName(&db()->data, row); }

int bxr_GetPrgFileName(char* buffer, void* ignored) {
  return bxrGetPrgFileName(db(), buffer, ignored);
}

int bxr_getMakerNameFromData(char* buffer, int size) {
  return bxrgetMakerNameFromData(db(), buffer, size);
}

const char* bxr_setMakerNameFromData(const char* text) { return bxrsetMakerNameFromData(db(), text); }

int bxr_getHinnMeiFromData(char* buffer, int size) {
  return bxrgetHinnMeiFromData(db(), buffer, size);
}

const char* bxr_setHinnMeiFromData(const char* text) { return bxrsetHinnMeiFromData(db(), text); }

// ---- Draw data and views ---------------------------------------------------------

int bxrgSetCurrentDrawDataByID(uint64_t id) { return bxrSetCurrentDrawDataByID(db(), id); }

uint64_t bxrgGetCurrentDrawDataID(void) { return bxrGetCurrentDrawDataID(db()); }

int bxrgDelDrawDataByID(uint64_t id) { return bxrDelDrawDataByID(db(), id); }

int bxr_NewDrawView(uint64_t id) {
  bxrcurrentdb* c = db();
  const int row = c->currentDraw ? c->currentDraw->partsRow : 0;
  const int view = c->currentDraw ? c->currentDraw->view : 0;
  bxrDelDrawDataByID(c, id);
  DrawData* dd = bxrNewDrawData(id, c, nullptr, &c->drawList);
  if (!dd) return 0;
  c->currentDraw = dd;
  dd->owner = c;
  if (!dd->elements) return 0;
  // Built: the adders may append while no program has run.
  dd->elements->built = 1;
  bxrSetCurrentData(c, &dd->current, row);
  dd->partsRow = row;
  dd->view = view;
  return 1;
}

int bxr_CreateNewDrawData(uint64_t id, int row, int view) {
  return bxrCreateNewDrawData(id, db(), row, view);
}

int bxrGetPRGData(uint64_t id, int row, int view, double angle, int mirror, const char* path) {
  bxrTranslate place;
  bxrTranslate_ini(&place);
  place.x = 0.0;
  place.y = 0.0;
  place.angle = angle;
  place.mirror = mirror;
  place.scale = 1.0;
  return bxrBuildRowDrawing(db(), path, id, row, view, &place);
}

int bxr_currentdatasetex(uint64_t /*id*/, int row, int view, double /*angle*/, int /*mirror*/,
                         const char* /*text*/) {
  return bxrcurrentdatasetex(nullptr, db(), row, view);
}

int bxr_getPartsIndexFromDrawData(void) { return bxrgetPartsIndexFromDrawData(db()); }

int bxr_getDrawViewIDFromDrawData(void) { return bxrgetDrawViewIDFromDrawData(db()); }

int bxr_getdata_ViewStatus(int view, int row) { return bxrViewFlagOfRow(db(), row, view); }

int bxr_CurrentDrawView(int flag, int row, int view) {
  return bxrCurrentDrawView(db(), flag, row, view);
}

int bxr_SetUserDrawView(int row) { return bxrSetUserDrawView(db(), row); }

int bxr_GetSectionNamePair(int row, int view, char* start, char* end) {
  return bxrGetSectionNamePair(db(), nullptr, row, view, start, end);
}

int bxr_Get3DSectionName(int row, char* buffer, const char* suffix) {
  return bxrGet3DSectionName(db(), nullptr, row, buffer, suffix);
}

int bxr_getSectionName(char* out, const char* name) {
  if (!out || !name) return 0;
  // The marker loses its first character and, when anything is left, its
  // last; the copy is cut to what the 1024-byte buffer holds.
  const char* body = name[0] ? name + 1 : name;
  size_t n = std::strlen(body);
  if (n > 0) --n;
  if (n > static_cast<size_t>(bxr::kFacadeBufferSize - 1))
    n = static_cast<size_t>(bxr::kFacadeBufferSize - 1);
  bxr_strncpy(out, body, static_cast<int>(n) + 1);
  return 1;
}

// ---- Current values -------------------------------------------------------------

void bxr_SetCurrentData(int row) {
  bxrcurrentdb* c = db();
  if (!BxrpDrawDataCheck(c)) return;
  bxrcurrentdata_free(&c->currentDraw->current);
  bxrSetCurrentData(c, &c->currentDraw->current, row);
}

int bxr_SetCurrentEleData(void) {
  DrawData* dd = bxr::current_draw();
  return dd && bxrEleDataSet(dd) ? 1 : 0;
}

int bxr_ReSetCurrentEleData(void) { return bxrReSetCurrentEleData(db()); }

int bxr_ReSetCurVarVisible(void) { return bxrCurrentData_ClearShow(current()); }

const char* bxr_GetCurrentDataValue(int var) {
  bxrcurrentdata* cur = current();
  if (!bxrCheckCurrentData(cur, var)) return nullptr;
  return cur->cells[var].entry.value;
}

int bxrgGetCurrentDataPrgMsg(int index, char* buffer, int size) {
  return bxrCurrentData_MsgText(current(), index, buffer, size);
}

int bxrgGetCurrentDataPrgMsgColor(int index) { return bxrCurrentData_MsgColour(current(), index); }

int bxrgGetCurrentDataPrgMsgBeepStatus(int index) { return bxrCurrentData_MsgBeep(current(), index); }

int bxrgGetCurrentDataPrgMsgCount(void) {
  bxrcurrentdata* cur = current();
  return cur ? cur->prgMsgCount : 0;
}

double bxrGetCalcValue(const char* expression) { return bxrgetcalc_value(expression, current()); }

}  // extern "C"

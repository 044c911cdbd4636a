// Current-context wrappers of the element store (readers, marks, adders), of
// the program (appending a command line) and of the store's distance record.
#include <cstring>

#include "bxrfacade.h"
#include "bxrstr.h"
#include "programs/bxrprg.h"
#include "programs/prg_internal.h"

namespace {

EleData* store() { return bxr::current_store(); }

EleAttr attr_of(int colour, int lineType) { return EleAttr{colour, lineType, 0, 0, 0}; }

// An added element's program row is its own index.
int next_row(const EleData* s) { return s->count; }

}  // namespace

extern "C" {

// ---- Readers ------------------------------------------------------------------------

int bxr_geteledata_count(void) {
  EleData* s = store();
  return s ? bxrgeteledata_count(s) : 0;
}

int bxr_GetCurrentDrawLimit(double* maxX, double* maxY, double* minX, double* minY) {
  EleData* s = store();
  return s ? bxrGetCurrentDrawLimit(maxX, maxY, minX, minY, s) : 0;
}

#define BXR_STORE_GETTER(name, op)          \
  int name(int index) {                     \
    EleData* s = store();                   \
    return s ? op(index, s) : 0;            \
  }
BXR_STORE_GETTER(bxr_geteledata_type, bxrgeteledata_type)
BXR_STORE_GETTER(bxr_getEledata_PrgIndex, bxrgetEledata_PrgIndex)
BXR_STORE_GETTER(bxr_geteledata_status, bxrgeteledata_status)
BXR_STORE_GETTER(bxr_geteledata_color, bxrgeteledata_color)
BXR_STORE_GETTER(bxr_geteledata_linetype, bxrgeteledata_linetype)
BXR_STORE_GETTER(bxr_Geteledata_NextShowIndex, bxrGeteledata_NextShowIndex)
BXR_STORE_GETTER(bxr_geteledata_markstatus, bxrgeteledata_markstatus)
#undef BXR_STORE_GETTER

int bxr_seteledata_status(int index, int value) {
  EleData* s = store();
  return s ? bxrseteledata_status(index, value, s) : 0;
}

int bxr_Seteledata_NextShowIndex(int index, int value) {
  EleData* s = store();
  return s ? bxrSeteledata_NextShowIndex(index, value, s) : 0;
}

int bxr_Geteledata_StartShowIndex(void) {
  EleData* s = store();
  return s ? bxrGeteledata_StartShowIndex(s) : 0;
}

int bxr_Seteledata_StartShowIndex(int value) {
  EleData* s = store();
  return s ? bxrSeteledata_StartShowIndex(value, s) : 0;
}

int bxr_seteledata_markstatus(int index, int value) {
  EleData* s = store();
  return s ? bxrseteledata_markstatus(index, value, s) : 0;
}

int bxr_eledata_resetmarkstatus(void) {
  if (EleData* s = store()) bxreledata_resetmarkstatus(s);
  return 0;
}

int bxr_eledata_getfirstunmarkele(int start) {
  EleData* s = store();
  return s ? bxreledata_getfirstunmarkele(start, s) : -1;
}

int bxr_geteledata_commattrcode(int index) {
  DrawData* dd = bxr::current_draw();
  return dd ? bxrgeteledata_commattrcode(index, dd) : 0;
}

int bxr_geteledatalist_commattrcode(void) {
  DrawData* dd = bxr::current_draw();
  return dd ? dd->stamp : 0;
}

int bxr_getPrgData_EleIndex(int row) {
  return store() ? bxrgetPrgData_EleIndex(row, bxr::current_draw()->program) : 0;
}

int bxr_getPrgData_EleCount(int row) {
  return store() ? bxrgetPrgData_EleCount(row, bxr::current_draw()->program) : 0;
}

int bxr_getline(int index, double* x1, double* y1, double* x2, double* y2) {
  EleData* s = store();
  lineEle e;
  if (!s || !x1 || !y1 || !x2 || !y2 || !bxrgetlineEle(index, &e, s)) return 0;
  *x1 = e.x1;
  *y1 = e.y1;
  *x2 = e.x2;
  *y2 = e.y2;
  return 1;
}

int bxr_getpoint(int index, double* x, double* y) {
  EleData* s = store();
  pointEle e;
  if (!s || !x || !y || !bxrgetpointEle(index, &e, s)) return 0;
  *x = e.x;
  *y = e.y;
  return 1;
}

int bxr_getcircle(int index, double* cx, double* cy, double* r) {
  EleData* s = store();
  circleEle e;
  if (!s || !cx || !cy || !r || !bxrgetcircleEle(index, &e, s)) return 0;
  *cx = e.cx;
  *cy = e.cy;
  *r = e.r;
  return 1;
}

int bxr_getarc(int index, double* cx, double* cy, double* r, double* start, double* end) {
  EleData* s = store();
  arcEle e;
  if (!s || !cx || !cy || !r || !start || !end || !bxrgetarcEle(index, &e, s)) return 0;
  *cx = e.cx;
  *cy = e.cy;
  *r = e.r;
  *start = e.start;
  *end = e.end;
  return 1;
}

int bxr_getellcir(int index, double* cx, double* cy, double* rx, double* ry, double* angle) {
  EleData* s = store();
  ellcirEle e;
  if (!s || !cx || !cy || !rx || !ry || !angle || !bxrgetellcirEle(index, &e, s)) return 0;
  *cx = e.cx;
  *cy = e.cy;
  *rx = e.rx;
  *ry = e.ry;
  *angle = e.angle;
  return 1;
}

int bxr_getellarc(int index, double* cx, double* cy, double* rx, double* ry, double* angle,
                  double* start, double* end) {
  EleData* s = store();
  ellarcEle e;
  if (!s || !cx || !cy || !rx || !ry || !angle || !start || !end ||
      !bxrgetellarcEle(index, &e, s))
    return 0;
  *cx = e.cx;
  *cy = e.cy;
  *rx = e.rx;
  *ry = e.ry;
  *angle = e.angle;
  *start = e.start;
  *end = e.end;
  return 1;
}

int bxr_gettext(int index, double* x, double* y, double* p3, double* p4, double* p5, double* p6,
                char* text) {
  EleData* s = store();
  if (!s || !x || !y || !p3 || !p4 || !p5 || !p6 || !text) return 0;
  textEle e;
  if (!bxrgettextEle(index, &e, s)) return 0;
  *x = e.x;
  *y = e.y;
  *p3 = e.valueB;
  *p4 = e.valueA;
  *p5 = e.valueD;
  *p6 = e.valueC;
  e.text[BXR_PRG_TEXT_SIZE - 1] = 0;
  bxr_strncpy(text, e.text, bxr::kFacadeBufferSize);
  return 1;
}

int bxr_GetEledata_Org(double* x, double* y) {
  EleData* s = store();
  return s ? bxrGetEledata_Org(x, y, &s->place.x) : 0;
}

int bxr_SetEledata_Org(double x, double y) {
  EleData* s = store();
  return s ? bxrSetEledata_Org(x, y, &s->place.x) : 0;
}

// ---- Writers --------------------------------------------------------------------------

int bxr_addline(int colour, int lineType, double x1, double y1, double x2, double y2) {
  EleData* s = store();
  return s ? bxraddline(next_row(s), BXR_ELE_LINE, attr_of(colour, lineType),
                        lineEle{x1, y1, x2, y2}, s)
           : 0;
}

int bxr_addpoint(int colour, double x, double y) {
  EleData* s = store();
  return s ? bxraddpoint(next_row(s), BXR_ELE_POINT, attr_of(colour, 0), pointEle{x, y}, s) : 0;
}

int bxr_addcircle(int colour, int lineType, double cx, double cy, double r) {
  EleData* s = store();
  return s ? bxraddcircle(next_row(s), BXR_ELE_CIRCLE, attr_of(colour, lineType),
                          circleEle{cx, cy, r}, s)
           : 0;
}

int bxr_addarc(int colour, int lineType, double cx, double cy, double r, double start,
               double end) {
  EleData* s = store();
  return s ? bxraddarc(next_row(s), BXR_ELE_ARC, attr_of(colour, lineType),
                       arcEle{cx, cy, r, start, end}, s)
           : 0;
}

int bxr_addellcir(int colour, int lineType, double cx, double cy, double rx, double ry,
                  double angle) {
  EleData* s = store();
  return s ? bxraddellcir(next_row(s), BXR_ELE_ELLIPSE, attr_of(colour, lineType),
                          ellcirEle{cx, cy, rx, ry, angle}, s)
           : 0;
}

int bxr_addellarc(int colour, int lineType, double cx, double cy, double rx, double ry,
                  double angle, double start, double end) {
  EleData* s = store();
  return s ? bxraddellarc(next_row(s), BXR_ELE_ELLARC, attr_of(colour, lineType),
                          ellarcEle{cx, cy, rx, ry, angle, start, end}, s)
           : 0;
}

int bxrAddPrgCmd(int type, const char* line) {
  DrawData* dd = bxr::current_draw();
  if (!line || !dd || !dd->program) return 0;
  bxrprg* prg = dd->program;
  prg->loaded = 1;
  return bxrPrgAddTyped(prg, type, line);
}

// ---- Distance record ------------------------------------------------------------------

BxrDist* BxrGDist_ini(void) {
  EleData* s = store();
  return s ? BxrDist_ini(&s->dist) : nullptr;
}

int BxrGDist_SetStartPos(double x, double y) {
  EleData* s = store();
  return s ? BxrDist_SetStartPos(x, y, &s->dist) : 0;
}

int BxrGDist_SetEndPos(double x, double y) {
  EleData* s = store();
  return s ? BxrDist_SetEndPos(x, y, &s->dist) : 0;
}

int BxrGDist_GetStartPos(double* x, double* y) {
  EleData* s = store();
  return s ? BxrDist_GetStartPos(x, y, s->dist) : 0;
}

int BxrGDist_GetEndPos(double* x, double* y) {
  EleData* s = store();
  return s ? BxrDist_GetEndPos(x, y, s->dist) : 0;
}

int BxrGDist_GetStaus(void) {
  EleData* s = store();
  return s ? BxrDist_GetStaus(s->dist) : 0;
}

double BxrGDist_GetDist(void) {
  EleData* s = store();
  return s ? BxrDist_GetDist(s->dist) : 0.0;
}

double BxrGDist_GetGradAngle(void) {
  EleData* s = store();
  return s ? BxrDist_GetGradAngle(s->dist) : 0.0;
}

int BxrGDist_GetDistInfo(double* dx, double* dy, double* distance, double* angle) {
  if (EleData* s = store()) BxrDist_GetDistInfo(s->dist, dx, dy, distance, angle);
  return 0;
}

}  // extern "C"

// Evaluating one drawing command into numbers against the current values of
// its draw data, and the queries on commands (goto, element range, the
// extended-command list, a copy of the record).
#include <cstring>

#include "bxrstr.h"
#include "programs/bxrexpr.h"
#include "programs/prg_internal.h"

namespace {

// The command for an evaluator, after clearing its out record and filling
// the attributes; null when the evaluator must return 0 (also for a command
// without operand block, whose attributes are filled all the same).
template <typename Out>
PrgCmd* begin(DrawData* dd, int index, Out* out, EleAttr* attr) {
  if (!out) return nullptr;
  std::memset(out, 0, sizeof *out);
  if (!dd || !attr) return nullptr;
  PrgCmd* c = bxrPrgCmdAt(dd->program, index);
  if (!c) return nullptr;
  *attr = EleAttr{bxratoi(c->colour), bxratoi(c->lineType), 0, 0, 0};
  return c->block ? c : nullptr;
}

// The value of operand slot k; stored in the named scratch register when one
// is given. A slot outside the command's block reads as 0.
double operand(DrawData* dd, PrgCmd* c, int k, const char* reg = nullptr) {
  char** slot = bxrPrgSlot(c, k);
  double v = bxrgetcalc_value(slot ? *slot : nullptr, &dd->current);
  if (reg) bxrCalcTempVars(0, reg, v);
  return v;
}

int goto_of(const PrgCmd* c) { return bxratoi(c->gotoText); }

// The operand groups most commands share, read in slot order: a first point
// (slots 0-1 into UA, UB), a second point (slots 2-3 into UX, UY), a radius
// (slot 2 into UR), an ellipse's radii and angle (slots 2-4, the first radius
// into UR) and the angles of an arc (slots `first` and `first` + 1 into UK1,
// UK2).
void first_point(DrawData* dd, PrgCmd* c, double* x, double* y) {
  *x = operand(dd, c, 0, "UA");
  *y = operand(dd, c, 1, "UB");
}

void two_points(DrawData* dd, PrgCmd* c, double* x1, double* y1, double* x2, double* y2) {
  first_point(dd, c, x1, y1);
  *x2 = operand(dd, c, 2, "UX");
  *y2 = operand(dd, c, 3, "UY");
}

void centre_radius(DrawData* dd, PrgCmd* c, double* cx, double* cy, double* r) {
  first_point(dd, c, cx, cy);
  *r = operand(dd, c, 2, "UR");
}

template <typename Ellipse>
void ellipse(DrawData* dd, PrgCmd* c, Ellipse* out) {
  centre_radius(dd, c, &out->cx, &out->cy, &out->rx);
  out->ry = operand(dd, c, 3);
  out->angle = operand(dd, c, 4);
}

void arc_angles(DrawData* dd, PrgCmd* c, int first, double* start, double* end) {
  *start = operand(dd, c, first, "UK1");
  *end = operand(dd, c, first + 1, "UK2");
}

}  // namespace

extern "C" {

// ---- Evaluators ---------------------------------------------------------------------

int bxrGetLineDataByPrg(DrawData* dd, int index, lineEle* out, EleAttr* attr) {
  PrgCmd* c = begin(dd, index, out, attr);
  if (!c) return 0;
  two_points(dd, c, &out->x1, &out->y1, &out->x2, &out->y2);
  return goto_of(c);
}

int bxrGetDotDataByPrg(DrawData* dd, int index, pointEle* out, EleAttr* attr) {
  PrgCmd* c = begin(dd, index, out, attr);
  if (!c) return 0;
  first_point(dd, c, &out->x, &out->y);
  return goto_of(c);
}

int bxrGetCircleDataByPrg(DrawData* dd, int index, circleEle* out, EleAttr* attr) {
  PrgCmd* c = begin(dd, index, out, attr);
  if (!c) return 0;
  centre_radius(dd, c, &out->cx, &out->cy, &out->r);
  return goto_of(c);
}

int bxrGetArcDataByPrg(DrawData* dd, int index, arcEle* out, EleAttr* attr) {
  PrgCmd* c = begin(dd, index, out, attr);
  if (!c) return 0;
  centre_radius(dd, c, &out->cx, &out->cy, &out->r);
  arc_angles(dd, c, 3, &out->start, &out->end);
  return goto_of(c);
}

int bxrGetTextDataByPrg(DrawData* dd, int index, textEle* out, EleAttr* attr) {
  PrgCmd* c = begin(dd, index, out, attr);
  if (!c) return 0;
  first_point(dd, c, &out->x, &out->y);
  out->valueA = operand(dd, c, 2);
  out->valueB = operand(dd, c, 3);
  out->valueC = operand(dd, c, 4);
  out->valueD = operand(dd, c, 5);
  if (c->type == BXR_PRG_TEXT)
    bxr_strncpy(out->text, static_cast<PrgTextBlock*>(c->block)->text, BXR_PRG_TEXT_SIZE);
  return goto_of(c);
}

int bxrGetRectDataByPrg(DrawData* dd, int index, bxrRectData* out, EleAttr* attr) {
  PrgCmd* c = begin(dd, index, out, attr);
  if (!c) return 0;
  bool rect = c->type == BXR_PRG_RECT_CHAMFER || c->type == BXR_PRG_RECT_ROUND;
  out->type = rect ? static_cast<PrgRectBlock*>(c->block)->type : c->type;
  out->corner = bxrdoubletoint(operand(dd, c, 4));
  out->size = operand(dd, c, 5, "UCM");
  two_points(dd, c, &out->x1, &out->y1, &out->x2, &out->y2);
  return goto_of(c);
}

int bxrGetEllipseDataByPrg(DrawData* dd, int index, ellcirEle* out, EleAttr* attr) {
  PrgCmd* c = begin(dd, index, out, attr);
  if (!c) return 0;
  ellipse(dd, c, out);
  return goto_of(c);
}

int bxrGetEllArcDataByPrg(DrawData* dd, int index, ellarcEle* out, EleAttr* attr) {
  PrgCmd* c = begin(dd, index, out, attr);
  if (!c) return 0;
  ellipse(dd, c, out);
  arc_angles(dd, c, 5, &out->start, &out->end);
  return goto_of(c);
}

int bxrGetVarDataByPrg(void) { return 1; }

// ---- Queries -------------------------------------------------------------------------

int bxrgetPrgData_GoToAddress(int index, DrawData* dd) {
  if (!dd) return 0;
  PrgCmd* c = bxrPrgCmdAt(dd->program, index);
  if (!c) return 0;
  if (c->type != BXR_PRG_CONDITION) return goto_of(c);
  if (!c->block) return 0;
  auto* b = static_cast<PrgCondBlock*>(c->block);
  return bxrConditionCmd(&dd->current, b->condition) ? bxratoi(b->trueGoto)
                                                     : bxratoi(b->falseGoto);
}

int bxrgetPrgData_EleIndex(int index, bxrprg* prg) {
  PrgCmd* c = bxrPrgCmdAt(prg, index);
  return c ? c->firstEle : -1;
}

int bxrgetPrgData_EleCount(int index, bxrprg* prg) {
  PrgCmd* c = bxrPrgCmdAt(prg, index);
  return c ? c->eleCount : -1;
}

bxrlist* bxrgetPrgData_pExCmdPrgIndexList(DrawData* dd) {
  return dd && dd->program ? &dd->program->exCmdList : nullptr;
}

PrgCmd* bxrGetPrgCmdData(DrawData* dd, int index, PrgCmd* out) {
  if (!dd || !out) return nullptr;
  PrgCmd* c = bxrPrgCmdAt(dd->program, index);
  if (!c) return nullptr;
  *out = *c;
  return out;
}

}  // extern "C"

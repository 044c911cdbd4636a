// Commands that make more than one element: rectangles with chamfered or
// rounded corners, copies of earlier elements and loops over earlier
// commands, each pass under a placement that moves, turns and mirrors
// further.
#include <cstdint>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "bxrstr.h"
#include "programs/bxrexpr.h"
#include "programs/interp_internal.h"

namespace {

// ---- Rectangles --------------------------------------------------------------------

struct RectDraw {
  const EleAttr& attr;
  int row;
  EleData* store;
  double s;

  void line(double x1, double y1, double x2, double y2) const {
    if (bxr::run_element()) bxraddline(row, BXR_ELE_LINE, attr, lineEle{x1, y1, x2, y2}, store);
  }
  void arc(double cx, double cy, double start, double end) const {
    if (bxr::run_element()) bxraddarc(row, BXR_ELE_ARC, attr, arcEle{cx, cy, s, start, end}, store);
  }
};

bool known_style(int style) {
  return style >= 1 && style <= 9 && style != 5;
}

// The corner style after a mirror of the given kind.
int mirrored_style(int style, int mirror) {
  static const int kX[10] = {0, 3, 2, 1, 6, 5, 4, 9, 8, 7};
  static const int kY[10] = {0, 7, 8, 9, 4, 5, 6, 1, 2, 3};
  static const int kXY[10] = {0, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  if (style < 1 || style > 9) return style;
  switch (mirror) {
    case 1: return kX[style];
    case 2: return kY[style];
    case 3: return kXY[style];
    default: return style;
  }
}

// ---- Placing elements ------------------------------------------------------------------

constexpr int kPlaceFlags = 1 | 2 | 4;  // translate, rotate, mirror; no scale

void place_point(double* x, double* y, const bxrTranslate& place) {
  double p[2] = {*x, *y};
  bxrTranslatePonts(kPlaceFlags, 1, p, &place);
  *x = p[0];
  *y = p[1];
}

bool add_placed(lineEle e, const EleAttr& a, const bxrTranslate& place, int row, EleData* s) {
  place_point(&e.x1, &e.y1, place);
  place_point(&e.x2, &e.y2, place);
  return bxr::run_element() && bxraddline(row, BXR_ELE_LINE, a, e, s);
}

bool add_placed(pointEle e, const EleAttr& a, const bxrTranslate& place, int row, EleData* s) {
  place_point(&e.x, &e.y, place);
  return bxr::run_element() && bxraddpoint(row, BXR_ELE_POINT, a, e, s);
}

bool add_placed(circleEle e, const EleAttr& a, const bxrTranslate& place, int row, EleData* s) {
  place_point(&e.cx, &e.cy, place);
  return bxr::run_element() && bxraddcircle(row, BXR_ELE_CIRCLE, a, e, s);
}

bool add_placed(arcEle e, const EleAttr& a, const bxrTranslate& place, int row, EleData* s) {
  place_point(&e.cx, &e.cy, place);
  bxrangleTranslate(&e.start, &e.end, &place);
  return bxr::run_element() && bxraddarc(row, BXR_ELE_ARC, a, e, s);
}

bool add_placed(textEle* e, const EleAttr& a, const bxrTranslate& place, int row, EleData* s) {
  place_point(&e->x, &e->y, place);
  return bxr::run_element() && bxraddtext(row, BXR_ELE_TEXT, a, e, s);
}

bool add_placed(ellcirEle e, const EleAttr& a, const bxrTranslate& place, int row, EleData* s) {
  place_point(&e.cx, &e.cy, place);
  bxrChangeangle(&e.angle, &place);
  return bxr::run_element() && bxraddellcir(row, BXR_ELE_ELLIPSE, a, e, s);
}

bool add_placed(ellarcEle e, const EleAttr& a, const bxrTranslate& place, int row, EleData* s) {
  place_point(&e.cx, &e.cy, place);
  bxrTranslate scratch = place;
  bxrEllAngleTranslate(&e.start, &e.end, &e.angle, &scratch);
  return bxr::run_element() && bxraddellarc(row, BXR_ELE_ELLARC, a, e, s);
}

// Element k of the store read with `get` and added under the placement.
template <typename E>
void copy_as(int (*get)(int, E*, EleData*), EleData* s, int k, const EleAttr& a,
             const bxrTranslate& place, int row) {
  E v;
  if (get(k, &v, s)) add_placed(v, a, place, row, s);
}

// One placed copy of element k of the store.
void copy_element(EleData* s, int k, const bxrTranslate& place, int row) {
  EleRecord* e = bxrEleAt(s, k);
  EleAttr a{};
  if (!e || !bxrgeteledata_attr(k, s, &a)) return;
  switch (e->type) {
    case BXR_ELE_LINE: copy_as(bxrgetlineEle, s, k, a, place, row); break;
    case BXR_ELE_POINT: copy_as(bxrgetpointEle, s, k, a, place, row); break;
    case BXR_ELE_CIRCLE: copy_as(bxrgetcircleEle, s, k, a, place, row); break;
    case BXR_ELE_ARC: copy_as(bxrgetarcEle, s, k, a, place, row); break;
    case BXR_ELE_TEXT: {
      auto* v = static_cast<textEle*>(std::malloc(sizeof(textEle)));
      if (v && bxrgettextEle(k, v, s)) add_placed(v, a, place, row, s);
      std::free(v);
      break;
    }
    case BXR_ELE_ELLIPSE: copy_as(bxrgetellcirEle, s, k, a, place, row); break;
    case BXR_ELE_ELLARC: copy_as(bxrgetellarcEle, s, k, a, place, row); break;
    default:
      break;
  }
}

// Command k evaluated with `eval` and drawn under the placement.
template <typename E>
void exec_as(int (*eval)(DrawData*, int, E*, EleAttr*), DrawData* dd, int k,
             const bxrTranslate& place, int row) {
  E e;
  EleAttr a{};
  eval(dd, k, &e, &a);
  add_placed(e, a, place, row, dd->elements);
}

// Command k evaluated afresh and drawn under the placement.
void exec_placed(DrawData* dd, int k, const bxrTranslate& place, int row) {
  PrgCmd* c = bxrPrgCmdAt(dd->program, k);
  if (!c || !c->block) return;
  EleData* s = dd->elements;
  EleAttr a{};
  switch (c->type) {
    case BXR_PRG_VAR:
      for (char* t : static_cast<PrgVarBlock*>(c->block)->setting) bxr::apply_setting(dd, t);
      break;
    case BXR_PRG_LINE: exec_as(bxrGetLineDataByPrg, dd, k, place, row); break;
    case BXR_PRG_POINT: exec_as(bxrGetDotDataByPrg, dd, k, place, row); break;
    case BXR_PRG_CIRCLE: exec_as(bxrGetCircleDataByPrg, dd, k, place, row); break;
    case BXR_PRG_ARC: exec_as(bxrGetArcDataByPrg, dd, k, place, row); break;
    case BXR_PRG_TEXT: {
      auto* e = static_cast<textEle*>(std::malloc(sizeof(textEle)));
      if (!e) break;
      bxrGetTextDataByPrg(dd, k, e, &a);
      add_placed(e, a, place, row, s);
      std::free(e);
      break;
    }
    case BXR_PRG_RECT_CHAMFER: case BXR_PRG_RECT_ROUND: {
      bxrRectData r;
      bxrGetRectDataByPrg(dd, k, &r, &a);
      place_point(&r.x1, &r.y1, place);
      place_point(&r.x2, &r.y2, place);
      r.corner = mirrored_style(r.corner, place.mirror);
      bxr::draw_rect(r, a, row, s);
      break;
    }
    case BXR_PRG_CONDITION:
      bxr::exec_condition(dd, k);  // the settings only; the jump is ignored
      break;
    case BXR_PRG_ELLIPSE: exec_as(bxrGetEllipseDataByPrg, dd, k, place, row); break;
    case BXR_PRG_ELLARC: exec_as(bxrGetEllArcDataByPrg, dd, k, place, row); break;
    default:
      break;  // copies, set commands, loops, messages, show and extended commands
  }
}

// ---- Copy and loop passes ----------------------------------------------------------------

double value(DrawData* dd, const char* text) { return bxrgetcalc_value(text, &dd->current); }

// Number of passes: the count truncated; a count text of exactly "0" makes
// one pass, any other count <= 0 none.
int64_t pass_count(DrawData* dd, const char* text) {
  int n = bxrdoubletoint(value(dd, text));
  if (n > 0) return n;
  return text && std::strcmp(text, "0") == 0 ? 1 : 0;
}

// The placement before the first pass: no move, the copy's mirror.
bxrTranslate first_place(const PrgCopyBlock& b) {
  bxrTranslate place;
  bxrTranslate_ini(&place);
  place.mirror = b.mirror;
  return place;
}

// Moves the placement on by one pass.
void advance(DrawData* dd, const PrgCopyBlock& b, bxrTranslate* place) {
  double dx = value(dd, b.dx), dy = value(dd, b.dy);
  place->x += (b.mirror & 1) ? -dx : dx;
  place->y += (b.mirror & 2) ? -dy : dy;
  place->angle += value(dd, b.angle);
}

}  // namespace

namespace bxr {

void draw_rect(const bxrRectData& r, const EleAttr& attr, int prgRow, EleData* store) {
  double L = r.x1 < r.x2 ? r.x1 : r.x2, R = r.x1 < r.x2 ? r.x2 : r.x1;
  double B = r.y1 < r.y2 ? r.y1 : r.y2, T = r.y1 < r.y2 ? r.y2 : r.y1;
  double s = r.size;
  int style = known_style(r.corner) ? r.corner : 0;
  RectDraw d{attr, prgRow, store, s};
  if (s != 0.0) {
    if (r.type == BXR_PRG_RECT_ROUND) {
      auto BL = [&] { d.arc(L + s, B + s, 180, 270); };
      auto BR = [&] { d.arc(R - s, B + s, 270, 0); };
      auto TR = [&] { d.arc(R - s, T - s, 0, 90); };
      auto TL = [&] { d.arc(L + s, T - s, 90, 180); };
      switch (style) {
        case 1: BL(); break;
        case 3: BR(); break;
        case 7: TL(); break;
        case 9: TR(); break;
        case 2: BL(); BR(); break;
        case 4: BL(); TL(); break;
        case 6: TR(); BR(); break;
        case 8: TL(); TR(); break;
        default: BL(); BR(); TL(); TR(); break;
      }
    } else {
      auto BL = [&] { d.line(L, B + s, L + s, B); };
      auto BR = [&] { d.line(R - s, B, R, B + s); };
      auto TR = [&] { d.line(R - s, T, R, T - s); };
      auto TL = [&] { d.line(L + s, T, L, T - s); };
      switch (style) {
        case 1: BL(); break;
        case 3: BR(); break;
        case 7: TL(); break;
        case 9: TR(); break;
        case 2: BL(); BR(); break;
        case 4: TL(); BL(); break;
        case 6: TR(); d.line(R, B + s, R - s, B); break;
        case 8: d.line(L, T - s, L + s, T); TR(); break;
        default:
          d.line(L, T - s, L + s, T);
          TR();
          d.line(R, B + s, R - s, B);
          d.line(L + s, B, L, B + s);
          break;
      }
    }
  }
  switch (style) {
    case 1:
      d.line(L, T, L, B + s);
      d.line(L + s, B, R, B);
      break;
    case 2:
      d.line(L, T, L, B + s);
      d.line(L + s, B, R - s, B);
      d.line(R, B + s, R, T);
      break;
    case 3:
      d.line(L, B, R - s, B);
      d.line(R, B + s, R, T);
      break;
    case 4:
      d.line(R, T, L + s, T);
      d.line(L, T - s, L, B + s);
      d.line(L + s, B, R, B);
      break;
    case 6:
      d.line(L, T, R - s, T);
      d.line(R, T - s, R, B + s);
      d.line(R - s, B, L, B);
      break;
    case 7:
      d.line(R, T, L + s, T);
      d.line(L, T - s, L, B);
      break;
    case 8:
      d.line(L, B, L, T - s);
      d.line(L + s, T, R - s, T);
      d.line(R, T - s, R, B);
      break;
    case 9:
      d.line(L, T, R - s, T);
      d.line(R, T - s, R, B);
      break;
    default:
      d.line(L, B + s, L, T - s);
      d.line(L + s, T, R - s, T);
      d.line(R, T - s, R, B + s);
      d.line(R - s, B, L + s, B);
      break;
  }
}

int exec_rect(DrawData* dd, int index) {
  PrgCmd* c = bxrPrgCmdAt(dd->program, index);
  if (!c || !c->block) return 0;
  bxrRectData r;
  EleAttr a{};
  int go = bxrGetRectDataByPrg(dd, index, &r, &a);
  draw_rect(r, a, index, dd->elements);
  return go;
}

int exec_copy(DrawData* dd, int index) {
  PrgCmd* c = bxrPrgCmdAt(dd->program, index);
  if (!c || !c->block) return 0;
  const auto& b = *static_cast<PrgCopyBlock*>(c->block);
  const int go = bxratoi(c->gotoText);
  bxrprg* prg = dd->program;
  EleData* s = dd->elements;
  const int count = prg->count;
  // Elements of commands not reached yet carry the numbers of the previous
  // run; the range never reaches past what the store held when the copy began.
  const int64_t limit = s->count;
  bxrTranslate place = first_place(b);
  auto command = [&](const char* text) {
    int v = bxrdoubletoint(value(dd, text));
    if (v >= count) v = count - 1;
    if (v <= 0) v = 1;
    return v;
  };
  const int64_t n = pass_count(dd, b.count);
  for (int64_t pass = 0; pass < n && run_step() && !run_exhausted(); ++pass) {
    advance(dd, b, &place);
    const PrgCmd& f = prg->cmds[command(b.first) - 1];
    const PrgCmd& l = prg->cmds[command(b.last) - 1];
    int64_t start = f.firstEle < 0 ? 0 : f.firstEle;
    int64_t end = int64_t{l.firstEle} + l.eleCount - 1;
    if (end >= limit) end = limit - 1;
    for (int64_t k = start; k <= end && run_step() && !run_exhausted(); ++k)
      copy_element(s, static_cast<int>(k), place, index);
  }
  return go;
}

int exec_loop(DrawData* dd, int index) {
  PrgCmd* c = bxrPrgCmdAt(dd->program, index);
  if (!c || !c->block) return 0;
  const auto& b = *static_cast<PrgCopyBlock*>(c->block);
  const int go = bxratoi(c->gotoText);
  const int count = dd->program->count;
  bxrTranslate place = first_place(b);
  auto command = [&](const char* text) {
    int v = bxrdoubletoint(value(dd, text));
    v = v == INT_MIN ? INT_MIN : v - 1;
    if (v >= count) v = count - 1;
    if (v < 0) v = 0;
    return v;
  };
  const int64_t n = pass_count(dd, b.count);
  for (int64_t pass = 0; pass < n && run_step() && !run_exhausted(); ++pass) {
    advance(dd, b, &place);
    int first = command(b.first), last = command(b.last);
    for (int k = first; k <= last && run_step() && !run_exhausted(); ++k)
      if (k != index) exec_placed(dd, k, place, index);
  }
  return go;
}

}  // namespace bxr

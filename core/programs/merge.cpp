// Merge of draw data: the elements of one drawing appended to another under
// the placements of both stores, and the extents of a store's elements as
// its placement puts them.
#include <cmath>
#include <cstdlib>

#include "bxrdata.h"
#include "programs/interp_internal.h"

namespace {

void map(double* x, double* y, const matrix3x3& m) { transformPoint2(x, y, &m); }

void widen(double* E, double x, double y) {
  if (x > E[0]) E[0] = x;
  if (y > E[1]) E[1] = y;
  if (x < E[2]) E[2] = x;
  if (y < E[3]) E[3] = y;
}

// End points, the point at 0 degrees when the sweep passes it, and the axis
// points on the sweep (angles normalised), as the arc adder widens.
void widen_arc(double* E, const arcEle& a) {
  double rs = bxr::to_radians(a.start), re = bxr::to_radians(a.end);
  widen(E, a.cx + a.r * std::cos(rs), a.cy + a.r * std::sin(rs));
  widen(E, a.cx + a.r * std::cos(re), a.cy + a.r * std::sin(re));
  bool through_zero = !(a.start < a.end);
  if (through_zero) widen(E, a.cx + a.r, a.cy);
  const double axes[3][3] = {{90.0, a.cx, a.cy + a.r}, {180.0, a.cx - a.r, a.cy},
                             {270.0, a.cx, a.cy - a.r}};
  for (const auto& ax : axes) {
    bool inside = through_zero ? (ax[0] > a.start || ax[0] < a.end)
                               : (a.start < ax[0] && ax[0] < a.end);
    if (inside) widen(E, ax[1], ax[2]);
  }
}

// Samples an elliptic arc at every whole degree of its parameter range.
void widen_ellarc(double* E, const ellarcEle& e) {
  double t1 = e.start, t2 = e.end;
  bxrcheckellipseAngle(&t1, &t2, e.rx, e.ry);
  if (!std::isfinite(t1) || !std::isfinite(t2)) return;
  double th = bxr::to_radians(e.angle), c = std::cos(th), s = std::sin(th);
  int from = bxrdoubletoint(t1), to = bxrdoubletoint(t2);
  if (to - from > 720) to = from + 720;
  for (int d = from; d <= to; ++d) {
    double r = bxr::to_radians(d);
    double x = e.rx * std::cos(r), y = e.ry * std::sin(r);
    widen(E, e.cx + x * c - y * s, e.cy + x * s + y * c);
  }
}

}  // namespace

int bxrMergeDrawData(DrawData* S, DrawData* D, const EleAttr* over) {
  if (!S || !D || !S->elements || !D->elements) return 0;
  EleData* src = S->elements;
  EleData* dst = D->elements;
  if (!src->built || src->count <= 0) return 0;
  matrix3x3 M1, M2;
  bxrGetMatrixByTransInfo(&src->place, &M1);
  bxrGetMatrixByTransInfo(&dst->place, &M2);
  const double f = dst->place.scale * src->place.scale;
  const bxrTranslate sp = src->place;
  auto put = [&](double* x, double* y) {
    map(x, y, M1);
    map(x, y, M2);
  };
  const int n = src->count;  // a merge into the same store copies only what was there
  for (int i = 0; i < n; ++i) {
    EleAttr a{};
    if (!bxrgeteledata_attr(i, src, &a)) continue;
    if (over) {
      if (over->colour != -1) a.colour = over->colour;
      if (over->lineType != -1) a.lineType = over->lineType;
      a.commAttrCode = over->commAttrCode != 0 ? over->commAttrCode : bxrgeteledata_commattrcode(i, S);
    } else {
      a.commAttrCode = bxrgeteledata_commattrcode(i, S);
    }
    const int row = dst->count;
    switch (bxrgeteledata_type(i, src)) {
      case BXR_ELE_LINE: {
        lineEle e;
        if (!bxrgetlineEle(i, &e, src)) break;
        put(&e.x1, &e.y1);
        put(&e.x2, &e.y2);
        bxraddline(row, BXR_ELE_LINE, a, e, dst);
        break;
      }
      case BXR_ELE_POINT: {
        pointEle e;
        if (!bxrgetpointEle(i, &e, src)) break;
        put(&e.x, &e.y);
        bxraddpoint(row, BXR_ELE_POINT, a, e, dst);
        break;
      }
      case BXR_ELE_CIRCLE: {
        circleEle e;
        if (!bxrgetcircleEle(i, &e, src)) break;
        put(&e.cx, &e.cy);
        e.r *= f;
        bxraddcircle(row, BXR_ELE_CIRCLE, a, e, dst);
        break;
      }
      case BXR_ELE_ARC: {
        arcEle e;
        if (!bxrgetarcEle(i, &e, src)) break;
        put(&e.cx, &e.cy);
        e.r *= f;
        bxrangleTranslate(&e.start, &e.end, &sp);
        bxraddarc(row, BXR_ELE_ARC, a, e, dst);
        break;
      }
      case BXR_ELE_ELLIPSE: {
        ellcirEle e;
        if (!bxrgetellcirEle(i, &e, src)) break;
        put(&e.cx, &e.cy);
        e.rx *= f;
        e.ry *= f;
        bxrChangeangle(&e.angle, &sp);
        bxraddellcir(row, BXR_ELE_ELLIPSE, a, e, dst);
        break;
      }
      case BXR_ELE_ELLARC: {
        ellarcEle e;
        if (!bxrgetellarcEle(i, &e, src)) break;
        put(&e.cx, &e.cy);
        e.rx *= f;
        e.ry *= f;
        bxrTranslate scratch = sp;
        bxrEllAngleTranslate(&e.start, &e.end, &e.angle, &scratch);
        bxraddellarc(row, BXR_ELE_ELLARC, a, e, dst);
        break;
      }
      default:
        break;  // texts are not carried over
    }
  }
  dst->built = 1;
  return 1;
}

int bxrGetPlacedDrawLimit(EleData* T, double* E) {
  if (!T || !E || !T->built || T->count <= 0) return 0;
  matrix3x3 M;
  bxrGetMatrixByTransInfo(&T->place, &M);
  const double a = T->place.scale;
  const bxrTranslate tp = T->place;
  for (int i = 0; i < T->count; ++i) {
    switch (bxrgeteledata_type(i, T)) {
      case BXR_ELE_LINE: {
        lineEle e;
        if (!bxrgetlineEle(i, &e, T)) break;
        map(&e.x1, &e.y1, M);
        map(&e.x2, &e.y2, M);
        widen(E, e.x1, e.y1);
        widen(E, e.x2, e.y2);
        break;
      }
      case BXR_ELE_POINT: {
        pointEle e;
        if (!bxrgetpointEle(i, &e, T)) break;
        map(&e.x, &e.y, M);
        widen(E, e.x, e.y);
        break;
      }
      case BXR_ELE_CIRCLE: {
        circleEle e;
        if (!bxrgetcircleEle(i, &e, T)) break;
        map(&e.cx, &e.cy, M);
        e.r *= a;
        widen(E, e.cx + e.r, e.cy);
        widen(E, e.cx - e.r, e.cy);
        widen(E, e.cx, e.cy + e.r);
        widen(E, e.cx, e.cy - e.r);
        break;
      }
      case BXR_ELE_ARC: {
        arcEle e;
        if (!bxrgetarcEle(i, &e, T)) break;
        map(&e.cx, &e.cy, M);
        e.r *= a;
        bxrangleTranslate(&e.start, &e.end, &tp);
        bxrcheckangle(&e.start, &e.end);
        widen_arc(E, e);
        break;
      }
      case BXR_ELE_ELLIPSE: {
        ellcirEle e;
        if (!bxrgetellcirEle(i, &e, T)) break;
        map(&e.cx, &e.cy, M);
        double r = std::fmax(e.rx * a, e.ry * a);
        widen(E, e.cx + r, e.cy);
        widen(E, e.cx - r, e.cy);
        widen(E, e.cx, e.cy + r);
        widen(E, e.cx, e.cy - r);
        break;
      }
      case BXR_ELE_ELLARC: {
        ellarcEle e;
        if (!bxrgetellarcEle(i, &e, T)) break;
        map(&e.cx, &e.cy, M);
        e.rx *= a;
        e.ry *= a;
        bxrTranslate scratch = tp;
        bxrEllAngleTranslate(&e.start, &e.end, &e.angle, &scratch);
        widen_ellarc(E, e);
        break;
      }
      default:
        break;
    }
  }
  return 1;
}

// Searches on the picking grid: the search window of a clicked cell, the
// nearest element, snapping to characteristic points and intersections, and
// selection by rectangle (which looks at every element, not the grid).
#include <cmath>

#include "bxrfacade.h"
#include "geometry/bxrgeom.h"
#include "geometry/bxrisect.h"
#include "geometry/bxrpick.h"
#include "programs/bxrprg.h"

namespace {

// The starting best distance for both searches. A snap candidate must be strictly closer than this
// to be taken, so anything at this distance or farther is never chosen.
constexpr double kStartDistance = 1000000.0;

// A cell counts as filled only when it has an element array and a positive count. A null array or
// a count of zero is treated as empty by every scan below.
bool filled(const ShowBlock& c) { return c.eles && c.count > 0; }

// Forces an index into 0..kShowBlockSide-1. For example, -3 becomes 0, and any value past the last
// index becomes the last index.
int clamp(int v) { return v < 0 ? 0 : (v > kShowBlockSide - 1 ? kShowBlockSide - 1 : v); }

// The best candidate so far of a snap search.
struct Snap {
  // The query point; offer measures every candidate's distance from here.
  double qx, qy;
  // These four point into the caller's storage rather than holding values. The Search*Eles entry
  // points each build their own Snap over the same pointers, so nested searches update one shared
  // best result.
  int* best;
  double* sx;
  double* sy;
  double* dist;
  // Offers a point of element ele; true when it became the best.
  bool offer(double x, double y, int ele) {
    const double d = std::hypot(x - qx, y - qy);
    // The negated compare rejects equal distances and NaN. On a tie, the candidate offered first
    // is kept.
    if (!(d < *dist)) return false;
    *dist = d;
    *best = ele;
    *sx = x;
    *sy = y;
    return true;
  }
};

// Walks the other elements of one cell (own index and negative ones
// skipped); f(index) offers their intersections.
template <typename F>
int each_other(ShowBlock* grid, int row, int col, int ele, F f) {
  // A null grid or a row/col outside the grid yields 0 without calling f.
  if (!grid || row < 0 || row > kShowBlockSide - 1 || col < 0 || col > kShowBlockSide - 1) return 0;
  const ShowBlock& cell = grid[row * kShowBlockSide + col];
  if (!cell.eles) return 0;
  int improved = 0;
  for (int k = 0; k < cell.count; ++k) {
    const int other = cell.eles[k];
    // Negative entries are skipped, and so is the element itself, so it is never intersected with
    // itself.
    if (other < 0 || other == ele) continue;
    // The cell reports 1 if any single offer improved the best, even if later offers did not.
    if (f(other)) improved = 1;
  }
  return improved;
}

// Offers the points an intersection routine wrote, by its result code.
bool offer_pair(Snap& s, int ele, int code, double x1, double y1, double x2, double y2,
                bool circleCodes) {
  bool improved = false;
  // Code 1 means one point in x1,y1 and code 2 means two points. With circleCodes, codes 11, 21
  // and 31 also count as one point. Every other code offers nothing.
  const bool one = code == 1 || (circleCodes && (code == 11 || code == 21 || code == 31));
  if (one || code == 2) improved |= s.offer(x1, y1, ele);
  if (code == 2) improved |= s.offer(x2, y2, ele);
  return improved;
}

// A line (ax1..ay2) crossing another element of the store.
bool line_with(Snap& s, int ele, EleData* st, int other, double ax1, double ay1, double ax2,
               double ay2) {
  // The line's endpoints are copied because the routines receive these by pointer and the same
  // variables are then offered as results. This leaves ax1..ay2 unchanged for the next other
  // element.
  double x1 = ax1, y1 = ay1, x2 = ax2, y2 = ay2;
  switch (bxrgeteledata_type(other, st)) {
    case BXR_ELE_LINE: {
      lineEle o;
      if (!bxrgetlineEle(other, &o, st)) return false;
      // For line against line, the other line's coordinates go in by pointer, and whatever the
      // routine leaves in a..d is offered.
      double a = o.x1, b = o.y1, c = o.x2, d = o.y2;
      return offer_pair(s, ele, BxrLineLine(ax1, ay1, ax2, ay2, &a, &b, &c, &d), a, b, c, d, false);
    }
    case BXR_ELE_CIRCLE: {
      circleEle o;
      if (!bxrgetcircleEle(other, &o, st)) return false;
      return offer_pair(s, ele, BxrLineCircle(o.cx, o.cy, o.r, &x1, &y1, &x2, &y2), x1, y1, x2, y2,
                        false);
    }
    case BXR_ELE_ARC: {
      arcEle o;
      // start and end are passed by pointer, so the routine may change them. They belong to the
      // local o, which is used only here.
      if (!bxrgetarcEle(other, &o, st)) return false;
      return offer_pair(s, ele, BxrLineArc(o.cx, o.cy, o.r, &o.start, &o.end, &x1, &y1, &x2, &y2),
                        x1, y1, x2, y2, false);
    }
    case BXR_ELE_ELLIPSE: {
      ellcirEle o;
      if (!bxrgetellcirEle(other, &o, st)) return false;
      return offer_pair(s, ele, BxrLineEllipse(o.cx, o.cy, o.rx, o.ry, o.angle, &x1, &y1, &x2, &y2),
                        x1, y1, x2, y2, false);
    }
    case BXR_ELE_ELLARC: {
      ellarcEle o;
      if (!bxrgetellarcEle(other, &o, st)) return false;
      return offer_pair(s, ele,
                        BxrLineEllArc(o.cx, o.cy, o.rx, o.ry, o.angle, &o.start, &o.end, &x1, &y1,
                                      &x2, &y2),
                        x1, y1, x2, y2, false);
    }
    default:
      return false;
  }
}

// A circle or arc (an arc when isArc) crossing another element.
bool round_with(Snap& s, int ele, EleData* st, int other, const arcEle& a, bool isArc) {
  switch (bxrgeteledata_type(other, st)) {
    case BXR_ELE_LINE: {
      lineEle o;
      if (!bxrgetlineEle(other, &o, st)) return false;
      // The limits are copied because a is const and the routine takes them by pointer.
      double start = a.start, end = a.end;
      // The other line's endpoints in o serve as input and receive the result points. A plain
      // circle ignores the arc limits.
      const int code = isArc ? BxrLineArc(a.cx, a.cy, a.r, &start, &end, &o.x1, &o.y1, &o.x2, &o.y2)
                             : BxrLineCircle(a.cx, a.cy, a.r, &o.x1, &o.y1, &o.x2, &o.y2);
      return offer_pair(s, ele, code, o.x1, o.y1, o.x2, o.y2, false);
    }
    case BXR_ELE_CIRCLE: {
      circleEle o;
      if (!bxrgetcircleEle(other, &o, st)) return false;
      // The centres are copied into x1..y2 because the routines write the intersection points over
      // the centre pairs they are given.
      double x1 = o.cx, y1 = o.cy, x2 = a.cx, y2 = a.cy;
      const int code = isArc ? BxrCircleArc(&x1, &y1, o.r, &x2, &y2, a.r, a.start, a.end)
                             : BxrCircleCircle(&x2, &y2, a.r, &x1, &y1, o.r);
      // The routines write the first point into the first centre pair.
      if (isArc) return offer_pair(s, ele, code, x1, y1, x2, y2, true);
      // For circle against circle, this element's centre pair (x2,y2) was passed first, so the
      // pairs are offered in swapped order.
      return offer_pair(s, ele, code, x2, y2, x1, y1, true);
    }
    case BXR_ELE_ARC: {
      arcEle o;
      if (!bxrgetarcEle(other, &o, st)) return false;
      double x1 = a.cx, y1 = a.cy, x2 = o.cx, y2 = o.cy;
      // With isArc false, this element is a full circle and goes in as BxrCircleArc's circle,
      // while the other arc keeps its own limits.
      const int code = isArc ? BxrArcArc(&x1, &y1, a.r, a.start, a.end, &x2, &y2, o.r, o.start, o.end)
                             : BxrCircleArc(&x1, &y1, a.r, &x2, &y2, o.r, o.start, o.end);
      return offer_pair(s, ele, code, x1, y1, x2, y2, true);
    }
    default:
      return false;
  }
}

// An ellipse or elliptic arc crossing a line.
bool oval_with(Snap& s, int ele, EleData* st, int other, const ellarcEle& e, bool isArc) {
  // Ellipses and elliptic arcs are intersected only with lines. Against circles, arcs or other
  // ellipses this returns false and offers nothing.
  if (bxrgeteledata_type(other, st) != BXR_ELE_LINE) return false;
  lineEle o;
  if (!bxrgetlineEle(other, &o, st)) return false;
  double start = e.start, end = e.end;
  const int code = isArc ? BxrLineEllArc(e.cx, e.cy, e.rx, e.ry, e.angle, &start, &end, &o.x1,
                                         &o.y1, &o.x2, &o.y2)
                         : BxrLineEllipse(e.cx, e.cy, e.rx, e.ry, e.angle, &o.x1, &o.y1, &o.x2,
                                          &o.y2);
  return offer_pair(s, ele, code, o.x1, o.y1, o.x2, o.y2, false);
}

// True only when all four output pointers are present.
bool snap_ready(int* best, double* sx, double* sy, double* dist) { return best && sx && sy && dist; }

// Offers the point at deg degrees on the arc's circle. For example, 90 gives (cx, cy + r).
void on_arc(Snap& s, int ele, const arcEle& a, double deg) {
  const double t = bxr::to_radians(deg);
  s.offer(a.cx + a.r * std::cos(t), a.cy + a.r * std::sin(t), ele);
}

// Offers the characteristic points of one element.
void offer_element(Snap& s, ShowBlock* grid, int row, int col, int i, EleData* st) {
  // Intersections with the cell's other elements are offered before the element's own points.
  // Because ties keep the first offer, an intersection at the same distance beats an endpoint or
  // centre.
  switch (bxrgeteledata_type(i, st)) {
    case BXR_ELE_LINE: {
      lineEle l;
      if (!bxrgetlineEle(i, &l, st)) return;
      SearchLineEles(grid, row, col, 0, i, l.x1, l.y1, l.x2, l.y2, s.qx, s.qy, s.best, s.sx, s.sy,
                     s.dist);
      s.offer(l.x1, l.y1, i);
      s.offer(l.x2, l.y2, i);
      // The midpoint; for (0,0)-(4,2) it is (2,1).
      s.offer((l.x1 + l.x2) / 2, (l.y1 + l.y2) / 2, i);
      return;
    }
    // Text is located by its point, the same way as a point element.
    case BXR_ELE_POINT:
    case BXR_ELE_TEXT: {
      pointEle p;
      if (bxrgetpointEle(i, &p, st)) s.offer(p.x, p.y, i);
      return;
    }
    case BXR_ELE_CIRCLE: {
      circleEle c;
      if (!bxrgetcircleEle(i, &c, st)) return;
      SearchCircleEles(grid, row, col, 0, i, c.cx, c.cy, c.r, s.qx, s.qy, s.best, s.sx, s.sy, s.dist);
      s.offer(c.cx, c.cy, i);
      // These are the four quadrant points at 0, 180, 90 and 270 degrees.
      s.offer(c.cx + c.r, c.cy, i);
      s.offer(c.cx - c.r, c.cy, i);
      s.offer(c.cx, c.cy + c.r, i);
      s.offer(c.cx, c.cy - c.r, i);
      return;
    }
    case BXR_ELE_ARC: {
      arcEle a;
      if (!bxrgetarcEle(i, &a, st)) return;
      SearchArcEles(grid, row, col, 0, i, a.cx, a.cy, a.r, a.start, a.end, s.qx, s.qy, s.best, s.sx,
                    s.sy, s.dist);
      s.offer(a.cx, a.cy, i);
      on_arc(s, i, a, a.start);
      on_arc(s, i, a, a.end);
      const double quad[4][2] = {{a.r, 0}, {-a.r, 0}, {0, a.r}, {0, -a.r}};
      for (const auto& q : quad) {
        const double x = a.cx + q[0], y = a.cy + q[1];
        // A quadrant point is offered only when BxrPotArc returns 1 for it, so quadrant points
        // outside the arc's span are skipped.
        if (BxrPotArc(a.cx, a.cy, a.r, a.start, a.end, x, y) == 1) s.offer(x, y, i);
      }
      return;
    }
    case BXR_ELE_ELLIPSE: {
      ellcirEle e;
      if (!bxrgetellcirEle(i, &e, st)) return;
      SearchEllipseEles(grid, row, col, 0, i, e.cx, e.cy, e.rx, e.ry, e.angle, s.qx, s.qy, s.best,
                        s.sx, s.sy, s.dist);
      // The axes are rotated by angle: the rx axis runs along (cos, sin) and the ry axis along
      // (-sin, cos). With angle 90, the first axis end is (cx, cy + rx).
      const double t = bxr::to_radians(e.angle);
      const double c = std::cos(t), sn = std::sin(t);
      s.offer(e.cx, e.cy, i);
      s.offer(e.cx + e.rx * c, e.cy + e.rx * sn, i);
      s.offer(e.cx - e.rx * c, e.cy - e.rx * sn, i);
      s.offer(e.cx - e.ry * sn, e.cy + e.ry * c, i);
      s.offer(e.cx + e.ry * sn, e.cy - e.ry * c, i);
      return;
    }
    case BXR_ELE_ELLARC: {
      ellarcEle e;
      if (!bxrgetellarcEle(i, &e, st)) return;
      SearchEllArcEles(grid, row, col, 0, i, e.cx, e.cy, e.rx, e.ry, e.angle, e.start, e.end, s.qx,
                       s.qy, s.best, s.sx, s.sy, s.dist);
      s.offer(e.cx, e.cy, i);
      double start = e.start, end = e.end;
      // The end angles are adjusted on copies before use, so the stored element is untouched.
      // Elliptic arcs offer the centre and two ends but no quadrant points.
      bxrcheckellipseAngle(&start, &end, e.rx, e.ry);
      const double th = bxr::to_radians(e.angle);
      const double c = std::cos(th), sn = std::sin(th);
      const double ends[2] = {start, end};
      for (double deg : ends) {
        const double p = bxr::to_radians(deg);
        const double px = e.rx * std::cos(p), py = e.ry * std::sin(p);
        // The parametric point (rx cos p, ry sin p) is rotated by the ellipse angle and moved to
        // the centre.
        s.offer(e.cx + px * c - py * sn, e.cy + px * sn + py * c, i);
      }
      return;
    }
    default:
      return;
  }
}

// Distance from a point to element i for the nearest-element search; false
// for kinds that are not measured.
bool distance_to(EleData* st, int i, double x, double y, double* d, bool* isPoint) {
  *isPoint = false;
  // Only the kinds listed here are measured. Any other kind, or an element that fails to load, is
  // left out of the nearest search.
  switch (bxrgeteledata_type(i, st)) {
    case BXR_ELE_LINE: {
      lineEle l;
      if (!bxrgetlineEle(i, &l, st)) return false;
      *d = BxrMinDistToLine(l.x1, l.y1, l.x2, l.y2, x, y);
      return true;
    }
    case BXR_ELE_CIRCLE: {
      circleEle c;
      if (!bxrgetcircleEle(i, &c, st)) return false;
      *d = BxrDistToCircle(c.cx, c.cy, c.r, x, y);
      return true;
    }
    case BXR_ELE_ARC: {
      arcEle a;
      if (!bxrgetarcEle(i, &a, st)) return false;
      *d = BxrDistToArc(a.cx, a.cy, a.r, a.start, a.end, x, y);
      return true;
    }
    case BXR_ELE_ELLIPSE: {
      ellcirEle e;
      if (!bxrgetellcirEle(i, &e, st)) return false;
      *d = BxrDistToEllipse(e.cx, e.cy, e.rx, e.ry, e.angle, x, y);
      return true;
    }
    case BXR_ELE_ELLARC: {
      ellarcEle e;
      if (!bxrgetellarcEle(i, &e, st)) return false;
      *d = BxrDistToEllArc(e.cx, e.cy, e.rx, e.ry, e.angle, e.start, e.end, x, y);
      return true;
    }
    case BXR_ELE_POINT:
    case BXR_ELE_TEXT: {
      pointEle p;
      if (!bxrgetpointEle(i, &p, st)) return false;
      *d = std::hypot(p.x - x, p.y - y);
      *isPoint = true;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

namespace bxr {

// Builds the block of cells to search around the clicked cell. The window always contains the
// clicked row and column, with r0 <= row <= r1 and c0 <= col <= c1.
bool pick_window(const ShowBlock* grid, int cell, PickWindow* w) {
  // A negative cell is rejected. A cell past the grid's end is clamped to the last row rather than
  // rejected.
  if (!grid || cell < 0 || !w) return false;
  const int row = clamp(cell / kShowBlockSide);
  const int col = clamp(cell % kShowBlockSide);
  *w = {row, row, col, col};
  // A filled clicked cell makes the window that single cell.
  if (filled(grid[row * kShowBlockSide + col])) return true;
  // Scans left along the row for the nearest filled cell, then up its column for r0. For example,
  // if col 5 is empty and col 3 is filled, c0 becomes 3. With no hit, the clicked column and row
  // remain.
  for (int j = col; j >= 0; --j)
    if (filled(grid[row * kShowBlockSide + j])) {
      w->c0 = j;
      break;
    }
  for (int i = row; i >= 0; --i)
    if (filled(grid[i * kShowBlockSide + w->c0])) {
      w->r0 = i;
      break;
    }
  // The same scan to the right and then downward sets c1 and r1.
  for (int j = col; j < kShowBlockSide; ++j)
    if (filled(grid[row * kShowBlockSide + j])) {
      w->c1 = j;
      break;
    }
  for (int i = row; i < kShowBlockSide; ++i)
    if (filled(grid[i * kShowBlockSide + w->c1])) {
      w->r1 = i;
      break;
    }
  return true;
}

}  // namespace bxr

extern "C" {

// Returns the index of the element nearest (x, y) among the window's cells. It returns -1 for a
// missing or empty store, a rejected window, or no measured element.
int bxrGetSearchEleIndex(ShowBlock* grid, int cell, double x, double y) {
  EleData* st = bxr::current_store();
  bxr::PickWindow w;
  if (!st || bxrgeteledata_count(st) <= 0 || !bxr::pick_window(grid, cell, &w)) return -1;
  int best = -1;
  double bestDist = kStartDistance;
  for (int i = w.r0; i <= w.r1; ++i)
    for (int j = w.c0; j <= w.c1; ++j) {
      const ShowBlock& c = grid[i * kShowBlockSide + j];
      if (!filled(c)) continue;
      for (int k = 0; k < c.count; ++k) {
        const int e = c.eles[k];
        double d = 0;
        bool isPoint = false;
        // Elements listed in several cells are simply measured again, giving the same distance.
        if (e < 0 || !distance_to(st, e, x, y, &d, &isPoint)) continue;
        // Points keep the first of equal distances, curves take the last.
        if (isPoint ? d < bestDist : d <= bestDist) {
          bestDist = d;
          best = e;
        }
      }
    }
  return best;
}

// Returns the element whose snap point is nearest and writes that point to sx, sy. Both output
// pointers are required.
int bxrSearchEle(ShowBlock* grid, int cell, double x, double y, double* sx, double* sy) {
  if (!sx || !sy) return -1;
  EleData* st = bxr::current_store();
  if (!st || bxrgeteledata_count(st) <= 0) return -1;
  int best = -1;
  double bestDist = kStartDistance;
  Snap s{x, y, &best, sx, sy, &bestDist};
  // The origin is offered first with index -1. If it stays nearest, the result is -1 while sx, sy
  // hold (0,0).
  s.offer(0.0, 0.0, -1);
  double ex = 0, ey = 0, bx = 0, by = 0;
  BxrDist_GetEndPos(&ex, &ey, st->dist);
  BxrDist_GetStartPos(&bx, &by, st->dist);
  // A point built from the end x and the start y is also offered with index -1.
  s.offer(ex, by, -1);
  bxr::PickWindow w;
  // A rejected window returns -1 even though sx, sy may already hold one of the points above.
  if (!bxr::pick_window(grid, cell, &w)) return -1;
  for (int i = w.r0; i <= w.r1; ++i)
    for (int j = w.c0; j <= w.c1; ++j) {
      const ShowBlock& c = grid[i * kShowBlockSide + j];
      if (!filled(c)) continue;
      for (int k = 0; k < c.count; ++k)
        if (c.eles[k] >= 0) offer_element(s, grid, i, j, c.eles[k], st);
    }
  return best;
}

// count is ignored. The return is 1 when an intersection with another element of this cell
// improved the shared best, and 0 when the store is missing or any output pointer is null.
int SearchLineEles(ShowBlock* grid, int row, int col, int /*count*/, int ele, double x1, double y1,
                   double x2, double y2, double qx, double qy, int* best, double* sx, double* sy,
                   double* bestDist) {
  EleData* st = bxr::current_store();
  if (!st || !snap_ready(best, sx, sy, bestDist)) return 0;
  Snap s{qx, qy, best, sx, sy, bestDist};
  return each_other(grid, row, col, ele,
                    [&](int o) { return line_with(s, ele, st, o, x1, y1, x2, y2); });
}

int SearchCircleEles(ShowBlock* grid, int row, int col, int /*count*/, int ele, double cx,
                     double cy, double r, double qx, double qy, int* best, double* sx, double* sy,
                     double* bestDist) {
  EleData* st = bxr::current_store();
  if (!st || !snap_ready(best, sx, sy, bestDist)) return 0;
  Snap s{qx, qy, best, sx, sy, bestDist};
  // A circle is passed as a 0 to 360 arc, but isArc false means the limits are never read.
  const arcEle a{cx, cy, r, 0.0, 360.0};
  return each_other(grid, row, col, ele, [&](int o) { return round_with(s, ele, st, o, a, false); });
}

int SearchArcEles(ShowBlock* grid, int row, int col, int /*count*/, int ele, double cx, double cy,
                  double r, double start, double end, double qx, double qy, int* best, double* sx,
                  double* sy, double* bestDist) {
  EleData* st = bxr::current_store();
  if (!st || !snap_ready(best, sx, sy, bestDist)) return 0;
  Snap s{qx, qy, best, sx, sy, bestDist};
  const arcEle a{cx, cy, r, start, end};
  return each_other(grid, row, col, ele, [&](int o) { return round_with(s, ele, st, o, a, true); });
}

int SearchEllipseEles(ShowBlock* grid, int row, int col, int /*count*/, int ele, double cx,
                      double cy, double rx, double ry, double angle, double qx, double qy,
                      int* best, double* sx, double* sy, double* bestDist) {
  EleData* st = bxr::current_store();
  if (!st || !snap_ready(best, sx, sy, bestDist)) return 0;
  Snap s{qx, qy, best, sx, sy, bestDist};
  // As with circles, the full ellipse's limits are unused because isArc is false.
  const ellarcEle e{cx, cy, rx, ry, angle, 0.0, 360.0};
  return each_other(grid, row, col, ele, [&](int o) { return oval_with(s, ele, st, o, e, false); });
}

int SearchEllArcEles(ShowBlock* grid, int row, int col, int /*count*/, int ele, double cx,
                     double cy, double rx, double ry, double angle, double start, double end,
                     double qx, double qy, int* best, double* sx, double* sy, double* bestDist) {
  EleData* st = bxr::current_store();
  if (!st || !snap_ready(best, sx, sy, bestDist)) return 0;
  Snap s{qx, qy, best, sx, sy, bestDist};
  const ellarcEle e{cx, cy, rx, ry, angle, start, end};
  return each_other(grid, row, col, ele, [&](int o) { return oval_with(s, ele, st, o, e, true); });
}

// Tests every element in the store against rect, ignoring the grid. It returns 1 when it ran and 0
// for a missing store, an empty store or a null rect.
int bxrGetSearchEleByRect(const double* rect, int status) {
  EleData* st = bxr::current_store();
  const int n = st ? bxrgeteledata_count(st) : 0;
  if (n <= 0 || !rect) return 0;
  for (int i = 0; i < n; ++i) {
    double r[4] = {rect[0], rect[1], rect[2], rect[3]};  // a fresh copy for every test
    int hit = 0;
    switch (bxrgeteledata_type(i, st)) {
      case BXR_ELE_LINE: {
        lineEle l;
        if (bxrgetlineEle(i, &l, st)) hit = BxrLineRect(r, l.x1, l.y1, l.x2, l.y2);
        break;
      }
      case BXR_ELE_POINT:
      case BXR_ELE_TEXT: {
        pointEle p;
        if (bxrgetpointEle(i, &p, st)) hit = BxrPotRect(r, p.x, p.y);
        break;
      }
      case BXR_ELE_CIRCLE: {
        circleEle c;
        if (bxrgetcircleEle(i, &c, st)) hit = BxrCircleRect(r, c.cx, c.cy, c.r);
        break;
      }
      case BXR_ELE_ARC: {
        arcEle a;
        if (bxrgetarcEle(i, &a, st)) hit = BxrArcRect(r, a.cx, a.cy, a.r, a.start, a.end);
        break;
      }
      case BXR_ELE_ELLIPSE: {
        ellcirEle e;
        if (bxrgetellcirEle(i, &e, st)) hit = BxrEllipseRect(r, e.cx, e.cy, e.rx, e.ry, e.angle);
        break;
      }
      case BXR_ELE_ELLARC: {
        ellarcEle e;
        if (bxrgetellarcEle(i, &e, st))
          hit = BxrEllArcRect(r, e.cx, e.cy, e.rx, e.ry, e.angle, e.start, e.end);
        break;
      }
      default:
        break;
    }
    // Results 1 and 2 set the given status. Elements with any other result keep their current
    // status, so nothing is ever cleared here.
    if (hit == 1 || hit == 2) bxrseteledata_status(i, status, st);
  }
  return 1;
}

}  // extern "C"

// Tracing profile chains in the current element store and building their
// wires with Open CASCADE.
#include "wire_builder.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeCircle.hxx>
#include <GC_MakeSegment.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <cmath>

#include "bxrbase/element_types.h"
#include "bxrbase/facade.h"
#include "bxrbase/geometry_records.h"
#include "kr3d_sink.h"
#include "bxrbase/program_records.h"
#include "solid_angles.h"

namespace kr3d {
namespace {

constexpr int kCentreLine = 3;  // line type of elements that never form a profile

double Radians(double degrees) { return degrees / 180.0 * kPi; }

bool Meets(double x1, double y1, double x2, double y2) { return bxrIsSameDot(x1, y1, x2, y2) != 0; }

// Start and end point of an element that has two ends, relative to the
// origin; false for other elements.
struct Ends {
  double x1, y1, x2, y2;
};

bool LineEnds(int i, const TraceState& s, Ends* e) {
  if (!bxr_getline(i, &e->x1, &e->y1, &e->x2, &e->y2)) return false;
  e->x1 -= s.orgX;
  e->y1 -= s.orgY;
  e->x2 -= s.orgX;
  e->y2 -= s.orgY;
  return true;
}

// An arc's end points; *radius gets its radius.
bool ArcEnds(int i, const TraceState& s, Ends* e, double* radius) {
  double cx, cy, r, a, b;
  if (!bxr_getarc(i, &cx, &cy, &r, &a, &b)) return false;
  bxrcheckangle(&a, &b);
  cx -= s.orgX;
  cy -= s.orgY;
  *e = {cx + r * std::cos(Radians(a)), cy + r * std::sin(Radians(a)),
        cx + r * std::cos(Radians(b)), cy + r * std::sin(Radians(b))};
  *radius = r;
  return true;
}

// An elliptic arc's end points on its unrotated ellipse.
bool EllArcEnds(int i, const TraceState& s, Ends* e) {
  double cx, cy, rx, ry, angle, a, b;
  if (!bxr_getellarc(i, &cx, &cy, &rx, &ry, &angle, &a, &b)) return false;
  cx -= s.orgX;
  cy -= s.orgY;
  *e = {cx + rx * std::cos(Radians(a)), cy + ry * std::sin(Radians(a)),
        cx + rx * std::cos(Radians(b)), cy + ry * std::sin(Radians(b))};
  return true;
}

// Starts a chain with the element's ends.
int StartChain(int i, const Ends& e, TraceState& s) {
  s.startX = e.x1;
  s.startY = e.y1;
  s.endX = e.x2;
  s.endY = e.y2;
  s.first = false;
  bxr_seteledata_markstatus(i, 1);
  return i;
}

// Continues the chain with the element when one of its ends meets the free
// end; -1 when it does not connect.
int Connect(int i, const Ends& e, TraceState& s) {
  if (Meets(e.x1, e.y1, s.endX, s.endY)) {
    s.endX = e.x2;
    s.endY = e.y2;
  } else if (Meets(e.x2, e.y2, s.endX, s.endY)) {
    s.endX = e.x1;
    s.endY = e.y1;
  } else {
    return -1;
  }
  if (Meets(s.endX, s.endY, s.startX, s.startY)) s.closed = true;
  bxr_seteledata_markstatus(i, 1);
  return i;
}

// An element that closes a chain by itself (circle, ellipse).
int ClosedByItself(int i, TraceState& s) {
  s.first = false;
  s.closed = true;
  bxr_seteledata_markstatus(i, 1);
  return i;
}

// Adds the edge of one element to the wire.
void AddElementEdge(int i, int plane, const TraceState& s, BRepBuilderAPI_MakeWire& wire) {
  switch (bxr_geteledata_type(i)) {
    case BXR_ELE_LINE: {
      Ends e;
      if (!LineEnds(i, s, &e) || Meets(e.x1, e.y1, e.x2, e.y2)) return;
      Handle(Geom_TrimmedCurve) seg =
          GC_MakeSegment(MapToPlane(plane, e.x1, e.y1), MapToPlane(plane, e.x2, e.y2)).Value();
      wire.Add(BRepBuilderAPI_MakeEdge(seg).Edge());
      return;
    }
    case BXR_ELE_CIRCLE: {
      double cx, cy, r;
      if (!bxr_getcircle(i, &cx, &cy, &r)) return;
      const gp_Ax2 axis(MapToPlane(plane, cx - s.orgX, cy - s.orgY), PlaneNormal(plane));
      Handle(Geom_Circle) circle = GC_MakeCircle(gp_Circ(axis, r)).Value();
      wire.Add(BRepBuilderAPI_MakeEdge(circle).Edge());
      return;
    }
    case BXR_ELE_ARC: {
      double cx, cy, r, a, b;
      if (!bxr_getarc(i, &cx, &cy, &r, &a, &b)) return;
      bxrcheckangle(&a, &b);
      if (a > b) b += 360.0;
      double m = a + (b - a) / 2.0;
      bxrcheckangle(&m, nullptr);
      cx -= s.orgX;
      cy -= s.orgY;
      const auto at = [&](double deg) {
        return MapToPlane(plane, cx + r * std::cos(Radians(deg)), cy + r * std::sin(Radians(deg)));
      };
      Handle(Geom_TrimmedCurve) arc = GC_MakeArcOfCircle(at(a), at(m), at(b)).Value();
      wire.Add(BRepBuilderAPI_MakeEdge(arc).Edge());
      return;
    }
    default:
      // Points and texts make no edge; ellipses and elliptic arcs are read
      // by the tracer but give no edge either.
      return;
  }
}

}  // namespace

gp_Pnt MapToPlane(int plane, double x, double y) {
  switch (plane) {
    case kPlaneXZ: return gp_Pnt(x, 0.0, y);
    case kPlaneYZ: return gp_Pnt(0.0, x, y);
    default: return gp_Pnt(x, y, 0.0);
  }
}

gp_Dir PlaneNormal(int plane) {
  switch (plane) {
    case kPlaneXZ: return gp_Dir(0.0, 1.0, 0.0);
    case kPlaneYZ: return gp_Dir(1.0, 0.0, 0.0);
    default: return gp_Dir(0.0, 0.0, 1.0);
  }
}

int TraceNextProfileElement(int chainStart, int rangeEnd, int last, TraceState& s) {
  if (rangeEnd <= chainStart) return 0;
  // Once every element is used there is no further chain: a scan from the
  // "none found" index would start outside the range.
  if (chainStart < 0) return -1;
  for (int i = chainStart; i < rangeEnd; ++i) {
    if (bxr_geteledata_linetype(i) == kCentreLine) continue;
    if (!s.first && i == last) continue;
    Ends e;
    switch (bxr_geteledata_type(i)) {
      case BXR_ELE_LINE:
        if (!LineEnds(i, s, &e)) break;
        if (s.first) return StartChain(i, e, s);
        if (Meets(e.x1, e.y1, e.x2, e.y2)) break;
        if (Connect(i, e, s) >= 0) return i;
        break;
      case BXR_ELE_POINT:
      case BXR_ELE_TEXT:
        bxr_seteledata_markstatus(i, 1);
        break;
      case BXR_ELE_CIRCLE:
      case BXR_ELE_ELLIPSE:
        if (s.first) return ClosedByItself(i, s);
        break;
      case BXR_ELE_ARC: {
        double r = 0;
        if (!ArcEnds(i, s, &e, &r) || bxrIsequalofLen(r, 0.0)) break;
        if (s.first) return StartChain(i, e, s);
        if (Connect(i, e, s) >= 0) return i;
        break;
      }
      case BXR_ELE_ELLARC:
        if (!EllArcEnds(i, s, &e)) break;
        if (s.first) return StartChain(i, e, s);
        if (Connect(i, e, s) >= 0) return i;
        break;
      default:
        break;
    }
  }
  return -1;
}

WireList CreateWireList(int plane, KRSolid_SolidInfoData* record, int* count) {
  WireList wires;
  int closed = 0;
  if (count) *count = 0;
  if (!record) return wires;
  bxr_eledata_resetmarkstatus();
  const int begin = bxr_getPrgData_EleIndex(record->firstProfileRow);
  const int end =
      bxr_getPrgData_EleIndex(record->lastProfileRow) + bxr_getPrgData_EleCount(record->lastProfileRow);
  if (end - begin <= 0) return wires;
  TraceState state;
  bxr_GetEledata_Org(&state.orgX, &state.orgY);
  if (record->axisRow != -1) {
    // The axis is taken relative to the element origin like the profile
    // points, so a part drawn away from its origin revolves about its own
    // axis line.
    const int axis = bxr_getPrgData_EleIndex(record->axisRow);
    double* a = record->axisLine;
    if (bxr_geteledata_type(axis) == BXR_ELE_LINE &&
        bxr_getline(axis, &a[0], &a[1], &a[2], &a[3])) {
      a[0] -= state.orgX;
      a[1] -= state.orgY;
      a[2] -= state.orgX;
      a[3] -= state.orgY;
    }
  }
  try {
    wires.push_back(std::make_unique<BRepBuilderAPI_MakeWire>());
    int chainStart = begin;
    int last = 0;
    for (int n = 0; n < end - begin; ++n) {
      const int i = TraceNextProfileElement(chainStart, end, last, state);
      last = i;
      if (bxr_geteledata_linetype(i) == kCentreLine) continue;
      AddElementEdge(i, plane, state, *wires.back());
      if (state.closed) {
        state.first = true;
        state.closed = false;
        chainStart = bxr_eledata_getfirstunmarkele(chainStart);
        ++closed;
        wires.push_back(std::make_unique<BRepBuilderAPI_MakeWire>());
      }
    }
  } catch (const Standard_Failure& failure) {
    ShowMessage(failure.GetMessageString(), "CreateWireList");
    wires.clear();
    closed = 0;
  }
  bxr_eledata_resetmarkstatus();
  if (count) *count = closed;
  return wires;
}

}  // namespace kr3d

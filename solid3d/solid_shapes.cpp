// Extrusions, revolutions and Boolean operations of single 3D commands.
#include "solid_shapes.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <sstream>
#include <utility>

#include "kr3d_sink.h"
#include "solid_angles.h"

namespace kr3d {
namespace {

// Absolute tolerance of Equal, used for the axis line coordinates and the 360-degree test;
// 359.999995 counts as a full turn.
constexpr double kTolerance = 1e-5;

bool Equal(double a, double b) { return std::fabs(a - b) <= kTolerance; }

// Raises the errors of a Boolean operation as a failure with their text.
void ThrowOnErrors(const BRepAlgoAPI_BooleanOperation& op) {
  // Turning errors into a Standard_Failure lets each caller's one catch block report them through
  // ShowMessage with the dumped error text.
  if (!op.HasErrors()) return;
  std::ostringstream text;
  op.DumpErrors(text);
  throw Standard_Failure(text.str().c_str());
}

// One planar face per closed wire, largest first.
std::vector<TopoDS_Face> ProfileFaces(int count, const WireList& wires) {
  std::vector<TopoDS_Face> faces;
  // Stops at the smaller of count and the wire count, so count 3 with 2 wires gives 2 faces.
  for (int i = 0; i < count && i < static_cast<int>(wires.size()); ++i)
    faces.push_back(BRepBuilderAPI_MakeFace(wires[static_cast<size_t>(i)]->Wire(), false).Face());
  // Only the front matters: CutHolesAndMove keeps the first solid as the body and cuts every later
  // one out of it.
  SortFacesByArea(faces);
  return faces;
}

// Cuts every further solid out of the first and moves the result.
TopoDS_Shape CutHolesAndMove(const std::vector<TopoDS_Shape>& solids, double ox, double oy,
                             double oz) {
  TopoDS_Shape body = solids.front();
  for (size_t i = 1; i < solids.size(); ++i) {
    BRepAlgoAPI_Cut cut(body, solids[i]);
    ThrowOnErrors(cut);
    body = cut.Shape();
  }
  // Moving only after the cuts places the finished body at the record's origin.
  gp_Trsf move;
  move.SetTranslation(gp_Vec(ox, oy, oz));
  return body.Moved(TopLoc_Location(move));
}

}  // namespace

// Worked case: kPlaneXY with no flag and d = 10 gives (0, 0, -10); with the forward flag it gives
// (0, 0, 10).
gp_Vec ExtrudeVector(int plane, int flags, double d, double* ox, double* oy, double* oz) {
  const bool forward = (flags & kExtrudeForward) != 0;
  const bool backward = (flags & kExtrudeBackward) != 0;
  double* along = nullptr;
  gp_Vec axis;
  double sign = 1.0;  // the direction without a flag
  switch (plane) {
    case kPlaneXZ: along = oy; axis = gp_Vec(0, 1, 0); sign = 1.0; break;
    case kPlaneXY: along = oz; axis = gp_Vec(0, 0, 1); sign = -1.0; break;
    case kPlaneYZ: along = ox; axis = gp_Vec(1, 0, 0); sign = -1.0; break;
    default: return gp_Vec(0, 0, 0);
  }
  // Both flags make a two-sided extrusion: on kPlaneXZ with d = 5 and *oy = 0, *oy becomes -5 and
  // the vector (0, 10, 0) spans y from -5 to 5.
  if (forward && backward) {
    if (along) *along -= d;
    return axis * (2.0 * d);
  }
  if (forward) return axis * d;
  if (backward) return axis * -d;
  return axis * (sign * d);
}

AxisDirection RevolveAxisDirection(const double line[4]) {
  const double x1 = line[0], y1 = line[1], x2 = line[2], y2 = line[3];
  if (Equal(x1, x2)) {
    // A vertical line ending on y = 0 still has its own direction.
    if (Equal(y2, 0.0) && !Equal(y1, y2)) return {0.0, y2 - y1};
    // Otherwise the direction is y2 itself: (3, 1, 3, 4) gives (0, 4), and (3, 0, 3, 0) gives the
    // zero vector.
    return {0.0, y2};
  }
  if (Equal(y1, y2)) {
    // Likewise a horizontal line ending on x = 0.
    if (Equal(x2, 0.0)) return {x2 - x1, 0.0};
    // The sign follows x2 alone: (5, 2, 1, 2) gives (1, 0).
    return {x2, 0.0};
  }
  // A slanted line gives (1, slope): (0, 0, 2, 4) gives (1, 2).
  return {1.0, (y2 - y1) / (x2 - x1)};
}

// One pass swaps any face larger than every earlier one into the front: areas [2, 5, 9] become [5,
// 2, 9] and then [9, 2, 5], so only the front is ordered and zero-area faces never move.
void SortFacesByArea(std::vector<TopoDS_Face>& faces) {
  try {
    double largest = 0.0;
    for (size_t i = 0; i < faces.size(); ++i) {
      GProp_GProps props;
      BRepGProp::SurfaceProperties(faces[i], props);
      const double area = props.Mass();
      if (area > largest) {
        std::swap(faces[i], faces[0]);
        largest = area;
      }
    }
  } catch (const Standard_Failure& failure) {
    ShowMessage(failure.GetMessageString(), "CreateBoolean");
  }
}

int CreateSweep(int count, const WireList& wires, const KRSolid_SolidInfoData& record,
                TopoDS_Shape* out) {
  if (count <= 0 || wires.empty() || !out) return 0;
  // Local copies, because ExtrudeVector moves the start back for a two-sided extrusion and the
  // record must keep its origin.
  double ox = record.originX, oy = record.originY, oz = record.originZ;
  try {
    const gp_Vec vector =
        ExtrudeVector(record.profilePlane, record.extrudeDir, record.distance, &ox, &oy, &oz);
    std::vector<TopoDS_Shape> prisms;
    for (const TopoDS_Face& face : ProfileFaces(count, wires))
      prisms.push_back(BRepPrimAPI_MakePrism(face, vector, false, true).Shape());
    // The output is written only after every cut succeeded, so a failure leaves it as the caller
    // had it.
    if (!prisms.empty()) *out = CutHolesAndMove(prisms, ox, oy, oz);
  } catch (const Standard_Failure& failure) {
    ShowMessage(failure.GetMessageString(), "CreateSweep");
  }
  return 0;
}

int CreateRotate(int count, const WireList& wires, const KRSolid_SolidInfoData& record,
                 TopoDS_Shape* out) {
  if (count <= 0 || wires.empty() || !out) return 0;
  try {
    const AxisDirection d = RevolveAxisDirection(record.axisLine);
    const double x1 = record.axisLine[0], y1 = record.axisLine[1];
    gp_Pnt point(0, 0, 0);
    gp_Vec direction(0, 1, 0);
    // Sketch coordinates map into 3D per plane: on kPlaneXZ the axis line (0, 0, 0, 10) gives
    // point (0, 0, 0) and direction (0, 0, 10), the Z axis.
    switch (record.revolvePlane) {
      case kPlaneXZ: point = gp_Pnt(x1, 0, y1); direction = gp_Vec(d.dx, 0, d.dy); break;
      case kPlaneXY: point = gp_Pnt(x1, y1, 0); direction = gp_Vec(d.dx, d.dy, 0); break;
      case kPlaneYZ: point = gp_Pnt(0, x1, y1); direction = gp_Vec(0, d.dx, d.dy); break;
      default: break;
    }
    const gp_Ax1 axis(point, gp_Dir(direction));  // a zero direction fails here
    std::vector<TopoDS_Shape> solids;
    for (const TopoDS_Face& face : ProfileFaces(count, wires)) {
      // A full turn uses the overload without an angle; other angles go to radians, 90 giving
      // pi/2.
      if (Equal(record.angle, 360.0))
        solids.push_back(BRepPrimAPI_MakeRevol(face, axis, false).Shape());
      else
        solids.push_back(BRepPrimAPI_MakeRevol(face, axis, record.angle / 180.0 * kPi, false).Shape());
    }
    if (!solids.empty())
      *out = CutHolesAndMove(solids, record.originX, record.originY, record.originZ);
  } catch (const Standard_Failure& failure) {
    ShowMessage(failure.GetMessageString(), "CreateRotate");
  }
  return 0;
}

// Null records and unknown kinds give -2; pattern, vertex and stored kinds give 0 and leave out
// untouched. A revolve reads its wires on revolvePlane, an extrude on profilePlane.
int CreateSolid(KRSolid_SolidInfoData* record, TopoDS_Shape* out) {
  if (!record) return -2;
  switch (record->kind) {
    case KRSOLID_EXTRUDE:
    case KRSOLID_REVOLVE: {
      const bool extrude = record->kind == KRSOLID_EXTRUDE;
      int count = 0;
      const WireList wires =
          CreateWireList(extrude ? record->profilePlane : record->revolvePlane, record, &count);
      return extrude ? CreateSweep(count, wires, *record, out)
                     : CreateRotate(count, wires, *record, out);
    }
    case KRSOLID_PATTERN:
    case KRSOLID_VERTEX:
    case KRSOLID_STORED:
      return 0;
    default:
      return -2;
  }
}

// A failure is reported and the target returned, so the result alone does not tell a failed
// operation from an unknown one.
TopoDS_Shape CreateBoolean(const TopoDS_Shape& target, const TopoDS_Shape& tool, int operation) {
  try {
    switch (operation) {
      case KRSOLID_OP_UNION: {
        BRepAlgoAPI_Fuse op(target, tool);
        ThrowOnErrors(op);
        return op.Shape();
      }
      case KRSOLID_OP_DIFFERENCE: {
        BRepAlgoAPI_Cut op(target, tool);
        ThrowOnErrors(op);
        return op.Shape();
      }
      case KRSOLID_OP_INTERSECTION: {
        BRepAlgoAPI_Common op(target, tool);
        ThrowOnErrors(op);
        return op.Shape();
      }
      default:
        return target;
    }
  } catch (const Standard_Failure& failure) {
    ShowMessage(failure.GetMessageString(), "CreateBoolean");
    return target;
  }
}

}  // namespace kr3d

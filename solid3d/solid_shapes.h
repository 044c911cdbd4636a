// The shapes of single 3D commands: faces from the closed profile wires
// (largest first), extrusions and revolutions that cut the smaller profiles
// out of the largest as holes, and the Boolean combination of a body with a
// tool. Each step catches the modelling library's failures into a message
// box captioned with the step's name.
#pragma once

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Vec.hxx>

#include <vector>

#include "bxrbase/solid_records.h"
#include "wire_builder.h"

namespace kr3d {

// Extrude direction flags.
constexpr int kExtrudeForward = 0x100;
constexpr int kExtrudeBackward = 0x200;

// The extrusion vector of a plane code and direction flags for distance d;
// with both flags the start is moved back by d along the axis (*ox, *oy or
// *oz). Unknown plane codes give a zero vector.
gp_Vec ExtrudeVector(int plane, int flags, double d, double* ox, double* oy, double* oz);

// The axis of a revolve in its sketch plane from the axis line; a zero
// vector when it has no direction.
struct AxisDirection {
  double dx, dy;
};
AxisDirection RevolveAxisDirection(const double line[4]);

// Moves the face with the largest area to the front ("CreateBoolean" box on
// a failure, the faces then stay in the order reached).
void SortFacesByArea(std::vector<TopoDS_Face>& faces);

// Extrude and revolve of the first count wires; 0, the output untouched
// when nothing could be built.
int CreateSweep(int count, const WireList& wires, const KRSolid_SolidInfoData& record,
                TopoDS_Shape* out);
int CreateRotate(int count, const WireList& wires, const KRSolid_SolidInfoData& record,
                 TopoDS_Shape* out);

// Builds an extrude or revolve record into out: 0, or -2 for kinds other
// than 301 to 305.
int CreateSolid(KRSolid_SolidInfoData* record, TopoDS_Shape* out);

// Union, difference or intersection of target and tool; any other
// operation, or a failure, gives the target unchanged.
TopoDS_Shape CreateBoolean(const TopoDS_Shape& target, const TopoDS_Shape& tool, int operation);

}  // namespace kr3d

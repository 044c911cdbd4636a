// Profiles of extrude and revolve commands: the elements that a range of
// program rows produced are traced into chains that meet end to end, each
// chain becomes one wire on the command's sketch plane, and the chains that
// close are counted. The axis line of a revolve is copied into its record.
#pragma once

#include <BRepBuilderAPI_MakeWire.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <memory>
#include <vector>

#include "bxrbase/solid_records.h"

namespace kr3d {

// Sketch planes of the 3D commands.
constexpr int kPlaneXZ = 0x10;
constexpr int kPlaneXY = 0x20;
constexpr int kPlaneYZ = 0x30;

// A 2D point of a profile (relative to the element origin) in space.
gp_Pnt MapToPlane(int plane, double x, double y);
// The normal of circles drawn on the plane.
gp_Dir PlaneNormal(int plane);

// The tracer's state between calls for one wire list.
struct TraceState {
  bool first = true;    // the next element starts a chain
  bool closed = false;  // the element returned last closed the chain
  double startX = 0, startY = 0;  // the chain's start point
  double endX = 0, endY = 0;      // the chain's free end
  double orgX = 0, orgY = 0;      // the element origin
};

// The next element of the chain, scanning from chainStart to rangeEnd
// (exclusive) of the current element store; -1 when none is found.
int TraceNextProfileElement(int chainStart, int rangeEnd, int last, TraceState& state);

// One wire builder per chain, the last one being the chain in progress.
using WireList = std::vector<std::unique_ptr<BRepBuilderAPI_MakeWire>>;

// The wires of the record's profile rows on the plane; *count gets the
// number of closed chains. A modelling failure shows the "CreateWireList"
// box and gives no wires with a count of 0.
WireList CreateWireList(int plane, KRSolid_SolidInfoData* record, int* count);

}  // namespace kr3d

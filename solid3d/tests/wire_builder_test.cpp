// Profile tracing: which element ranges close into wires, how the edges lie
// on the three sketch planes, arcs through 0 degrees, centre lines, zero
// lines, ellipses, a failing circle and the axis line of a revolve.
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kr3d_test_util.h"
#include "wire_builder.h"

namespace {

using kr3dtest::Record;

using kr3dtest::kPi;

// The rectangle (0, 0) - (10, 5), edge by edge.
const std::string kBottom = "1,1,1,7,,0,0,0,10,0";
const std::string kRight = "1,1,1,7,,0,10,0,10,5";
const std::string kTop = "1,1,1,7,,0,10,5,0,5";
const std::string kLeft = "1,1,1,7,,0,0,5,0,0";
const std::string kBottomBack = "1,1,1,7,,0,10,0,0,0";
const std::string kTopBack = "1,1,1,7,,0,0,5,10,5";
const std::string kLeftBack = "1,1,1,7,,0,0,0,0,5";

int EdgeCount(const TopoDS_Wire& w) {
  int n = 0;
  for (BRepTools_WireExplorer e(w); e.More(); e.Next()) ++n;
  return n;
}

// Runs the lines as view 0's 3D program and builds the wires of all rows.
struct Traced {
  kr3dtest::SinkRecorder sink;
  kr3dtest::TestPart part;
  kr3d::WireList wires;
  int count = -1;
  Traced(const std::vector<std::string>& lines, int plane = kr3d::kPlaneXY)
      : part({{0, lines}}) {
    part.Run(0);
    KRSolid_SolidInfoData r = Record(KRSOLID_EXTRUDE, 0, static_cast<int>(lines.size()) - 1);
    wires = kr3d::CreateWireList(plane, &r, &count);
  }
  double FaceArea(int i) const {
    return kr3dtest::Area(BRepBuilderAPI_MakeFace(wires[static_cast<size_t>(i)]->Wire(), false).Face());
  }
};

struct WireCase {
  const char* name;
  std::vector<std::string> lines;
  int closed;
  int first_edges;    // edges of the first wire
  double first_area;  // area of the face of the first wire, < 0: not checked
};

const WireCase kCases[] = {
    {"rectangle in order", {kBottom, kRight, kTop, kLeft}, 1, 4, 50.0},
    {"rectangle shuffled", {kTop, kBottom, kLeft, kRight}, 1, 4, 50.0},
    {"rectangle reversed", {kBottomBack, kRight, kTopBack, kLeftBack}, 1, 4, 50.0},
    {"rectangle shuffled and reversed", {kLeftBack, kTopBack, kRight, kBottomBack}, 1, 4, 50.0},
    {"circle", {"1,3,1,7,,0,0,0,2"}, 1, 1, 4.0 * kPi},
    {"rectangle and circle", {kBottom, kRight, kTop, kLeft, "1,3,1,7,,0,5,2.5,1"}, 2, 4, 50.0},
    {"circle before rectangle", {"1,3,1,7,,0,5,2.5,1", kBottom, kRight, kTop, kLeft}, 2, 1, kPi},
    {"open polyline", {kBottom, kRight, kTop}, 0, -1, -1},
    {"centre line across", {kBottom, "1,1,3,1,,0,-2,2.5,12,2.5", kRight, kTop, kLeft}, 1, 4, 50.0},
    {"zero line inside the chain", {kBottom, kRight, "1,1,1,7,,0,10,5,10,5", kTop, kLeft}, 1, 4, 50.0},
    {"points and texts passed over", {"1,2,1,7,,0,3,3", kBottom, kRight, kTop, kLeft}, 1, 4, 50.0},
};

class WireCases : public ::testing::TestWithParam<WireCase> {};

TEST_P(WireCases, ClosedChainsBecomeCountedWires) {
  const WireCase& c = GetParam();
  Traced t(c.lines);
  EXPECT_EQ(t.count, c.closed);
  EXPECT_TRUE(t.sink.boxes.empty());
  // Every closed chain has its wire and one more holds the chain in progress.
  ASSERT_EQ(static_cast<int>(t.wires.size()), c.closed + 1);
  if (c.first_edges >= 0) {
    ASSERT_TRUE(t.wires[0]->IsDone());
    EXPECT_EQ(EdgeCount(t.wires[0]->Wire()), c.first_edges);
  }
  if (c.first_area >= 0) {
    EXPECT_NEAR(t.FaceArea(0), c.first_area, 1e-6);
  }
  // The marks are all reset afterwards.
  for (int i = 0; i < bxr_geteledata_count(); ++i) EXPECT_EQ(bxr_geteledata_markstatus(i), 0) << i;
}

INSTANTIATE_TEST_SUITE_P(Profiles, WireCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

TEST(Wires, OpenPolylineKeepsItsEdgesInTheUncountedWire) {
  Traced t({kBottom, kRight, kTop});
  ASSERT_EQ(t.count, 0);
  ASSERT_EQ(t.wires.size(), 1u);
  EXPECT_EQ(EdgeCount(t.wires[0]->Wire()), 3);
}

TEST(Wires, NoChainIsScannedOnceEveryElementIsUsed) {
  // The point passed over takes one of the tracer's steps: when the
  // rectangle closes, one step is left and no unused element to start from.
  Traced t({"1,2,1,7,,0,3,3", kBottom, kRight, kTop, kLeft});
  ASSERT_EQ(t.count, 1);
  ASSERT_EQ(t.wires.size(), 2u);
  EXPECT_FALSE(t.wires[1]->IsDone()) << "the chain in progress holds no edge";
  // Asked from the "none found" index the tracer finds nothing.
  kr3d::TraceState state;
  EXPECT_EQ(kr3d::TraceNextProfileElement(-1, bxr_geteledata_count(), 0, state), -1);
  EXPECT_TRUE(state.first);
}

struct PlaneCase {
  int plane;
  double x, y, z;     // where the circle's centre (10, 20) lands
  double dx, dy, dz;  // the extent of the circle of radius 1 along each axis
};

TEST(Wires, PlaneCodesMapTheProfileIntoSpace) {
  const PlaneCase cases[] = {
      {kr3d::kPlaneXZ, 10, 0, 20, 2, 0, 2},
      {kr3d::kPlaneXY, 10, 20, 0, 2, 2, 0},
      {kr3d::kPlaneYZ, 0, 10, 20, 0, 2, 2},
      {0x40, 10, 20, 0, 2, 2, 0},  // any other code: the X-Y plane
  };
  for (const PlaneCase& c : cases) {
    SCOPED_TRACE(c.plane);
    Traced t({"1,3,1,7,,0,10,20,1"}, c.plane);
    ASSERT_EQ(t.count, 1);
    const kr3dtest::Box b = kr3dtest::BoundingBox(t.wires[0]->Wire());
    EXPECT_NEAR((b.xmin + b.xmax) / 2, c.x, 1e-6);
    EXPECT_NEAR((b.ymin + b.ymax) / 2, c.y, 1e-6);
    EXPECT_NEAR((b.zmin + b.zmax) / 2, c.z, 1e-6);
    EXPECT_NEAR(b.xmax - b.xmin, c.dx, 1e-6);
    EXPECT_NEAR(b.ymax - b.ymin, c.dy, 1e-6);
    EXPECT_NEAR(b.zmax - b.zmin, c.dz, 1e-6);
  }
  // A line's end point (10, 20) itself.
  const gp_Pnt p[] = {kr3d::MapToPlane(kr3d::kPlaneXZ, 10, 20), kr3d::MapToPlane(kr3d::kPlaneYZ, 10, 20),
                      kr3d::MapToPlane(kr3d::kPlaneXY, 10, 20)};
  EXPECT_TRUE(p[0].IsEqual(gp_Pnt(10, 0, 20), 0));
  EXPECT_TRUE(p[1].IsEqual(gp_Pnt(0, 10, 20), 0));
  EXPECT_TRUE(p[2].IsEqual(gp_Pnt(10, 20, 0), 0));
}

TEST(Wires, ArcFrom350To10RunsThroughZeroDegrees) {
  // The arc and its chord: the short way round passes x = 5 at 0 degrees;
  // the long way would reach x = -5.
  const double c10 = 5 * std::cos(10 * kPi / 180), s10 = 5 * std::sin(10 * kPi / 180);
  char chord[128];
  std::snprintf(chord, sizeof chord, "2,1,1,7,,0,%.15f,%.15f,%.15f,%.15f", c10, s10, c10, -s10);
  Traced t({"1,4,1,7,,0,0,0,5,350,10", chord});
  ASSERT_EQ(t.count, 1);
  const kr3dtest::Box b = kr3dtest::BoundingBox(t.wires[0]->Wire());
  EXPECT_NEAR(b.xmax, 5.0, 1e-6);
  EXPECT_NEAR(b.xmin, c10, 1e-6);
  const double angle = 20 * kPi / 180;
  EXPECT_NEAR(t.FaceArea(0), 12.5 * (angle - std::sin(angle)), 1e-6);
}

TEST(Wires, EllipseCountsAsClosedWireWithoutEdges) {
  Traced t({"1,11,1,7,0,0,0,0,5,3"});
  EXPECT_EQ(t.count, 1);
  ASSERT_EQ(t.wires.size(), 2u);
  EXPECT_FALSE(t.wires[0]->IsDone());
}

TEST(Wires, NegativeRadiusShowsTheBoxAndGivesNoWires) {
  Traced t({kBottom, kRight, kTop, kLeft, "1,3,1,7,,0,5,2.5,-1"});
  EXPECT_EQ(t.count, 0);
  EXPECT_TRUE(t.wires.empty());
  ASSERT_EQ(t.sink.boxes.size(), 1u);
  EXPECT_EQ(t.sink.boxes[0].caption, "CreateWireList");
  EXPECT_FALSE(t.sink.boxes[0].text.empty());
  for (int i = 0; i < bxr_geteledata_count(); ++i) EXPECT_EQ(bxr_geteledata_markstatus(i), 0) << i;
}

TEST(Wires, EmptyRangeGivesNoWires) {
  kr3dtest::SinkRecorder sink;
  kr3dtest::TestPart part({{0, {kBottom}}});
  part.Run(0);
  KRSolid_SolidInfoData r = Record(KRSOLID_EXTRUDE, 0, 0);
  r.lastProfileRow = -5;  // ends before it starts
  int count = -1;
  EXPECT_TRUE(kr3d::CreateWireList(kr3d::kPlaneXY, &r, &count).empty());
  EXPECT_EQ(count, 0);
}

TEST(Wires, ProfileAndAxisAreTakenRelativeToTheElementOrigin) {
  kr3dtest::SinkRecorder sink;
  kr3dtest::TestPart part({{0,
                            {"1,1,1,7,,0,7,5,8,5", "2,1,1,7,,0,8,5,8,9", "3,1,1,7,,0,8,9,7,9",
                             "4,1,1,7,,0,7,9,7,5", "5,1,3,1,,0,5,5,5,9"}}});
  part.Run(0);
  ASSERT_EQ(bxr_SetEledata_Org(5, 5), 1);
  KRSolid_SolidInfoData r = Record(KRSOLID_REVOLVE, 0, 3);
  r.axisRow = 4;
  int count = 0;
  kr3d::WireList wires = kr3d::CreateWireList(kr3d::kPlaneXZ, &r, &count);
  ASSERT_EQ(count, 1);
  const kr3dtest::Box b = kr3dtest::BoundingBox(wires[0]->Wire());
  kr3dtest::ExpectBox(b, {2, 0, 0, 3, 0, 4}, 1e-6);
  EXPECT_DOUBLE_EQ(r.axisLine[0], 0.0);
  EXPECT_DOUBLE_EQ(r.axisLine[1], 0.0);
  EXPECT_DOUBLE_EQ(r.axisLine[2], 0.0);
  EXPECT_DOUBLE_EQ(r.axisLine[3], 4.0);
}

}  // namespace

// The solid builder over 3D programs run by the core: extrusion vectors of
// every plane code and flag, holes, revolutions, Boolean combinations,
// pattern copies, the lengthened intersection target, failures that show
// their step's box, and the build's clean-up.
#include <BRepCheck_Analyzer.hxx>
#include <TopAbs.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kr3d_test_util.h"
#include "solid_model.h"
#include "solid_shapes.h"

namespace {

using kr3dtest::Box;
using kr3dtest::BoundingBox;
using kr3dtest::ExpectBox;
using kr3dtest::Volume;

using kr3dtest::kPi;

// The %g format drops trailing zeros, so 1.0 is written as "1" and 0.5 as "0.5". Text longer than
// the buffer is cut off.
std::string Fmt(const char* format, double a, double b, double c, double d) {
  char buf[256];
  std::snprintf(buf, sizeof buf, format, a, b, c, d);
  return buf;
}

// Four lines of the rectangle (x0, y0) - (x1, y1).
std::vector<std::string> Rect(double x0, double y0, double x1, double y1) {
  // The same line record is used four times, and each segment starts where the one before it
  // ended: (x0,y0), (x1,y0), (x1,y1), (x0,y1), then back to the start. This makes a closed loop.
  return {Fmt("1,1,1,7,,0,%g,%g,%g,%g", x0, y0, x1, y0), Fmt("1,1,1,7,,0,%g,%g,%g,%g", x1, y0, x1, y1),
          Fmt("1,1,1,7,,0,%g,%g,%g,%g", x1, y1, x0, y1), Fmt("1,1,1,7,,0,%g,%g,%g,%g", x0, y1, x0, y0)};
}

// A program built line by line; rows are 1-based as the operands take them.
struct Program {
  // Row r of the program is lines[r - 1].
  std::vector<std::string> lines;
  // Appends lines and returns the rows (first, last) they take.
  std::pair<int, int> Add(const std::vector<std::string>& more) {
    // With four lines already stored, adding one line returns (5, 5); adding four lines returns
    // (5, 8).
    const int first = static_cast<int>(lines.size()) + 1;
    lines.insert(lines.end(), more.begin(), more.end());
    return {first, static_cast<int>(lines.size())};
  }
  // Writes record 301, which carries the flags, the target row, the origin, the range of profile
  // rows and the distance. It returns the record's own row so that later tools can name it as
  // their target. For example, after Add(Rect(...)) has taken rows 1 to 4, this returns 5.
  int Extrude(int flags, int target, std::pair<int, int> rows, double d, double ox = 0,
              double oy = 0, double oz = 0) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "1,301,%d,%d,,0,%g,%g,%g,%d,%d,%g", flags, target, ox, oy, oz,
                  rows.first, rows.second, d);
    return Add({buf}).first;
  }
  // Writes record 302, which carries the angle, the range of profile rows and the row of the axis
  // line.
  int Revolve(int flags, int target, double angle, std::pair<int, int> rows, int axis) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "1,302,%d,%d,%g,0,0,0,0,%d,%d,%d", flags, target, angle,
                  rows.first, rows.second, axis);
    return Add({buf}).first;
  }
  // Writes record 303, which carries the key and row of the target, the copy count, the step (sx,
  // sy, sz) and the rotation (rx, ry, rz).
  int Pattern(int key, int target, int count, double sx, double sy, double sz, double rx = 0,
              double ry = 0, double rz = 0) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "1,303,%d,%d,%d,0,%g,%g,%g,%g,%g,%g", key, target, count, sx, sy,
                  sz, rx, ry, rz);
    return Add({buf}).first;
  }
};

// Builds the part of the programs (view number to program) as the 3D view
// does and keeps what was shown.
struct Built {
  // The members are constructed in the order they are declared, so the recorder and the part exist
  // before the constructor body runs CreateModel.
  kr3dtest::SinkRecorder sink;
  kr3dtest::TestPart part;
  kr3dtest::RecordingDisplay display;
  int result;
  explicit Built(const std::map<int, std::vector<std::string>>& programs) : part(programs) {
    result = kr3d::CreateModel(display);
  }
  // A single program is built as view 0.
  explicit Built(const Program& p) : Built(std::map<int, std::vector<std::string>>{{0, p.lines}}) {}
};

constexpr int kNew = KRSOLID_OP_NEW;
constexpr int kFwd = kr3d::kExtrudeForward;
constexpr int kBack = kr3d::kExtrudeBackward;

struct SweepCase {
  int plane, flags;
  Box box;  // of the unit square extruded by 4
};

// The table shows that XZ sweeps along y, XY along z and YZ along x. With no direction flag, XZ
// goes towards +y while XY and YZ go towards the negative axis. Both flags together sweep the
// distance to each side.
TEST(Solids, ExtrudeVectorOfEveryPlaneAndFlag) {
  const SweepCase cases[] = {
      {kr3d::kPlaneXZ, 0, {0, 0, 0, 1, 4, 1}},
      {kr3d::kPlaneXZ, kFwd, {0, 0, 0, 1, 4, 1}},
      {kr3d::kPlaneXZ, kBack, {0, -4, 0, 1, 0, 1}},
      {kr3d::kPlaneXZ, kFwd | kBack, {0, -4, 0, 1, 4, 1}},
      {kr3d::kPlaneXY, 0, {0, 0, -4, 1, 1, 0}},
      {kr3d::kPlaneXY, kFwd, {0, 0, 0, 1, 1, 4}},
      {kr3d::kPlaneXY, kBack, {0, 0, -4, 1, 1, 0}},
      {kr3d::kPlaneXY, kFwd | kBack, {0, 0, -4, 1, 1, 4}},
      {kr3d::kPlaneYZ, 0, {-4, 0, 0, 0, 1, 1}},
      {kr3d::kPlaneYZ, kFwd, {0, 0, 0, 4, 1, 1}},
      {kr3d::kPlaneYZ, kBack, {-4, 0, 0, 0, 1, 1}},
      {kr3d::kPlaneYZ, kFwd | kBack, {-4, 0, 0, 4, 1, 1}},
  };
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "plane " << c.plane << " flags " << c.flags);
    Program p;
    p.Extrude(kNew | c.plane | c.flags, 0, p.Add(Rect(0, 0, 1, 1)), 4);
    Built b(p);
    EXPECT_TRUE(b.sink.boxes.empty());
    ASSERT_EQ(b.display.shapes.size(), 1u);
    // With both flags the square goes 4 each way, which gives 8; with one flag or none it gives 4.
    EXPECT_NEAR(Volume(b.display.shapes[0]), (c.flags == (kFwd | kBack) ? 8.0 : 4.0), 1e-9);
    ExpectBox(BoundingBox(b.display.shapes[0]), c.box, 1e-6);
  }
}

TEST(Solids, UnknownPlaneCodeFailsInTheSweepBoxAndTheBuildGoesOn) {
  for (int flags : {0, kFwd, kBack, kFwd | kBack}) {
    SCOPED_TRACE(flags);
    Program p;
    // Plane code 0x40 matches none of the three planes. The second extrude is still built after
    // the first one fails: 1 * 1 * 2 = 2.
    p.Extrude(kNew | 0x40 | flags, 0, p.Add(Rect(0, 0, 1, 1)), 4);
    p.Extrude(kNew | kr3d::kPlaneXY | kFwd, 0, p.Add(Rect(5, 5, 6, 6)), 2);
    Built b(p);
    EXPECT_EQ(b.sink.Captions(), std::vector<std::string>{"CreateSweep"});
    ASSERT_EQ(b.display.shapes.size(), 1u);
    EXPECT_NEAR(Volume(b.display.shapes[0]), 2.0, 1e-9);
  }
  // The vector table itself: nothing along any axis.
  double ox = 1, oy = 2, oz = 3;
  // For the unknown plane the vector is zero and the origin outputs are left as they were: oy is
  // still 2.
  EXPECT_EQ(kr3d::ExtrudeVector(0x40, kFwd | kBack, 4, &ox, &oy, &oz).Magnitude(), 0.0);
  EXPECT_EQ(oy, 2.0);
}

TEST(Solids, OriginPlacesTheSolid) {
  Program p;
  // Origin (1, 2, 3) with both flags and distance 4: the square covers x from 1 to 2 and y from 2
  // to 3, and z runs from 3 - 4 = -1 to 3 + 4 = 7.
  p.Extrude(kNew | kr3d::kPlaneXY | kFwd | kBack, 0, p.Add(Rect(0, 0, 1, 1)), 4, 1, 2, 3);
  Built b(p);
  ASSERT_EQ(b.display.shapes.size(), 1u);
  ExpectBox(BoundingBox(b.display.shapes[0]), {1, 2, -1, 2, 3, 7}, 1e-6);
}

TEST(Solids, SmallerLoopsBecomeHolesOfTheLargest) {
  Program p;
  // The holes come first: the largest profile is found wherever it is.
  const auto rows = p.Add({"1,3,1,7,,0,3,5,1", "1,3,1,7,,0,7,5,1"});
  p.Add(Rect(0, 0, 10, 10));
  // This range covers six rows: the two circles and then the four sides of the rectangle.
  p.Extrude(kNew | kr3d::kPlaneXY | kFwd, 0, {rows.first, rows.first + 5}, 2);
  Built b(p);
  ASSERT_EQ(b.display.shapes.size(), 1u);
  EXPECT_NEAR(Volume(b.display.shapes[0]), (100.0 - 2 * kPi) * 2, 1e-6);
  ExpectBox(BoundingBox(b.display.shapes[0]), {0, 0, 0, 10, 10, 2}, 1e-6);
}

TEST(Solids, RevolveFullTurnIsClosedAndAQuarterIsAQuarter) {
  for (double angle : {360.0, 90.0}) {
    SCOPED_TRACE(angle);
    Program p;
    const auto profile = p.Add(Rect(2, 0, 3, 4));
    // An axis line from (0, 0) to (0, 4), which lies along the profile's left side at a distance
    // of 2.
    const int axis = p.Add({"1,1,3,1,,0,0,0,0,4"}).first;
    p.Revolve(kNew | kr3d::kPlaneXZ, 0, angle, profile, axis);
    Built b(p);
    EXPECT_TRUE(b.sink.boxes.empty());
    ASSERT_EQ(b.display.shapes.size(), 1u);
    const TopoDS_Shape& s = b.display.shapes[0];
    // Radii 3 and 2 over a height of 4 give pi * 5 * 4 = 20 * pi for a full turn; 90 degrees gives
    // a quarter of that, 5 * pi.
    EXPECT_NEAR(Volume(s), kPi * (9 - 4) * 4 * angle / 360.0, 1e-6);
    // The full turn must close into a valid solid and must not leave a seam open.
    EXPECT_TRUE(BRepCheck_Analyzer(s).IsValid());
    const Box box = BoundingBox(s);
    EXPECT_NEAR(box.zmax - box.zmin, 4.0, 1e-6);
    if (angle == 360.0) ExpectBox(box, {-3, -3, 0, 3, 3, 4}, 1e-6);
  }
}

struct AxisCase {
  double line[4];
  double dx, dy;
};

TEST(Solids, RevolveAxisDirectionFromTheAxisLine) {
  const AxisCase cases[] = {
      {{0, 0, 0, 4}, 0, 4},     // vertical: (0, y2)
      {{0, 4, 0, 0}, 0, -4},    // vertical ending on y = 0: its own direction
      {{1, 3, 5, 3}, 5, 0},     // horizontal: (x2, 0)
      {{4, 3, 0, 3}, -4, 0},    // horizontal ending on x = 0: its own direction
      {{0, 0, 2, 4}, 1, 2},     // slanted: (1, slope)
      {{0, 0, 0, 0}, 0, 0},     // a point: no direction
  };
  for (const AxisCase& c : cases) {
    // A vertical line gives (0, y2) unless y2 is 0, in which case it gives its own direction, y2 -
    // y1; horizontal lines follow the same rule on x. A slanted line gives (1, slope): rise 4 over
    // run 2 makes a slope of 2.
    const kr3d::AxisDirection d = kr3d::RevolveAxisDirection(c.line);
    EXPECT_DOUBLE_EQ(d.dx, c.dx);
    EXPECT_DOUBLE_EQ(d.dy, c.dy);
  }
  // The axis drawn downwards to the origin revolves like the one drawn up.
  Program p;
  const auto profile = p.Add(Rect(2, 0, 3, 4));
  // The line goes from (0, 4) down to (0, 0), so y2 is 0 and the direction is taken from the line
  // itself.
  const int axis = p.Add({"1,1,3,1,,0,0,4,0,0"}).first;
  p.Revolve(kNew | kr3d::kPlaneXZ, 0, 360, profile, axis);
  Built b(p);
  EXPECT_TRUE(b.sink.boxes.empty());
  ASSERT_EQ(b.display.shapes.size(), 1u);
  EXPECT_NEAR(Volume(b.display.shapes[0]), kPi * 5 * 4, 1e-6);
}

TEST(Solids, RevolveAboutAPointFailsInTheRotateBox) {
  Program p;
  const auto profile = p.Add(Rect(2, 0, 3, 4));
  // The axis has zero length, so it has no direction. The build shows the CreateRotate box and
  // displays nothing.
  const int axis = p.Add({"1,1,3,1,,0,0,0,0,0"}).first;
  p.Revolve(kNew | kr3d::kPlaneXZ, 0, 360, profile, axis);
  Built b(p);
  EXPECT_EQ(b.sink.Captions(), std::vector<std::string>{"CreateRotate"});
  EXPECT_TRUE(b.display.shapes.empty());
}

struct BooleanCase {
  const char* name;
  int operation;
  double volume;
};

TEST(Solids, ToolsCombineWithTheirTarget) {
  // Body 10 x 10 x 10; the tool overlaps its half x 5 .. 10.
  const BooleanCase cases[] = {
      {"union", KRSOLID_OP_UNION, 1500},
      {"difference", KRSOLID_OP_DIFFERENCE, 500},
      {"intersection", KRSOLID_OP_INTERSECTION, 500},
      {"other value", 0x5000, 1000},
  };
  for (const BooleanCase& c : cases) {
    SCOPED_TRACE(c.name);
    Program p;
    const int body = p.Extrude(kNew | kr3d::kPlaneXY | kFwd, 0, p.Add(Rect(0, 0, 10, 10)), 10);
    p.Extrude(c.operation | kr3d::kPlaneXY | kFwd, body, p.Add(Rect(5, 0, 15, 10)), 10);
    Built b(p);
    EXPECT_TRUE(b.sink.boxes.empty());
    // The tool is never shown by itself.
    ASSERT_EQ(b.display.shapes.size(), 1u);
    EXPECT_NEAR(Volume(b.display.shapes[0]), c.volume, 1e-6);
  }
}

TEST(Solids, DifferenceWithoutTargetShowsNoTool) {
  Program p;
  p.Extrude(kNew | kr3d::kPlaneXY | kFwd, 0, p.Add(Rect(0, 0, 10, 10)), 10);
  // No row 99 exists in the program, so the tool finds no target. Only the body is shown, still at
  // 1000.
  p.Extrude(KRSOLID_OP_DIFFERENCE | kr3d::kPlaneXY | kFwd, 99, p.Add(Rect(5, 0, 15, 10)), 10);
  Built b(p);
  ASSERT_EQ(b.display.shapes.size(), 1u);
  EXPECT_NEAR(Volume(b.display.shapes[0]), 1000, 1e-6);
}

TEST(Solids, ToolsOfAnotherViewFindTheirTargetByViewAndRow) {
  Program front, side;
  const int body = front.Extrude(kNew | kr3d::kPlaneXY | kFwd, 0, front.Add(Rect(0, 0, 10, 10)), 10);
  // Target view 0 in the low bits of the flags.
  side.Extrude(KRSOLID_OP_DIFFERENCE | kr3d::kPlaneXY | kFwd | 0, body, side.Add(Rect(0, 0, 5, 10)),
               10);
  Built b({{0, front.lines}, {1, side.lines}});
  ASSERT_EQ(b.display.shapes.size(), 1u);
  EXPECT_NEAR(Volume(b.display.shapes[0]), 500, 1e-6);
}

TEST(Solids, PatternCopiesStepAwayFromTheSource) {
  Program p;
  const int body = p.Extrude(kNew | kr3d::kPlaneXY | kFwd, 0, p.Add(Rect(0, 0, 1, 1)), 1);
  // Three copies, each 10 further along x than the one before, are added to the source, which
  // gives x minimums of 0, 10, 20 and 30.
  p.Pattern(0, body, 3, 10, 0, 0);
  Built b(p);
  ASSERT_EQ(b.display.shapes.size(), 4u);
  std::vector<double> xs;
  for (const TopoDS_Shape& s : b.display.shapes) xs.push_back(BoundingBox(s).xmin);
  std::sort(xs.begin(), xs.end());
  const double want[] = {0, 10, 20, 30};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(xs[static_cast<size_t>(i)], want[i], 1e-6);
}

TEST(Solids, PatternOfAPatternCopiesEveryCopy) {
  Program p;
  const int body = p.Extrude(kNew | kr3d::kPlaneXY | kFwd, 0, p.Add(Rect(0, 0, 1, 1)), 1);
  const int row = p.Pattern(0, body, 3, 10, 0, 0);
  // This pattern targets the first pattern's row, so it copies the three copies and not the
  // source. The want list has only (0, 0) at x = 0, while each of the three copies gets two more
  // at y = 10 and y = 20.
  p.Pattern(0, row, 2, 0, 10, 0);
  Built b(p);
  ASSERT_EQ(b.display.shapes.size(), 1u + 3u + 6u);
  std::vector<std::pair<double, double>> corners;
  for (const TopoDS_Shape& s : b.display.shapes) {
    const Box box = BoundingBox(s);
    corners.emplace_back(std::round(box.xmin), std::round(box.ymin));
  }
  std::sort(corners.begin(), corners.end());
  const std::vector<std::pair<double, double>> want = {
      {0, 0}, {10, 0}, {10, 10}, {10, 20}, {20, 0}, {20, 10}, {20, 20}, {30, 0}, {30, 10}, {30, 20}};
  EXPECT_EQ(corners, want);
}

TEST(Solids, PatternRotatesBeforeItTranslates) {
  Program p;
  const int body = p.Extrude(kNew | kr3d::kPlaneXY | kFwd, 0, p.Add(Rect(5, 0, 6, 1)), 1);
  // A 90 degree turn about z moves the square from x 5 to 6, y 0 to 1 over to x -1 to 0, y 5 to 6.
  // The translation then moves it 10 along x, to x 9 to 10, y 5 to 6.
  p.Pattern(0, body, 1, 10, 0, 0, 0, 0, 90);
  Built b(p);
  ASSERT_EQ(b.display.shapes.size(), 2u);
  ExpectBox(BoundingBox(b.display.shapes[1]), {9, 5, 0, 10, 6, 1}, 1e-6);
}

// A hand-made list of one extrude, for the lengthening.
struct ExtendCase {
  int plane, flags;
  double ox, oy, oz;  // the origin afterwards; (1, 2, 3) before
};

TEST(Solids, IntersectionTargetIsLengthenedFourTimesFromTwiceBehind) {
  const ExtendCase cases[] = {
      {kr3d::kPlaneXZ, 0, 1, -4, 3},     {kr3d::kPlaneXZ, kFwd, 1, -4, 3},
      {kr3d::kPlaneXZ, kBack, 1, 8, 3},  {kr3d::kPlaneXZ, kFwd | kBack, 1, -4, 3},
      {kr3d::kPlaneXY, 0, 1, 2, -3},     {kr3d::kPlaneXY, kBack, 1, 2, 9},
      {kr3d::kPlaneYZ, kFwd, -5, 2, 3},  {kr3d::kPlaneYZ, kBack, 7, 2, 3},
      {0x40, kBack, 1, 2, 3},
  };
  for (const ExtendCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "plane " << c.plane << " flags " << c.flags);
    KRSolid_SolidInfoData target = kr3dtest::Record(KRSOLID_EXTRUDE, 0, 0);
    target.prgRow = 4;
    target.profilePlane = c.plane;
    target.extrudeDir = c.flags;
    target.distance = 3;
    target.originX = 1;
    target.originY = 2;
    target.originZ = 3;
    // This copy differs only in its row. The tool names row 4, so this body keeps its distance of
    // 3.
    KRSolid_SolidInfoData other = target;  // a second, untargeted body
    other.prgRow = 2;
    KRSolid_SolidInfoData tool = kr3dtest::Record(KRSOLID_REVOLVE, 0, 0);
    tool.operation = KRSOLID_OP_INTERSECTION;
    tool.targetKey = 0;
    tool.targetRow = 4;
    // The target is not first in the list. It is found by its key and row, not by its place in the
    // list.
    KRSolid_SolidInfoData* entries[] = {&other, &target, &tool};
    KRSolid_SolidCmdList list{3, entries};
    // The distance becomes 4 * 3 = 12.
    kr3d::ExtendCommonTarget(&list);
    EXPECT_DOUBLE_EQ(target.distance, 12);
    EXPECT_DOUBLE_EQ(target.originX, c.ox);
    EXPECT_DOUBLE_EQ(target.originY, c.oy);
    EXPECT_DOUBLE_EQ(target.originZ, c.oz);
    EXPECT_DOUBLE_EQ(other.distance, 3);
  }
}

TEST(Solids, IntersectionTargetIsLengthenedOncePerBuild) {
  Program p;
  // A first body elsewhere, then the target, then an intersection tool that
  // reaches far beyond both ends of the target.
  p.Extrude(kNew | kr3d::kPlaneXY | kFwd, 0, p.Add(Rect(50, 50, 51, 51)), 1);
  const int target = p.Extrude(kNew | kr3d::kPlaneXY | kFwd, 0, p.Add(Rect(0, 0, 10, 10)), 10);
  // The tool sweeps 100 to each side, far past both ends of the target, so what is shown is the
  // whole lengthened target.
  p.Extrude(KRSOLID_OP_INTERSECTION | kr3d::kPlaneXY | kFwd | kBack, target,
            p.Add(Rect(0, 0, 10, 10)), 100);
  Built b(p);
  ASSERT_EQ(b.display.shapes.size(), 2u);
  // 4d = 40 long, starting 2d = 20 behind its own start.
  ExpectBox(BoundingBox(b.display.shapes[1]), {0, 0, -20, 10, 10, 20}, 1e-6);
}

TEST(Solids, EllipseProfileFailsInTheSweepBox) {
  Program p;
  // Record type 11 is the profile that the sweep does not build, so the build shows one
  // CreateSweep box.
  p.Extrude(kNew | kr3d::kPlaneXY | kFwd, 0, p.Add({"1,11,1,7,0,0,0,0,5,3"}), 4);
  Built b(p);
  EXPECT_EQ(b.sink.Captions(), std::vector<std::string>{"CreateSweep"});
  EXPECT_TRUE(b.display.shapes.empty());
  // The trihedron is still shown, because the part has a command even though it failed.
  EXPECT_TRUE(b.display.trihedron);
}

TEST(Solids, VertexIsPlacedAtItsOrigin) {
  Program p;
  // Record 304 makes a vertex at the origin it carries, so its box shrinks to the point (1, 2, 3).
  p.Add({"1,304,0,,,0,1,2,3"});
  Built b(p);
  ASSERT_EQ(b.display.shapes.size(), 1u);
  EXPECT_EQ(b.display.shapes[0].ShapeType(), TopAbs_VERTEX);
  ExpectBox(BoundingBox(b.display.shapes[0]), {1, 2, 3, 1, 2, 3}, 1e-6);
}

TEST(Solids, PartWithoutCommandsShowsNoTrihedron) {
  Program p;
  // The program has only profile lines and no solid command.
  p.Add(Rect(0, 0, 1, 1));
  Built b(p);
  EXPECT_TRUE(b.display.shapes.empty());
  EXPECT_FALSE(b.display.trihedron);
  // Even with nothing to show, the build clears the display, fits the view and sets up picking
  // once each, and it returns 0.
  EXPECT_EQ(b.display.clears, 1);
  EXPECT_EQ(b.display.fits, 1);
  EXPECT_EQ(b.display.picking, 1);
  EXPECT_EQ(b.result, 0);
}

TEST(Solids, BuildCleansUpItsDrawDataKeyAndView) {
  kr3dtest::SinkRecorder sink;
  Program p;
  p.Extrude(kNew | kr3d::kPlaneXY | kFwd, 0, p.Add(Rect(0, 0, 1, 1)), 1);
  // Views 0 and 1 hold the same program, so each view builds its own body.
  kr3dtest::TestPart part({{0, p.lines}, {1, p.lines}});
  // This is static so that the lambda, which captures nothing, can write to it.
  static int restored;
  restored = -1;
  kr3d::CurrentSink().restore_draw_view = [](int view) { restored = view; };
  // View 1 is made current before the build, so the value the build restores can be checked
  // afterwards.
  bxrSysCurrentDrawView(0, 1);
  kr3dtest::RecordingDisplay display;
  kr3d::CreateModel(display);
  EXPECT_EQ(display.shapes.size(), 2u);  // one body of each view
  EXPECT_EQ(restored, 1);
  char key[16] = {};
  BxrgSectionExKey(key, sizeof key);
  EXPECT_STREQ(key, "");
  // After the build, none of the ids 1 to 8 can be made current draw data any more.
  for (uint64_t id = 1; id <= 8; ++id) EXPECT_EQ(bxrgSetCurrentDrawDataByID(id), 0) << id;
  // View 0 is put back as the current view for the tests that follow.
  bxrSysCurrentDrawView(0, 0);
}

TEST(Solids, BooleanOfOtherOperationReturnsTheTarget) {
  kr3dtest::SinkRecorder sink;
  Program p;
  p.Extrude(kNew | kr3d::kPlaneXY | kFwd, 0, p.Add(Rect(0, 0, 1, 1)), 1);
  Built b(p);
  ASSERT_EQ(b.display.shapes.size(), 1u);
  // Operation 0x1000 is not a Boolean the function combines, so it returns the target itself and
  // never touches the null tool.
  const TopoDS_Shape same = kr3d::CreateBoolean(b.display.shapes[0], TopoDS_Shape(), 0x1000);
  EXPECT_TRUE(same.IsSame(b.display.shapes[0]));
}

}  // namespace

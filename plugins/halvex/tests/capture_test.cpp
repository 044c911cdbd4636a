// Capture of marked host elements into program lines of a new view. The
// expected lines are written out by hand from the program line formats.
#include <algorithm>

#include "capture.h"
#include "element_props.h"
#include "hv_fakecore.h"

namespace {

using hvtest::Core;
using hvtest::PlacementTest;

// Checks how marked host elements become program lines: the colour, line-type and angle maps, one
// line per element type from CaptureLine, numbering and formula suffixes from
// CaptureMarkedElements, and how CaptureStep picks its origin. In every expected line the
// coordinates are the record's less the origin passed in, and the core's add call puts the element
// type before the bar. text_data returns a text with its NUL, which is how text properties are
// stored, and double_data returns the eight raw bytes of a double.
std::vector<uint8_t> text_data(const std::string& t) { return std::vector<uint8_t>(t.c_str(), t.c_str() + t.size() + 1); }

std::vector<uint8_t> double_data(double v) {
  std::vector<uint8_t> d(8);
  std::memcpy(d.data(), &v, 8);
  return d;
}

// Host colours 0 and 16, outside 1 to 15, map to program colour 10, as 4 and 14 do. In the type
// table, 15 and 200 give 0, and 0x102 is expected to give the same 1 as 2.
TEST(CaptureMaps, ColoursLineTypesAndAngles) {
  const int colours[][2] = {{1, 9}, {2, 12}, {3, 13}, {4, 10}, {5, 11}, {6, 14}, {7, 15}, {8, 7}, {9, 3},
                            {10, 4}, {11, 5}, {12, 2}, {13, 6}, {14, 10}, {15, 8}, {0, 10}, {16, 10}};
  for (const auto& c : colours) EXPECT_EQ(c[1], hvparts::ProgramColor(c[0])) << c[0];
  const int types[][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 3}, {7, 4}, {8, 4}, {9, 4},
                          {10, 3}, {11, 4}, {12, 4}, {13, 4}, {14, 4}, {15, 0}, {200, 0}, {0x102, 1}};
  for (const auto& t : types) EXPECT_EQ(t[1], hvparts::ProgramLineType(t[0])) << t[0];
  // DirectionDegrees answers in (-180, 180]: (0, 0) gives 0, and (-1, -1e-300) gives 180, not
  // -180. AxisDegrees answers in [0, 360), so (0, -3) is 270, and x = 0.000001 with y = 5 must
  // come out within 1e-9 of 90.
  const double dirs[][3] = {{1, 0, 0}, {0, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, -90},
                            {0.5, 0.5, 45}, {-1, -1e-300, 180}, {-0.5, -0.5, -135}};
  for (const auto& d : dirs) EXPECT_DOUBLE_EQ(d[2], hvparts::DirectionDegrees(d[0], d[1])) << d[0] << "," << d[1];
  const double axes[][3] = {{0, 3, 90}, {0, -3, 270}, {0, 0, 0}, {2, 2, 45}, {-2, 2, 135}, {0.000001, 5, 90}};
  for (const auto& a : axes) EXPECT_NEAR(a[2], hvparts::AxisDegrees(a[0], a[1]), 1e-9) << a[0] << "," << a[1];
}

TEST_P(PlacementTest, CaptureLinesOfEachElementType) {
  using hvsim::Host;
  // The colour and line type set here appear mapped in the fourth and third fields; the circle's
  // colour 15 and type 7 become 8 and 4.
  auto add = [](hvhost::HostElementRecord r, int colour, int line_type) {
    r.color = static_cast<uint16_t>(colour);
    r.line_type = static_cast<uint8_t>(line_type);
    return hvsim::AddElement(r);
  };
  // With the direction flag set, the expected arc swaps its angles to 90 then 0, which is the same
  // arc drawn counter-clockwise.
  hvhost::HostElementRecord clockwise = hvsim::ArcRecord(11, 2, 3, 0, 90);
  hvhost::SetInt16(&clockwise, hvhost::kArcDirFlag, 1);
  // The expected end fields 90 and -90 are these 180 and 0 less the axis angle of 90.
  hvhost::HostElementRecord ell_arc = hvsim::EllipseRecord(1, 2, 1, 6, 0.5);
  ell_arc.type = hvhost::kEllipticArc;
  hvhost::SetDouble(&ell_arc, hvhost::kEllArcStartCos, -1);  // 180 degrees
  hvhost::SetDouble(&ell_arc, hvhost::kEllArcEndCos, 1);     // 0 degrees
  // Each expected line holds 7, the element type, the line type, the colour, the axis angle and 0,
  // then the coordinates less the origin (1, 2). The line from 1,2 to 26,4 becomes 0,0 to 25,2.
  struct Case {
    hvhost::Element e;
    int type;
    const char* line;
  } cases[] = {
      {add(hvsim::LineRecord(1, 2, 26, 4), 1, 2), 1, "7,1,1,9,0,0,0.000000,0.000000,25.000000,2.000000,,"},
      {add(hvsim::PointRecord(3, 3), 8, 5), 2, "7,2,0,7,0,0,2.000000,1.000000,,,,"},
      {add(hvsim::CircleRecord(6, 2, 2.5), 15, 7), 3, "7,3,4,8,0,0,5.000000,0.000000,2.500000,,,"},
      {add(hvsim::ArcRecord(11, 2, 3, 0, 90), 2, 0), 4, "7,4,0,12,0,0,10.000000,0.000000,3.000000,0.000000,90.000000,"},
      {add(clockwise, 2, 0), 4, "7,4,0,12,0,0,10.000000,0.000000,3.000000,90.000000,0.000000,"},
      // the axis end straight above the centre: axis angle 90, radii 4 and 2
      {add(hvsim::EllipseRecord(1, 2, 1, 6, 0.5), 3, 1), 11,
       "7,11,2,13,90.000000,0,0.000000,0.000000,4.000000,2.000000,,"},
      {add(ell_arc, 3, 1), 12,
       "7,12,2,13,90.000000,0,0.000000,0.000000,4.000000,2.000000,90.000000,-90.000000"},
  };
  // type starts at -1, so a call that never sets it fails the check. The comma count must hold
  // even when the trailing fields are empty.
  for (const Case& c : cases) {
    int type = -1;
    const std::string line = hvparts::CaptureLine(c.e, Host().elements[c.e].record, 7, 1, 2, &type);
    EXPECT_EQ(c.line, line);
    EXPECT_EQ(c.type, type);
    EXPECT_EQ(11, std::count(line.begin(), line.end(), ',')) << line;  // 12 fields
  }
  hvhost::HostElementRecord text{};
  text.type = hvhost::kText;
  int type = -1;
  // A text element yields no line and type 0.
  EXPECT_EQ("", hvparts::CaptureLine(hvsim::AddElement(text), text, 7, 0, 0, &type));
  EXPECT_EQ(0, type);
}

// The origin (10, 0) moves the line to 0,0 to 25,5 and the circle's centre to 0,10. The text is
// marked and counted in the result of 3 but gets no line, so the circle is numbered 2. Each
// formula passes through the core's conversion, which here wraps it in angle brackets, and lands
// after the number of its coordinate.
TEST_P(PlacementTest, CaptureNumbersElementsAndAppendsWholeFormulas) {
  const hvhost::Element line = hvsim::AddElement(hvsim::LineRecord(10, 0, 35, 5));
  hvhost::HostElementRecord text{};
  text.type = hvhost::kText;
  const hvhost::Element t = hvsim::AddElement(text);
  const hvhost::Element circle = hvsim::AddElement(hvsim::CircleRecord(10, 10, 4));
  const std::string long_formula = "+" + std::string(39, 'A');  // 40 characters
  // The line shows +W/2, so the padding spaces must be gone.
  hvsim::SetProperty(line, 10070, "MORVIK\\EPX", text_data("  +W/2  "));
  hvsim::SetProperty(line, 10070, "MORVIK\\SPY", text_data(long_formula));
  // Only the X formula: y stays a plain number.
  hvsim::SetProperty(circle, 10070, "MORVIK\\SPX", text_data("-D"));
  const int list = hvhost::MarkAssign();
  for (hvhost::Element e : {line, t, circle}) hvhost::MarkOne(list, e);
  EXPECT_EQ(3, hvparts::CaptureMarkedElements(list, 10, 0));
  EXPECT_EQ((std::vector<std::string>{
                "1|1,1,0,9,0,0,0.000000,0.000000<" + long_formula + ">,25.000000<+W/2>,5.000000,,",
                "3|2,3,0,9,0,0,0.000000<-D>,10.000000,4.000000,,,",
            }),
            Core().program);
  // One new view is made before the lines, and one set-current call follows them.
  EXPECT_EQ((std::vector<std::string>{"new view", "set current"}), Core().calls);
  // A list that was never assigned captures nothing.
  EXPECT_EQ(0, hvparts::CaptureMarkedElements(99, 0, 0));
}

// Only c carries both origin values under 10002, so its (3, 4) is the origin for every point: a at
// (5, 5) becomes 2,1 and c at (7, 7) becomes 4,3. b's lone x and a's values under 10070 change
// nothing.
TEST_P(PlacementTest, CaptureStepOriginFromPropertiesOrClick) {
  using hvsim::Host;
  const hvhost::Element a = hvsim::AddElement(hvsim::PointRecord(5, 5));
  const hvhost::Element b = hvsim::AddElement(hvsim::PointRecord(6, 6));
  const hvhost::Element c = hvsim::AddElement(hvsim::PointRecord(7, 7));
  // b carries only x; c both; the same names under 10070 on a are not read.
  hvsim::SetProperty(a, 10070, "MORVIK\\ORGPX", double_data(1));
  hvsim::SetProperty(a, 10070, "MORVIK\\ORGPY", double_data(1));
  hvsim::SetProperty(b, 10002, "MORVIK\\ORGPX", double_data(2));
  hvsim::SetProperty(c, 10002, "MORVIK\\ORGPX", double_data(3));
  hvsim::SetProperty(c, 10002, "MORVIK\\ORGPY", double_data(4));
  hvsim::QueueSelectionStatus(5, 5);  // select again first
  hvsim::QueueSelection({a, b, c});
  hvparts::CaptureStep(&ctx);
  EXPECT_EQ((std::vector<std::string>{"2|1,2,0,9,0,0,2.000000,1.000000,,,,", "2|2,2,0,9,0,0,3.000000,2.000000,,,,",
                                      "2|3,2,0,9,0,0,4.000000,3.000000,,,,"}),
            Core().program);
  // Without origin properties: the clicked point, after one ignored event.
  Core().program.clear();
  hvsim::QueueSelection({b});
  hvsim::QueueControl(5);
  // No element carries both values, so the click at (6, 0) is the origin and b at (6, 6) becomes
  // 0,6. The control event queued before it is passed over.
  hvsim::QueuePoint(6, 0);
  hvparts::CaptureStep(&ctx);
  EXPECT_EQ((std::vector<std::string>{"2|1,2,0,9,0,0,0.000000,6.000000,,,,"}), Core().program);
  // Sub-code 2 selects again, sub-code 1 ends without lines.
  Core().program.clear();
  hvsim::QueueSelection({b});
  hvsim::QueueCommand(2, 0);
  hvsim::QueueSelection({b});
  hvsim::QueueCommand(1, 0);
  // The prompts come from the fixture's string hook, so string 8 and string 9 name the ids shown,
  // with 9 last. Both queued selections are used up, and no mark list is left.
  hvparts::CaptureStep(&ctx);
  EXPECT_TRUE(Core().program.empty());
  EXPECT_EQ(0u, Host().selections.size());
  EXPECT_TRUE(Host().marks.empty());
  EXPECT_EQ("prompt \"string 9\"", Host().log.back());
  EXPECT_NE(std::find(Host().log.begin(), Host().log.end(), "prompt \"string 8\""), Host().log.end());
}

}  // namespace

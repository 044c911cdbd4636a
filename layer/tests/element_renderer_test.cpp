// The element renderer over a recording canvas: the polylines of arcs and
// ellipses, the visibility test and line clipping, colours, the show chain,
// partial redraws, measuring marks and their text, and attention messages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bxrbase/facade.h"
#include "bxrbase/geometry_records.h"
#include "bxrbase/settings.h"
#include "core_api.h"
#include "element_renderer.h"
#include "kr_test_util.h"
#include "recording_canvas.h"

namespace {

using drawtest::Drawing;
using drawtest::FakeHost;
using drawtest::Op;
using drawtest::RecordingCanvas;
using krdraw::LPoint;

// Logical = drawing units: scale 1, centred at the origin.
bxrShowDrawInfo unit_view() {
  bxrShowDrawInfo info;
  bxrShowDrawInfo_ini(&info);
  return info;
}

// Converts degrees to radians and each coordinate with bxrdoubletoint, so an expected point can be
// compared exactly with the integer points the renderer draws.
LPoint polar(double cx, double cy, double r, double deg) {
  const double a = deg * 3.141592653589793 / 180.0;
  return {bxrdoubletoint(cx + r * std::cos(a)), bxrdoubletoint(cy + r * std::sin(a))};
}

// Draws elements from `from` up to but not including `to`, in mode 0. Returns the points of the
// first drawn figure, or an empty list when nothing was drawn.
std::vector<LPoint> partial_points(int from, int to) {
  RecordingCanvas canvas;
  FakeHost host;
  krdraw::DrawPartialElements(canvas, host, unit_view(), from, to, 0);
  std::vector<Op> drawn = canvas.Drawn();
  return drawn.empty() ? std::vector<LPoint>{} : drawn.front().points;
}

bool same(const std::vector<LPoint>& a, const std::vector<LPoint>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

std::string text_of(const std::vector<LPoint>& p) {
  std::string s;
  for (const LPoint& q : p) s += "(" + std::to_string(q.x) + "," + std::to_string(q.y) + ")";
  return s;
}

TEST(ElementRenderer, ArcPolylinesRunByWholeDegrees) {
  struct Case {
    const char* what;
    double start, end;
    std::vector<double> angles;  // the polyline's points, in order
  } cases[] = {
      {"350 to 10 passes 0", 350, 10, {}},
      {"one degree is a single segment", 10, 11, {10, 11}},
      {"less than one degree too", 10, 10.5, {10, 10.5}},
      {"just over one degree", 10, 11.5, {10, 11, 11.5}},
      {"the first whole degree twice, none from the last half degree", 0.5, 3.2,
       {0.5, 1, 1, 3.2}},
  };
  // 350 -> 370: 350, 351 twice, 352 .. 368, 370.
  cases[0].angles = {350, 351};
  // The loop adds the second 351 and then 352 to 368. Angle 369 is never added, so the last
  // segment runs from 368 to the end angle 370.
  for (int a = 351; a <= 368; ++a) cases[0].angles.push_back(a);
  cases[0].angles.push_back(370);
  for (const Case& c : cases) {
    Drawing d;
    ASSERT_TRUE(d.ok);
    // Each case has its own Drawing, so the arc, centred at (20, 10) with radius 100, is element
    // 0.
    ASSERT_EQ(bxr_addarc(1, 0, 20, 10, 100, c.start, c.end), 1);
    std::vector<LPoint> expected;
    for (double a : c.angles) expected.push_back(polar(20, 10, 100, a));
    const std::vector<LPoint> got = partial_points(0, 1);
    EXPECT_TRUE(same(got, expected)) << c.what << "\n" << text_of(got) << "\n" << text_of(expected);
  }
  Drawing d;
  // Drawn from 350 to 10 about the origin, the arc must meet (100, 0) at angle 0. The 20-degree
  // way through 360 passes that point; a 340-degree run from 10 to 350 would not.
  bxr_addarc(1, 0, 0, 0, 100, 350, 10);
  bool through_zero = false;
  for (const LPoint& p : partial_points(0, 1)) through_zero |= p.x == 100 && p.y == 0;
  EXPECT_TRUE(through_zero);
}

TEST(ElementRenderer, EllipsesRunByParameterAnglesOfTheirPolarAngles) {
  struct Case {
    const char* what;
    double rx, ry, axis, start, end;
    bool full;
    LPoint first, last;
    size_t points;
  } cases[] = {
      // Parameter 0 .. 360: 0, 1 twice, 2 .. 358, 360.
      {"full ellipse", 100, 50, 0, 0, 360, true, {100, 0}, {100, 0}, 361},
      // Polar 45 degrees is parameter atan(2) = 63.43 on a 100 x 50 ellipse,
      // the point on the diagonal; 90 stays 90.
      {"elliptic arc from the diagonal", 100, 50, 0, 45, 90, false, {44, 44}, {0, 50}, 28},
      {"turned by its axis", 100, 50, 90, 45, 90, false, {-44, 44}, {-50, 0}, 28},
  };
  // In the turned case, the unturned end points (44, 44) and (0, 50) are rotated by 90 degrees to
  // (-44, 44) and (-50, 0).
  for (const Case& c : cases) {
    Drawing d;
    ASSERT_TRUE(d.ok);
    if (c.full)
      ASSERT_EQ(bxr_addellcir(1, 0, 0, 0, c.rx, c.ry, c.axis), 1);
    else
      ASSERT_EQ(bxr_addellarc(1, 0, 0, 0, c.rx, c.ry, c.axis, c.start, c.end), 1);
    const std::vector<LPoint> got = partial_points(0, 1);
    ASSERT_EQ(got.size(), c.points) << c.what;
    EXPECT_EQ(got.front().x, c.first.x) << c.what;
    EXPECT_EQ(got.front().y, c.first.y) << c.what;
    EXPECT_EQ(got.back().x, c.last.x) << c.what;
    EXPECT_EQ(got.back().y, c.last.y) << c.what;
    // The second and third points coincide because the first whole parameter degree after the
    // start is emitted twice, as with arcs.
    EXPECT_TRUE(got[1].x == got[2].x && got[1].y == got[2].y) << c.what;
  }
}

// The canvas is -402 .. 398 wide and -298 .. 302 high in logical units.
TEST(ElementRenderer, OnlyElementsWhoseBoxMeetsTheCanvasAreDrawnAndChained) {
  // The right edge is at 398. A radius-60 circle at x 450 spans from 390 and is drawn; one at 470
  // starts at 410 and is not. The ellipse uses its larger radius 60 whatever the axis, so 450
  // passes and 480 (from 420) does not.
  struct Case {
    const char* what;
    void (*add)();
    bool drawn;
  } cases[] = {
      {"circle centred outside reaching in", [] { bxr_addcircle(1, 0, 450, 0, 60); }, true},
      {"circle wholly outside", [] { bxr_addcircle(1, 0, 470, 0, 60); }, false},
      {"arc tested by its full circle", [] { bxr_addarc(1, 0, 450, 0, 60, 0, 10); }, true},
      {"ellipse by its larger radius across the axis",
       [] { bxr_addellcir(1, 0, 450, 0, 10, 60, 0); }, true},
      {"ellipse wholly outside", [] { bxr_addellcir(1, 0, 480, 0, 10, 60, 0); }, false},
      {"line crossing the canvas", [] { bxr_addline(1, 0, -1000, -1000, 1000, 1000); }, true},
      {"line above the canvas", [] { bxr_addline(1, 0, -10, 310, 10, 400); }, false},
      {"point below", [] { bxr_addpoint(1, 0, -301); }, false},
  };
  for (const Case& c : cases) {
    Drawing d;
    ASSERT_TRUE(d.ok);
    c.add();
    RecordingCanvas canvas;
    FakeHost host;
    krdraw::DrawAllElements(canvas, host, unit_view(), krdraw::ViewLook{});
    // The cross (2 polylines) and the origin marker (2 polylines, 2 arcs) come
    // first.
    EXPECT_EQ(canvas.Drawn().size() > 6, c.drawn) << c.what;
    // A drawn element ends the show chain with -2; an element that was not drawn gets -1.
    EXPECT_EQ(bxr_Geteledata_NextShowIndex(0), c.drawn ? -2 : -1) << c.what;
  }

  // Elements 0, 2 and 3 are drawn. Each drawn element points to the next drawn one, the last drawn
  // gets -2, the ones outside get -1, and the chain starts at 0.
  Drawing d;
  bxr_addline(1, 0, 0, 0, 10, 10);     // 0 drawn
  bxr_addcircle(1, 0, 2000, 0, 5);     // 1 outside
  bxr_addpoint(1, 5, 5);               // 2 drawn
  bxr_addline(1, 0, 0, 0, -20, 5);     // 3 drawn
  bxr_addpoint(1, 5000, 5000);         // 4 outside
  RecordingCanvas canvas;
  FakeHost host;
  // DrawAllElements returns 1 here; it returns 0 for an empty store, as the full redraw test
  // shows.
  EXPECT_EQ(krdraw::DrawAllElements(canvas, host, unit_view(), krdraw::ViewLook{}), 1);
  EXPECT_EQ(bxr_Geteledata_StartShowIndex(), 0);
  const int next[] = {2, -1, 3, -2, -1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(bxr_Geteledata_NextShowIndex(i), next[i]) << i;
  // One pen per element, whether drawn or not.
  EXPECT_EQ(canvas.Count(Op::kPen), 5 + 1 + 1);  // elements, cross, origin marker
  // A partial redraw leaves the chain as it is.
  for (int mode : {-1, 0, 1}) {
    RecordingCanvas again;
    krdraw::DrawPartialElements(again, host, unit_view(), 0, 5, mode);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bxr_Geteledata_NextShowIndex(i), next[i]) << i;
  }
}

TEST(ElementRenderer, LineEndsOutsideAreMovedOntoTheFirstBorderTheyLieBeyond) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2;
    LPoint a, b;
  } cases[] = {
      {"left end onto the left border", -1000, 0, 0, 0, {-402, 0}, {0, 0}},
      {"left before bottom", -1000, -1000, 0, 0, {-402, -402}, {0, 0}},
      {"right before top", 0, 0, 1000, 2000, {0, 0}, {398, 796}},
      {"bottom before top", 10, -1000, 10, 1000, {10, -298}, {10, 302}},
      {"the second end along the line from the moved first", -1000, 0, 1000, 100,
       {-402, 29}, {398, 69}},
      {"inside stays", -5, 7, 30, -40, {-5, 7}, {30, -40}},
  };
  // Each end outside is moved onto one border only, so it can still lie beyond another: (-1000,
  // -1000) goes to x -402 and keeps y -402, below the bottom at -298. In the slanted case the
  // slope is 0.05, so x -402 gives 0.05 * 598 = 29.9 and x 398 gives 69.9, drawn as 29 and 69.
  for (const Case& c : cases) {
    Drawing d;
    ASSERT_TRUE(d.ok);
    bxr_addline(1, 0, c.x1, c.y1, c.x2, c.y2);
    const std::vector<LPoint> got = partial_points(0, 1);
    EXPECT_TRUE(same(got, {c.a, c.b})) << c.what << " " << text_of(got);
  }
}

TEST(ElementRenderer, ColourRulesLaterRuleWins) {
  struct Case {
    const char* what;
    int colour, line_type, cad, bits, highlight, status;
    bool code_matches;
    int expected;
  } cases[] = {
      {"own colour", 3, 1, 5, 0, 0, 0, true, 3},
      {"CAD colour of the line type", 3, 1, 5, 0x40, 0, 0, true, 5},
      {"CAD colour 0 keeps colour 0", 0, 1, 0, 0x40, 0, 0, true, 0},
      {"highlighted attribute", 3, 1, 5, 0x40, 1, 0, true, 12},
      {"highlight of another attribute", 3, 1, 5, 0x40, 1, 0, false, 5},
      {"selected stays 12 with colour by line type", 3, 1, 5, 0x40, 0, 1, true, 12},
      {"status other than 1 is not selected", 3, 1, 5, 0, 0, 2, true, 3},
  };
  // The expected colours show the order of the rules. The own colour comes first. The CAD colour
  // of the line type replaces it when bit 0x40 is set and that colour is above 0. Colour 12
  // replaces both when the element has status 1 or its attribute code matches a set highlight.
  for (const Case& c : cases) {
    Drawing d;
    ASSERT_TRUE(d.ok);
    bxr_addline(c.colour, c.line_type, 0, 0, 10, 10);
    bxr_seteledata_status(0, c.status);
    FakeHost host;
    host.cad[c.line_type] = c.cad;
    krdraw::ViewLook look;
    look.bits = c.bits;
    look.attr_highlight = c.highlight;
    // Adding 1 makes the look's code differ from the element's, for the case where the highlight
    // belongs to another attribute.
    look.attr_code = bxr_geteledata_commattrcode(0) + (c.code_matches ? 0 : 1);
    EXPECT_EQ(krdraw::ElementColour(host, look, 0, c.line_type), c.expected) << c.what;
    RecordingCanvas canvas;
    krdraw::DrawAllElements(canvas, host, unit_view(), look);
    int pens = 0;
    for (const Op& op : canvas.ops)
      if (op.kind == Op::kPen && pens++ == 2) {  // after the cross and the origin marker
        EXPECT_EQ(op.colour, c.expected) << c.what;
        EXPECT_EQ(op.style, krdraw::PenStyle::Dash) << c.what;
      }
  }
  // ColourByLineType takes the bits, the CAD colour and the own colour. Without 0x40, or with a
  // CAD colour of 0 or below, the own colour is returned.
  EXPECT_EQ(krdraw::ColourByLineType(0, 9, 7), 7);
  EXPECT_EQ(krdraw::ColourByLineType(0x40, 9, 7), 9);
  EXPECT_EQ(krdraw::ColourByLineType(0x40, 0, 7), 7);
  EXPECT_EQ(krdraw::ColourByLineType(0x40, -3, 7), 7);
}

TEST(ElementRenderer, PenStylesFollowTheLineType) {
  using krdraw::PenStyle;
  const PenStyle expected[] = {PenStyle::Solid, PenStyle::Dash,       PenStyle::Dot,
                               PenStyle::DashDot, PenStyle::DashDotDot, PenStyle::Solid};
  // Types 0 to 4 map in order; 5 and -1 both give Solid.
  for (int lt = 0; lt < 6; ++lt) EXPECT_EQ(krdraw::PenStyleOfLineType(lt), expected[lt]) << lt;
  EXPECT_EQ(krdraw::PenStyleOfLineType(-1), PenStyle::Solid);
}

TEST(ElementRenderer, PartialRedrawErasesInColourZeroThenDraws) {
  Drawing d;
  ASSERT_TRUE(d.ok);
  bxr_addline(3, 2, 0, 0, 10, 10);
  bxr_addcircle(4, 1, 0, 0, 5);
  bxr_addline(5, 0, 0, 0, -10, 10);
  // Element 1 has status 1, so it draws in 12, while the lines keep their colours 3 and 5.
  bxr_seteledata_status(1, 1);
  FakeHost host;
  struct Case {
    const char* what;
    int from, to, mode;
    std::vector<int> colours;  // pen colours in order
    int result;
  } cases[] = {
      {"draw", 0, 3, 0, {3, 12, 5}, 1},
      {"erase", 1, 3, -1, {0, 0}, 1},
      {"erase, then draw", 0, 2, 1, {0, 0, 3, 12}, 1},
      {"the range is kept inside the store", -4, 100, 0, {3, 12, 5}, 1},
      {"an empty range", 2, 2, 0, {}, 0},
      {"a reversed range in mode 1", 3, 1, 1, {}, 0},
      {"a range before the store", -5, 0, 0, {}, 0},
  };
  // Mode 0 draws, -1 erases with solid pens of colour 0, and 1 erases and then draws the same
  // range, giving twice the pens. The range is half-open and clamped, so -4 to 100 becomes 0 to 3.
  // Empty, reversed or wholly-before ranges draw nothing and return 0.
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    host.messages.clear();
    EXPECT_EQ(krdraw::DrawPartialElements(canvas, host, unit_view(), c.from, c.to, c.mode),
              c.result)
        << c.what;
    std::vector<int> colours;
    for (const Op& op : canvas.ops) {
      if (op.kind == Op::kPen) {
        colours.push_back(op.colour);
        if (op.colour == 0) {
          EXPECT_EQ(op.style, krdraw::PenStyle::Solid) << c.what;
        }
      }
    }
    EXPECT_EQ(colours, c.colours) << c.what;
    // No fill op is recorded, so a partial redraw does not paint the background.
    EXPECT_EQ(canvas.Count(Op::kFill), 0) << c.what;
    // The message line is painted again after drawing.
    EXPECT_EQ(host.messages.size(), c.result ? (c.mode == 1 ? 2u : 1u) : 0u) << c.what;
  }
}

TEST(ElementRenderer, FullRedrawPaintsBackgroundCrossOriginAndMessageLine) {
  Drawing d;
  ASSERT_TRUE(d.ok);
  FakeHost host;
  {
    RecordingCanvas canvas;
    // An empty store returns 0 and still paints five ops. They are the fill, a pen of colour 6,
    // the cross as two there-and-back polylines 12 units each side of (0, 0), and the end op.
    EXPECT_EQ(krdraw::DrawAllElements(canvas, host, unit_view(), krdraw::ViewLook{}), 0);
    ASSERT_EQ(canvas.ops.size(), 5u);  // fill, pen, cross, cross, end
    EXPECT_EQ(canvas.ops[0].kind, Op::kFill);
    EXPECT_EQ(canvas.ops[1].colour, 6);
    EXPECT_TRUE(same(canvas.ops[2].points, {{0, 12}, {0, -12}, {0, 12}}));
    EXPECT_TRUE(same(canvas.ops[3].points, {{12, 0}, {-12, 0}, {12, 0}}));
    EXPECT_EQ(host.messages, std::vector<std::string>{"<null>"});
  }
  bxr_addpoint(1, 3, 4);
  // With the origin at (50, -20), the marker's first polyline runs 20 units each side of it along
  // a diagonal: (70, 0), then (30, -40), then on to (28, -42).
  bxr_SetEledata_Org(50, -20);
  RecordingCanvas canvas;
  host.messages.clear();
  EXPECT_EQ(krdraw::DrawAllElements(canvas, host, unit_view(), krdraw::ViewLook{}), 1);
  // The origin marker in XOR, colour 15, centred on the origin.
  bool marker = false;
  // The marker is found by the first XOR switch-on; its pen and its first polyline follow in the
  // next two ops.
  for (size_t i = 0; i + 1 < canvas.ops.size(); ++i)
    if (canvas.ops[i].kind == Op::kXor && canvas.ops[i].xor_on) {
      EXPECT_EQ(canvas.ops[i + 1].colour, 15);
      EXPECT_TRUE(same(canvas.ops[i + 2].points, {{70, 0}, {30, -40}, {28, -42}}));
      marker = true;
      break;
    }
  EXPECT_TRUE(marker);
  // The point's mark: four strokes from the point.
  std::vector<Op> drawn = canvas.Drawn();
  int strokes = 0;
  for (const Op& op : drawn)
    if (op.points.size() == 2 && op.points[0].x == 3 && op.points[0].y == 4) ++strokes;
  EXPECT_EQ(strokes, 4);
  // Nothing measured: the message line alone, once for the elements and
  // once for the measuring status.
  EXPECT_EQ(host.messages, (std::vector<std::string>{"<null>", "<null>"}));
}

TEST(ElementRenderer, XorFiguresAreClosedAndRestoreTheRasterOperation) {
  RecordingCanvas canvas;
  // The device corners (10, 20) and (30, 5) go through ToLogical. Ops 0, 1, 2 and 4 are XOR on,
  // pen 13, the outline closed back to its first corner, and XOR off.
  krdraw::DrawXorRect(canvas, 10, 20, 30, 5);
  ASSERT_EQ(canvas.ops.size(), 5u);
  EXPECT_TRUE(canvas.ops[0].xor_on);
  EXPECT_EQ(canvas.ops[1].colour, 13);
  const LPoint a = canvas.ToLogical(10, 20), b = canvas.ToLogical(30, 5);
  EXPECT_TRUE(same(canvas.ops[2].points, {a, {a.x, b.y}, b, {b.x, a.y}, a}));
  EXPECT_FALSE(canvas.ops[4].xor_on);

  RecordingCanvas guide;
  // With true, a horizontal line is drawn at y 40 across the full width, -402 to 398. With false,
  // a vertical line is drawn at x -7 from the top at 302 down to -298.
  krdraw::DrawXorGuideLine(guide, true, 40);
  krdraw::DrawXorGuideLine(guide, false, -7);
  const std::vector<Op> lines = guide.Drawn();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(same(lines[0].points, {{-402, 40}, {398, 40}}));
  EXPECT_TRUE(same(lines[1].points, {{-7, 302}, {-7, -298}}));
  EXPECT_EQ(lines[0].colour, 7);
}

TEST(ElementRenderer, MeasuringMarksByStatusAndTheirDistanceText) {
  Drawing d;
  ASSERT_TRUE(d.ok);
  bxr_addline(1, 0, 0, 0, 10, 10);
  FakeHost host;
  struct Case {
    const char* what;
    int status;  // 0 none, 1 start, 2 both
    int mode;
    std::vector<int> colours;  // XOR pens in order
    bool text;
  } cases[] = {
      {"start", 1, 1, {14, 7}, false},
      {"end", 2, 2, {13, 7}, true},
      {"status 1 again", 1, 3, {14, 7}, false},
      {"status 2 again", 2, 3, {14, 13, 7, 7}, true},
      {"nothing measured", 0, 3, {}, false},
  };
  // Start (1, 1) and end (4, 5) differ by 3 and 4, so the distance is 5 and atan2(4, 3) is 53.13
  // degrees, matching s1 to s4. Mode 1 shows the start mark, mode 2 the end mark with the text,
  // and mode 3 every mark the status has. With nothing measured, one plain message is sent.
  for (const Case& c : cases) {
    // Resets the measuring state, so each case sets only the positions its status calls for.
    BxrGDist_ini();
    if (c.status >= 1) BxrGDist_SetStartPos(1, 1);
    if (c.status == 2) BxrGDist_SetEndPos(4, 5);
    RecordingCanvas canvas;
    host.messages.clear();
    krdraw::ShowDistMarks(canvas, host, unit_view(), c.mode);
    std::vector<int> colours;
    for (const Op& op : canvas.ops)
      if (op.kind == Op::kPen) colours.push_back(op.colour);
    EXPECT_EQ(colours, c.colours) << c.what;
    if (c.text) {
      ASSERT_EQ(host.messages.size(), 1u) << c.what;
      EXPECT_EQ(host.messages[0], "s1=3.00 s2=4.00 s3=5.00 s4=53.13") << c.what;
      EXPECT_EQ(host.flags[0], 1);
    } else {
      EXPECT_EQ(host.messages.size(), c.status == 0 ? 1u : 0u) << c.what;
    }
  }
}

TEST(ElementRenderer, DistanceTextIsCutAt1023BytesOnACharacterBoundary) {
  // Code page 932 makes 0x82 a lead byte, so 0x82 0xA0 is one two-byte character.
  bxrbase_setmbcp(932);
  FakeHost host;
  // Four parts of 255 bytes and three blanks: 1023 bytes fit exactly.
  host.format = [](int, double, char* out, int) {
    std::memset(out, 'a', 255);
    out[255] = 0;
  };
  EXPECT_EQ(krdraw::DistanceText(host, 0, 0, 0, 0).size(), 1023u);
  // The first part is 300 double-byte characters (0x82 0xA0), the others a
  // single byte and 300 of them: the second part's characters start on even
  // bytes, so byte 1022 would hold the first half of one.
  host.format = [](int id, double, char* out, int) {
    int n = 0;
    if (id != 1) out[n++] = 'a';
    for (int k = 0; k < 300; ++k) {
      out[n++] = '\x82';
      out[n++] = '\xa0';
    }
    out[n] = 0;
  };
  // The parts are 600, 601, 601 and 601 bytes joined by blanks. Byte 1022 is offset 602 + 420
  // within the text, an even offset in the second part, so it holds a lead byte. The text
  // therefore stops at 1022, after the whole character at bytes 1020 and 1021.
  const std::string cut = krdraw::DistanceText(host, 0, 0, 0, 0);
  EXPECT_EQ(cut.size(), 1022u);
  EXPECT_EQ(cut[600], ' ');
  EXPECT_EQ(cut[601], 'a');
  EXPECT_EQ(static_cast<unsigned char>(cut[1020]), 0x82);
  EXPECT_EQ(static_cast<unsigned char>(cut[1021]), 0xa0);
}

// Three variables, two of them with attention messages; the second row hides
// the third variable's message.
constexpr const char* kAttentionPart =
    "[DATA]\n[PROPERTY]\nV=3\nS=2\nL=0\nI=\n[PROPERTY_END]\n[VAR]\n"
    "1=d,0,1,0,0.1,,0,,,,0,0,-1,0,'Size'\n"
    "2=L,0,1,0,0.1,,0,,,,0,0,-1,0,'Length'\n"
    "3=T,0,1,0,,,0,,,,0,0,-1,0,'Type'\n[VAR_END]\n"
    "[ATTENTIONMSG]\n1=Sizes in mm\n3=Not for outdoor use\n[ATTENTIONMSG_END]\n"
    "[PARTS_SET]\nP,,,1,,0,\nP,,,2,,0,\n[PARTS_SET_END]\n"
    "[PARTS_DATA]\nP1\t1\t10\tA\t\nP2\t2\t20\tB||!!\t\n[PARTS_DATA_END]\n[DATA_END]\n";

class AttentionMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string text = kAttentionPart;
    while (text.size() < 208) text += "\n";
    ASSERT_TRUE(krtest::write_file(path_, text));
    // Each test gets a fresh current database, read from the written file and freed in TearDown.
    bxr_currentdb_ini(1);
    ASSERT_EQ(bxr_getdatafromfile(path_.c_str(), "BXRDATA", 5), 1);
  }
  void TearDown() override { bxr_currentdb_free(); }

  // Selects the row, opens a new draw view, makes the row current and adds one line to draw. Only
  // the font and text ops are returned.
  std::vector<Op> Draw(int row, bool main_view) {
    bxr_CurrentPartsIndex(0, row);
    EXPECT_EQ(bxr_NewDrawView(0x77), 1);
    bxr_SetCurrentData(row);
    bxr_addline(1, 0, 0, 0, 10, 10);
    RecordingCanvas canvas;
    FakeHost host;
    // The messages are drawn only when the host reports the main view.
    host.main_view = main_view;
    krdraw::DrawAllElements(canvas, host, unit_view(), krdraw::ViewLook{});
    std::vector<Op> out;
    for (const Op& op : canvas.ops)
      if (op.kind == Op::kText || op.kind == Op::kFont) out.push_back(op);
    return out;
  }

  // dir_ is declared before path_, so it is built first and path_'s initializer can name a file
  // inside it.
  krtest::TempDir dir_;
  std::string path_ = dir_.file("attention.dat");
};

TEST_F(AttentionMessages, DrawnDownwardsFromTheTopLeftInTheMainViewOnly) {
  // Messages start 40 units right of the left edge and 20 below the top, at (-362, 282), in colour
  // 12 with a 46-high, weight-700 font. The next line is 51 lower, at y 231.
  std::vector<Op> ops = Draw(0, true);
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0].kind, Op::kFont);
  EXPECT_EQ(ops[0].height, 46);
  EXPECT_EQ(ops[0].weight, 700);
  // The canvas's top left is (-402, 302).
  EXPECT_EQ(ops[1].text, "Sizes in mm");
  EXPECT_TRUE(same(ops[1].points, {{-362, 282}}));
  EXPECT_EQ(ops[1].colour, 12);
  EXPECT_EQ(ops[2].text, "Not for outdoor use");
  EXPECT_TRUE(same(ops[2].points, {{-362, 231}}));

  // Row 1 hides the third variable's message, so only the first message follows the font.
  ops = Draw(1, true);
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[1].text, "Sizes in mm");

  EXPECT_TRUE(Draw(0, false).empty());
}

}  // namespace

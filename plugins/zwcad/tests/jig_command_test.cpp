// The drag jig's prompt and keyword machine, its sample and update steps and
// preview, and the placement commands KR2D and KRREFER, driven by scripted
// input of the stand-in host.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "drawing_records.h"
#include "place_command.h"
#include "place_geometry.h"
#include "placement_jig.h"
#include "zw_fixture.h"

namespace {

using zwtest::FakeElement;
using zwtest::ZwTest;

// An arbitrary non-null handle installed as the host's main window, so the command tests can check
// that it is the owner the browser is opened with.
void* const kMainWindow = reinterpret_cast<void*>(0x5150);

// Each jig test starts with cleared jig memories, a known main window and a fake part of five
// elements (line, circle, arc, point, ellipse), so the prompt counts, previews and entity counts
// below stay predictable.
class JigTest : public ZwTest {
 protected:
  void SetUp() override {
    ZwTest::SetUp();
    // Cleared so that a sample remembered by an earlier test's jig does not change whether this
    // test's first sample counts as a change.
    krzw::ResetJigMemories();
    zrxhost::SetMainWindow(kMainWindow);
    zwtest::Fake().elements = {
        {1, 1, 0, {0, 0, 10, 0}},        // line
        {3, 1, 0, {5, 5, 2}},            // circle
        {4, 1, 0, {0, 0, 3, 0, 90}},     // arc
        {2, 1, 0, {1, 1}},               // point
        {11, 1, 0, {0, 0, 4, 2, 0}},     // ellipse
    };
    // Normal placement with the angle asked. Cases that need replacement or a fixed angle switch
    // these on themselves.
    o().refer_parts = 0;
    o().fixed_angle = 0;
    o().group = 1;  // placed parts are found through their group
  }
  void TearDown() override {
    // Cleared so that later fixtures do not see this test's handle as the owner window.
    zrxhost::SetMainWindow(nullptr);
    ZwTest::TearDown();
  }
  // Returns the shared options that the jig both reads and writes. Values set in one loop case
  // stay for the next unless the case sets them again.
  static krzw::KRPlacementOptions& o() { return krzw::PlacementOptions(); }
  // Each string is one scripted host input, taken in order by the jig's prompts. Tests check that
  // PendingInputs() reaches 0, which proves every queued input was used.
  static void Queue(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) zrxhost::QueueInput(l);
  }
  // The whole command-line transcript so far, converted to UTF-8 so that the prompt texts below
  // can be counted in it.
  static std::string Line() { return zrxhost::ToUtf8(zrxhost::CommandLine()); }
  // Counts matches, with the search restarting one byte after each hit, so overlapping matches
  // count too. For example, Count("aaa", "aa") is 2. None of the prompts overlaps itself, so the
  // count equals the number of times it was shown.
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  // The prompt texts the jig prints. Counting them in the transcript shows which steps ran and how
  // often.
  static const std::string kPoint, kAngle, kConfirm, kReferAngle, kPick;
};

const std::string JigTest::kPoint = "配置点指定[ﾊﾟｰﾂ選択(R)]:";
const std::string JigTest::kAngle = "角度指定[配置点指定に戻す(U)/ﾊﾟｰﾂ選択(R)]:";
const std::string JigTest::kConfirm = "確定[ﾊﾟｰﾂ選択(R)]:";
const std::string JigTest::kReferAngle = "角度指定[ﾊﾟｰﾂ選択(R)]:";
const std::string JigTest::kPick = "部品を指示:";

// pi/2 radians gives 90 degrees. A NaN or infinite angle gives 0 instead of spreading into the
// placement.
TEST(JigAngle, RadiansBecomeDegreesAndNonFiniteZero) {
  EXPECT_NEAR(krzw::JigAngleDegrees(std::acos(-1.0) / 2), 90.0, 1e-12);
  EXPECT_EQ(krzw::JigAngleDegrees(std::numeric_limits<double>::quiet_NaN()), 0.0);
  EXPECT_EQ(krzw::JigAngleDegrees(std::numeric_limits<double>::infinity()), 0.0);
}

// Result codes: 0 when the point (and the angle, when asked) was given, -1 for R or Enter, -4 for
// Esc. "key U" at the angle prompt goes back to the point prompt, so that case shows each prompt
// twice. With fixed = 1 only the point prompt appears.
TEST_F(JigTest, NormalModePromptsAndKeywords) {
  struct Case {
    int fixed;
    std::vector<std::string> input;
    int result;
    int point_prompts, angle_prompts;
  } cases[] = {
      {0, {"pick 10 20", "pick 10 30"}, 0, 1, 1},
      {0, {"key R"}, -1, 1, 0},
      {0, {"enter"}, -1, 1, 0},
      {0, {"esc"}, -4, 1, 0},
      {0, {"pick 1 1", "key R"}, -1, 1, 1},
      {0, {"pick 1 1", "enter"}, -1, 1, 1},
      {0, {"pick 1 1", "esc"}, -4, 1, 1},
      {0, {"pick 1 1", "key U", "pick 5 5", "pick 5 6"}, 0, 2, 2},
      {0, {"key U", "key X", "esc"}, -4, 1, 0},  // not keywords of the point prompt
      {1, {"pick 3 4"}, 0, 1, 0},
      {1, {"key R"}, -1, 1, 0},
  };
  for (const Case& c : cases) {
    // Emptying the transcript per case makes the prompt counts belong to this case alone.
    zrxhost::ClearRecords();
    o().fixed_angle = c.fixed;
    // Reset per case because a finished jig writes its angle back into the shared options.
    o().translate.angle = 45;
    Queue(c.input);
    // The first input is streamed to name the failing case.
    EXPECT_EQ(RunPlacePartsJig(&o()), c.result) << c.input.front();
    EXPECT_EQ(Count(Line(), kPoint), c.point_prompts) << Line();
    EXPECT_EQ(Count(Line(), kAngle), c.angle_prompts) << Line();
    // No input left over shows that the jig stopped exactly at the expected input and did not end
    // early.
    EXPECT_EQ(zrxhost::PendingInputs(), 0u) << Line();
  }
}

// The angle is the direction from the placed point (10, 20) to the second pick (10, 30), which is
// straight up, so 90 degrees.
TEST_F(JigTest, PointAndAngleGoIntoTheOptions) {
  Queue({"pick 10 20", "pick 10 30"});
  ASSERT_EQ(RunPlacePartsJig(&o()), 0);
  EXPECT_EQ(o().translate.x, 10);
  EXPECT_EQ(o().translate.y, 20);
  EXPECT_NEAR(o().translate.angle, 90, 1e-9);

  // A fixed angle is kept; only the point is asked.
  o().fixed_angle = 1;
  o().translate.angle = 45;
  Queue({"pick 7 8"});
  ASSERT_EQ(RunPlacePartsJig(&o()), 0);
  EXPECT_EQ(o().translate.angle, 45);
  EXPECT_EQ(o().translate.x, 7);
}

TEST_F(JigTest, RepeatedSampleReportsNoChangeAndDrawsNothing) {
  Queue({"move 4 4", "move 4 4", "move 5 4", "esc"});
  EXPECT_EQ(RunPlacePartsJig(&o()), -4);
  int redraws = 0;
  // Each "redraw" entry in the preview log marks one redrawn frame.
  for (const std::string& l : zrxhost::PreviewLog()) redraws += l == "redraw";
  // The start's sample at (0, 0) equals the fresh memory and the second
  // 4,4 equals the first: both report no change; 4,4 and 5,4 redraw.
  EXPECT_EQ(redraws, 2);
}

// With a fixed angle of 90 and the point (100, 0), the line (0,0)-(10,0) turns into
// (100,0)-(100,10), and the circle centre (5,5) turns to (-5,5) and is moved to (95,5). The arc's
// start (3,0) becomes (0,3), and its 90-degree sweep is pi/2. The point and the ellipse do not
// appear in the frame.
TEST_F(JigTest, PreviewHoldsLinesCirclesAndArcsInColour7) {
  o().fixed_angle = 1;
  o().translate.angle = 90;
  Queue({"move 100 0", "esc"});
  RunPlacePartsJig(&o());
  std::vector<std::string> last;
  // Only the entries after the last redraw are kept, which is the final preview frame.
  for (const std::string& l : zrxhost::PreviewLog()) {
    if (l == "redraw") last.clear();
    else last.push_back(l);
  }
  ASSERT_EQ(last.size(), 3u);
  EXPECT_EQ(last[0], "polyline (100,0,0)-(100,10,0) color=7 linetype=Continuous");
  EXPECT_EQ(last[1], "circle c=(95,5,0) r=2 n=(0,0,1) color=7 linetype=Continuous");
  EXPECT_EQ(last[2].substr(0, 27), "arc c=(100,0,0) r=3 n=(0,0,");
  EXPECT_NE(last[2].find("from=(0,3,0) sweep=1.570796"), std::string::npos) << last[2];
}

// A placed part at (x, y) whose record carries the fake's parts ID.
ZcDbObjectId place_at(double x, double y) {
  // Works on a copy so that setting the position and angle does not change the shared options the
  // jig later uses. It returns the last model-space entity appended by the placement.
  krzw::KRPlacementOptions copy = krzw::PlacementOptions();
  copy.translate.x = x;
  copy.translate.y = y;
  copy.translate.angle = 0;
  PlacePartGeometry(copy);
  return zrxhost::ModelSpaceIds().back();
}

// In replacement mode, Enter or an empty pick ends with -1 and Esc with -4. A miss and the keyword
// C both lead back to a prompt, so each of those cases still needs Esc to finish.
TEST_F(JigTest, ReplacementModeAsksForThePart) {
  o().refer_parts = 1;
  struct Case {
    std::vector<std::string> input;
    int result;
  } cases[] = {
      {{"enter"}, -1},
      {{"emptypick"}, -1},
      {{"esc"}, -4},
      {{"miss", "esc"}, -4},
      {{"key C", "esc"}, -4},
  };
  for (const Case& c : cases) {
    zrxhost::ClearRecords();
    // Cleared per case so that a part picked in an earlier case cannot carry over into this one.
    o().refer_part = 0;
    Queue(c.input);
    EXPECT_EQ(RunPlacePartsJig(&o()), c.result) << c.input.front();
    EXPECT_EQ(zrxhost::PendingInputs(), 0u);
  }
  // A picked part: the angle is asked about its base point.
  const ZcDbObjectId placed = place_at(30, 40);
  (void)placed;
  zrxhost::ClearRecords();
  o().refer_part = 0;
  // "entity 2" selects an entity of the part placed at (30, 40). The result takes the part's base
  // point, not the pick, as the position. The pick at (30, 50) lies straight above that point, so
  // the angle is 90.
  Queue({"entity 2", "pick 30 50"});
  EXPECT_EQ(RunPlacePartsJig(&o()), 0);
  EXPECT_EQ(Count(Line(), kPick), 1);
  EXPECT_EQ(Count(Line(), kReferAngle), 1) << Line();
  EXPECT_EQ(o().translate.x, 30);
  EXPECT_EQ(o().translate.y, 40);
  EXPECT_NEAR(o().translate.angle, 90, 1e-9);
  // With a fixed angle the position is only confirmed.
  o().fixed_angle = 1;
  zrxhost::ClearRecords();
  Queue({"key R"});
  EXPECT_EQ(RunPlacePartsJig(&o()), -1);
  EXPECT_EQ(Count(Line(), kConfirm), 1) << Line();
}

TEST_F(JigTest, TickingReplacementDuringThePointPromptRestartsTheJig) {
  // What the options dialog does: the switch on and "C" sent to the document.
  zrxhost::SetActionHandler([](const std::string& line) {
    if (line != "tick-refer") return false;
    krzw::PlacementOptions().refer_parts = 1;
    ZcApDocManager* dm = zcDocManagerPtr();
    zcDocManagerSendStringToExecute(dm, zcDocManagerCurDocument(dm), u"C\n", 1, 0, 1);
    return true;
  });
  Queue({"move 1 1", "tick-refer", "esc"});
  // After the switch the jig starts again in replacement mode. The transcript shows one point
  // prompt followed by one part-pick prompt before Esc ends it.
  EXPECT_EQ(RunPlacePartsJig(&o()), -4);
  zrxhost::SetActionHandler(nullptr);
  EXPECT_EQ(Count(Line(), kPoint), 1);
  EXPECT_EQ(Count(Line(), kPick), 1) << Line();
}

// Uses the same setup as JigTest, named apart for tests that run whole commands.
class CommandTest : public JigTest {};

TEST_F(CommandTest, KR2DPlacesUntilEscAndEndsClean) {
  // The browser returns 2 once and then 1, since the fake gives 1 when its results run out. A
  // single browser opening, a single download and a single exit call show that Esc at the second
  // copy's point prompt ends the command without reopening the browser.
  zwtest::Fake().browser_results = {2};
  Queue({"pick 10 20", "pick 10 30", "esc"});
  krzw::CmdKR2D();
  EXPECT_FALSE(krzw::PlacementBusy());
  EXPECT_EQ(zwtest::Fake().exit_calls, 1);
  EXPECT_EQ(zwtest::Fake().downloads, 1);
  ASSERT_EQ(zwtest::Fake().browser_owners.size(), 1u);
  ASSERT_EQ(zwtest::Fake().browser_ids.size(), 1u);
  EXPECT_EQ(zwtest::Fake().browser_owners[0], kMainWindow);
  EXPECT_EQ(zwtest::Fake().browser_ids[0], "<null>");
  EXPECT_EQ(zwtest::Fake().maker_file, "qv");
  EXPECT_EQ(Count(Line(), "部品を選択して下さい。"), 1);
  // Six entities means every one of the five elements was placed along with the base point.
  EXPECT_EQ(Count(Line(), kPoint), 2) << Line();  // the next copy is asked
  // Base point, line, circle, arc, point and ellipse.
  EXPECT_EQ(zrxhost::ModelSpaceIds().size(), 6u) << zrxhost::DumpDrawing();
}

TEST_F(CommandTest, SecondStartIsRefusedAndRReopensTheBrowser) {
  zwtest::Fake().browser_results = {2, 2};
  // The command registered, so that it can be typed while the jig waits.
  ZcRxObject* stack = zcrxServiceAt(u"ZCAD_REGISTERED_COMMANDS");
  // Registered as transparent so that the scripted "command KR2D" can start it while the first jig
  // waits. That nested start must be refused with the already-running message.
  zcedCommandStackAddCommand(stack, u"G", u"KR2D", u"KR2D", kZcCmdTransparent, krzw::CmdKR2D, nullptr, -1,
                             nullptr);
  Queue({"command KR2D", "key R", "esc"});
  krzw::CmdKR2D();
  EXPECT_EQ(Count(Line(), "配置コマンドが既に起動しています。"), 1) << Line();
  // "key R" reopens the browser, giving the second recorded opening. The single exit call shows
  // that only the outer run released the core.
  EXPECT_EQ(zwtest::Fake().browser_ids.size(), 2u);
  EXPECT_EQ(zwtest::Fake().exit_calls, 1);
  EXPECT_FALSE(krzw::PlacementBusy());
}

TEST_F(CommandTest, ClosingTheBrowserOrAnExceptionEndsTheCommand) {
  // A browser result of 1 ends the command with nothing placed, but the exit call still happens.
  zwtest::Fake().browser_results = {1};
  krzw::CmdKR2D();
  EXPECT_TRUE(zrxhost::ModelSpaceIds().empty());
  EXPECT_EQ(zwtest::Fake().exit_calls, 1);

  zwtest::Fake().browser_throws = true;
  // A throwing browser still leads to the exit call and clears the busy state. Otherwise the third
  // run below would be refused as already running.
  krzw::CmdKR2D();
  EXPECT_FALSE(krzw::PlacementBusy());
  EXPECT_EQ(zwtest::Fake().exit_calls, 2);
  zwtest::Fake().browser_throws = false;
  zwtest::Fake().browser_results = {1};
  zrxhost::ClearRecords();
  krzw::CmdKR2D();  // not refused after the exception
  // Three openings: the closed one, the throwing one and this one.
  EXPECT_EQ(zwtest::Fake().browser_ids.size(), 3u);
  EXPECT_EQ(Count(Line(), "既に起動"), 0);
}

TEST_F(CommandTest, KRREFERReplacesThePickedPartAtItsBasePoint) {
  zwtest::Fake().ox = 0;
  // The part placed with the fake's parts ID. Its base point at (30, 40) is where the replacement
  // must land.
  const ZcDbObjectId old_base = place_at(30, 40);
  (void)old_base;
  const size_t before = zrxhost::ModelSpaceIds().size();
  zwtest::Fake().browser_results = {2};
  // Pick the old part's line, then the angle prompt, then Esc at the next copy
  // (which asks for the part to replace again).
  Queue({"entity 2", "pick 30 50", "esc"});
  // The browser is opened with the picked part's stored parts ID. The new part replaces the old
  // one, so the count of model-space entities stays the same and a base point remains at (30, 40).
  krzw::CmdKRREFER();
  ASSERT_EQ(zwtest::Fake().browser_ids.size(), 1u);
  EXPECT_EQ(zwtest::Fake().browser_ids[0], zwtest::Fake().parts_id);
  ASSERT_FALSE(zwtest::Fake().origins.empty());
  EXPECT_EQ(zrxhost::ModelSpaceIds().size(), before) << zrxhost::DumpDrawing();
  const std::string dump = zrxhost::DumpDrawing();
  EXPECT_NE(dump.find("POINT (30,40,0)"), std::string::npos) << dump;
  EXPECT_EQ(o().refer_parts, 1);
  // Replacement mode stays on for the next copy, while the picked part is cleared once it has been
  // replaced.
  EXPECT_EQ(o().refer_part, 0);
  EXPECT_EQ(Count(Line(), kReferAngle), 1) << Line();
  EXPECT_EQ(Count(Line(), kPick), 2) << Line();
}

TEST_F(CommandTest, KRREFERAsksAgainForEntitiesThatAreNoPlacedPart) {
  // A plain line with no parts record attached.
  const double a[3] = {0, 0, 0}, b[3] = {5, 0, 0};
  ZcDbObject* line = zcdbNewLine(a, b);
  ASSERT_NE(AppendEntityToModelSpace(line), 0);
  zcdbClose(line);
  // Picking the plain line and missing both lead to the pick prompt again, and the empty pick ends
  // the command. That makes three pick prompts, and the browser is never opened.
  Queue({"entity 1", "miss", "emptypick"});
  krzw::CmdKRREFER();
  EXPECT_TRUE(zwtest::Fake().browser_ids.empty());
  EXPECT_EQ(Count(Line(), kPick), 3) << Line();
  EXPECT_EQ(zrxhost::PendingInputs(), 0u);
}

}  // namespace

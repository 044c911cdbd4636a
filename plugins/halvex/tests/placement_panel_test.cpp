// The placement panel's input loop and the re-pick panel, driven by scripted
// host events against a panel of plain state (the windows are the Windows
// tests' part).
#include <algorithm>
#include <map>

#include "element_props.h"
#include "hv_fakecore.h"
#include "placement_panel.h"

namespace {

using hvsim::Host;
using hvtest::Core;
using hvtest::PlacementTest;

struct FakePanel {
  std::vector<int> created;
  int destroyed = 0;
  std::map<int, int> state, enabled;
  std::map<int, double> numbers;  // absent: empty field
};
FakePanel g_panel;

void* create(int kind) {
  g_panel.created.push_back(kind);
  return &g_panel;
}
void destroy(void*) { ++g_panel.destroyed; }
int get_state(void*, int id) { return g_panel.state[id]; }
void set_state(void*, int id, int on) { g_panel.state[id] = on; }
void enable(void*, int id, int on) { g_panel.enabled[id] = on; }
int get_number(void*, int id, double* v) {
  auto it = g_panel.numbers.find(id);
  if (it == g_panel.numbers.end()) return 0;
  *v = it->second;
  return 1;
}
void set_number(void*, int id, double v) { g_panel.numbers[id] = v; }

class PanelTest : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    g_panel = FakePanel();
    hvparts::SetPanelHooks({create, destroy, get_state, set_state, enable, get_number, set_number});
    // A part about the origin: a line, a circle and a point.
    Core().elements = {{1, 1, 0, {0, 0, 10, 0}}, {3, 1, 0, {5, 0, 2}}, {2, 1, 0, {0, 4}}};
    Host().layer_info.scale[0] = 1;
  }
  // The user switches a toggle: its state, then the host's event.
  void Toggle(int id, int on, int flag = 0) {
    hvsim::InputStep s;
    s.kind = hvsim::InputStep::kHostAction;
    s.text = std::to_string(id) + " " + std::to_string(on);
    Host().input.push_back(s);
    hvsim::QueueControl(id, flag);
  }
  int Run() {
    Host().host_action = [](const std::string& a) {
      const size_t sp = a.find(' ');
      g_panel.state[std::stoi(a.substr(0, sp))] = std::stoi(a.substr(sp + 1));
    };
    int r = -1;
    InEntry([&] { r = hvparts::RunPlacementPanel(&ctx); });
    return r;
  }
  static bool Logged(const std::string& line) {
    return std::find(Host().log.begin(), Host().log.end(), line) != Host().log.end();
  }
  static std::vector<std::string> Prompts() {
    std::vector<std::string> out;
    for (const std::string& l : Host().log)
      if (l.rfind("prompt", 0) == 0) out.push_back(l.substr(8, l.size() - 9));
    return out;
  }
  static std::vector<hvhost::Element> Lines() { return OfType(hvhost::kLine); }
};

TEST_P(PanelTest, OpensWithToggles7And17AndTheViewsOfThePart) {
  hvsim::QueueCommand(2, 0);
  EXPECT_EQ(1, Run());
  EXPECT_EQ((std::vector<int>{1}), g_panel.created);
  EXPECT_EQ(1, g_panel.destroyed);
  EXPECT_EQ(1, g_panel.state[hvparts::kCtlGroup]);
  EXPECT_EQ(1, g_panel.state[hvparts::kCtlDrag]);
  // Two views: the first shown, the second enabled, the rest disabled.
  EXPECT_EQ(1, g_panel.state[1]);
  EXPECT_EQ(0, g_panel.state[2]);
  const int enabled[8] = {1, 1, 0, 0, 0, 0, 0, 0};
  for (int n = 0; n < 8; ++n) EXPECT_EQ(enabled[n], g_panel.enabled[hvparts::kViewToggles[n]]) << n;
  EXPECT_EQ((std::vector<std::string>{"string 6"}), Prompts());
  EXPECT_TRUE(Logged("cursor 49"));
  EXPECT_TRUE(Logged("drag ended"));
}

TEST_P(PanelTest, ClickPlacesThePartDragPreviewsIt) {
  hvsim::QueueCursor(3, 3);
  hvsim::QueuePoint(100, 50);
  hvsim::QueueCursor(4, 4);
  hvsim::QueuePoint(200, 50);
  hvsim::QueueCommand(1, 0);
  EXPECT_EQ(0, Run());
  // Rubber band only while dragging: two drags of two elements each.
  EXPECT_TRUE(Logged("feedback 0 line 3.0000 3.0000 13.0000 3.0000"));
  EXPECT_EQ(4, std::count_if(Host().log.begin(), Host().log.end(),
                             [](const std::string& l) { return l.rfind("feedback", 0) == 0; }));
  // Two parts, each a group of the dot and three elements.
  const auto groups = OfType(hvhost::kGroup);
  ASSERT_EQ(2u, groups.size());
  EXPECT_EQ(4u, Host().elements[groups[0]].members.size());
  EXPECT_TRUE(hvsim::FindProperty(groups[1], 10070, "MAKERINFOLINK"));
  EXPECT_DOUBLE_EQ(210, D(Lines().at(1), hvhost::kLineEndX));
  // One download for the catalog choice, the exit of sub-code 1.
  EXPECT_EQ((std::vector<std::string>{"download 1", "exit"}), Core().calls);
}

TEST_P(PanelTest, EmptyFieldsPlaceAtScaleOneThenTheLayerScale) {
  Host().layer_info.scale[0] = 2;
  ctx.layer_scale = 7;  // read again when the panel opens
  hvsim::QueuePoint(5, 5);
  hvsim::QueueCommand(2, 0);
  EXPECT_EQ(1, Run());
  EXPECT_EQ(0, ctx.angle_on);
  EXPECT_EQ(0, ctx.scale_on);
  EXPECT_EQ(1, ctx.scale);
  EXPECT_DOUBLE_EQ(25, D(Lines().at(0), hvhost::kLineEndX));
  EXPECT_DOUBLE_EQ(5, D(Lines().at(0), hvhost::kLineEndY));
  // A scale field of 0 is written back as 1.
  g_panel.numbers[hvparts::kCtlScale] = 0;
  hvsim::QueueCommand(2, 0);
  Run();
  EXPECT_EQ(1, g_panel.numbers[hvparts::kCtlScale]);
  EXPECT_EQ(1, ctx.scale_on);
}

TEST_P(PanelTest, BaseLineStepsAndTheNormalRotation) {
  const hvhost::Element vertical = hvsim::AddElement(hvsim::LineRecord(50, 0, 50, 100));
  ASSERT_TRUE(hvset::SaveLayerSettings({hvset::kLayerCurrent, 0, hvset::kBaseNormalRotate}));
  Toggle(hvparts::kCtlBaseLine, 1);
  hvsim::QueuePoint(1, 1);          // step 0: nothing
  hvsim::QueueElementPick(vertical);  // step 1
  hvsim::QueuePoint(60, 20);        // pass point: step 2
  hvsim::QueueCommand(3, 0);        // back to step 1
  hvsim::QueuePoint(50, 30);        // pass point again
  hvsim::QueuePoint(80, 40);        // places: x from the pass point, y kept
  hvsim::QueueCommand(2, 0);
  EXPECT_EQ(1, Run());
  EXPECT_EQ(1u, OfType(hvhost::kGroup).size());
  // The part's line turned by 90 from (50, 40): to (50, 50).
  const auto lines = Lines();
  ASSERT_EQ(2u, lines.size());
  EXPECT_NEAR(50, D(lines[1], hvhost::kFirstX), 1e-9);
  EXPECT_NEAR(40, D(lines[1], hvhost::kFirstY), 1e-9);
  EXPECT_NEAR(50, D(lines[1], hvhost::kLineEndX), 1e-9);
  EXPECT_NEAR(50, D(lines[1], hvhost::kLineEndY), 1e-9);
  EXPECT_EQ((std::vector<std::string>{"string 6", "string 7", "string 7", "string 5", "string 6", "string 5",
                                      "string 6", "string 6"}),
            Prompts());
  EXPECT_TRUE(Logged("highlight #" + std::to_string(vertical) + " on"));
  EXPECT_TRUE(Logged("input mode 3 1048589"));  // 0x10000D
}

TEST_P(PanelTest, ChangeModeReplacesThePickedPartWithoutTheCatalog) {
  hvparts::CurrentPlacementSettings().refer_edit_status = 1;
  hvsim::QueuePoint(10, 10);  // a first part
  Toggle(hvparts::kCtlChange, 1);
  hvsim::QueuePoint(0, 0);  // nothing picked yet: nothing happens
  hvsim::QueueElementPick(2);  // the first part's line (the dot is #1)
  g_panel.numbers[hvparts::kCtlAngle] = 0;
  hvsim::QueuePoint(999, 999);  // replaces it at its own origin
  hvsim::QueueCommand(2, 0);
  EXPECT_EQ(1, Run());
  const auto groups = OfType(hvhost::kGroup);
  ASSERT_EQ(1u, groups.size());
  // The new part sits where the old one was.
  EXPECT_DOUBLE_EQ(10, D(Lines().at(0), hvhost::kFirstX));
  EXPECT_DOUBLE_EQ(10, D(Lines().at(0), hvhost::kFirstY));
  EXPECT_EQ(0, g_panel.enabled[hvparts::kCtlLayer]);
  EXPECT_EQ(0, g_panel.enabled[hvparts::kCtlBaseLine]);
  EXPECT_TRUE(Logged("display mode #5 536870912"));
  EXPECT_TRUE(Logged("deleted #5"));
  EXPECT_EQ(1, std::count(Core().calls.begin(), Core().calls.end(), "origin 0.0000 0.0000"));
  const std::vector<std::string> prompts = Prompts();
  EXPECT_NE(std::find(prompts.begin(), prompts.end(), "string 3"), prompts.end());
  EXPECT_NE(std::find(prompts.begin(), prompts.end(), "string 39"), prompts.end());
  // Back to the catalog in change mode: the buffer holds nothing picked now.
  EXPECT_EQ(0, ctx.picked_part);
}

TEST_P(PanelTest, PickWithoutContinuousChangeGoesBackToTheCatalogAtThePart) {
  hvsim::QueuePoint(10, 10);
  Toggle(hvparts::kCtlChange, 1);
  hvsim::QueueElementPick(2);
  hvparts::CurrentPlacementSettings().refer_edit_status = 0;
  EXPECT_EQ(1, Run());
  EXPECT_EQ(2, ctx.picked_part);
  EXPECT_EQ("DBS=1\tCATID=5\t", std::string(hvparts::PartsIdBuffer()));
  std::memset(hvparts::MutablePartsIdBuffer(), 0, hvparts::kPartsIdSize);
}

TEST_P(PanelTest, ChangeModeWithPendingTextFinishesTheGroupFirst) {
  Toggle(hvparts::kCtlModelText, 1);
  hvsim::QueuePoint(10, 10);  // the part; its text becomes pending
  hvsim::QueueCursor(20, 20); // the text follows the cursor
  Toggle(hvparts::kCtlChange, 1);
  Toggle(hvparts::kCtlChange, 0);
  hvsim::QueuePoint(30, 30);  // a new part, not the text
  hvsim::QueueCommand(2, 0);
  EXPECT_EQ(1, Run());
  EXPECT_TRUE(OfType(hvhost::kText).empty());
  // The first part's group was finished by the change mode; the second
  // part's text is still pending when the panel closes.
  EXPECT_EQ(1u, OfType(hvhost::kGroup).size());
  EXPECT_EQ(1, ctx.text_pending);
  hvparts::FinishPartGroup(&ctx);
  EXPECT_EQ(2u, OfType(hvhost::kGroup).size());
  EXPECT_TRUE(OfType(hvhost::kText).empty());
  EXPECT_TRUE(std::any_of(Host().log.begin(), Host().log.end(), [](const std::string& l) {
    return l.rfind("feedback 10 text at 20.0000 20.0000", 0) == 0;
  }));
  EXPECT_EQ("string 40", Prompts().at(2));
}

TEST_P(PanelTest, ModelNumberTextIsPlacedByTheNextClick) {
  Toggle(hvparts::kCtlModelText, 1);
  hvsim::QueuePoint(10, 10);
  hvsim::QueuePoint(40, 12);
  hvsim::QueueCommand(2, 0);
  EXPECT_EQ(1, Run());
  const auto texts = OfType(hvhost::kText);
  ASSERT_EQ(1u, texts.size());
  EXPECT_EQ("M6x20", Host().elements[texts[0]].text);
  EXPECT_DOUBLE_EQ(40, D(texts[0], hvhost::kTextX));
  const auto groups = OfType(hvhost::kGroup);
  ASSERT_EQ(1u, groups.size());
  EXPECT_EQ(5u, Host().elements[groups[0]].members.size());  // the text joins the part's group
}

TEST_P(PanelTest, SubCodesAndLayerScale) {
  struct Case {
    int code;
    int result;
    bool exits;
  } cases[] = {{1, 0, true}, {2, 1, false}, {4, 1, false}};
  for (const Case& c : cases) {
    Core().calls.clear();
    hvsim::QueueCommand(12, 0);
    hvsim::QueueCommand(3, 0);
    hvsim::QueueCommand(c.code, 0);
    EXPECT_EQ(c.result, Run()) << c.code;
    EXPECT_EQ(c.exits, !Core().calls.empty()) << c.code;
  }
  // Sub-code 12 reads the layer scale again.
  Host().layer_info.scale[0] = 1;
  hvsim::InputStep s;
  s.kind = hvsim::InputStep::kHostAction;
  s.text = "0 0";
  Host().input.push_back(s);
  hvsim::QueueCommand(12, 0);
  hvsim::QueueCommand(2, 0);
  Run();
  EXPECT_EQ(1, ctx.layer_scale);
  // No more events: the command ends.
  EXPECT_EQ(0, Run());
}

TEST_P(PanelTest, WithoutOriginDotThePartCannotBePicked) {
  hvparts::CurrentPlacementSettings().orig_dot_status = 1;
  hvsim::QueuePoint(10, 10);
  Toggle(hvparts::kCtlChange, 1);
  hvsim::QueueElementPick(1);
  hvsim::QueueCommand(2, 0);
  EXPECT_EQ(1, Run());
  EXPECT_EQ(1, beeps);
  EXPECT_EQ(0, ctx.picked_part);
  for (const auto& [h, e] : Host().elements)
    for (const hvsim::Property& p : e.properties) {
      EXPECT_NE("BASEORIG", p.name);
      EXPECT_NE("JMARKPT1", p.name);
    }
}

TEST_P(PanelTest, PanelControlsOpenTheirDialogs) {
  Toggle(hvparts::kCtlLayer, 0, 1);
  Toggle(hvparts::kCtlBaseLine, 0, 1);
  hvsim::QueueControl(hvparts::kCtlSettings);
  Toggle(2, 1);
  hvsim::QueueCommand(2, 0);
  EXPECT_EQ(1, Run());
  EXPECT_EQ((std::vector<int>{104, 106, 112}), dialogs);
  EXPECT_EQ(1, g_panel.state[hvparts::kCtlLayer]);
  EXPECT_EQ(1, g_panel.state[hvparts::kCtlBaseLine]);
  EXPECT_EQ((std::vector<std::string>{"view 1"}), Core().calls);
}

TEST_P(PanelTest, RepickPanel) {
  hvsim::QueuePoint(10, 10);
  hvsim::QueueCommand(2, 0);
  Run();
  const hvhost::Element stray = hvsim::AddElement(hvsim::PointRecord(0, 0));
  hvsim::QueueElementPick(stray);
  hvsim::QueueElementPick(3);
  int r = -1;
  InEntry([&] { r = hvparts::RunRepickPanel(&ctx); });
  EXPECT_EQ(2, r);
  EXPECT_EQ(3, ctx.picked_part);
  EXPECT_EQ(1, beeps);
  EXPECT_EQ("DBS=1\tCATID=5\t", std::string(hvparts::PartsIdBuffer()));
  std::memset(hvparts::MutablePartsIdBuffer(), 0, hvparts::kPartsIdSize);
  ctx.picked_part = 0;
  hvsim::QueueControl(hvparts::kCtlRepick);
  InEntry([&] { r = hvparts::RunRepickPanel(&ctx); });
  EXPECT_EQ(2, r);
  EXPECT_EQ(0, ctx.picked_part);
  hvsim::QueueCommand(1, 0);
  InEntry([&] { r = hvparts::RunRepickPanel(&ctx); });
  EXPECT_EQ(0, r);
  EXPECT_EQ((std::vector<int>{1, 2, 2, 2}), g_panel.created);
}

INSTANTIATE_TEST_SUITE_P(CallModes, PanelTest, ::testing::Values(0, 1));

}  // namespace

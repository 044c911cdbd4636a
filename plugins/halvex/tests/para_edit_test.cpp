// The parameter editor: the formula writer's sides and names, the arc
// sampling, and the command's states driven through the stand-in host.
#include <cmath>
#include <cstring>

#include "element_props.h"
#include "hv_fixture.h"
#include "hvhost_ops.h"
#include "para_edit.h"

namespace {

// The editor hooks installed in SetUp record into these, and SetUp resets them before each test.
// g_direction is what read_direction reports.
std::string g_formula;
std::vector<std::string> g_boxes;
int g_beeps;
int g_direction;
bool g_enabled;

std::string PropText(hvhost::Element e, const char* name) {
  const hvsim::Property* p = hvsim::FindProperty(e, 10070, name);
  return p ? std::string(reinterpret_cast<const char*>(p->data.data())) : "<none>";
}

class ParaTest : public hvtest::HvTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    Start(GetParam());
    // With 0.01 here, half of it is 0.005. So x = 10.006 lies beyond a base line at 10, while
    // 10.004 is within the margin and writes nothing.
    hvsim::Host().tolerance = {0.01, 1e-6};
    hvhost::RunEntry(reinterpret_cast<void*>(0x100), [] { return 0; });  // fetches the tolerance
    g_formula.clear();
    g_boxes.clear();
    g_beeps = 0;
    g_direction = hvpara::kHorizontal;
    g_enabled = false;
    hvpara::EditorHooks hooks = {};
    // Unknown ids give "s". Id 14 is a printf format that the clear test fills with the count. The
    // return value is snprintf's untruncated length.
    hooks.load_string = [](int id, char* buf, int size) {
      const char* text = id == 14 ? "%d elements cleared" : id == 23 ? "move" : id == 24 ? "extend"
                       : id == 21 ? "horizontal" : id == 22 ? "vertical" : "s";
      return std::snprintf(buf, static_cast<size_t>(size), "%s", text);
    };
    hooks.create_panel = [](hvpara::ParamEditState*) { return reinterpret_cast<void*>(0x200); };
    hooks.read_direction = [](void*) { return g_direction; };
    hooks.read_formula = [](void*, char* buf, int size) {
      std::snprintf(buf, static_cast<size_t>(size), "%s", g_formula.c_str());
    };
    hooks.enable_buttons = [](void*, bool on) { g_enabled = on; };
    hooks.message_box = [](const char* text, const char*) { g_boxes.push_back(text); };
    hooks.beep = [] { ++g_beeps; };
    hvpara::SetEditorHooks(hooks);
  }
  // Builds a zero-initialised state. bx and by become the pass point, and the formula is cut to
  // fit the state's buffer.
  hvpara::ParamEditState State(int direction, int code, double bx, double by, const char* f) {
    hvpara::ParamEditState s{};
    s.direction = direction;
    s.code = code;
    s.pass_x = bx;
    s.pass_y = by;
    std::snprintf(s.formula, sizeof s.formula, "%s", f);
    return s;
  }
};

// Direction 1 compares x with pass_x and writes the ...X name; direction 2 compares y with pass_y
// and writes ...Y. Codes 4 and 1 give a "+" prefix, 3 and 2 a "-", and a code of the other
// direction writes nothing.
TEST_P(ParaTest, WriteAxisFormulaSidesAndMargins) {
  const hvhost::Element e = hvsim::AddElement(hvsim::PointRecord(0, 0));
  struct Case {
    int direction, code;
    double x, y;
    const char* name;
    const char* value;  // null: nothing written
  } cases[] = {
      {1, 4, 10.006, 0, "MORVIK\\SPX", "+W/2"},  // beyond t/2
      {1, 4, 10.004, 0, "MORVIK\\SPX", nullptr},  // within t/2 of the base line
      {1, 3, 9.99, 0, "MORVIK\\SPX", "-W/2"},
      {1, 3, 10.0, 0, "MORVIK\\SPX", nullptr},
      {2, 1, 0, 5.01, "MORVIK\\SPY", "+W/2"},
      {2, 2, 0, 4.99, "MORVIK\\SPY", "-W/2"},
      {2, 2, 0, 5.004, "MORVIK\\SPY", nullptr},
      {1, 1, 99, 99, "MORVIK\\SPY", nullptr},  // code of the other direction
      {2, 4, 99, 99, "MORVIK\\SPX", nullptr},
  };
  for (const Case& c : cases) {
    // Cleared every round so that a value left by the previous case cannot satisfy PropText.
    hvsim::Host().elements[e].properties.clear();
    const hvpara::ParamEditState s = State(c.direction, c.code, 10, 5, "W/2");
    EXPECT_EQ(c.value ? 1 : 0, hvpara::WriteAxisFormula(e, s, c.x, c.y, "MORVIK\\SP")) << c.x << " " << c.y;
    EXPECT_EQ(c.value ? c.value : "<none>", PropText(e, c.name)) << c.x << " " << c.y;
    if (c.value) {
      // The stored size counts the terminating NUL, which PropText relies on.
      EXPECT_EQ(std::strlen(c.value) + 1, hvsim::FindProperty(e, 10070, c.name)->data.size());
    }
  }
  const hvpara::ParamEditState s = State(1, 4, 10, 5, "W");
  // An empty name prefix or element 0 is refused, even though x = 20 is on the + side.
  EXPECT_EQ(0, hvpara::WriteAxisFormula(e, s, 20, 0, ""));
  EXPECT_EQ(0, hvpara::WriteAxisFormula(0, s, 20, 0, "MORVIK\\SP"));
}

// 1023 characters plus the "+" make a 1024-character value, which must come back uncut.
TEST_P(ParaTest, LongFormulaIsWrittenWhole) {
  const hvhost::Element e = hvsim::AddElement(hvsim::PointRecord(0, 0));
  const std::string formula(1023, 'a');
  hvpara::ParamEditState s = State(1, 4, 0, 0, "");
  std::memcpy(s.formula, formula.c_str(), formula.size() + 1);
  ASSERT_EQ(1, hvpara::WriteAxisFormula(e, s, 1, 0, "MORVIK\\SP"));
  EXPECT_EQ("+" + formula, PropText(e, "MORVIK\\SPX"));
}

TEST_P(ParaTest, ArcSampling) {
  double px = 0, py = 0;
  // A circle centred 10 left of a vertical base line at x = 0: radius 10
  // touches the line at 0 degrees (not beyond it), radius 10.5 passes it.
  hvpara::ParamEditState s = State(1, 4, 0, 0, "W");
  EXPECT_EQ(0, hvpara::FindArcPointBeyondBaseLine(s, -10, 0, 10, 0, 360, &px, &py));
  EXPECT_EQ(1, hvpara::FindArcPointBeyondBaseLine(s, -10, 0, 10.5, 0, 360, &px, &py));
  // -10 + 10.5 = 0.5: the point at 0 degrees.
  EXPECT_NEAR(0.5, px, 1e-12);
  // An arc from 350 to 10 degrees passes 0 (end + 360 when end <= start);
  // the first sampled degree beyond x = 0.99 is 352.
  s = State(1, 4, 0.99, 0, "W");
  EXPECT_EQ(1, hvpara::FindArcPointBeyondBaseLine(s, 0, 0, 1, 350, 10, &px, &py));
  // cos 351 ≈ 0.9877 falls short of 0.99, while cos 352 ≈ 0.9903 passes it.
  EXPECT_NEAR(std::cos(352 * 3.14159265358979 / 180), px, 1e-12);
  // An arc from 10 to 349 degrees never comes near 0 degrees.
  s = State(1, 4, 0.999, 0, "W");
  // The nearest ends, at 10 and 349 degrees, reach only cos 10 ≈ 0.985 and cos 11 ≈ 0.982.
  EXPECT_EQ(0, hvpara::FindArcPointBeyondBaseLine(s, 0, 0, 1, 10, 349, &px, &py));
  // Negative angles come into [0, 360).
  s = State(2, 2, 0, -0.99, "W");
  // Code 2 of direction 2 looks for y below -0.99. The range -100..-80 becomes 260..280, where
  // every whole degree from 262 to 278 passes that value (sin 262 ≈ -0.9903), and all of them lie
  // within 0.02 of -sin 80 ≈ -0.985.
  EXPECT_EQ(1, hvpara::FindArcPointBeyondBaseLine(s, 0, 0, 1, -100, -80, &px, &py));
  EXPECT_NEAR(-1.0 * std::sin(80 * 3.14159265358979 / 180), py, 0.02);
  // Gives the angle of a direction vector in degrees from -180 to 180: straight down gives -90 and
  // straight left gives 180.
  EXPECT_EQ(0, hvpara::DirectionAngle(0, 0));
  EXPECT_EQ(90, hvpara::DirectionAngle(0, 1));
  EXPECT_EQ(180, hvpara::DirectionAngle(-1, 0));
  EXPECT_EQ(-90, hvpara::DirectionAngle(0, -1));
  EXPECT_NEAR(45, hvpara::DirectionAngle(std::sqrt(0.5), std::sqrt(0.5)), 1e-9);
}

// With origin (1, 1) and pass point (10, 0), the click at x = 30 picks the + side of x = 10. The
// line's end (20, 2) lies beyond it and its start (-5, 2) does not. The arc, centred at x = 15
// with radius 2, lies wholly beyond. The circle reaches only x = 3, and the point sits within
// 0.005 of the line.
TEST_P(ParaTest, CommandStoresFormulasOnTheChosenSide) {
  const hvhost::Element line = hvsim::AddElement(hvsim::LineRecord(-5, 2, 20, 2));  // crosses x = 10
  const hvhost::Element arc = hvsim::AddElement(hvsim::ArcRecord(15, 0, 2, 90, 270));
  const hvhost::Element circle = hvsim::AddElement(hvsim::CircleRecord(0, 0, 3));
  const hvhost::Element on_line = hvsim::AddElement(hvsim::PointRecord(10.004, 7));
  hvsim::QueueSelection({line, arc, circle, on_line});
  hvsim::QueuePoint(1, 1);     // origin
  hvsim::QueuePoint(10, 0);    // pass point of a vertical base line
  hvsim::QueueCursor(30, 5);
  hvsim::QueuePoint(30, 5);    // the +x side
  g_formula = "W/2";
  EXPECT_EQ(0, hvpara::RunParamEditCommand());
  EXPECT_EQ("+W/2", PropText(line, "MORVIK\\EPX"));
  EXPECT_EQ("<none>", PropText(line, "MORVIK\\SPX"));
  EXPECT_EQ("+W/2", PropText(arc, "MORVIK\\SPX"));
  EXPECT_EQ("<none>", PropText(circle, "MORVIK\\SPX"));
  EXPECT_EQ("<none>", PropText(on_line, "MORVIK\\SPX"));
  for (hvhost::Element e : {line, arc, circle, on_line}) {
    // Every selected element gets the origin as double properties of type 10002, never as text,
    // whether or not a formula was written.
    ASSERT_NE(nullptr, hvsim::FindProperty(e, 10002, "MORVIK\\ORGPX"));
    EXPECT_EQ(nullptr, hvsim::FindProperty(e, 10070, "MORVIK\\ORGPX"));
  }
  double v = 0;
  // 8 bytes: one double, the origin's y of 1.
  std::memcpy(&v, hvsim::FindProperty(line, 10002, "MORVIK\\ORGPY")->data.data(), 8);
  EXPECT_EQ(1.0, v);
  EXPECT_FALSE(g_enabled);
  EXPECT_TRUE(hvsim::Host().marks.empty());

  // The list shows the line's one end as extending.
  const int list = hvhost::MarkAssign();
  hvhost::MarkOne(list, line);
  hvhost::MarkOne(list, arc);
  // Rows follow the list's order, line then arc. The origin is printed with three decimals, and
  // the element column is the handle's number.
  const std::vector<hvpara::ParamRow> rows = hvpara::ParamPropertyRows(list);
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ("+W/2", rows[0].formula);
  EXPECT_EQ("horizontal", rows[0].direction);
  EXPECT_EQ("extend", rows[0].mode);
  EXPECT_EQ("X=1.000 , Y=1.000", rows[0].origin);
  EXPECT_EQ(std::to_string(line), rows[0].element);
  EXPECT_EQ("move", rows[1].mode);
}

// No formula is ever given, so the run writes nothing and beeps only once.
TEST_P(ParaTest, EmptyFormulaBeepsAndWaitsThenBackSteps) {
  const hvhost::Element p = hvsim::AddElement(hvsim::PointRecord(5, 5));
  hvsim::QueueSelection({p});
  hvsim::QueuePoint(0, 0);
  hvsim::QueuePoint(1, 0);
  hvsim::QueuePoint(9, 9);   // no formula: state 4
  hvsim::QueueCommand(3, 0);  // back to 2
  hvsim::QueueCommand(4, 2);  // back to 1
  EXPECT_EQ(0, hvpara::RunParamEditCommand());
  EXPECT_EQ(1, g_beeps);
  EXPECT_TRUE(hvsim::Host().elements[p].properties.empty());
  // Only one post is logged across all the steps and back-steps.
  std::vector<std::string> prompts;
  for (const std::string& l : hvsim::Host().log)
    if (l.rfind("posted", 0) == 0) prompts.push_back(l);
  EXPECT_EQ((std::vector<std::string>{"posted 1875 3 panel"}), prompts);
  EXPECT_EQ(hvpara::kPickOrigin, hvpara::EditState().state);
}

// a holds a text and a double property and b holds none. Clearing both removes a's two properties
// and reports one element, so only elements that held something are counted.
TEST_P(ParaTest, ClearReportsTheCount) {
  const hvhost::Element a = hvsim::AddElement(hvsim::LineRecord(0, 0, 1, 0));
  const hvhost::Element b = hvsim::AddElement(hvsim::PointRecord(0, 0));
  hvprop::WriteTextProperty(a, 10070, "MORVIK\\EPY", "+H");
  hvprop::WriteDoubleProperty(a, 10002, "MORVIK\\ORGPX", 1);
  hvsim::QueueSelection({a, b});
  hvsim::QueueControl(hvpara::kCtlClear);
  hvsim::QueueSelection({b});
  hvsim::QueueControl(hvpara::kCtlSelect);
  EXPECT_EQ(0, hvpara::RunParamEditCommand());
  EXPECT_TRUE(hvsim::Host().elements[a].properties.empty());
  ASSERT_EQ(1u, g_boxes.size());
  EXPECT_EQ("1 elements cleared", g_boxes[0]);
}

// An element with nothing stored still produces the message, with a count of 0.
TEST_P(ParaTest, UntouchedSelectionClearsZero) {
  const hvhost::Element b = hvsim::AddElement(hvsim::PointRecord(0, 0));
  hvsim::QueueSelection({b});
  hvsim::QueueControl(hvpara::kCtlClear);
  EXPECT_EQ(0, hvpara::RunParamEditCommand());
  EXPECT_EQ((std::vector<std::string>{"0 elements cleared"}), g_boxes);
}

// The first status makes the command ask for a selection again and the second ends it, giving two
// select: lines.
TEST_P(ParaTest, SelectAgainAndCancel) {
  hvsim::QueueSelectionStatus(5, 5);
  hvsim::QueueSelectionStatus(2, 0);
  EXPECT_EQ(0, hvpara::RunParamEditCommand());
  int selects = 0;
  for (const std::string& l : hvsim::Host().log) selects += l.rfind("select:", 0) == 0;
  EXPECT_EQ(2, selects);
}

// Every test runs once per call mode, 1 then 0.
INSTANTIATE_TEST_SUITE_P(CallModes, ParaTest, ::testing::Values(1, 0));

}  // namespace

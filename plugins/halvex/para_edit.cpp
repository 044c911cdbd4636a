// The parameter editor's command loop and its property writers.
#include "para_edit.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "element_props.h"
#include "hvhost_ops.h"

namespace hvpara {

namespace {

constexpr double kPi = 3.14159265358979;

// Copied in whole by SetEditorHooks. Every use checks its member for null first, so an unset hook
// is simply skipped.
EditorHooks g_hooks = {};
// The one state shared by the command loop and the panel. The host's drag feedback and coordinate
// fields get it by address and size and read their own copies. It is zeroed at each new selection.
ParamEditState g_state;
// The mark list of the current selection, or 0 when there is none. drop_marking frees it, so Clear
// and Info see 0 after a store or a clear.
int g_list = 0;

// The buffer starts zeroed, so when there is no hook, or the hook writes nothing, the result is an
// empty string.
std::string load_string(int id) {
  char buf[512] = {};
  if (g_hooks.load_string) g_hooks.load_string(id, buf, sizeof buf);
  return buf;
}

void show_prompt(int state) {
  // Indexed by the state value from kNothing (0) to kFormulaMissing (4). For example, kPickSide
  // (3) shows string 11. States outside 0..4 show no prompt.
  static const int kPrompt[] = {13, 9, 10, 11, 12};
  if (state >= 0 && state <= 4) hvhost::Prompt(load_string(kPrompt[state]).c_str());
}

// Called again after each change of state, direction or picked point, so the feedback is
// registered with the state as it now stands.
void start_feedback() { hvhost::DragRegister(&g_state, sizeof g_state, ParamFeedback); }

void stop_feedback() {
  hvhost::Feedback(false);
  hvhost::DragEnd();
}

// Reads the registered state through a local copy and writes the cursor position relative to the
// picked origin with three decimals. For example, cursor (12.5, 7) with origin (10, 5) gives
// "2.500,2.000".
void coord_callback(void* data, double x, double y, int, char* text, int size) {
  ParamEditState s;
  std::memcpy(&s, data, sizeof s);
  std::snprintf(text, static_cast<size_t>(size), "%.3f,%.3f", x - s.origin_x, y - s.origin_y);
}

void drop_marking() {
  hvhost::DropMarking();
  // The list is freed only when there is one and is then reset to 0, so repeated calls free it at
  // most once.
  if (g_list) hvhost::MarkFree(g_list);
  g_list = 0;
}

// After storing or clearing: nothing selected any more.
void to_nothing() {
  // Dropping the marking leaves g_list at 0. A later Clear then returns 0 without a message, and
  // Info gets list 0.
  g_state.state = kNothing;
  drop_marking();
  hvhost::Cursor(48);
  stop_feedback();
  hvhost::CoordFieldsEnd();
  if (g_hooks.enable_buttons) g_hooks.enable_buttons(g_state.panel, false);
}

int read_direction() {
  // Without a panel or hook this falls back to kVertical, matching the hook's answer of 2 when the
  // panel is gone.
  if (!g_state.panel || !g_hooks.read_direction) return kVertical;
  return g_hooks.read_direction(g_state.panel);
}

void read_formula() {
  // Cleared first, so a missing hook leaves an empty formula, which the point handler treats as no
  // formula. The last byte is forced to 0 in case the hook fills the whole buffer.
  std::memset(g_state.formula, 0, sizeof g_state.formula);
  if (g_state.panel && g_hooks.read_formula)
    g_hooks.read_formula(g_state.panel, g_state.formula, sizeof g_state.formula);
  g_state.formula[kFormulaSize - 1] = 0;
}

// Visits the elements of a mark list in its order.
template <typename Fn>
void each_marked(int list, Fn fn) {
  // Does nothing for list 0 or a list that will not open. Otherwise it reads until MarkRead
  // answers element 0 and then closes the list.
  if (!list || !hvhost::MarkOpen(list)) return;
  for (hvhost::Element e = hvhost::MarkRead(list); e; e = hvhost::MarkRead(list)) fn(e);
  hvhost::MarkClose(list);
}

void database_steps() {
  // Store and clear both send these two steps for the current database before touching any
  // property.
  const int db = hvhost::CurrentDatabase();
  hvhost::Step(hvhost::kMsgStep2098, 1, db);
  hvhost::Step(hvhost::kMsgStep2156, 0, db);
}

// A text property taken whole, however long it is stored.
bool read_text(hvhost::Element e, const char* name, std::string* text) {
  // The buffer is one byte longer than the stored length and zero-filled, so the text ends even if
  // it was stored without a terminator. An absent or empty property, or a failed read, gives
  // false, and the caller skips that row.
  const int length = hvprop::PropertyLength(e, hvprop::kGroupMorvik, name);
  if (length <= 0) return false;
  std::vector<char> buf(static_cast<size_t>(length) + 1, 0);
  if (!hvprop::ReadProperty(e, hvprop::kGroupMorvik, name, buf.data(), length)) return false;
  *text = buf.data();
  return true;
}

}  // namespace

void SetEditorHooks(const EditorHooks& hooks) { g_hooks = hooks; }
ParamEditState& EditState() { return g_state; }

// Exact axis vectors map to exact angles without atan2 rounding, and the zero vector gives 0. Any
// other vector goes through atan2 into -180..180. For example, (0.7071, 0.7071) gives about 45.
double DirectionAngle(double c, double s) {
  if (c == 1 && s == 0) return 0;
  if (c == 0 && s == 0) return 0;
  if (c == 0 && s == 1) return 90;
  if (c == -1 && s == 0) return 180;
  if (c == 0 && s == -1) return -90;
  return std::atan2(s, c) * 180.0 / kPi;
}

int WriteAxisFormula(hvhost::Element element, const ParamEditState& s, double x, double y,
                     const char* prefix) {
  // 0 for a null element or an empty prefix; nothing is written then.
  if (!element || !prefix || !prefix[0]) return 0;
  // Half the entry tolerance acts as a dead band: the point must lie beyond the pass point by more
  // than that. With tolerance 0.2, pass_x 100 and kPlusX, x = 100.05 writes nothing and x = 100.2
  // writes "+" followed by the formula.
  const double half = hvhost::EntryTolerance().distance / 2;
  const char* sign = nullptr;
  const char* axis = nullptr;
  // Only the code that matches the direction can write. A horizontal state with kPlusY or kMinusY
  // leaves sign null and returns 0.
  if (s.direction == kHorizontal && s.code == kMinusX && x < s.pass_x - half) {
    sign = "-";
    axis = "X";
  } else if (s.direction == kHorizontal && s.code == kPlusX && x > s.pass_x + half) {
    sign = "+";
    axis = "X";
  } else if (s.direction == kVertical && s.code == kPlusY && y > s.pass_y + half) {
    sign = "+";
    axis = "Y";
  } else if (s.direction == kVertical && s.code == kMinusY && y < s.pass_y - half) {
    sign = "-";
    axis = "Y";
  }
  if (!sign) return 0;
  // The property name is the prefix followed by the axis letter, so a line's start and end points
  // get separate names.
  const std::string name = std::string(prefix) + axis;
  char formula[kFormulaSize];
  // A local copy, terminated at its last byte, keeps the value bounded even if the state's formula
  // was not terminated.
  std::memcpy(formula, s.formula, sizeof formula);
  formula[kFormulaSize - 1] = 0;
  const std::string value = std::string(sign) + formula;
  // The stored size includes the terminator. The result is 1 when WriteProperty answers non-zero,
  // else 0.
  return hvprop::WriteProperty(element, hvprop::kGroupMorvik, name.c_str(), value.c_str(),
                               static_cast<int>(value.size() + 1)) != 0;
}

int FindArcPointBeyondBaseLine(const ParamEditState& s, double cx, double cy, double radius,
                               double start_deg, double end_deg, double* px, double* py) {
  // Brings any angle into [0, 360). For example, -90 becomes 270 and 370 becomes 10.
  auto wrap = [](double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
  };
  const double start = wrap(start_deg);
  const double end = wrap(end_deg);
  // When the end does not lie after the start, it is moved a full turn up. An arc from 350 to 10
  // is scanned from 350 to 370, and equal angles scan a whole turn.
  const double last = end <= start ? end + 360.0 : end;
  // Steps one whole degree at a time, so the end angle itself is checked only when it lies a whole
  // number of degrees after the start.
  for (double a = start; a <= last; a += 1.0) {
    const double x = cx + radius * std::cos(a * kPi / 180.0);
    const double y = cy + radius * std::sin(a * kPi / 180.0);
    bool beyond = false;
    // Unlike WriteAxisFormula this test has no tolerance band. A point found here can still fail
    // the band there, and then nothing is written.
    if (s.direction == kHorizontal)
      beyond = (s.code == kMinusX && x < s.pass_x) || (s.code == kPlusX && x > s.pass_x);
    else
      beyond = (s.code == kPlusY && y > s.pass_y) || (s.code == kMinusY && y < s.pass_y);
    if (beyond) {
      *px = x;
      *py = y;
      return 1;
    }
  }
  return 0;
}

// Counts elements that got at least one property. Because the two origin writes count too, an
// element whose only writes were the origin values is counted as well.
int StoreParamProperties(int mark_list, const ParamEditState& s) {
  database_steps();
  int count = 0;
  each_marked(mark_list, [&](hvhost::Element e) {
    hvhost::HostElementRecord r;
    // Elements the host cannot read are skipped and not counted.
    if (!hvhost::GetElement(e, &r)) return;
    using namespace hvhost;
    const double x = GetDouble(r, kFirstX), y = GetDouble(r, kFirstY);
    int written = 0;
    switch (r.type) {
      case kLine:
        // Each end of a line is tested on its own, so only the end(s) lying beyond the base line
        // get a formula.
        written += WriteAxisFormula(e, s, x, y, hvprop::kSpPrefix);
        written += WriteAxisFormula(e, s, GetDouble(r, kLineEndX), GetDouble(r, kLineEndY),
                                    hvprop::kEpPrefix);
        break;
      case kPoint:
      case kEllipse:
      case kEllipticArc:
        written += WriteAxisFormula(e, s, x, y, hvprop::kSpPrefix);
        break;
      case kCircle:
      case kArc: {
        // A circle is scanned as the full turn 0..360. An arc uses the angles of its start and end
        // direction vectors.
        double start = 0, end = 360;
        if (r.type == kArc) {
          start = DirectionAngle(GetDouble(r, kArcStartCos), GetDouble(r, kArcStartSin));
          end = DirectionAngle(GetDouble(r, kArcEndCos), GetDouble(r, kArcEndSin));
        }
        double px = 0, py = 0;
        // The centre carries the formula when the curve reaches beyond the base line.
        if (FindArcPointBeyondBaseLine(s, x, y, GetDouble(r, kRadius), start, end, &px, &py))
          written += WriteAxisFormula(e, s, px, py, hvprop::kSpPrefix);
        break;
      }
      default:
        // Any other type gets nothing, not even the origin.
        return;
    }
    written += hvprop::WriteDoubleProperty(e, hvprop::kGroupOrigin, hvprop::kOrgPx, s.origin_x);
    written += hvprop::WriteDoubleProperty(e, hvprop::kGroupOrigin, hvprop::kOrgPy, s.origin_y);
    if (written) ++count;
  });
  return count;
}

int ClearParamProperties(int mark_list) {
  // An empty or absent list returns 0 at once: no database steps and no message.
  if (!mark_list || hvhost::MarkCount(mark_list) <= 0) return 0;
  database_steps();
  int count = 0;
  each_marked(mark_list, [&](hvhost::Element e) {
    hvhost::HostElementRecord r;
    // Only types 1 to 7 are handled, except text.
    if (!hvhost::GetElement(e, &r) || r.type < 1 || r.type > 7 || r.type == hvhost::kText) return;
    int deleted = 0;
    // Every name is deleted whether or not it was written. An element counts when any deletion
    // reports success.
    deleted += hvprop::DeleteProperty(e, hvprop::kGroupMorvik, hvprop::kSpx);
    deleted += hvprop::DeleteProperty(e, hvprop::kGroupMorvik, hvprop::kSpy);
    if (r.type == hvhost::kLine) {
      deleted += hvprop::DeleteProperty(e, hvprop::kGroupMorvik, hvprop::kEpx);
      deleted += hvprop::DeleteProperty(e, hvprop::kGroupMorvik, hvprop::kEpy);
    }
    deleted += hvprop::DeleteProperty(e, hvprop::kGroupOrigin, hvprop::kOrgPx);
    deleted += hvprop::DeleteProperty(e, hvprop::kGroupOrigin, hvprop::kOrgPy);
    if (deleted) ++count;
  });
  // The count goes into the editor's own message text through its one %d.
  const std::string format = load_string(14);
  char text[600];
  // The loaded text is split at its first %d instead of being used as a format string. For
  // example, "Cleared %d items" with count 3 gives "Cleared 3 items". Any other % sequence passes
  // through as plain text.
  const char* conv = std::strstr(format.c_str(), "%d");
  if (conv)
    std::snprintf(text, sizeof text, "%.*s%d%s", static_cast<int>(conv - format.c_str()), format.c_str(),
                  count, conv + 2);
  else
    std::snprintf(text, sizeof text, "%s", format.c_str());
  if (g_hooks.message_box) g_hooks.message_box(text, load_string(15).c_str());
  return count;
}

std::vector<ParamRow> ParamPropertyRows(int mark_list) {
  // One row per stored formula property, not per element: a line with formulas on both ends in X
  // and Y yields four rows.
  std::vector<ParamRow> rows;
  each_marked(mark_list, [&](hvhost::Element e) {
    hvhost::HostElementRecord r;
    if (!hvhost::GetElement(e, &r) || r.type == hvhost::kText) return;
    double ox = 0, oy = 0;
    // The origin stays 0,0 when the element has none stored.
    hvprop::ReadDoubleProperty(e, hvprop::kGroupOrigin, hvprop::kOrgPx, &ox);
    hvprop::ReadDoubleProperty(e, hvprop::kGroupOrigin, hvprop::kOrgPy, &oy);
    char origin[128], id[32];
    std::snprintf(origin, sizeof origin, "X=%.3f , Y=%.3f", ox, oy);
    std::snprintf(id, sizeof id, "%d", e);
    struct Name {
      const char* name;
      const char* other;  // the same axis at the line's other end
      bool x;
    };
    static const Name kLineNames[] = {{hvprop::kSpx, hvprop::kEpx, true},
                                      {hvprop::kSpy, hvprop::kEpy, false},
                                      {hvprop::kEpx, hvprop::kSpx, true},
                                      {hvprop::kEpy, hvprop::kSpy, false}};
    const bool line = r.type == hvhost::kLine;
    // Non-line elements read only the first two names (the start point's X and Y).
    const int n = line ? 4 : 2;
    for (int i = 0; i < n; ++i) {
      std::string text;
      if (!read_text(e, kLineNames[i].name, &text)) continue;
      bool moves = true;
      // For a line, mode is string 23 when the opposite end carries a formula on the same axis,
      // and 24 when only this end does. Other elements always get 23.
      if (line) moves = hvprop::PropertyLength(e, hvprop::kGroupMorvik, kLineNames[i].other) > 0;
      ParamRow row;
      row.formula = text;
      // The direction text is string 21 for an X property and 22 for a Y property.
      row.direction = load_string(kLineNames[i].x ? 21 : 22);
      row.mode = load_string(moves ? 23 : 24);
      row.origin = origin;
      row.element = id;
      row.handle = e;
      rows.push_back(row);
    }
  });
  return rows;
}

void ParamFeedback(void* state_copy, double x, double y) {
  ParamEditState s;
  std::memcpy(&s, state_copy, sizeof s);
  double scale = hvhost::ViewScale();
  // A zero scale is treated as 1 so the divisions below stay finite.
  if (scale == 0) scale = 1;
  // Marker sizes are divided by the view scale, so they keep one size on screen. At scale 2, q is
  // 10 drawing units.
  const double q = 20.0 / scale;
  auto line = [](double x1, double y1, double x2, double y2) {
    hvhost::HostElementRecord r{};
    r.type = hvhost::kLine;
    hvhost::SetDouble(&r, hvhost::kFirstX, x1);
    hvhost::SetDouble(&r, hvhost::kFirstY, y1);
    hvhost::SetDouble(&r, hvhost::kLineEndX, x2);
    hvhost::SetDouble(&r, hvhost::kLineEndY, y2);
    hvhost::FeedbackElement(0, &r);
  };
  auto marker = [&](double cx, double cy) {
    line(cx - q, cy, cx + q, cy);
    line(cx, cy - q, cx, cy + q);
    hvhost::HostElementRecord r{};
    r.type = hvhost::kCircle;
    hvhost::SetDouble(&r, hvhost::kFirstX, cx);
    hvhost::SetDouble(&r, hvhost::kFirstY, cy);
    hvhost::SetDouble(&r, hvhost::kRadius, q / 2);
    hvhost::FeedbackElement(2, &r);
  };
  // The base line runs across the deformation direction.
  auto base_line = [&](double bx, double by) {
    // A horizontal direction draws a segment 100 units upward from the point, and a vertical one a
    // segment 100 units to the right. This length is not scaled.
    if (s.direction == kHorizontal)
      line(bx, by, bx, by + 100);
    else
      line(bx, by, bx + 100, by);
  };
  // kPickOrigin draws a marker that follows the cursor. kNothing draws nothing, kPickPass draws
  // the base line at the cursor, and kPickSide and kFormulaMissing add an arrow.
  if (s.state == kPickOrigin) {
    marker(x, y);
    return;
  }
  if (s.state < kPickPass) return;
  marker(s.origin_x, s.origin_y);
  if (s.state == kPickPass) {
    base_line(x, y);
    return;
  }
  base_line(s.pass_x, s.pass_y);
  // The arrow starts at the base line level with the cursor and points toward the cursor's side.
  // At scale 1 with pass_x 100 and cursor x 130, the shaft runs from 100 to 150 and the head lines
  // end at x 140, y ± 5.
  const double len = 50.0 / scale, head = len / 5;
  if (s.direction == kHorizontal) {
    const double sx = x > s.pass_x ? 1 : -1, tip = s.pass_x + sx * len;
    line(s.pass_x, y, tip, y);
    line(tip, y, tip - sx * head, y + head / 2);
    line(tip, y, tip - sx * head, y - head / 2);
  } else {
    const double sy = y > s.pass_y ? 1 : -1, tip = s.pass_y + sy * len;
    line(x, s.pass_y, x, tip);
    line(x, tip, x + head / 2, tip - sy * head);
    line(x, tip, x - head / 2, tip - sy * head);
  }
}

int RunParamEditCommand() {
  for (;;) {
    // 1. Selection.
    hvhost::HostSelection sel = {0, 0, 0};
    for (;;) {
      // Each pass sets the select mode, drops the previous marking and selects again. It repeats
      // as long as the host answers with both statuses 5.
      hvhost::Call(hvhost::kMsgSelectMode, 3, 0x10006F);
      drop_marking();
      hvhost::Call(hvhost::kMsgSelectMode, 12, 1);
      hvhost::CallWith(hvhost::kMsgSelect, 1, &sel);
      if (!(sel.status == 5 && sel.sub_status == 5)) break;
    }
    // Any status other than 3 ends the command with 0.
    if (sel.status != 3) return 0;
    g_list = sel.mark_list;
    // 2. Panel.
    std::memset(&g_state, 0, sizeof g_state);
    g_state.panel = g_hooks.create_panel ? g_hooks.create_panel(&g_state) : nullptr;
    g_state.direction = read_direction();
    // Only a non-empty mark list starts origin picking with the buttons enabled. Otherwise the
    // state stays kNothing and the buttons are disabled.
    if (g_list && hvhost::MarkCount(g_list) > 0) {
      hvhost::Cursor(49);
      g_state.state = kPickOrigin;
      start_feedback();
      if (g_hooks.enable_buttons) g_hooks.enable_buttons(g_state.panel, true);
    } else {
      hvhost::Cursor(48);
      g_state.state = kNothing;
      if (g_hooks.enable_buttons) g_hooks.enable_buttons(g_state.panel, false);
    }
    show_prompt(g_state.state);
    // 3. Events.
    bool reselect = false;
    while (!reselect) {
      hvhost::HostEventRecord ev;
      // When the host has no further event, the panel, feedback, coordinate fields and marking are
      // all torn down and the command returns 0.
      if (!hvhost::NextEvent(&ev)) {
        stop_feedback();
        if (g_hooks.destroy_panel) g_hooks.destroy_panel(g_state.panel);
        g_state.panel = nullptr;
        hvhost::CoordFieldsEnd();
        drop_marking();
        return 0;
      }
      // Feedback is off while an event is handled and is switched back on at the end, except when
      // a reselect is pending.
      hvhost::Feedback(false);
      hvhost::Step(hvhost::kMsgStep1698, 0, -1);
      const int kind = hvhost::EventKindOf(ev);
      bool show = false;
      if (kind == hvhost::kEventPoint) {
        show = true;
        const double x = hvhost::EventX(ev), y = hvhost::EventY(ev);
        if (g_state.state == kPickOrigin) {
          g_state.origin_x = x;
          g_state.origin_y = y;
          g_state.state = kPickPass;
          start_feedback();
          hvhost::CoordFieldsRegister(kCtlX, &g_state, sizeof g_state, coord_callback);
        } else if (g_state.state == kPickPass) {
          g_state.pass_x = x;
          g_state.pass_y = y;
          g_state.state = kPickSide;
          start_feedback();
        } else if (g_state.state == kPickSide || g_state.state == kFormulaMissing) {
          read_formula();
          if (g_state.formula[0]) {
            // The side comes from where the click lies relative to the pass point. For example,
            // vertical with pass_y 50 and a click at y 40 gives kMinusY.
            if (g_state.direction == kHorizontal)
              g_state.code = x > g_state.pass_x ? kPlusX : kMinusX;
            else
              g_state.code = y > g_state.pass_y ? kPlusY : kMinusY;
            StoreParamProperties(g_list, g_state);
            to_nothing();
          } else {
            // With no formula the state waits in kFormulaMissing. Focus is posted to the formula
            // control and the hook beeps.
            g_state.state = kFormulaMissing;
            hvhost::PostTo(hvhost::HostWindow(), hvhost::kMsgPanelFocus, kCtlFormula,
                           reinterpret_cast<intptr_t>(g_state.panel));
            if (g_hooks.beep) g_hooks.beep();
          }
        }
      } else if (kind == hvhost::kEventCommand) {
        show = true;
        const int sub = hvhost::EventWord(ev, 2);
        // Sub-command 3, or 4 with word 4 equal to 2, steps back one state. Pass picking returns
        // to origin picking and ends the coordinate fields. Side picking returns to pass picking.
        // Other states are unchanged.
        if (sub == 3 || (sub == 4 && hvhost::EventWord(ev, 4) == 2)) {
          if (g_state.state == kPickPass) {
            g_state.state = kPickOrigin;
            start_feedback();
            hvhost::CoordFieldsEnd();
          } else if (g_state.state == kPickSide || g_state.state == kFormulaMissing) {
            g_state.state = kPickPass;
          }
        }
      } else if (kind == hvhost::kEventControl) {
        switch (hvhost::EventControl(ev)) {
          case kCtlDirection:
            g_state.direction = read_direction();
            start_feedback();
            break;
          case kCtlFormula:
            // Entering a formula while it is missing returns to kPickSide, so the next point
            // stores it.
            if (g_state.state == kFormulaMissing) {
              read_formula();
              if (g_state.formula[0]) g_state.state = kPickSide;
            }
            show_prompt(g_state.state);
            break;
          case kCtlClear:
            // Clears the current list, then to_nothing drops it.
            ClearParamProperties(g_list);
            to_nothing();
            break;
          case kCtlSelect:
            // Tears everything down, and the outer loop then starts a new selection.
            if (g_hooks.destroy_panel) g_hooks.destroy_panel(g_state.panel);
            g_state.panel = nullptr;
            stop_feedback();
            hvhost::CoordFieldsEnd();
            drop_marking();
            reselect = true;
            break;
          case kCtlInfo:
            if (g_hooks.show_list) g_hooks.show_list(g_list);
            break;
          default:
            break;
        }
      }
      if (show) show_prompt(g_state.state);
      if (!reselect) hvhost::Feedback(true);
    }
  }
}

// Hands the command loop to the host's entry protocol and returns what RunEntry returns.
int StartParamEditEntry(void* host_window, int) { return hvhost::RunEntry(host_window, RunParamEditCommand); }

}  // namespace hvpara

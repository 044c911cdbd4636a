// The draw view's mouse handling: sequences of mouse messages and click
// timer elapses, and what the view is told to do after each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw_view_state.h"

namespace {

using krdraw::MouseMsg;

// One message for OnMouse. Only presses and releases use tick, to time the press, and Timer needs
// no position.
struct Event {
  MouseMsg msg;
  int x = 0, y = 0;
  unsigned tick = 0;
};

// The default ticks make each press last 50 ms, which ClickTimerElapse raises to 120; hence
// timer120 in most expected strings.
Event LD(int x, int y, unsigned t = 1000) { return {MouseMsg::LeftDown, x, y, t}; }
Event LU(int x, int y, unsigned t = 1050) { return {MouseMsg::LeftUp, x, y, t}; }
Event MV(int x, int y) { return {MouseMsg::Move, x, y, 0}; }
Event LDB(int x, int y) { return {MouseMsg::LeftDouble, x, y, 0}; }
Event RD(int x, int y, unsigned t = 2000) { return {MouseMsg::RightDown, x, y, t}; }
Event RU(int x, int y, unsigned t = 2050) { return {MouseMsg::RightUp, x, y, t}; }
Event RDB(int x, int y) { return {MouseMsg::RightDouble, x, y, 0}; }
Event TM() { return {MouseMsg::Timer}; }

// Renders one action as a token so that a whole sequence compares as one string. Bands and
// rectangles show both corners, point actions show x0,y0 and timers their elapse; an unknown kind
// gives "?".
std::string name(const krdraw::MouseAction& a) {
  const auto pt = [&](const char* what) {
    return std::string(what) + "(" + std::to_string(a.x0) + "," + std::to_string(a.y0) + ")";
  };
  switch (a.what) {
    case krdraw::MouseDo::Capture: return "capture";
    case krdraw::MouseDo::Release: return "release";
    case krdraw::MouseDo::XorBand:
      return "band(" + std::to_string(a.x0) + "," + std::to_string(a.y0) + "," +
             std::to_string(a.x1) + "," + std::to_string(a.y1) + ")";
    case krdraw::MouseDo::StartTimer: return "timer" + std::to_string(a.elapse);
    case krdraw::MouseDo::KillTimer: return "kill";
    case krdraw::MouseDo::RectAction:
      return "rect(" + std::to_string(a.x0) + "," + std::to_string(a.y0) + "," +
             std::to_string(a.x1) + "," + std::to_string(a.y1) + ")";
    case krdraw::MouseDo::Measure: return pt("measure");
    case krdraw::MouseDo::Pan: return pt("pan");
    case krdraw::MouseDo::PickStep: return pt("pick");
    case krdraw::MouseDo::SetOrigin: return pt("origin");
    case krdraw::MouseDo::Refit: return "refit";
  }
  return "?";
}

// Runs the events on a fresh view with `bits`; the actions of each event
// joined by blanks, events separated by " | ".
std::string run(int bits, const std::vector<Event>& events, bool elements = true,
                krdraw::DrawViewState* keep = nullptr) {
  // With keep, the caller's state is used and left behind for inspection or a further run;
  // otherwise each call starts fresh.
  krdraw::DrawViewState own;
  krdraw::DrawViewState& s = keep ? *keep : own;
  // bits is set before the events, so a later run on a kept state can change the mode while
  // everything else carries over.
  s.bits = bits;
  std::string out;
  for (size_t i = 0; i < events.size(); ++i) {
    krdraw::MouseInput in{events[i].msg};
    in.x = events[i].x;
    in.y = events[i].y;
    in.tick = events[i].tick;
    in.elements = elements;
    // The canvas is 200 by 100, so band corners are clamped into it: a move to (300,-20) draws to
    // (200,0).
    in.right = 200;
    in.bottom = 100;
    // A 500 ms double-click time caps the click timer, as the long-press case shows.
    in.double_click_time = 500;
    // Every event after the first opens with " |", even when it yields no action, so silent events
    // still show as empty slots.
    if (i) out += " |";
    for (const krdraw::MouseAction& a : krdraw::OnMouse(s, in)) out += " " + name(a);
  }
  return out;
}

// Bands are drawn with XOR, so each move first redraws the previous band to erase it, and a
// release erases the last one. A small drag, or one long in only one direction (140 by 4), counts
// as a click: in those cases the release starts a timer, and the click acts only when the elapse
// kills that timer. A double click kills the timer and acts at once. After a handled double click,
// the next click yields no timer and the one after acts again. Right clicks never capture or draw
// a band.
TEST(DrawViewMouse, SequencesOfMessages) {
  struct Case {
    const char* what;
    int bits;
    std::vector<Event> events;
    const char* actions;
  } cases[] = {
      {"a click of 5 pixels measures when the timer elapses", 95,
       {LD(10, 10), MV(15, 15), LU(15, 15), TM()},
       " capture band(10,10,10,10) | band(10,10,10,10) band(10,10,15,15) |"
       " band(10,10,15,15) release timer120 | kill measure(15,15)"},
      {"a rectangle zooms with 0x08", 0x08,
       {LD(10, 10), MV(100, 90), LU(100, 90)},
       " capture band(10,10,10,10) | band(10,10,10,10) band(10,10,100,90) |"
       " band(10,10,100,90) release rect(10,10,100,90)"},
      {"a rectangle selects with 0x80", 0x82,
       {LD(10, 10), MV(100, 90), LU(100, 90), TM()},
       " capture band(10,10,10,10) | band(10,10,10,10) band(10,10,100,90) |"
       " band(10,10,100,90) release rect(10,10,100,90) | kill"},
      {"with only 0x02 a large drag neither zooms nor selects nor measures", 0x02,
       {LD(10, 10), MV(100, 90), LU(100, 90), TM()},
       " capture band(10,10,10,10) | band(10,10,10,10) band(10,10,100,90) |"
       " band(10,10,100,90) release | kill"},
      {"a drag long in one direction only is a click", 0x0A,
       {LD(10, 10), MV(150, 14), LU(150, 14), TM()},
       " capture band(10,10,10,10) | band(10,10,10,10) band(10,10,150,14) |"
       " band(10,10,150,14) release timer120 | kill measure(150,14)"},
      {"the band stays inside the canvas", 0x08, {LD(10, 10), MV(300, -20)},
       " capture band(10,10,10,10) | band(10,10,10,10) band(10,10,200,0)"},
      {"without 0x02 and 0x08 there is no band and no timer", 0x75,
       {LD(10, 10), LU(10, 10), TM()}, " | | kill"},
      {"a double click without 0x01 and 0x20 cancels the pending click", 0x02,
       {LD(10, 10), LU(10, 10), LDB(10, 10), LU(10, 10), TM()},
       " capture band(10,10,10,10) | band(10,10,10,10) release timer120 | kill | | kill"},
      {"a handled double click: the next click does nothing, the one after acts", 95,
       {LD(10, 10), LU(10, 10), LDB(12, 13), LU(12, 13), LD(20, 20), LU(20, 20), TM(),
        LD(30, 30), LU(30, 30), TM()},
       " capture band(10,10,10,10) | band(10,10,10,10) release timer120 |"
       " kill origin(12,13) | | capture band(20,20,20,20) | band(20,20,20,20) release | kill |"
       " capture band(30,30,30,30) | band(30,30,30,30) release timer120 | kill measure(30,30)"},
      {"mode 62 picks program steps and has no origin", 62, {LDB(12, 13)}, " kill pick(12,13)"},
      {"0x20 is taken before 0x01", 0x21, {LDB(12, 13)}, " kill pick(12,13)"},
      {"a long press times with the double-click time", 95,
       {LD(10, 10, 0), LU(10, 10, 5000)},
       " capture band(10,10,10,10) | band(10,10,10,10) release timer500"},
      {"a press of 300 ms times with 300 ms", 95, {LD(10, 10, 0), LU(10, 10, 300)},
       " capture band(10,10,10,10) | band(10,10,10,10) release timer300"},
      {"a right click pans when the timer elapses", 95, {RD(50, 60), RU(52, 61), TM()},
       " | timer120 | kill pan(52,61)"},
      {"a right double click refits; the next right click does nothing, the one after pans", 95,
       {RD(50, 60), RU(50, 60), RDB(50, 60), RU(50, 60), RD(5, 6), RU(5, 6), TM(), RD(7, 8),
        RU(7, 8), TM()},
       " | timer120 | kill refit | | | | kill | | timer120 | kill pan(7,8)"},
      {"without 0x04 the right button does nothing", 0x1B, {RD(50, 60), RU(50, 60), TM()},
       " | | kill"},
      {"without 0x10 a right double click does nothing", 0x0F, {RDB(50, 60)}, ""},
      {"a right press during a left drag is ignored", 95,
       {LD(10, 10), RD(50, 60), RU(50, 60), MV(100, 90), LU(100, 90)},
       " capture band(10,10,10,10) | | | band(10,10,10,10) band(10,10,100,90) |"
       " band(10,10,100,90) release rect(10,10,100,90)"},
  };
  // Each case runs on a fresh state, and its description names the failing row.
  for (const Case& c : cases) EXPECT_EQ(run(c.bits, c.events), c.actions) << c.what;
}

// With elements false, no message yields an action, and the state ends idle with nothing pending,
// so no click timer is left waiting.
TEST(DrawViewMouse, WithoutElementsNothingHappensAndNoTimerStarts) {
  krdraw::DrawViewState s;
  EXPECT_EQ(run(0xFF,
                {LD(10, 10), MV(100, 90), LU(100, 90), LDB(10, 10), RD(5, 5), RU(5, 5),
                 RDB(5, 5)},
                false, &s),
            " | | | | | |");
  EXPECT_EQ(s.mouse, krdraw::kMouseIdle);
  EXPECT_EQ(s.pending, krdraw::kPendingNone);
}

// After a drag release the state keeps the release point and the press time, 340 - 100 = 240 ms,
// while the drag corners are reset to zero.
TEST(DrawViewMouse, ReleasesRecordTheClickPointAndThePressDuration) {
  krdraw::DrawViewState s;
  run(0x02, {LD(10, 10, 100), MV(100, 90), LU(100, 90, 340)}, true, &s);
  EXPECT_EQ(s.left_x, 100);
  EXPECT_EQ(s.left_y, 90);
  EXPECT_EQ(s.left_press, 240u);
  EXPECT_EQ(s.drag_x0 + s.drag_y0 + s.drag_x1 + s.drag_y1, 0);
  EXPECT_EQ(s.mouse, krdraw::kMouseIdle);
  // The release that follows a double click only records its point.
  run(0x03, {LDB(5, 5), LU(7, 8, 400)}, true, &s);
  EXPECT_EQ(s.left_x, 7);
  EXPECT_EQ(s.pending, krdraw::kPendingDouble);
}

// The elapse is the press duration held between 120 ms and the double-click time: 50 and 119
// become 120, 300 and 499 stay, and 9000 is cut to 500.
TEST(DrawViewMouse, ClickTimerElapse) {
  struct Case {
    unsigned duration, dbl, elapse;
  } cases[] = {{50, 500, 120}, {119, 500, 120}, {120, 500, 120}, {300, 500, 300},
               {499, 500, 499}, {500, 500, 500}, {9000, 500, 500}};
  for (const Case& c : cases)
    EXPECT_EQ(krdraw::ClickTimerElapse(c.duration, c.dbl), c.elapse) << c.duration;
}

}  // namespace

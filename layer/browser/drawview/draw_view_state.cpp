// The draw view's record and its mouse state machine.
#include "draw_view_state.h"

#include <cstdlib>

#include "element_renderer.h"

namespace krdraw {

// The picking grid starts with kShowBlockCells cells, and the draw info is set up by
// bxrShowDrawInfo_ini before any mouse message reaches the record.
DrawViewState::DrawViewState() : grid(kShowBlockCells) { bxrShowDrawInfo_ini(&info); }

DrawViewState::~DrawViewState() { bxrShowBlock_free(grid.data()); }

// Clamps the press duration. With a double-click time of 500: a 50 ms press gives 120, a 300 ms
// press gives 300, and a 700 ms press gives 500.
unsigned ClickTimerElapse(unsigned duration, unsigned double_click_time) {
  if (duration >= double_click_time) return double_click_time;
  return duration < kShortestClickTimer ? kShortestClickTimer : duration;
}

namespace {

// Only measuring or rectangle zoom starts a rubber band. A view with only the selection-rectangle
// bit never drags, so its RectAction never comes.
bool may_drag(int bits) { return (bits & (kFuncMeasure | kFuncZoomRect)) != 0; }

// Carries the current drag corners. It is pushed once before and once after a corner changes, so
// the XOR drawing erases the old band and then draws the new one.
MouseAction band(const DrawViewState& s) {
  MouseAction a{MouseDo::XorBand};
  a.x0 = s.drag_x0;
  a.y0 = s.drag_y0;
  a.x1 = s.drag_x1;
  a.y1 = s.drag_y1;
  return a;
}

MouseAction at(MouseDo what, int x, int y) {
  MouseAction a{what};
  a.x0 = x;
  a.y0 = y;
  return a;
}

MouseAction timer(unsigned duration, unsigned double_click_time) {
  MouseAction a{MouseDo::StartTimer};
  a.elapse = ClickTimerElapse(duration, double_click_time);
  return a;
}

// A released single click: the first one waits for the click timer; one
// released while a click is pending (the second click of a double click, or
// the click after a handled double click) only clears it.
void released_click(DrawViewState& s, int pending, unsigned duration, const MouseInput& in,
                    std::vector<MouseAction>& out) {
  // With no click pending, this release arms the pending click and the timer; the Timer message
  // then performs it.
  if (s.pending == kPendingNone) {
    s.pending = pending;
    out.push_back(timer(duration, in.double_click_time));
  } else {
    s.pending = kPendingNone;
  }
}

void left_up(DrawViewState& s, const MouseInput& in, std::vector<MouseAction>& out) {
  // Turns the press tick into the press duration. Unsigned subtraction stays correct when the tick
  // count wraps between press and release.
  s.left_press = in.tick - s.left_press;
  if (!in.elements || !may_drag(s.bits)) return;
  // A right-button pan in progress swallows the left release and leaves the mouse state and drag
  // corners as they are.
  if (s.mouse == kMouseRight) return;
  if (s.mouse == kMouseBand) {
    // The band is XORed once more to erase it before capture is released.
    out.push_back(band(s));
    out.push_back({MouseDo::Release});
    // Both sides must exceed 5 pixels. A 10 x 3 drag is therefore handled as a click.
    const bool rect = std::abs(s.drag_x1 - s.drag_x0) > kClickSlack &&
                      std::abs(s.drag_y1 - s.drag_y0) > kClickSlack;
    if (rect) {
      if (s.bits & (kFuncSelRect | kFuncZoomRect)) {
        MouseAction a = band(s);
        a.what = MouseDo::RectAction;
        out.push_back(a);
      }
    } else {
      // The timer fires later, so the measuring click uses left_x/left_y as set just below, which
      // is this release point.
      released_click(s, kPendingLeft, s.left_press, in, out);
    }
  }
  // Reached even when no band was active. The record always returns to idle with the drag corners
  // zeroed.
  s.mouse = kMouseIdle;
  s.drag_x0 = s.drag_y0 = s.drag_x1 = s.drag_y1 = 0;
  s.left_x = in.x;
  s.left_y = in.y;
}

}  // namespace

std::vector<MouseAction> OnMouse(DrawViewState& s, const MouseInput& in) {
  std::vector<MouseAction> out;
  switch (in.msg) {
    case MouseMsg::LeftDown:
      s.left_press = in.tick;
      // A band starts only from idle, so a press during a right-button pan draws nothing.
      if (in.elements && may_drag(s.bits) && s.mouse == kMouseIdle) {
        s.mouse = kMouseBand;
        out.push_back({MouseDo::Capture});
        s.drag_x0 = s.drag_x1 = in.x;
        s.drag_y0 = s.drag_y1 = in.y;
        out.push_back(band(s));
      }
      break;
    case MouseMsg::Move:
      if (in.elements && s.mouse == kMouseBand && may_drag(s.bits)) {
        out.push_back(band(s));
        // Keeps the band corner inside the client rectangle. With right = 800, x = 900 becomes
        // 800.
        s.drag_x1 = in.x > in.right ? in.right : (in.x < in.left ? in.left : in.x);
        s.drag_y1 = in.y > in.bottom ? in.bottom : (in.y < in.top ? in.top : in.y);
        out.push_back(band(s));
      }
      break;
    case MouseMsg::LeftUp:
      left_up(s, in, out);
      break;
    case MouseMsg::LeftDouble:
      if (!in.elements) break;
      // With neither step picking nor origin setting, a double click only cancels the first
      // click's timer, so no measuring or pan follows.
      if (!(s.bits & (kFuncPrgStep | kFuncOrigin))) {
        out.push_back({MouseDo::KillTimer});
        s.pending = kPendingNone;
      } else if (s.mouse == kMouseIdle) {
        s.pending = kPendingDouble;
        out.push_back({MouseDo::KillTimer});
        out.push_back(at((s.bits & kFuncPrgStep) ? MouseDo::PickStep : MouseDo::SetOrigin, in.x,
                         in.y));
      }
      break;
    case MouseMsg::RightDown:
      s.right_press = in.tick;
      if (in.elements && (s.bits & kFuncPan) && s.mouse == kMouseIdle) s.mouse = kMouseRight;
      break;
    case MouseMsg::RightUp:
      s.right_press = in.tick - s.right_press;
      // A right release during a left band is ignored and keeps the band state.
      if (!in.elements || !(s.bits & kFuncPan) || s.mouse == kMouseBand) break;
      if (s.mouse == kMouseRight) {
        s.right_x = in.x;
        s.right_y = in.y;
        released_click(s, kPendingRight, s.right_press, in, out);
      }
      s.mouse = kMouseIdle;
      break;
    case MouseMsg::RightDouble:
      // Pending stays set here, so the release after the double click only clears it instead of
      // arming a pan.
      if (in.elements && (s.bits & kFuncRefit) &&
          (s.mouse == kMouseIdle || s.mouse == kMouseRight)) {
        out.push_back({MouseDo::KillTimer});
        s.right_x = s.right_y = 0;
        out.push_back({MouseDo::Refit});
      }
      break;
    case MouseMsg::Timer:
      // The timer is one-shot. A pending left click measures only when the measuring bit is still
      // set, and the pending state is cleared in every case.
      out.push_back({MouseDo::KillTimer});
      if (s.pending == kPendingLeft && (s.bits & kFuncMeasure)) {
        out.push_back(at(MouseDo::Measure, s.left_x, s.left_y));
      } else if (s.pending == kPendingRight) {
        out.push_back(at(MouseDo::Pan, s.right_x, s.right_y));
        s.right_x = s.right_y = 0;
      }
      s.pending = kPendingNone;
      break;
  }
  return out;
}

}  // namespace krdraw

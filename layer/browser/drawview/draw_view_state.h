// The record of one draw view and its mouse handling: mouse messages go in,
// the actions the view window carries out come out in order (capture, the
// rubber band, the click timer and what a click, double click or dragged
// rectangle does).
#pragma once

#include <vector>

#include "bxrbase/geometry_records.h"
#include "bxrbase/picking_records.h"

namespace krdraw {

// The creation mode a process starts with.
constexpr int kDefaultCreationMode = 95;

enum MouseState { kMouseIdle = 0, kMouseBand = 3, kMouseRight = 13 };
enum PendingClick { kPendingNone = 0, kPendingDouble = 1, kPendingLeft = 2, kPendingRight = 12 };

// The click timer of a view.
constexpr unsigned kClickTimer = 100;
constexpr unsigned kShortestClickTimer = 120;
// A drag must pass this many pixels in both directions to be a rectangle.
constexpr int kClickSlack = 5;

struct DrawViewState {
  DrawViewState();
  ~DrawViewState();
  DrawViewState(const DrawViewState&) = delete;
  DrawViewState& operator=(const DrawViewState&) = delete;

  int no_redraw = 0;
  unsigned draws = 0;  // times every element has been drawn, whatever asked for it
  int mouse = kMouseIdle;
  int pending = kPendingNone;
  unsigned left_press = 0;   // tick at the press, then the press duration
  unsigned right_press = 0;
  int bits = 0;
  int sel_status = 1;
  int attr_highlight = 0;
  int attr_code = 0;
  int right_x = 0, right_y = 0;
  int left_x = 0, left_y = 0;
  int drag_x0 = 0, drag_y0 = 0, drag_x1 = 0, drag_y1 = 0;
  std::vector<ShowBlock> grid;  // the picking grid's 4096 cells
  bxrShowDrawInfo info;
  void* view3d = nullptr;  // the 3D view dialog showing this view
};

enum class MouseMsg { LeftDown, Move, LeftUp, LeftDouble, RightDown, RightUp, RightDouble, Timer };

struct MouseInput {
  MouseMsg msg;
  int x = 0, y = 0;             // client point in pixels
  unsigned tick = 0;            // tick count of the message
  bool elements = false;        // the current element store is not empty
  int left = 0, top = 0, right = 0, bottom = 0;  // the canvas client rectangle
  unsigned double_click_time = 500;
};

enum class MouseDo {
  Capture,
  Release,
  XorBand,      // the rubber band between (x0, y0) and (x1, y1), drawn or erased
  StartTimer,   // the click timer with `elapse` ms
  KillTimer,
  RectAction,   // the dragged rectangle (x0, y0) - (x1, y1)
  Measure,      // a measuring click at (x0, y0)
  Pan,          // pan to (x0, y0)
  PickStep,     // the program step under (x0, y0)
  SetOrigin,    // the origin to the snap point nearest (x0, y0)
  Refit,
};

struct MouseAction {
  MouseDo what;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  unsigned elapse = 0;
};

// Handles one mouse message (or the click timer's elapse) on the view's
// record and returns what the window is to do, in order.
std::vector<MouseAction> OnMouse(DrawViewState& s, const MouseInput& in);

// The click timer's elapse after a press of `duration` ms: at least 120 ms,
// at most the double-click time.
unsigned ClickTimerElapse(unsigned duration, unsigned double_click_time);

}  // namespace krdraw

// The splitter drag object of the browser's windows (main dialog, parts data
// list, DXF browser): a thin XOR bar that follows the mouse inside its limits
// while the window holds the mouse capture; and the empty scope object of the
// wait cursors.
#pragma once

#include <windows.h>

class bxrDrag {
 public:
  virtual ~bxrDrag() = default;
  // Captures the mouse for `window`, sets the size cursor and draws the bar,
  // centred on `bar` and clamped to `limit` (client coordinates).
  void BeginDrag(HWND window, int orientation, int tag, const RECT* bar, const RECT* limit);
  // Moves the bar to the point while a drag runs.
  void MoveTo(int x, int y);
  // Ends the drag and returns the final bar; the tag goes back to 0.
  RECT EndDrag();
  int GetTag() const { return tag_; }
  bool IsDragging() const { return dragging_ != 0; }

 private:
  void ClampToLimit();
  void Draw();

  int orientation_ = 0;
  int dragging_ = 0;
  HCURSOR saved_cursor_ = nullptr;
  RECT bar_ = {};
  RECT limit_ = {};
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  int bar_width_ = 4;
  int tag_ = 0;
};

// A scope object without state: functions that show a wait cursor create it
// and set and restore the cursor (and the mouse capture) themselves.
class BXR_MOUSECURSOR {
 public:
  BXR_MOUSECURSOR() = default;
  ~BXR_MOUSECURSOR() {}
  BXR_MOUSECURSOR(const BXR_MOUSECURSOR&) = delete;
  BXR_MOUSECURSOR& operator=(const BXR_MOUSECURSOR&) = delete;
};

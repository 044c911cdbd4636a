// The splitter drag object.
#include "krlayer_splitter/splitter_drag.h"

#include "main_geometry.h"

namespace {

// Converts between the Win32 RECT and the portable krbrowser::Edges field by field, so the drag
// code can use the shared geometry helpers.
krbrowser::Edges edges(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT rect(const krbrowser::Edges& e) { return {e.left, e.top, e.right, e.bottom}; }

}  // namespace

// Returns with no state change when the window, bar or limit is null. Otherwise it captures the
// mouse, keeps a window DC and the previous cursor, centres the bar on the given bar's middle,
// clamps it and XOR-draws it once.
void bxrDrag::BeginDrag(HWND window, int orientation, int tag, const RECT* bar,
                        const RECT* limit) {
  if (!window || !bar || !limit) return;
  window_ = window;
  orientation_ = orientation;
  tag_ = tag;
  limit_ = *limit;
  bar_width_ = krbrowser::kDragBarWidth;
  SetCapture(window);
  dc_ = GetDC(window);
  const bool vertical = orientation == krbrowser::kDragVertical;
  saved_cursor_ = SetCursor(LoadCursorA(nullptr, vertical ? IDC_SIZEWE : IDC_SIZENS));
  // For example, a vertical bar from 200 to 204 is centred at 202.
  const int centre = vertical ? (bar->left + bar->right) / 2 : (bar->top + bar->bottom) / 2;
  bar_ = rect(krbrowser::CentreDragBar(orientation, edges(*bar), centre));
  ClampToLimit();
  Draw();
  dragging_ = 1;
}

void bxrDrag::MoveTo(int x, int y) {
  if (!dragging_) return;
  // Drawing again while bar_ is unchanged restores the pixels, so the bar must move only after
  // this call.
  Draw();  // a second XOR erases the bar
  bar_ = rect(krbrowser::CentreDragBar(orientation_, edges(bar_),
                                       orientation_ == krbrowser::kDragVertical ? x : y));
  ClampToLimit();
  Draw();
}

// Erases the last XOR bar and gives back the cursor, capture and DC. The last bar position is
// returned even when no drag was running.
RECT bxrDrag::EndDrag() {
  if (dragging_) {
    dragging_ = 0;
    Draw();
    SetCursor(saved_cursor_);
    ReleaseCapture();
    if (dc_) ReleaseDC(window_, dc_);
  }
  // With dc_ null, any later Draw is a no-op until BeginDrag takes a new DC.
  dc_ = nullptr;
  tag_ = 0;
  return bar_;
}

void bxrDrag::ClampToLimit() {
  bar_ = rect(krbrowser::ClampDragBar(orientation_, edges(bar_), edges(limit_)));
}

void bxrDrag::Draw() {
  // DrawFocusRect XORs the rectangle, so every draw has to be matched by a second one at the same
  // rect.
  if (dc_) DrawFocusRect(dc_, &bar_);
}

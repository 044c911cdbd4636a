// The draw view window: a modeless child dialog with a canvas (1034) and a
// message line (1012) that shows the core's current element store, and its
// GDI canvas. The functions below are the browser's own; the exported ones
// are listed in exports/drawview.def.
#pragma once

#include <windows.h>

#include "draw_canvas.h"
#include "draw_view_state.h"
#include "bxrbase/geometry_records.h"
#include "bxrbase/picking_records.h"
#include "bxrlayer/drawview.h"

namespace krbrowser {

// The record of a draw view, null for any other window.
krdraw::DrawViewState* DrawViewStateOf(HWND view);

// The process-wide creation mode of draw views (95 at start).
int DrawViewCreationMode();

// Capture and the application-starting cursor for as long as it lives.
class BusyCursor {
 public:
  explicit BusyCursor(HWND window) : window_(window) {
    SetCapture(window);
    previous_ = SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32650)));  // IDC_APPSTARTING
  }
  ~BusyCursor() {
    SetCursor(previous_);
    if (GetCapture() == window_) ReleaseCapture();
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  HWND window_;
  HCURSOR previous_;
};

// A canvas over a fresh device context of a draw view's canvas control,
// prepared for drawing: MM_LOMETRIC, transparent background, the viewport
// origin at the centre. The device context is released with the object.
class GdiCanvas : public krdraw::Canvas {
 public:
  explicit GdiCanvas(HWND canvas);
  // Draws into another device context (a metafile, a printer) prepared in
  // the same way, sized like the canvas; the caller keeps it.
  GdiCanvas(HWND canvas, HDC dc);
  ~GdiCanvas() override;
  GdiCanvas(const GdiCanvas&) = delete;
  GdiCanvas& operator=(const GdiCanvas&) = delete;
  bool ok() const { return dc_ != nullptr; }
  HDC dc() const { return dc_; }

  krdraw::LRect Bounds() override;
  krdraw::LPoint ToLogical(int px, int py) override;
  void FillBackground() override;
  void BeginPen(int colour, krdraw::PenStyle style) override;
  void EndPen() override;
  void SetXor(bool on) override;
  void Polyline(const krdraw::LPoint* points, int n) override;
  void Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) override;
  void Text(int x, int y, const char* text, int colour) override;
  bool BeginFont(int height, int weight) override;
  void EndFont() override;

 private:
  HWND canvas_;
  HDC dc_ = nullptr;
  bool owns_dc_ = true;
  HPEN pen_ = nullptr;
  HGDIOBJ old_pen_ = nullptr;
  HFONT font_ = nullptr;
  HGDIOBJ old_font_ = nullptr;
};

}  // namespace krbrowser

extern "C" {
// Inside the browser.
HWND bxrGetDrawViewCanvas(HWND view);
void bxrSetCurDrawView(HWND view);
int bxrGetDrawFunction(HWND view);
int bxrSetDrawFunction(HWND view, int bits);
int bxrGetDrawViewNoRedraw(HWND view);
int bxrSetDrawViewNoRedraw(HWND view, int flag);
int bxrGetViewAttrHighlight(HWND view);
int bxrSetViewAttrHighlight(HWND view, int on);
int bxrGetViewAttrCode(HWND view);
int bxrSetViewAttrCode(HWND view, int code);
HWND bxrSetView3DDlg(HWND view, HWND dialog);
bxrShowDrawInfo* bxrGetViewShowDrawInfo(HWND view);
ShowBlock* bxrGetViewShowBlock(HWND view);
HDC bxrGetViewDC(HWND canvas);
// Prepares a device context for drawing a canvas's view.
void bxrPrepareViewDC(HWND canvas, HDC dc);

// What a click does.
int bxrViewMeasureClick(HWND view, int x, int y);
int bxrViewSetOrigin(HWND view, int x, int y);
int bxrViewPickPrgStep(HWND view, int x, int y);
int bxrViewPanToPoint(HWND view, int x, int y);
int bxrViewRectAction(HWND view, int x1, int y1, int x2, int y2);

LRESULT CALLBACK bxrViewMsgLineProc(HWND line, UINT msg, WPARAM wparam, LPARAM lparam);
}

// The element renderer's canvas over a device context of a draw view's
// canvas control: pens, polylines, arcs, texts and XOR in MM_LOMETRIC.
#include <cstdlib>
#include <cstring>

#include "draw_view.h"
#include "layer_utils.h"

// Returns a device context of the canvas control, already prepared by bxrPrepareViewDC, or null
// when the handle is null or GetDC fails. The one-argument GdiCanvas constructor takes it and its
// destructor gives it back with ReleaseDC.
extern "C" HDC bxrGetViewDC(HWND canvas) {
  HDC dc = canvas ? GetDC(canvas) : nullptr;
  if (dc) bxrPrepareViewDC(canvas, dc);
  return dc;
}

// MM_LOMETRIC makes a logical unit 0.1 mm with y growing upward. The viewport origin is set in
// device pixels at the client centre: a 300 x 200 client gives (151, 101). The client size comes
// from the canvas window even when the DC belongs to a metafile or printer.
extern "C" void bxrPrepareViewDC(HWND canvas, HDC dc) {
  RECT client = {};
  GetClientRect(canvas, &client);
  SetMapMode(dc, MM_LOMETRIC);
  SetBkMode(dc, TRANSPARENT);
  const int w = std::abs(static_cast<int>(client.right - client.left));
  const int h = std::abs(static_cast<int>(client.bottom - client.top));
  SetViewportOrgEx(dc, (w + 2) / 2, (h + 2) / 2, nullptr);
}

namespace krbrowser {

namespace {

// Any style not listed here, Solid included, gives PS_SOLID.
DWORD style_of(krdraw::PenStyle style) {
  switch (style) {
    case krdraw::PenStyle::Dash: return PS_DASH;
    case krdraw::PenStyle::Dot: return PS_DOT;
    case krdraw::PenStyle::DashDot: return PS_DASHDOT;
    case krdraw::PenStyle::DashDotDot: return PS_DASHDOTDOT;
    default: return PS_SOLID;
  }
}

// Colour numbers are looked up through BxrGetSysColor, the same table the line-type colours dialog
// paints its combo items from.
COLORREF table_colour(int number) { return static_cast<COLORREF>(BxrGetSysColor(number)); }

}  // namespace

// dc_ stays null when the handle is null or GetDC fails. ok() reports this, and every drawing
// method checks dc_ and does nothing without it.
GdiCanvas::GdiCanvas(HWND canvas) : canvas_(canvas), dc_(bxrGetViewDC(canvas)) {}

// A borrowed DC: owns_dc_ is false, so the destructor keeps it and FillBackground does not repaint
// the window. It is prepared with the canvas's client size so its origin lands where a window DC's
// would.
GdiCanvas::GdiCanvas(HWND canvas, HDC dc) : canvas_(canvas), dc_(dc), owns_dc_(false) {
  if (dc_) bxrPrepareViewDC(canvas, dc_);
}

// EndFont and EndPen put the original objects back before deleting the created ones, and only then
// is an owned DC released.
GdiCanvas::~GdiCanvas() {
  if (!dc_) return;
  EndFont();
  EndPen();
  if (owns_dc_) ReleaseDC(canvas_, dc_);
}

// The client corners are turned from pixels into logical units. Under MM_LOMETRIC the top-left
// corner gets a positive y and the bottom-right corner a negative y. Without a DC the pixel values
// come back unchanged.
krdraw::LRect GdiCanvas::Bounds() {
  RECT client = {};
  GetClientRect(canvas_, &client);
  POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
  if (dc_) DPtoLP(dc_, corners, 2);
  return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

krdraw::LPoint GdiCanvas::ToLogical(int px, int py) {
  POINT p = {px, py};
  if (dc_) DPtoLP(dc_, &p, 1);
  return {p.x, p.y};
}

// For an owned DC the control is invalidated and painted synchronously first, so its own painting
// happens before the black fill and does not cover it.
void GdiCanvas::FillBackground() {
  if (owns_dc_) {
    InvalidateRect(canvas_, nullptr, TRUE);
    UpdateWindow(canvas_);
  }
  if (!dc_) return;
  // The client rectangle in pixels.
  const int saved = SaveDC(dc_);
  // MM_TEXT with a zero origin makes GetClientRect's pixel rectangle match the DC. RestoreDC
  // brings back the metric mapping and the centred origin.
  SetMapMode(dc_, MM_TEXT);
  SetViewportOrgEx(dc_, 0, 0, nullptr);
  RECT client = {};
  GetClientRect(canvas_, &client);
  FillRect(dc_, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RestoreDC(dc_, saved);
}

// Any earlier pen is removed first, so at most one created pen is selected. A cosmetic pen stays
// one pixel wide under any mapping. If creation fails, the DC keeps the pen it already had.
void GdiCanvas::BeginPen(int colour, krdraw::PenStyle style) {
  EndPen();
  if (!dc_) return;
  LOGBRUSH brush = {BS_SOLID, table_colour(colour), 0};
  pen_ = ExtCreatePen(PS_COSMETIC | style_of(style), 1, &brush, 0, nullptr);
  if (pen_) old_pen_ = SelectObject(dc_, pen_);
}

void GdiCanvas::EndPen() {
  if (!pen_) return;
  // The old pen must be selected back first: a pen still selected into a DC cannot be deleted.
  SelectObject(dc_, old_pen_);
  DeleteObject(pen_);
  pen_ = nullptr;
  old_pen_ = nullptr;
}

void GdiCanvas::SetXor(bool on) {
  // With R2_XORPEN, drawing the same shape twice restores the pixels. bxrViewSetOrigin relies on
  // this to erase its origin marker.
  if (dc_) SetROP2(dc_, on ? R2_XORPEN : R2_COPYPEN);
}

void GdiCanvas::Polyline(const krdraw::LPoint* points, int n) {
  // Fewer than two points draw nothing. PolylineTo leaves the current position at the last point.
  if (!dc_ || n < 2) return;
  MoveToEx(dc_, points[0].x, points[0].y, nullptr);
  // PolylineTo takes POINTs: LPoint has the same two ints.
  static_assert(sizeof(krdraw::LPoint) == sizeof(POINT));
  PolylineTo(dc_, reinterpret_cast<const POINT*>(points + 1), static_cast<DWORD>(n - 1));
}

void GdiCanvas::Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  if (!dc_) return;
  // The direction is set on every call because Arc sweeps from the start radial to the end radial
  // in the DC's current direction.
  SetArcDirection(dc_, AD_COUNTERCLOCKWISE);
  ::Arc(dc_, left, top, right, bottom, xs, ys, xe, ye);
}

void GdiCanvas::Text(int x, int y, const char* text, int colour) {
  if (!dc_ || !text) return;
  SetTextColor(dc_, table_colour(colour));
  SetBkMode(dc_, TRANSPARENT);
  // (x, y) is the top-left corner of the text. In MM_LOMETRIC the text therefore extends toward
  // lower y.
  SetTextAlign(dc_, TA_TOP | TA_LEFT);
  TextOutA(dc_, x, y, text, static_cast<int>(std::strlen(text)));
}

// The font starts from the LOGFONT of the parent dialog's font, with only the height (in 0.1 mm
// units) and the weight replaced. The call returns false when there is no parent, WM_GETFONT gives
// no font, or creation fails; the DC then keeps its current font.
bool GdiCanvas::BeginFont(int height, int weight) {
  EndFont();
  if (!dc_) return false;
  HWND dialog = GetParent(canvas_);
  HFONT base = dialog ? reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)) : nullptr;
  LOGFONTA lf = {};
  if (!base || !GetObjectA(base, sizeof lf, &lf)) return false;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  font_ = CreateFontIndirectA(&lf);
  if (!font_) return false;
  old_font_ = SelectObject(dc_, font_);
  return true;
}

void GdiCanvas::EndFont() {
  if (!font_) return;
  // The old font is selected back before deletion for the same reason as in EndPen.
  SelectObject(dc_, old_font_);
  DeleteObject(font_);
  font_ = nullptr;
  old_font_ = nullptr;
}

}  // namespace krbrowser

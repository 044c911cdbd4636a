// The painted look of the "有効" boxes of the settings pages: push-like
// check boxes drawn by a subclass that keeps the previous window procedure
// in the control's user data and its unchecked colours in a property.
#include "pushlike_boxes.h"

namespace krdlg {

namespace {

// Set by a mouse move over any subclassed box, cleared when the mouse leaves.
bool g_hover = false;

// SubclassPushLikeBox stores the replaced window procedure in the box's user data, so a non-null
// value here also marks a box as already subclassed.
WNDPROC previous(HWND box) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(box, GWLP_USERDATA)); }

// The two unchecked colour indexes are packed together into one handle-sized value under this
// property.
constexpr const wchar_t* kColoursProp = L"krdlg_unset_colours";

// The unchecked face and text colours (system colour indexes) of a box.
void unset_colours(HWND box, int* face, int* text) {
  // Each index is stored plus one in its own byte: face in bits 0 to 7, text in bits 8 to 15. A
  // missing property therefore reads as 0 and falls back to the button colours. For example, face
  // 4 and text 7 are stored as 5 | (8 << 8) = 0x0805.
  const UINT_PTR v = reinterpret_cast<UINT_PTR>(GetPropW(box, kColoursProp));
  *face = v ? static_cast<int>(v & 0xFF) - 1 : COLOR_BTNFACE;
  *text = v ? static_cast<int>((v >> 8) & 0xFF) - 1 : COLOR_BTNTEXT;
}

// Draws the whole box itself and is called only for WM_PAINT; the button's own drawing is never
// reached.
void paint(HWND box) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(box, &ps);
  RECT rc;
  GetClientRect(box, &rc);
  const LRESULT state = SendMessageW(box, BM_GETCHECK, 0, 0);
  const bool checked = state == BST_CHECKED;
  const bool indeterminate = state == BST_INDETERMINATE;
  const bool enabled = IsWindowEnabled(box) != FALSE;

  LOGFONTW lf = {};
  HFONT parent_font = reinterpret_cast<HFONT>(SendMessageW(GetParent(box), WM_GETFONT, 0, 0));
  // The parent dialog's font is used when the parent returns one and it can be read; otherwise the
  // stock GUI font is used. Only the height is then overridden.
  if (!parent_font || !GetObjectW(parent_font, sizeof lf, &lf))
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  lf.lfHeight = 15;
  // A new font is made on every paint; it is deselected and deleted before EndPaint.
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old_font = SelectObject(dc, font);

  RECT face = rc;
  COLORREF text_colour;
  if (checked) {
    // A checked face is inset two pixels inside the edge and filled with the highlight colours.
    InflateRect(&face, -2, -2);
    FillRect(dc, &face, GetSysColorBrush(COLOR_HIGHLIGHT));
    text_colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
  } else {
    int face_colour = COLOR_BTNFACE, unset_text = COLOR_BTNTEXT;
    unset_colours(box, &face_colour, &unset_text);
    // Indeterminate and disabled boxes fill the full client area with the face colour and get grey
    // text; only enabled, determinate boxes are inset.
    if (enabled && !indeterminate) InflateRect(&face, -2, -2);
    FillRect(dc, &face, GetSysColorBrush(face_colour));
    text_colour = GetSysColor((indeterminate || !enabled) ? COLOR_GRAYTEXT : unset_text);
  }
  wchar_t text[64] = {};
  GetWindowTextW(box, text, 64);
  SIZE extent = {};
  GetTextExtentPoint32W(dc, text, lstrlenW(text), &extent);
  const int width = rc.right - rc.left;
  const int left = (width > extent.cx ? width - extent.cx : extent.cx - width) / 2 - 1;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, text_colour);
  TextOutW(dc, left, 3, text, lstrlenW(text));
  // The edge is drawn after the text, over the full client rectangle: sunken when checked, raised
  // otherwise.
  DrawEdge(dc, &rc, checked ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  // g_hover is one flag shared by every subclassed box, so any box painted while it is set draws
  // the rectangle.
  if (g_hover) DrawFocusRect(dc, &rc);

  SelectObject(dc, old_font);
  DeleteObject(font);
  EndPaint(box, &ps);
}

LRESULT CALLBACK proc(HWND box, UINT msg, WPARAM wparam, LPARAM lparam) {
  // prev is read before the switch because the WM_NCDESTROY case clears the user data it comes
  // from.
  const WNDPROC prev = previous(box);
  switch (msg) {
    case WM_PAINT:
      paint(box);
      return 0;
    case WM_MOUSEMOVE: {
      g_hover = true;
      // Asks for a WM_MOUSELEAVE when the mouse leaves this box; the request is renewed on every
      // move.
      TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, box, 0};
      TrackMouseEvent(&track);
      // FALSE means the background is not erased before the repaint.
      InvalidateRect(box, nullptr, FALSE);
      break;
    }
    case WM_MOUSELEAVE:
      g_hover = false;
      InvalidateRect(box, nullptr, FALSE);
      break;
    case WM_NCDESTROY:
      // The old procedure, the user data and the property are all removed before the message is
      // passed on, so the box is unsubclassed as it is destroyed.
      SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(prev));
      SetWindowLongPtrW(box, GWLP_USERDATA, 0);
      RemovePropW(box, kColoursProp);
      break;
    default: break;
  }
  // Every message except WM_PAINT reaches the previous procedure, or DefWindowProcW when none was
  // stored.
  return prev ? CallWindowProcW(prev, box, msg, wparam, lparam) : DefWindowProcW(box, msg, wparam, lparam);
}

}  // namespace

void SubclassPushLikeBox(HWND box, int unset_face, int unset_text) {
  // A null box, or one already holding a previous procedure, is left alone, so a second call
  // neither subclasses again nor changes the colours.
  if (!box || previous(box)) return;
  SetPropW(box, kColoursProp,
           reinterpret_cast<HANDLE>(static_cast<UINT_PTR>((unset_face + 1) | ((unset_text + 1) << 8))));
  // SetWindowLongPtrW returns the procedure it replaces; that value is kept for proc to chain to.
  const LONG_PTR prev = SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
  SetWindowLongPtrW(box, GWLP_USERDATA, prev);
}

}  // namespace krdlg

// The message line under a draw view: painting the given text, the program's
// last message or the service's link, and the line's subclass that shows the
// hand over the link and opens it.
#include <string>

#include "browser_services.h"
#include "draw_view.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_utils.h"
#include "layer_window_utils.h"
#include "online_session.h"
#include "online_transport.h"
#include "view_message.h"

namespace {

// The line's previous window procedure is kept as a window property under this name.
// bxrViewMsgLineProc forwards messages to it and removes it on WM_NCDESTROY.
constexpr char kLinePrevProp[] = "KrViewMsgLinePrev";
constexpr COLORREF kLinkColour = 0xFF0000;  // blue
constexpr UINT kLineFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

// The hand shown over the link, obtained once.
HCURSOR g_hand = nullptr;

// Reads the view's dialog font into lf through WM_GETFONT. It returns false when the view has no
// font or GetObjectA fails; the text is then drawn with the DC's current font.
bool dialog_font(HWND view, LOGFONTA* lf) {
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(view, WM_GETFONT, 0, 0));
  return font && GetObjectA(font, sizeof *lf, lf) != 0;
}

// The link's address when the line shows it.
bool shown_link(std::string* url) {
  // The url is filled with the service's link text so that callers can hit-test the cursor against
  // that text.
  return bxrIsOnLineMsgLinkShown() && krdraw::ServiceLinkShown(nullptr, url);
}

}  // namespace

extern "C" {

// Clears the link flag first, so a line now showing other text stops offering the hand and opening
// the link. Returns 1 when text was drawn, and 0 when there is no line, no message or no DC.
int bxrShowViewMessage(HWND view, const char* text, int flag) {
  bxrSetOnLineMsgLinkShown(0);
  HWND line = view ? GetDlgItem(view, KRRES_C_DRAWVIEW_MESSAGE) : nullptr;
  if (!line) return 0;
  InvalidateRect(line, nullptr, TRUE);
  UpdateWindow(line);
  BxrSetSubClassToolTipText(line, "");

  LOGFONTA lf = {};
  bool have_font = dialog_font(view, &lf);
  // With flag 0 the font keeps its size but takes the current character set and an empty face
  // name, so the font mapper picks a face for that set.
  if (have_font && flag == 0) {
    lf.lfCharSet = static_cast<BYTE>(bxrGetCurCharSet());
    lf.lfFaceName[0] = '\0';
  }
  const krdraw::ViewMessage m = krdraw::ChooseViewMessage(text);
  COLORREF colour = 0;
  UINT format = kLineFormat;
  switch (m.kind) {
    case krdraw::ViewMessage::kGiven:
      colour = GetSysColor(COLOR_WINDOWTEXT);
      break;
    case krdraw::ViewMessage::kProgram:
      colour = static_cast<COLORREF>(BxrGetSysColor(m.colour));
      // A program colour equal to the window colour would vanish on the filled background, so
      // black is used instead.
      if (colour == GetSysColor(COLOR_WINDOW)) colour = 0;
      break;
    case krdraw::ViewMessage::kLink:
      colour = kLinkColour;
      format |= DT_CENTER;
      // The dialog font is read again, which undoes the flag-0 character set change, and is then
      // underlined.
      have_font = dialog_font(view, &lf);
      lf.lfUnderline = TRUE;
      bxrSetOnLineMsgLinkShown(1);
      break;
    case krdraw::ViewMessage::kNone:
      // Nothing is drawn; the line was already invalidated above and stays blank.
      return 0;
  }

  HDC dc = GetDC(line);
  if (!dc) return 0;
  RECT r = {};
  GetClientRect(line, &r);
  // Fills and frames the whole client area; the text is then inset 5 pixels from the left.
  FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
  DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
  SetTextColor(dc, colour);
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  HFONT font = have_font ? CreateFontIndirectA(&lf) : nullptr;
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  r.left += 5;
  DrawTextA(dc, m.text.c_str(), -1, &r, format);
  // The tooltip gets the full text, so text shortened by DT_END_ELLIPSIS can still be read.
  BxrSetSubClassToolTipText(line, m.text.c_str());
  // The old font is selected back before DeleteObject, because a font still selected into a DC
  // must not be deleted.
  if (old) SelectObject(dc, old);
  if (font) DeleteObject(font);
  ReleaseDC(line, dc);
  return 1;
}

LRESULT CALLBACK bxrViewMsgLineProc(HWND line, UINT msg, WPARAM wparam, LPARAM lparam) {
  const WNDPROC previous = reinterpret_cast<WNDPROC>(GetPropA(line, kLinePrevProp));
  std::string url;
  switch (msg) {
    case WM_SETCURSOR:
      if (shown_link(&url)) {
        // The hand is fetched the first time the cursor is over a shown link and is cached until
        // WM_DESTROY.
        if (!g_hand) g_hand = GetCursorHand();
        if (g_hand) {
          POINT pt = {};
          GetCursorPos(&pt);
          ScreenToClient(line, &pt);
          SetCursor(bxrIsTextRect(line, pt, url.c_str(), 0)
                        ? g_hand
                        : LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));  // the arrow
          // Returning without forwarding keeps the previous procedure from setting its own cursor
          // over the one just chosen.
          return 0;
        }
      }
      break;
    case WM_LBUTTONUP:
      if (shown_link(&url)) {
        // The casts to short keep negative client coordinates negative.
        const POINT pt = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        if (bxrIsTextRect(line, pt, url.c_str(), 0)) bxrOpenHTTPURL(line, url.c_str());
      }
      break;
    case WM_DESTROY:
      // A hand made from the help program's cursor is ours; the system's
      // shared cursors are not destroyed.
      if (g_hand && g_hand != LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)) &&
          g_hand != LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)))
        DestroyCursor(g_hand);
      // Cleared so the next line that shows a link fetches a fresh hand.
      g_hand = nullptr;
      break;
    case WM_NCDESTROY:
      RemovePropA(line, kLinePrevProp);
      break;
    default:
      break;
  }
  return previous ? CallWindowProcA(previous, line, msg, wparam, lparam)
                  : DefWindowProcA(line, msg, wparam, lparam);
}

}  // extern "C"

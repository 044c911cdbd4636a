// Static controls shown as web links, the hand cursor and the opening of a
// web address.
#include <windows.h>
#include <shellapi.h>

#include <cstring>

#include "../core_api.h"
#include "../layer_utils.h"
#include "../layer_window_utils.h"

namespace {

// Window texts of link controls are read up to 1023 characters.
constexpr int kLockTextSize = 1024;

// One cursor shared by every link window, made on first need.
HCURSOR g_hand = nullptr;
bool g_hand_is_copy = false;  // made from winhlp32.exe, so ours to destroy

void paint_link(HWND window, int style) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  char text[kLockTextSize] = {};
  GetWindowTextA(window, text, sizeof text);
  // A control with no font set gets no underlined copy and draws in the device context's current
  // font.
  HFONT base = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
  LOGFONTA lf = {};
  HFONT font = nullptr;
  if (base && GetObjectA(base, sizeof lf, &lf)) {
    lf.lfUnderline = TRUE;
    // The underlined font is made on each paint and deleted only after the old font is selected
    // back.
    font = CreateFontIndirectA(&lf);
  }
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  RECT client;
  GetClientRect(window, &client);
  // DT_NOPREFIX shows an ampersand as it is; text too long for the control ends in an ellipsis.
  const UINT flags = DT_WORDBREAK | DT_BOTTOM | DT_NOPREFIX | DT_EDITCONTROL | DT_END_ELLIPSIS;
  if (style) {
    SetTextColor(dc, 0xFF0000);  // blue in the 0x00BBGGRR form
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, text, -1, &client, flags | DT_LEFT);
  } else {
    FillRect(dc, &client, GetSysColorBrush(COLOR_ACTIVECAPTION));
    DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT);
    SetBkColor(dc, GetSysColor(COLOR_ACTIVECAPTION));
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    RECT r = client;
    // The text starts 3 pixels lower, clear of the sunken edge.
    r.top += 3;
    DrawTextA(dc, text, -1, &r, flags | DT_CENTER);
  }
  if (old) SelectObject(dc, old);
  if (font) DeleteObject(font);
  EndPaint(window, &ps);
}

}  // namespace

namespace krlayer {

bool OpenWebAddress(HWND owner, const char* url) {
  // Only web pages: a text from a data file or the service never starts a
  // program or opens a local file.
  if (!IsWebAddress(url)) return false;
  const HINSTANCE rc = ShellExecuteA(owner, "open", url, nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(rc) > 32;
}

}  // namespace krlayer

extern "C" {

HCURSOR GetCursorHand(void) {
  HCURSOR hand = LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));  // the system hand
  if (hand) return hand;
  char folder[MAX_PATH] = {};
  const UINT n = GetWindowsDirectoryA(folder, sizeof folder);
  // Leaves room for the 13 characters of "\winhlp32.exe" and the terminating zero.
  if (n > 0 && n < sizeof folder - 16) {
    std::strcat(folder, "\\winhlp32.exe");
    HMODULE help = LoadLibraryExA(folder, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (help) {
      HCURSOR cursor = LoadCursorA(help, MAKEINTRESOURCEA(106));
      // The cursor is copied because the module is freed on the next line; the copy is then ours
      // to destroy.
      HCURSOR copy = cursor ? CopyCursor(cursor) : nullptr;
      FreeLibrary(help);
      if (copy) {
        g_hand_is_copy = true;
        return copy;
      }
    }
  }
  // A shared system cursor, which is never destroyed.
  return LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // the arrow
}

int URLLinkProc(HWND window, UINT msg, WPARAM, LPARAM lparam, int style) {
  switch (msg) {
    case WM_PAINT:
      paint_link(window, style);
      return 1;
    case WM_SETCURSOR: {
      POINT pt;
      GetCursorPos(&pt);
      ScreenToClient(window, &pt);
      if (bxrIsTextRect(window, pt, nullptr, style)) {
        // Only over the text area does the cursor become the hand.
        if (!g_hand) g_hand = GetCursorHand();
        SetCursor(g_hand);
      } else {
        SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
      }
      return 1;
    }
    case WM_LBUTTONUP: {
      // The halves are taken as signed 16-bit values, so a point left of or above the client area
      // stays negative.
      const POINT pt = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      if (bxrIsTextRect(window, pt, nullptr, style)) {
        char url[kLockTextSize] = {};
        GetWindowTextA(window, url, sizeof url);
        // The parent window owns whatever the shell opens; a text that is not a web address opens
        // nothing.
        krlayer::OpenWebAddress(GetParent(window), url);
      }
      return 1;
    }
    case WM_DESTROY:
      // The shared copy is destroyed when any link window goes; the next WM_SETCURSOR makes a new
      // one.
      if (g_hand && g_hand_is_copy) {
        DestroyCursor(g_hand);
        g_hand = nullptr;
        g_hand_is_copy = false;
      }
      return 0;
    default:
      return 0;
  }
}

}  // extern "C"

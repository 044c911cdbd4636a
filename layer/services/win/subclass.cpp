// Control subclassing: one shared window procedure that reports Enter,
// key-ups, double-clicks, right-button releases, commands and help requests
// to an owner window, gives the control its tool tip (made when the mouse
// first moves over it), holds back arrow keys in arrow mode and paints check
// boxes as flat toggle buttons.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "krlayer_subclass/tool_tips.h"
#include "../core_api.h"
#include "../layer_window_utils.h"

namespace {

constexpr UINT kMsgEnter = 1125;
constexpr UINT kMsgKeyUp = 1127;
constexpr UINT kMsgRightUp = 1129;
constexpr UINT kMsgDoubleClick = 1130;

// One per subclassed control, kept in its user data slot.
struct SubClassRecord {
  HWND owner;
  LONG_PTR data;
  WNDPROC previous;
  int32_t arrow_mode;
  SubClassToolTip tip;
  int32_t toggle_look;
  int32_t hover;
};

// Set when an input-method composition ends, so that the key-up that ended it
// is not reported.
int g_ime_ended = 0;

SubClassRecord* record_of(HWND window) {
  if (!window || GetWindowLongPtrA(window, GWLP_WNDPROC) !=
                     reinterpret_cast<LONG_PTR>(&BxrSubClassProc))
    return nullptr;
  return reinterpret_cast<SubClassRecord*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// HWND_BROADCAST (0xFFFF) and null are no owners: nothing goes to them.
bool real_owner(HWND owner) {
  return owner && owner != reinterpret_cast<HWND>(static_cast<LONG_PTR>(0xFFFF));
}

bool is_arrow(WPARAM key) {
  return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

void paint_toggle(HWND window, SubClassRecord* r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  const LRESULT state = SendMessageA(window, BM_GETCHECK, 0, 0);
  const bool checked = state == BST_CHECKED;
  const bool grey = state == BST_INDETERMINATE || !IsWindowEnabled(window);
  HFONT font = nullptr;
  LOGFONTA lf = {};
  HWND parent = GetParent(window);
  HFONT parent_font =
      parent ? reinterpret_cast<HFONT>(SendMessageA(parent, WM_GETFONT, 0, 0)) : nullptr;
  if (parent_font && GetObjectA(parent_font, sizeof lf, &lf)) {
    lf.lfHeight = 13;
    font = CreateFontIndirectA(&lf);
  }
  HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
  RECT fill = client;
  InflateRect(&fill, -2, -2);
  FillRect(dc, &fill, GetSysColorBrush(checked ? COLOR_HIGHLIGHT : COLOR_MENU));
  DrawEdge(dc, &client, checked ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  SIZE extent = {};
  GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(checked ? COLOR_HIGHLIGHTTEXT
                                       : (grey ? COLOR_GRAYTEXT : COLOR_MENUTEXT)));
  const int x = std::abs((client.right - client.left) - extent.cx) / 2 - 1;
  TextOutA(dc, x, 3, text, static_cast<int>(std::strlen(text)));
  if (r->hover) DrawFocusRect(dc, &client);
  if (old_font) SelectObject(dc, old_font);
  if (font) DeleteObject(font);
  EndPaint(window, &ps);
}

}  // namespace

extern "C" {

int BxrLoadSubClassEx(HWND control, LONG_PTR data, HWND owner, int arrow_mode, int toggle_look) {
  if (!control) return 0;
  if (record_of(control)) BxrUnLoadSubClass(control);
  auto* r = static_cast<SubClassRecord*>(std::calloc(1, sizeof(SubClassRecord)));
  if (!r) return 0;
  r->owner = owner;
  r->data = data;
  r->arrow_mode = arrow_mode;
  r->toggle_look = toggle_look;
  r->previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(control, GWLP_WNDPROC));
  // The tip window is made when the mouse first moves over the control: a
  // browser subclasses dozens of controls while it starts, and each tip is a
  // top-level window of its own.
  r->tip.control = control;
  SetWindowLongPtrA(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(r));
  SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BxrSubClassProc));
  return 1;
}

int BxrLoadSubClass(HWND control, LONG_PTR data, HWND owner, int arrow_mode) {
  return BxrLoadSubClassEx(control, data, owner, arrow_mode, 0);
}

void BxrUnLoadSubClass(HWND control) {
  SubClassRecord* r = record_of(control);
  if (!r) return;
  krsvc::ToolTips().destroy(&r->tip);
  SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(r->previous));
  SetWindowLongPtrA(control, GWLP_USERDATA, 0);
  std::free(r);
}

int BxrSetSubClassToolTipText(HWND control, const char* text) {
  SubClassRecord* r = record_of(control);
  if (!r) return 0;
  std::memset(r->tip.fixed_text, 0, sizeof r->tip.fixed_text);
  if (text && *text) {
    // Up to 1023 bytes, a double-byte character never cut in half.
    bxr_strncpy(r->tip.fixed_text, text, sizeof r->tip.fixed_text);
  }
  return 1;
}

HWND BxrGethWndFromClass(HWND parent, const char* class_name) {
  if (!parent || !class_name) return nullptr;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[256] = {};
    GetClassNameA(child, name, sizeof name);
    if (std::strcmp(name, class_name) == 0) return child;
  }
  return nullptr;
}

LRESULT CALLBACK BxrSubClassProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  SubClassRecord* r = record_of(window);
  if (!r) return DefWindowProcA(window, msg, wparam, lparam);
  const WNDPROC previous = r->previous;
  switch (msg) {
    case WM_PAINT:
      if (r->toggle_look) {
        paint_toggle(window, r);
        return 0;
      }
      break;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      if (header && header->code == TTN_GETDISPINFOA)
        krsvc::ToolTips().text(&r->tip, reinterpret_cast<NMTTDISPINFOA*>(lparam));
      break;
    }
    case WM_HELP:
      if (real_owner(r->owner)) SendMessageA(r->owner, msg, wparam, lparam);
      return 1;
    case WM_KEYDOWN:
      if (r->arrow_mode && is_arrow(wparam) && (GetKeyState(static_cast<int>(wparam)) & 0x8000))
        return 0;
      break;
    case WM_IME_ENDCOMPOSITION:
      g_ime_ended = 1;
      break;
    case WM_KEYUP:
      if (g_ime_ended) {
        g_ime_ended = 0;
        break;
      }
      if (real_owner(r->owner)) {
        if (wparam == VK_RETURN)
          SendMessageA(r->owner, kMsgEnter, static_cast<WPARAM>(r->data),
                       GetDlgCtrlID(reinterpret_cast<HWND>(r->data)));
        SendMessageA(r->owner, kMsgKeyUp, wparam, lparam);
      }
      if (r->arrow_mode) return 0;
      break;
    case WM_COMMAND:
      if (HIWORD(wparam) == 0 && real_owner(r->owner))
        SendMessageA(r->owner, msg, wparam, lparam);
      break;
    case WM_INITMENU:
      if (real_owner(r->owner)) SendMessageA(r->owner, msg, wparam, lparam);
      break;
    case WM_MOUSEMOVE:
      if (!r->tip.tip) krsvc::ToolTips().open(&r->tip);
      krsvc::ToolTips().track(&r->tip, msg, wparam, lparam);
      if (r->toggle_look && !r->hover) {
        r->hover = 1;
        TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, window, 0};
        TrackMouseEvent(&tme);
        InvalidateRect(window, nullptr, FALSE);
      }
      break;
    case WM_MOUSELEAVE:
      if (r->toggle_look) {
        r->hover = 0;
        InvalidateRect(window, nullptr, FALSE);
      }
      break;
    case WM_LBUTTONDBLCLK:
      if (real_owner(r->owner))
        PostMessageA(r->owner, kMsgDoubleClick, static_cast<WPARAM>(r->data), lparam);
      break;
    case WM_RBUTTONUP:
      if (real_owner(r->owner))
        PostMessageA(r->owner, kMsgRightUp, static_cast<WPARAM>(r->data), lparam);
      break;
    case WM_NCDESTROY:
      // A control destroyed while subclassed gives its record back.
      BxrUnLoadSubClass(window);
      break;
    default:
      break;
  }
  return CallWindowProcA(previous, window, msg, wparam, lparam);
}

}  // extern "C"

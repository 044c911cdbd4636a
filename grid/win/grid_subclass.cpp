// The grid's own copy of the control subclassing with tool tips: the
// subclassed editor controls report key releases, Enter releases, double
// clicks and right releases to the grid, hold back arrow keys in arrow mode,
// and show a tool tip with a fixed text or with their own text when it does
// not fit.
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <new>

#include "grid_internal.h"
#include "grid_rules.h"
#include "kr_handle_table.h"

namespace {

struct SubClassRecord {
  HWND owner = nullptr;
  HWND data = nullptr;
  WNDPROC previous = nullptr;
  int arrow_mode = 0;
  GridToolTipRecord tip;
};

// Set when an input-method composition ends: the key release that follows
// belongs to the composition and is not reported.
bool g_ime_ended = false;
const char kSubClassProp[] = "KrGridSubClass";

// The subclassed controls of this process, by window; the property names the
// record for others, the table answers each message.
kr::HandleTable<SubClassRecord> g_subclassed;

SubClassRecord* RecordOf(HWND control) { return g_subclassed.Get(control); }

bool IsArrow(WPARAM key) {
  return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

void PostToOwner(HWND owner, UINT msg, WPARAM wp, LPARAM lp) {
  if (!owner || owner == reinterpret_cast<HWND>(0xFFFF)) return;
  PostMessageA(owner, msg, wp, lp);
}

// The text a control shows as its tip when it has no fixed text: its own
// text (for a list box the item under the mouse), only when it does not fit.
bool OwnTextClipped(GridToolTipRecord* rec, std::string* out) {
  HWND c = rec->control;
  char cls[64] = {};
  GetClassNameA(c, cls, sizeof cls);
  std::string text;
  if (lstrcmpiA(cls, "ListBox") == 0) {
    LRESULT hit = SendMessageA(c, LB_ITEMFROMPOINT, 0, MAKELPARAM(rec->last_x, rec->last_y));
    if (HIWORD(hit)) return false;
    int index = LOWORD(hit);
    LRESULT len = SendMessageA(c, LB_GETTEXTLEN, index, 0);
    if (len <= 0 || len > 4096) return false;
    text.resize(static_cast<size_t>(len) + 1);
    SendMessageA(c, LB_GETTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(std::strlen(text.c_str()));
  } else {
    int len = GetWindowTextLengthA(c);
    if (len <= 0) return false;
    text.resize(static_cast<size_t>(len) + 1);
    GetWindowTextA(c, &text[0], len + 1);
    text.resize(std::strlen(text.c_str()));
  }
  RECT rc;
  GetClientRect(c, &rc);
  int margin = lstrcmpiA(cls, "ComboBox") == 0 ? GetSystemMetrics(SM_CXVSCROLL)
                                               : GetSystemMetrics(SM_CXDLGFRAME);
  HDC dc = GetDC(c);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(c, WM_GETFONT, 0, 0)));
  SIZE size = {};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(c, dc);
  if (size.cx < rc.right - rc.left - margin - 1) return false;
  *out = text;
  return true;
}

// Whether the control is a combo, or the edit field of one, whose list is
// dropped. A tip shown then would sit just below the mouse on the combo's
// drop button, over the top of the list and the up arrow of its scroll bar.
bool ListDropped(HWND control) {
  for (HWND w : {control, GetParent(control)}) {
    char cls[64] = {};
    if (w) GetClassNameA(w, cls, sizeof cls);
    if (lstrcmpiA(cls, "ComboBox") == 0) return SendMessageA(w, CB_GETDROPPEDSTATE, 0, 0) != 0;
  }
  return false;
}

void FillTipText(GridToolTipRecord* rec, NMTTDISPINFOA* info) {
  if (ListDropped(rec->control)) return;
  std::string text;
  if (rec->text[0]) {
    text = GridExpandEscapes(rec->text);
  } else if (!OwnTextClipped(rec, &text)) {
    return;
  }
  lstrcpynA(rec->expanded, text.c_str(), sizeof rec->expanded);
  info->lpszText = rec->expanded;
  info->hinst = nullptr;
}

LRESULT CALLBACK SubClassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  SubClassRecord* r = RecordOf(hwnd);
  if (!r) return DefWindowProcA(hwnd, msg, wp, lp);
  WNDPROC prev = r->previous;
  switch (msg) {
    case WM_NOTIFY: {
      NMHDR* hdr = reinterpret_cast<NMHDR*>(lp);
      if (hdr && hdr->code == TTN_GETDISPINFOA && hdr->hwndFrom == r->tip.tip)
        FillTipText(&r->tip, reinterpret_cast<NMTTDISPINFOA*>(lp));
      break;
    }
    case WM_HELP:
      SendMessageA(r->owner, msg, wp, lp);
      return 1;
    case WM_KEYDOWN:
      if (r->arrow_mode && IsArrow(wp)) return 0;
      break;
    case WM_IME_ENDCOMPOSITION:
      g_ime_ended = true;
      break;
    case WM_KEYUP: {
      if (g_ime_ended) {
        g_ime_ended = false;
        break;
      }
      HWND owner = r->owner;
      HWND data = r->data;
      int arrow_mode = r->arrow_mode;
      // The owner may remove the subclass while handling these.
      if (wp == VK_RETURN)
        SendMessageA(owner, GRID_MSG_ENTER_UP, reinterpret_cast<WPARAM>(data), GetDlgCtrlID(data));
      SendMessageA(owner, GRID_MSG_KEY_UP, wp, lp);
      if (arrow_mode) return 0;
      if (!RecordOf(hwnd)) return CallWindowProcA(prev, hwnd, msg, wp, lp);
      break;
    }
    case WM_COMMAND:
      if (HIWORD(wp) == 0) SendMessageA(r->owner, msg, wp, lp);
      break;
    case WM_INITMENU:
      SendMessageA(r->owner, msg, wp, lp);
      break;
    case WM_MOUSEMOVE:
      GridTrackCtlToolTip(&r->tip, msg, wp, lp);
      break;
    case WM_LBUTTONDBLCLK:
      PostToOwner(r->owner, GRID_MSG_DBLCLK, reinterpret_cast<WPARAM>(r->data), lp);
      break;
    case WM_RBUTTONUP:
      PostToOwner(r->owner, GRID_MSG_RBUTTON_UP, reinterpret_cast<WPARAM>(r->data), lp);
      break;
    case WM_NCDESTROY: {
      // A control destroyed while still subclassed gives up its record with
      // its handle, which another window may be given next.
      const LRESULT result = CallWindowProcA(prev, hwnd, msg, wp, lp);
      GridUnLoadSubClass(hwnd);
      return result;
    }
    default:
      break;
  }
  return CallWindowProcA(prev, hwnd, msg, wp, lp);
}

}  // namespace

bool GridCreateCtlToolTip(HWND control, GridToolTipRecord* rec, WORD lang) {
  *rec = GridToolTipRecord();
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
  if (!InitCommonControlsEx(&icc)) return false;
  HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(control, GWLP_HINSTANCE));
  if (!inst) return false;
  rec->control = control;
  // The font of the control as it is now, also for a window made later.
  rec->font = GridAcquireFontByLangID(control, lang);
  rec->pending = true;
  return true;
}

namespace {

// The tip's window, made when the mouse first moves over its control:
// nothing can show a tip before that, and each window costs the start.
HWND TipWindow(GridToolTipRecord* rec) {
  if (rec->tip || !rec->pending) return rec->tip;
  rec->pending = false;
  HWND control = rec->control;
  if (!control || !IsWindow(control)) return nullptr;
  HWND tip = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, control, nullptr, GridModule(), nullptr);
  if (!tip) return nullptr;
  rec->tip = tip;
  if (rec->font) SendMessageA(tip, WM_SETFONT, reinterpret_cast<WPARAM>(rec->font), FALSE);
  TTTOOLINFOA ti = {};
  ti.cbSize = TTTOOLINFOA_V1_SIZE;
  ti.uFlags = TTF_CENTERTIP;
  ti.hwnd = control;
  ti.uId = 1;
  ti.lpszText = LPSTR_TEXTCALLBACKA;
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  SendMessageA(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 100);
  SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, 1024);
  RECT margin = {1, 1, 1, 1};
  SendMessageA(tip, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
  return tip;
}

}  // namespace

void GridDestroyCtlToolTip(GridToolTipRecord* rec) {
  if (rec->tip && IsWindow(rec->tip)) {
    TTTOOLINFOA ti = {};
    ti.cbSize = TTTOOLINFOA_V1_SIZE;
    ti.hwnd = rec->control;
    ti.uId = 1;
    SendMessageA(rec->tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    DestroyWindow(rec->tip);
  }
  rec->tip = nullptr;
  rec->pending = false;
  GridReleaseFont(rec->font);
  rec->font = nullptr;
}

int GridTrackCtlToolTip(GridToolTipRecord* rec, UINT msg, WPARAM wp, LPARAM lp) {
  if (!TipWindow(rec)) return 0;
  int x = static_cast<short>(LOWORD(lp)), y = static_cast<short>(HIWORD(lp));
  if (x != rec->last_x && y != rec->last_y) SendMessageA(rec->tip, TTM_POP, 0, 0);
  TTTOOLINFOA ti = {};
  ti.cbSize = TTTOOLINFOA_V1_SIZE;
  ti.hwnd = rec->control;
  ti.uId = 1;
  ti.rect = {x, y, x + 15, y + 15};
  SendMessageA(rec->tip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&ti));
  MSG m = {};
  m.hwnd = rec->control;
  m.message = msg;
  m.wParam = wp;
  m.lParam = lp;
  SendMessageA(rec->tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
  rec->last_x = x;
  rec->last_y = y;
  return 1;
}

int GridLoadSubClass(HWND control, HWND data, HWND owner, int arrow_mode, int lang) {
  if (!control || RecordOf(control)) return 0;
  SubClassRecord* r = new (std::nothrow) SubClassRecord;
  if (!r) return 0;
  r->owner = owner;
  r->data = data;
  r->arrow_mode = arrow_mode;
  GridWindow* gw = GridFromWindow(owner);
  const WORD tip_lang = lang >= 0 ? static_cast<WORD>(lang)
                      : gw ? gw->painter.lang : GridSystemLangID();
  GridCreateCtlToolTip(control, &r->tip, tip_lang);
  SetPropA(control, kSubClassProp, r);
  g_subclassed.Set(control, r);
  r->previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubClassProc)));
  return 1;
}

void GridUnLoadSubClass(HWND control) {
  SubClassRecord* r = control ? RecordOf(control) : nullptr;
  if (!r) return;
  GridDestroyCtlToolTip(&r->tip);
  SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(r->previous));
  RemovePropA(control, kSubClassProp);
  g_subclassed.Take(control);
  delete r;
}

bool GridIsSubClassed(HWND control) { return control && RecordOf(control) != nullptr; }

void GridPopSubClassToolTip(HWND control) {
  SubClassRecord* r = control ? RecordOf(control) : nullptr;
  if (r && r->tip.tip) SendMessageA(r->tip.tip, TTM_POP, 0, 0);
}

int GridSetSubClassToolTipText(HWND control, const char* text) {
  SubClassRecord* r = control ? RecordOf(control) : nullptr;
  if (!r) return 0;
  r->tip.text[0] = 0;
  if (text) lstrcpynA(r->tip.text, text, sizeof r->tip.text);
  return 1;
}

HWND GridFindChildByClass(HWND parent, const char* name) {
  if (!parent) return nullptr;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char cls[256] = {};
    GetClassNameA(c, cls, sizeof cls);
    if (std::strcmp(cls, name) == 0) return c;
  }
  return nullptr;
}

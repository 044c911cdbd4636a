// Tool tips of subclassed controls: a fixed tip text when one was set,
// otherwise the control's own text whenever it is too wide to be read in the
// control. The tip follows the mouse.
#include <cstring>

#include "browser_services.h"
#include "core_api.h"
#include "layer_resources.h"
#include "bxrlayer/window_utils.h"

namespace {

constexpr int kTipTextSize = 1024;

// One tool per control, named by the control's handle, so adding, deleting, moving and querying
// all reach the same tool.
TOOLINFOA tool_of(const SubClassToolTip* record) {
  TOOLINFOA ti = {};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_IDISHWND | TTF_CENTERTIP;
  ti.hwnd = record->control;
  ti.uId = reinterpret_cast<UINT_PTR>(record->control);
  return ti;
}

// The text of the list-box item under a client point; empty when none.
bool list_item_text(HWND list, int x, int y, char* out, int size) {
  RECT client;
  if (!GetClientRect(list, &client)) return false;
  POINT pt = {x, y};
  if (!PtInRect(&client, pt)) return false;
  const LRESULT hit = SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(x, y));
  if (HIWORD(hit)) return false;  // outside every item
  const int index = LOWORD(hit);
  const LRESULT len = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  // The text must fit with its terminator: with size 1024, a 1024-character item is refused.
  if (len <= 0 || len >= size) return false;
  SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(out));
  return out[0] != '\0';
}

}  // namespace

namespace krbrowser {

HWND OpenCtlToolTip(SubClassToolTip* record) {
  // A record that has a tip keeps it; a null record gives null.
  if (!record || record->tip) return record ? record->tip : nullptr;
  HWND control = record->control;
  if (!bxrInitCommonControls()) return nullptr;
  HINSTANCE instance =
      control ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(control, GWLP_HINSTANCE)) : nullptr;
  // The tip window is created in the control's module, so a null control gives no tip.
  if (!instance) return nullptr;
  HWND tip = CreateWindowExA(WS_EX_TOOLWINDOW, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, control,
                             nullptr, instance, nullptr);
  if (!tip) return nullptr;
  record->tip = tip;
  // The font is kept in the record and deleted by bxrDestroyCtlToolTip.
  record->font = bxrCreateFontByLangID(control, KRGetCurLangID());
  if (record->font) SendMessageA(tip, WM_SETFONT, reinterpret_cast<WPARAM>(record->font), FALSE);
  TOOLINFOA ti = tool_of(record);
  // The text is asked for each time the tip shows, which bxrGetCtlToolTipText answers, so it
  // follows the control's current text.
  ti.lpszText = LPSTR_TEXTCALLBACKA;
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  // The tip shows 100 ms after the mouse rests, and text wider than 1024 pixels wraps.
  SendMessageA(tip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(100, 0));
  SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, 1024);
  RECT margin = {1, 1, 1, 1};
  SendMessageA(tip, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
  return tip;
}

}  // namespace krbrowser

extern "C" {

HWND bxrCreateCtlToolTip(HWND control, SubClassToolTip* record) {
  if (!record) return nullptr;
  // The whole record is cleared, fixed text and last mouse point included, before the control is
  // set.
  std::memset(record, 0, sizeof *record);
  record->control = control;
  return krbrowser::OpenCtlToolTip(record);
}

void bxrDestroyCtlToolTip(SubClassToolTip* record) {
  if (!record) return;
  if (record->tip && IsWindow(record->tip)) {
    TOOLINFOA ti = tool_of(record);
    if (SendMessageA(record->tip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&ti)))
      SendMessageA(record->tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  }
  // Clearing the handle keeps a second call from deleting the font again.
  if (record->font) DeleteObject(record->font);
  record->font = nullptr;
}

int bxrTrackCtlToolTip(SubClassToolTip* record, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!record || !record->tip) return 0;
  const int x = LOWORD(lparam);
  const int y = HIWORD(lparam);
  // Moving along one axis keeps a showing tip; a diagonal move hides it.
  if (x != record->last_x && y != record->last_y) SendMessageA(record->tip, TTM_POP, 0, 0);
  TOOLINFOA ti = tool_of(record);
  // The tool becomes a 15-pixel square at the mouse, so the tip follows it: a mouse at (40, 12)
  // gives (40, 12)–(55, 27).
  ti.rect = {x, y, x + 15, y + 15};
  SendMessageA(record->tip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&ti));
  MSG relay = {};
  relay.hwnd = record->control;
  relay.message = msg;
  relay.wParam = wparam;
  relay.lParam = lparam;
  SendMessageA(record->tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
  // The point is kept both for the next move's axis test and for finding the list-box item under
  // the mouse.
  record->last_x = x;
  record->last_y = y;
  return 1;
}

int bxrGetCtlToolTipText(SubClassToolTip* record, NMTTDISPINFOA* request) {
  if (!record || !request) return 0;
  // A fixed text, when set, is shown whatever the control's width.
  if (!bxrIsStrNullSpace(record->fixed_text)) {
    bxr_strncpy(record->display_text, record->fixed_text, kTipTextSize);
    bxrSPrintf(record->display_text);
    request->lpszText = record->display_text;
    return 1;
  }
  HWND control = record->control;
  if (!control) return 0;
  char class_name[256] = {};
  GetClassNameA(control, class_name, sizeof class_name);
  char candidate[kTipTextSize] = {};
  // A combo box reserves a vertical scroll bar's width, other controls a dialog frame's.
  int margin = GetSystemMetrics(SM_CXDLGFRAME);
  if (std::strcmp(class_name, "ComboBox") == 0) {
    GetWindowTextA(control, candidate, sizeof candidate);
    margin = GetSystemMetrics(SM_CXVSCROLL);
  } else if (std::strcmp(class_name, "ListBox") == 0) {
    // A list box shows the item under the last mouse point, or its window text when no item is
    // there.
    if (!list_item_text(control, record->last_x, record->last_y, candidate, sizeof candidate))
      GetWindowTextA(control, candidate, sizeof candidate);
  } else {
    GetWindowTextA(control, candidate, sizeof candidate);
  }
  if (candidate[0] == '\0') return 0;
  SIZE extent = {};
  RECT client;
  if (!bxrGetTextExtentPoint(control, candidate, static_cast<int>(std::strlen(candidate)), &extent) ||
      !GetClientRect(control, &client))
    return 0;
  // With a client width of 200 and a margin of 3 the room is 196: a 150-pixel text gets no tip, a
  // 210-pixel one does.
  const long room = client.right - (client.left + margin + 1);
  if (extent.cx < (room < 0 ? -room : room)) return 0;
  bxr_strncpy(record->display_text, candidate, kTipTextSize);
  request->lpszText = record->display_text;
  return 1;
}

}  // extern "C"

// The host list class.
#include "host_lists_win.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace hvsim {

namespace {

// Procedure of the system ComboBox class, captured at registration. Every message not handled here
// goes to it.
WNDPROC g_combo_proc = nullptr;

LRESULT CALLBACK host_list_proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  // WM_CREATE goes to the combo first, so the box exists before items are added. A string window
  // text picks the kind by atoi; a name whose high word is zero counts as kind 0. An unlisted kind
  // adds no items. Text "2" adds "width 0" to "width 7", and kind 7 numbers in hex, so item 10
  // reads "layer A".
  if (msg == WM_CREATE) {
    const LRESULT r = CallWindowProcA(g_combo_proc, hwnd, msg, w, l);
    const auto* cs = reinterpret_cast<CREATESTRUCTA*>(l);
    const int kind =
        cs->lpszName && HIWORD(reinterpret_cast<UINT_PTR>(cs->lpszName)) ? std::atoi(cs->lpszName) : 0;
    struct Kind {
      int kind, count;
      const char* format;
    } kinds[] = {{0, 16, "colour %d"}, {1, 10, "line type %d"}, {2, 8, "width %d"}, {6, 16, "block %d"},
                 {7, 16, "layer %X"}};
    for (const Kind& k : kinds)
      if (k.kind == kind)
        for (int i = 0; i < k.count; ++i) {
          char item[32];
          std::snprintf(item, sizeof item, k.format, i);
          CallWindowProcA(g_combo_proc, hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
    return r;
  }
  return CallWindowProcA(g_combo_proc, hwnd, msg, w, l);
}

}  // namespace

void RegisterHostListClass() {
  WNDCLASSA existing = {};
  // A second call returns early, leaving the class and g_combo_proc as they are.
  if (GetClassInfoA(nullptr, "HVBLIST", &existing)) return;
  WNDCLASSA combo = {};
  GetClassInfoA(nullptr, "ComboBox", &combo);
  g_combo_proc = combo.lpfnWndProc;
  combo.lpfnWndProc = host_list_proc;
  combo.hInstance = GetModuleHandleA(nullptr);
  combo.lpszClassName = "HVBLIST";
  combo.style |= CS_GLOBALCLASS;
  RegisterClassA(&combo);
}

}  // namespace hvsim

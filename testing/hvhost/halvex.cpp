// halvex: the stand-in Halvex host as a program. It loads a plug-in DLL,
// answers the add-on interface both as exports (kFuncdCall_*, call mode 1)
// and as numbered messages to its window (call mode 0), shows panels as
// real child windows, drives the plug-in's dialogs and the host's input by
// script, and prints what it recorded and the drawing with its properties.
//
//   halvex PLUGIN.dll SCRIPT
//
// Script lines (blank lines and lines starting with '#' are skipped): the
// setup lines of the host model (mode, check, profile, language, line,
// point, circle, arc, group, proptext, propxy, select, click, move, back,
// control, type, ...), and:
//   run                      call StartExtrCmd, print its result and the log
//   dump                     print the drawing with its properties
//   core VARIABLE VALUE      set an environment variable for the fake core
//   dialog STEP...           what to do with the next modal dialog, steps:
//                            check ID, uncheck ID, select ID INDEX,
//                            text ID TEXT_WITHOUT_BLANKS, shot NAME, click ID,
//                            read ID (a check box), rows ID (a list view's
//                            rows), pick ID ROW (select a list view row)
//   boxes N                  answer of message boxes (IDOK 1 ...)
//   setint SECTION NAME N | getint SECTION NAME | delete SECTION
//   shot NAME                screenshot of the host window
//   hostdo shot NAME         the same, as an input step while the command runs
//   hostdo check ID 0|1      the user switches a panel toggle (then "control ID")
//   hostdo positions         where the panel's controls lie
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host_lists_win.h"
#include "hvhost_model.h"
#include "kr_win_harness.h"

namespace {

// Registry path that key_of extends with a section name. The setint, getint and delete script
// verbs work under it, in both the machine hive and the user hive.
constexpr const char* kProductKey = "SOFTWARE\\Brixane Co Ltd\\Kestrel";
// Main host window, created in main. window_ops returns it as the panel parent, and the screenshot
// actions capture it.
HWND g_host = nullptr;
// The panel window created most recently. panel_proc's WM_CREATE sets it, and it is cleared only
// when that same window is destroyed. host_action and type_text do nothing while it is null.
HWND g_panel = nullptr;

// Converts active-code-page text to UTF-8 through UTF-16, so that logs and dumps print as UTF-8.
// The wide buffer has one slot per input byte plus the terminator, and the output allows three
// bytes per UTF-16 unit. n and m both count the terminator, which m - 1 drops; a failed conversion
// (m of 0) gives an empty string. Example: "ab" gives n 3, an output buffer of 10 bytes, m 3 and a
// 2-byte result.
std::string utf8_of_acp(const std::string& text) {
  std::wstring wide(text.size() + 1, L'\0');
  const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  std::string out(static_cast<size_t>(n) * 3 + 1, '\0');
  const int m = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, out.data(), static_cast<int>(out.size()),
                                    nullptr, nullptr);
  out.resize(m > 0 ? static_cast<size_t>(m - 1) : 0);
  return out;
}

// The reverse direction: script text, which is UTF-8, into the code page that the plug-in's
// controls use. The output buffer is twice the input plus two bytes. As above, m - 1 drops the
// counted terminator, and a failure yields an empty string.
std::string acp_of_utf8(const std::string& text) {
  std::wstring wide(text.size() + 1, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  std::string out(text.size() * 2 + 2, '\0');
  const int m = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, out.data(), static_cast<int>(out.size()),
                                    nullptr, nullptr);
  out.resize(m > 0 ? static_cast<size_t>(m - 1) : 0);
  return out;
}

// Appends to the model's log; print_log prints and empties it after each run.
void note(const std::string& line) { hvsim::Host().log.push_back(line); }

// Handles every pending message of this thread and returns without waiting when the queue is
// empty. This lets panel creation, painting and posted messages finish before the log is read or
// the next scripted event is handed out.
void pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// ---- Panel controls ----------------------------------------------------------
// Every control of a panel answers the host's control messages.
LRESULT CALLBACK control_proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  // add_control saved the control's previous window procedure under "hv_old". Unhandled messages
  // and the button and combo queries below go to it, so the control still behaves as a normal
  // Button, Edit or ComboBox.
  auto old = reinterpret_cast<WNDPROC>(GetPropA(hwnd, "hv_old"));
  const int id = GetDlgCtrlID(hwnd);
  // The class name decides how a value is read: a combo box by its selection, any other control by
  // its window text.
  char cls[32] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  switch (msg) {
    case hvhost::kMsgControlGetValue: {
      auto* v = reinterpret_cast<hvhost::HostControlValue*>(l);
      // The plug-in must pass the struct's size in w. On a mismatch or a null pointer, 0 is
      // returned and the struct is left untouched.
      if (!v || w != sizeof *v) return 0;
      *v = {};
      if (lstrcmpiA(cls, "ComboBox") == 0) {
        const LRESULT sel = CallWindowProcA(old, hwnd, CB_GETCURSEL, 0, 0);
        // The selection is reported 1-based. The first item gives number 1 with has_number true;
        // no selection (CB_ERR, -1) gives 0 with has_number false and empty text.
        v->number = static_cast<double>(sel + 1);
        v->has_number = sel >= 0;
        if (sel >= 0) CallWindowProcA(old, hwnd, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(v->text));
      } else {
        GetWindowTextA(hwnd, v->text, sizeof v->text);
        char* end = nullptr;
        // Window text is parsed as a number. has_number is true when strtod consumed at least one
        // character, so "12.5mm" gives 12.5, while "abc" or an empty field gives false.
        v->number = std::strtod(v->text, &end);
        v->has_number = end != v->text;
      }
      return 1;
    }
    case hvhost::kMsgControlSetValue: {
      auto* v = reinterpret_cast<hvhost::HostControlValue*>(l);
      // The same size check applies as for reading. The text is written only when the check
      // passes, but the call returns 1 either way.
      if (v && w == sizeof *v) SetWindowTextA(hwnd, v->text);
      return 1;
    }
    case hvhost::kMsgControlGetState:
      // For a toggle this yields BST_CHECKED (1) or BST_UNCHECKED (0); a nonzero w in the set
      // message checks the button.
      return CallWindowProcA(old, hwnd, BM_GETCHECK, 0, 0);
    case hvhost::kMsgControlSetState:
      CallWindowProcA(old, hwnd, BM_SETCHECK, w ? BST_CHECKED : BST_UNCHECKED, 0);
      return 1;
    case hvhost::kMsgControlEnable:
    case hvhost::kMsgControlDisable:
      // Enabling and disabling share this branch, and each change is logged with its control ID so
      // that scripts can see it.
      EnableWindow(hwnd, msg == hvhost::kMsgControlEnable);
      note("control " + std::to_string(id) + (msg == hvhost::kMsgControlEnable ? " enabled" : " disabled"));
      return 1;
    case WM_NCDESTROY:
      // The property is dropped at the last message the window receives. The break still passes
      // WM_NCDESTROY on to the old procedure.
      RemovePropA(hwnd, "hv_old");
      break;
  }
  return CallWindowProcA(old, hwnd, msg, w, l);
}

// Position where the panel's next control goes; the panel owns it through GWLP_USERDATA. Controls
// run left to right with a 4-pixel gap, and kMsgPanelNextRow starts a new row.
struct PanelLayout {
  int x = 4, y = 4;
};

// Creates a child control at the layout position, sets the GUI font, subclasses the control with
// control_proc and moves x on by width + 4. Combo boxes are 120 high so their drop-down list has
// room; other controls are 22 high. The ID is passed as the HMENU, so GetDlgCtrlID returns it.
// This requires the PanelLayout that the panel's WM_CREATE stores.
HWND add_control(HWND panel, const char* cls, DWORD style, int id, const char* text, int width) {
  auto* layout = reinterpret_cast<PanelLayout*>(GetWindowLongPtrA(panel, GWLP_USERDATA));
  HWND c = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, layout->x, layout->y, width,
                           lstrcmpiA(cls, "ComboBox") == 0 ? 120 : 22, panel,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  // SetWindowLongPtrA returns the previous procedure, and it is stored before any host message can
  // reach the control, because control_proc relies on it for every message.
  SetPropA(c, "hv_old", reinterpret_cast<HANDLE>(SetWindowLongPtrA(c, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(control_proc))));
  layout->x += width + 4;
  return c;
}

// An unnumbered caption, 48 wide and 3 pixels lower so it lines up with the 22-pixel edit beside
// it. It has ID 0, so the "positions" action skips it. x advances by 52.
void add_label(HWND panel, const char* text) {
  auto* layout = reinterpret_cast<PanelLayout*>(GetWindowLongPtrA(panel, GWLP_USERDATA));
  HWND s = CreateWindowExA(0, "Static", text, WS_CHILD | WS_VISIBLE, layout->x, layout->y + 3, 48, 18, panel,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
  SendMessageA(s, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  layout->x += 52;
}

// Window procedure of class "HVBDLG". The plug-in creates a panel as a child of the host window
// and then builds it row by row by sending the panel messages, with the control ID in w and the
// caption or item text in l.
LRESULT CALLBACK panel_proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  const int id = static_cast<int>(w);
  const char* text = reinterpret_cast<const char*>(l);
  // Null until WM_CREATE stores the layout.
  auto* layout = reinterpret_cast<PanelLayout*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(l);
      // The layout allocated here is freed in WM_DESTROY.
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new PanelLayout));
      const auto* create = static_cast<const hvhost::HostPanelCreate*>(cs->lpCreateParams);
      RECT r;
      GetClientRect(GetParent(hwnd), &r);
      // The panel spans the parent's client width at the top and is 64 pixels high, which is room
      // for two rows: the second row starts at y 32 and ends at 54.
      MoveWindow(hwnd, 0, 0, r.right, 64, FALSE);
      // lpCreateParams may be a HostPanelCreate or null; null is logged as kind -1. The HMENU
      // value is the panel's child ID.
      note("panel created: kind " + std::to_string(create ? create->kind : -1) + " \"" +
           (create && create->name ? create->name : "") + "\" title \"" + (cs->lpszName ? cs->lpszName : "") +
           "\" id " + std::to_string(reinterpret_cast<INT_PTR>(cs->hMenu)));
      g_panel = hwnd;
      return 0;
    }
    case hvhost::kMsgPanelPushButton:
      add_control(hwnd, "Button", BS_PUSHBUTTON, id, text, 64);
      note("panel push button " + std::to_string(id) + " \"" + text + "\"");
      return 1;
    case hvhost::kMsgPanelToggle:
      add_control(hwnd, "Button", BS_AUTOCHECKBOX | BS_PUSHLIKE, id, text, 48);
      note("panel toggle " + std::to_string(id) + " \"" + text + "\"");
      return 1;
    case hvhost::kMsgPanelList: {
      HWND c = add_control(hwnd, "ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL, id, "", 96);
      std::string items = text ? text : "";
      // at runs up to one past the end, so the last item is always added, even when it is empty.
      // "a,b" adds "a" and "b"; "a," adds "a" and ""; an empty text adds a single empty item.
      for (size_t at = 0; at <= items.size();) {
        size_t comma = items.find(',', at);
        if (comma == std::string::npos) comma = items.size();
        SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items.substr(at, comma - at).c_str()));
        at = comma + 1;
      }
      // The first item is selected, so reading the list right after layout gives number 1.
      SendMessageA(c, CB_SETCURSEL, 0, 0);
      note("panel list " + std::to_string(id) + " \"" + items + "\"");
      return 1;
    }
    case hvhost::kMsgPanelNumber:
    case hvhost::kMsgPanelText:
      add_label(hwnd, text);
      // Text fields are 140 wide and numeric fields 80; both are plain edits behind a label, and
      // control_proc does the number parsing.
      add_control(hwnd, "Edit", WS_BORDER | ES_AUTOHSCROLL, id, "", msg == hvhost::kMsgPanelText ? 140 : 80);
      note(std::string(msg == hvhost::kMsgPanelText ? "panel text field " : "panel numeric field ") +
           std::to_string(id) + " \"" + text + "\"");
      return 1;
    case hvhost::kMsgPanelNextRow:
      // A new row returns to the left margin and moves down by the control height plus 6.
      layout->x = 4;
      layout->y += 28;
      note("panel next row");
      return 1;
    case hvhost::kMsgPanelLayoutDone:
      note("panel layout done");
      return 1;
    case WM_COMMAND:
      return 0;  // the host reports control use as input events (scripted)
    case WM_DESTROY:
      // Frees the layout. g_panel is cleared only if this is the current panel, so destroying an
      // older panel leaves the newer one reachable.
      delete layout;
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      if (g_panel == hwnd) g_panel = nullptr;
      note("panel destroyed");
      return 0;
  }
  return DefWindowProcA(hwnd, msg, w, l);
}

// ---- The host window -----------------------------------------------------------
LRESULT CALLBACK host_proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  // In call mode 0 the plug-in reaches the host by sending WM_USER-range messages to this window.
  // These, and WM_COMMAND, go to the model's Dispatch; all lower system messages get default
  // handling.
  if (msg >= WM_USER || msg == WM_COMMAND) {
    // This message is answered here rather than in Dispatch; only w and whether l is set are
    // logged.
    if (msg == hvhost::kMsgPanelFocus) {
      note("posted 1875 " + std::to_string(w) + (l ? " panel" : " 0"));
      return 0;
    }
    // In call mode 1, a message that also has an export is logged, so the log shows the plug-in
    // using the window path where an export exists.
    if (hvsim::Host().call_mode == 1 && hvhost::ExportOf(msg))
      note("message used in call mode 1: " + std::to_string(msg));
    // Pending window messages are handled before the model hands out the next input. Panel
    // creation and painting from earlier steps are then done before host actions such as
    // screenshots run.
    if (msg == hvhost::kMsgInputEvent) pump();
    return hvsim::Dispatch(msg, w, l);
  }
  return DefWindowProcA(hwnd, msg, w, l);
}

// Fallback for Dispatch's default case; main installs it in the model. Only kMsgPanelParent is
// answered, with the host window as the panel's parent; anything else is logged and answered 0.
intptr_t window_ops(unsigned msg, uintptr_t, intptr_t) {
  if (msg == hvhost::kMsgPanelParent) return reinterpret_cast<intptr_t>(g_host);
  note("unanswered message " + std::to_string(msg));
  return 0;
}

// Between two events: "shot NAME", a screenshot of the host window;
// "check ID 0|1", the user switches a panel toggle; "positions", where the
// panel's controls lie.
void host_action(const std::string& action) {
  // rfind with position 0 is a prefix test. Missing numbers stay 0, so "check 7" unchecks control
  // 7. This changes only the button; the plug-in learns of it from the scripted "control ID" event
  // that follows.
  if (action.rfind("check ", 0) == 0) {
    int id = 0, on = 0;
    std::istringstream(action.substr(6)) >> id >> on;
    if (g_panel) CheckDlgButton(g_panel, id, on ? BST_CHECKED : BST_UNCHECKED);
    return;
  }
  if (action == "positions") {
    // Walks the panel's children in Z order. Labels have ID 0 and are skipped.
    for (HWND c = g_panel ? GetWindow(g_panel, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT)) {
      const int id = GetDlgCtrlID(c);
      if (id <= 0) continue;
      RECT r;
      GetWindowRect(c, &r);
      // Screen coordinates are mapped into panel client coordinates, so they match the layout: the
      // first control reports 4,4.
      MapWindowPoints(HWND_DESKTOP, g_panel, reinterpret_cast<POINT*>(&r), 2);
      note("control " + std::to_string(id) + " at " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) +
           (IsWindowEnabled(c) ? "" : " disabled") + (IsDlgButtonChecked(g_panel, id) == BST_CHECKED ? " on" : ""));
    }
    return;
  }
  // Any other action text is ignored.
  if (action.rfind("shot ", 0) != 0) return;
  const std::string name = action.substr(5);
  // Forces a synchronous repaint of the window and all its children, so the capture shows the
  // current state.
  RedrawWindow(g_host, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  krtest::PixelProbe probe(g_host);
  // An empty path from SaveArtifact is logged as a failure.
  note("screenshot " + name + (probe.SaveArtifact(name).empty() ? " failed" : ""));
}

// The model calls this for a scripted "type" step. It sets the control's text on the current
// panel, converted from the script's UTF-8, and does nothing when there is no panel.
void type_text(int control, const std::string& text) {
  if (g_panel) SetDlgItemTextA(g_panel, control, acp_of_utf8(text).c_str());
}

// ---- Dialog driving ------------------------------------------------------------
std::deque<std::vector<std::string>> g_dialog_steps;

// DialogDriver calls this for each modal dialog. Each dialog uses up one queued "dialog" line, in
// script order; with none queued, the dialog is cancelled through IDCANCEL, so an unplanned dialog
// cannot hold up the run.
void drive_dialog(HWND dialog) {
  char caption[256] = {};
  GetWindowTextA(dialog, caption, sizeof caption);
  note(std::string("dialog \"") + caption + "\"");
  if (g_dialog_steps.empty()) {
    krtest::DialogDriver::Click(dialog, IDCANCEL);
    return;
  }
  // The steps are copied before pop_front removes them from the queue.
  const std::vector<std::string> steps = g_dialog_steps.front();
  g_dialog_steps.pop_front();
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::string& s = steps[i];
    // arg moves i past the operand it returns, so each step consumes its own operands. A missing
    // operand gives "", which atoi turns into 0. Unknown words are skipped one at a time.
    auto arg = [&]() { return i + 1 < steps.size() ? steps[++i] : std::string(); };
    if (s == "check" || s == "uncheck") {
      const int id = std::atoi(arg().c_str());
      SendDlgItemMessageA(dialog, id, BM_SETCHECK, s == "check" ? BST_CHECKED : BST_UNCHECKED, 0);
    } else if (s == "select") {
      const int id = std::atoi(arg().c_str());
      const int index = std::atoi(arg().c_str());
      SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
      // CB_SETCURSEL sends no notification, so CBN_SELCHANGE is sent to the dialog directly,
      // letting its code react as it would to a user's choice.
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    } else if (s == "text") {
      const int id = std::atoi(arg().c_str());
      // Script tokens are separated by blanks, so the text cannot contain any. It is converted to
      // the code page before it is set.
      SetDlgItemTextA(dialog, id, acp_of_utf8(arg()).c_str());
    } else if (s == "shot") {
      const std::string name = arg();
      // Shows the dialog without moving, sizing or reordering it, then paints it fully, so the
      // capture is of a visible, drawn window.
      SetWindowPos(dialog, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
      UpdateWindow(dialog);
      RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      krtest::PixelProbe probe(dialog);
      note("screenshot " + name + (probe.SaveArtifact(name).empty() ? " failed" : ""));
    } else if (s == "click") {
      krtest::DialogDriver::Click(dialog, std::atoi(arg().c_str()));
    } else if (s == "rows") {
      HWND lv = GetDlgItem(dialog, std::atoi(arg().c_str()));
      const int n = static_cast<int>(SendMessageA(lv, LVM_GETITEMCOUNT, 0, 0));
      for (int r = 0; r < n; ++r) {
        std::string row = "  row";
        // Five columns are read per row. The cell buffer is zeroed each time, so a column that
        // returns no text prints as empty.
        for (int c = 0; c < 5; ++c) {
          char cell[256] = {};
          LVITEMA item = {};
          item.iSubItem = c;
          item.pszText = cell;
          item.cchTextMax = sizeof cell;
          SendMessageA(lv, LVM_GETITEMTEXTA, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&item));
          row += std::string(" | ") + cell;
        }
        note(row);
      }
    } else if (s == "pick") {
      HWND lv = GetDlgItem(dialog, std::atoi(arg().c_str()));
      LVITEMA item = {};
      // stateMask limits the change to the selected and focused bits, making the row the current
      // one.
      item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
      item.state = LVIS_SELECTED | LVIS_FOCUSED;
      SendMessageA(lv, LVM_SETITEMSTATE, static_cast<WPARAM>(std::atoi(arg().c_str())), reinterpret_cast<LPARAM>(&item));
    } else if (s == "read") {
      const int id = std::atoi(arg().c_str());
      // Any nonzero check state, the indeterminate value 2 included, reads as "checked".
      note("  " + std::to_string(id) + " = " + (IsDlgButtonChecked(dialog, id) ? "checked" : "unchecked"));
    }
  }
}

std::string key_of(const std::string& section) {
  // Section "-" means the base key itself; any other section is a subkey under it, joined with a
  // backslash.
  return section == "-" ? kProductKey : std::string(kProductKey) + "\\" + section;
}

void print_log() {
  // Each log line is converted to UTF-8. The log is then emptied, so every run prints only what
  // happened since the previous print.
  for (const std::string& line : hvsim::Host().log) std::printf("%s\n", utf8_of_acp(line).c_str());
  hvsim::Host().log.clear();
}

}  // namespace

// ---- The host's exports ------------------------------------------------------------
extern "C" {
// Lets the plug-in ask which call mode to use; the script's "mode" line sets it.
__declspec(dllexport) int kFuncdCall_GetMode() { return hvsim::Host().call_mode; }
// Lets a test plug-in add its own lines to the log; null becomes an empty line.
__declspec(dllexport) void halvex_note(const char* text) { note(text ? text : ""); }
// Each kFuncdCall_NAME export passes its two arguments to Dispatch with the same message the
// window path uses, so both call modes reach the same model code.
#define HV_EXPORT(name, msg) \
  __declspec(dllexport) intptr_t kFuncdCall_##name(uintptr_t w, intptr_t l) { return hvsim::Dispatch(msg, w, l); }
HV_EXPORT(KnlGetCurrentDBHandle, hvhost::kMsgCurrentDatabase)
HV_EXPORT(dbGetDrawingInfo, hvhost::kMsgDrawingInfo)
HV_EXPORT(dbGetLayerInfo, hvhost::kMsgLayerInfo)
HV_EXPORT(dbAppendElement, hvhost::kMsgAppendElement)
HV_EXPORT(dbLinkString, hvhost::kMsgLinkString)
HV_EXPORT(dbGetElement, hvhost::kMsgGetElement)
HV_EXPORT(dbDeleteElement, hvhost::kMsgDeleteElement)
HV_EXPORT(dbDrawElement, hvhost::kMsgDrawElement)
HV_EXPORT(dbHilightElement, hvhost::kMsgHighlight)
HV_EXPORT(atrSetElemDispMode, hvhost::kMsgSetDispMode)
HV_EXPORT(dbCreateGroup, hvhost::kMsgCreateGroup)
HV_EXPORT(dbGetGroupHeaderByMember, hvhost::kMsgGroupByMember)
HV_EXPORT(dbGetGroupFirstMember, hvhost::kMsgGroupFirstMember)
HV_EXPORT(dbGetGroupNextMember, hvhost::kMsgGroupNextMember)
HV_EXPORT(dbCountGroupMember, hvhost::kMsgGroupCount)
HV_EXPORT(MarkAssign, hvhost::kMsgMarkAssign)
HV_EXPORT(MarkingOne, hvhost::kMsgMarkingOne)
HV_EXPORT(MarkOpen, hvhost::kMsgMarkOpen)
HV_EXPORT(MarkRead, hvhost::kMsgMarkRead)
HV_EXPORT(MarkClose, hvhost::kMsgMarkClose)
HV_EXPORT(MarkCount, hvhost::kMsgMarkCount)
HV_EXPORT(MarkFree, hvhost::kMsgMarkFree)
HV_EXPORT(ReadProperty, hvhost::kMsgReadProperty)
HV_EXPORT(WriteProperty, hvhost::kMsgWriteProperty)
HV_EXPORT(DeleteProperty, hvhost::kMsgDeleteProperty)
#undef HV_EXPORT
}

// Checks the arguments, resets the model, registers the window classes, creates the host window,
// connects the model's callbacks, loads the plug-in and then runs the script line by line. It
// returns 2 on bad usage or an unreadable script, 1 when the plug-in or its StartExtrCmd entry
// cannot be found, and otherwise 0.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: halvex PLUGIN.dll SCRIPT\n");
    return 2;
  }
  std::ifstream script(argv[2]);
  if (!script) {
    std::fprintf(stderr, "halvex: cannot read %s\n", argv[2]);
    return 2;
  }
  hvsim::ResetHost();
  HINSTANCE self = GetModuleHandleA(nullptr);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = host_proc;
  wc.hInstance = self;
  // A system colour index plus 1 is the form that a class background brush accepts.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = "HalvexHost";
  RegisterClassA(&wc);
  // The host's panel and list classes are reached from the plug-ins' modules.
  wc.style = CS_GLOBALCLASS;
  // The same WNDCLASSA is reused: procedure, brush and name change, while the instance stays.
  wc.lpfnWndProc = panel_proc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "HVBDLG";
  RegisterClassA(&wc);
  // The list class must exist before the plug-in builds panels that use it.
  hvsim::RegisterHostListClass();
  g_host = CreateWindowExA(0, "HalvexHost", "Halvex", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 240, nullptr,
                           nullptr, self, nullptr);
  // These three callbacks connect the window-free model to this code: Dispatch's default case,
  // scripted typing and "hostdo" steps go through them.
  hvsim::Host().window_ops = window_ops;
  hvsim::Host().type_text = type_text;
  hvsim::Host().host_action = host_action;

  // boxes records the message boxes shown, and its answer is set by "boxes N". driver hands each
  // modal dialog to drive_dialog. Both live for the whole script.
  krtest::MessageBoxCatcher boxes;
  krtest::DialogDriver driver(drive_dialog);
  HMODULE plugin = LoadLibraryA(argv[1]);
  using Entry = int (*)(HWND, int);
  // The cast goes through void* rather than directly from FARPROC to the entry's function type.
  auto entry = plugin ? reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(plugin, "StartExtrCmd"))) : nullptr;
  if (!entry) {
    std::printf("plug-in not loadable: %s\n", argv[1]);
    return 1;
  }
  // Counts the boxes already logged, so each run adds only the new ones.
  size_t boxes_seen = 0;
  std::string line;
  while (std::getline(script, line)) {
    // Strips a trailing CR, so scripts with CRLF endings parse the same way.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "run") {
      std::printf("> run\n");
      // The plug-in runs its whole command inside this call and pulls scripted input through
      // kMsgInputEvent.
      const int r = entry(g_host, 0);
      // Handles whatever the command left pending before its log is printed.
      pump();
      for (; boxes_seen < boxes.boxes().size(); ++boxes_seen)
        note("box \"" + boxes.boxes()[boxes_seen].caption + "\" \"" + boxes.boxes()[boxes_seen].text + "\"");
      print_log();
      std::printf("result %d\n", r);
    } else if (verb == "dump") {
      std::printf("> dump\n%s", utf8_of_acp(hvsim::DumpDrawing()).c_str());
    } else if (verb == "core") {
      std::string name, value;
      in >> name >> value;
      // Sets the variable in this process, where the plug-in's code can read it.
      SetEnvironmentVariableA(name.c_str(), value.c_str());
    } else if (verb == "dialog") {
      std::vector<std::string> steps;
      for (std::string s; in >> s;) steps.push_back(s);
      // Each "dialog" line serves one dialog; lines queue up in order.
      g_dialog_steps.push_back(steps);
    } else if (verb == "boxes") {
      // Defaults to IDOK when no number follows.
      int answer = IDOK;
      in >> answer;
      boxes.set_answer(answer);
    } else if (verb == "setint" || verb == "getint" || verb == "delete") {
      std::string section, name;
      int value = 0;
      in >> section >> name >> value;
      if (verb == "delete") {
        // Removes the section's whole subtree from both hives; errors such as a missing key are
        // ignored.
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) RegDeleteTreeA(root, key_of(section).c_str());
        continue;
      }
      if (verb == "setint") {
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
          HKEY key = nullptr;
          if (RegCreateKeyExA(root, key_of(section).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
              ERROR_SUCCESS) {
            // Stored as the int's 4 raw bytes in REG_BINARY, in machine byte order: 5 is written
            // as 05 00 00 00.
            RegSetValueExA(key, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(&value), 4);
            RegCloseKey(key);
          }
        }
        continue;
      }
      // Reads the user hive first, then the machine hive, printing each separately. A value longer
      // than 4 bytes fails the query and prints "missing"; a shorter one is flagged "(not 4
      // bytes)".
      for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY key = nullptr;
        int v = 0;
        DWORD size = sizeof v;
        std::string where = root == HKEY_CURRENT_USER ? "user" : "machine";
        if (RegOpenKeyExA(root, key_of(section).c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS &&
            RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size) == ERROR_SUCCESS)
          std::printf("%s %s %s = %d%s\n", where.c_str(), section.c_str(), name.c_str(), v, size == 4 ? "" : " (not 4 bytes)");
        else
          std::printf("%s %s %s missing\n", where.c_str(), section.c_str(), name.c_str());
        // key stays null when opening fails.
        if (key) RegCloseKey(key);
      }
    } else if (verb == "shot") {
      std::string name;
      in >> name;
      RedrawWindow(g_host, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      krtest::PixelProbe probe(g_host);
      std::printf("screenshot %s%s\n", name.c_str(), probe.SaveArtifact(name).empty() ? " failed" : "");
    } else {
      std::string error;
      // Every other verb is a model setup line. An unknown verb prints the line and the error, and
      // the script goes on.
      if (!hvsim::ScriptLine(line, &error)) std::printf("> %s\n%s\n", line.c_str(), error.c_str());
    }
    // Output is flushed after each line, so it is complete up to any point where the process
    // stops.
    std::fflush(stdout);
  }
  return 0;
}

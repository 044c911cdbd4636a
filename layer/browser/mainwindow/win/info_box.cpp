// The information box (template 243): the text of HTML resource 244 of the
// language resource library in a read-only rich edit with detected links that
// open with the shell; the template's plain field when no rich edit exists.
#include <windows.h>
#include <richedit.h>

#include <algorithm>
#include <string>

#include "browser_services.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "menus_internal.h"
#include "proc_guard.h"

namespace {

// Caps how many characters of a link are read: a longer link range is cut to its first 1023
// characters, so the text handed to the shell never exceeds this length.
constexpr int kLinkMax = 1023;  // bytes of a link text handed to the shell
constexpr COLORREF kBackground = RGB(224, 224, 224);

// The rich edit library loaded by make_rich_edit. WM_DESTROY frees it and clears the handle, so
// each opening of the box loads it again.
HMODULE g_riched = nullptr;

// The text of the HTML resource, up to its first terminator.
std::string info_text() {
  HMODULE lib = KRResGetLibrary();
  // Type 23 is the HTML resource type. With no language library or no such resource, the chain of
  // nulls ends in an empty text.
  HRSRC res = lib ? FindResourceA(lib, MAKEINTRESOURCEA(KRRES_H_INFO), MAKEINTRESOURCEA(23))
                  : nullptr;
  HGLOBAL data = res ? LoadResource(lib, res) : nullptr;
  const char* bytes = data ? static_cast<const char*>(LockResource(data)) : nullptr;
  if (!bytes) return {};
  const DWORD size = SizeofResource(lib, res);
  // The resource need not be terminated, so the copy takes exactly SizeofResource bytes and is
  // then cut at its first NUL, if any.
  std::string text(bytes, size);
  const size_t end = text.find('\0');
  if (end != std::string::npos) text.resize(end);
  return text;
}

void make_rich_edit(HWND dialog) {
  // RichEdit20A is the class this library registers. If loading fails, CreateWindowExA fails too
  // and the template's plain field gets the text.
  g_riched = LoadLibraryA("RICHED20.DLL");
  RECT c;
  GetClientRect(dialog, &c);
  // Inset 5 pixels left and top, 10 narrower than the client and 50 shorter, so its bottom sits 45
  // pixels above the client's bottom.
  HWND edit = CreateWindowExA(
      WS_EX_CLIENTEDGE, "RichEdit20A", "",
      WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_READONLY | ES_AUTOVSCROLL | ES_MULTILINE,
      5, 5, c.right - c.left - 10, c.bottom - c.top - 50, dialog,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(KRRES_C_INFO_RICH)), GetModuleHandleA(nullptr),
      nullptr);
  const std::string text = info_text();
  if (!edit) {
    SetDlgItemTextA(dialog, KRRES_C_INFO_TEXT, text.c_str());
    return;
  }
  CHARFORMAT2A format = {};
  format.cbSize = sizeof format;
  format.dwMask = CFM_SIZE | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT |
                  CFM_FACE | CFM_CHARSET;
  format.yHeight = 190;  // twips: 9.5 points
  format.crTextColor = RGB(0, 0, 0);
  format.bCharSet = SHIFTJIS_CHARSET;
  // Black 9.5-point Shift-JIS text, applied with SCF_ALL before the text is set.
  SendMessageA(edit, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
  // Detection is switched on before SetWindowTextA, so links in the resource text are detected as
  // it goes in.
  SendMessageA(edit, EM_AUTOURLDETECT, TRUE, 0);
  SendMessageA(edit, EM_SETBKGNDCOLOR, 0, kBackground);
  SetWindowTextA(edit, text.c_str());
  ShowWindow(GetDlgItem(dialog, KRRES_C_INFO_TEXT), SW_HIDE);
  // ENM_LINK is added to the existing mask; without it no EN_LINK reaches info_proc's WM_NOTIFY
  // branch.
  const LRESULT mask = SendMessageA(edit, EM_GETEVENTMASK, 0, 0);
  SendMessageA(edit, EM_SETEVENTMASK, 0, mask | ENM_LINK);
}

// A left-button press on a detected link selects it and opens its text.
void open_link(HWND dialog, const ENLINK* link) {
  // Only the button press opens a link; mouse moves and releases over it are ignored.
  if (link->msg != WM_LBUTTONDOWN) return;
  HWND edit = link->nmhdr.hwndFrom;
  CHARRANGE range = link->chrg;
  // The whole range is selected before it is cut to kLinkMax, so the full link shows selected.
  SendMessageA(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  if (range.cpMax - range.cpMin > kLinkMax) range.cpMax = range.cpMin + kLinkMax;
  // Twice the character count plus a terminator, so the range still fits if its characters take
  // two bytes each.
  std::string buf(2 * (kLinkMax + 1), '\0');
  TEXTRANGEA part = {range, buf.data()};
  SendMessageA(edit, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&part));
  // Cut at the terminator the control wrote. If none is found, npos is capped so the length is
  // still at most kLinkMax.
  buf.resize(std::min(buf.find('\0'), static_cast<size_t>(kLinkMax)));
  if (!buf.empty()) krbrowser::ShellOpen(dialog, nullptr, buf.c_str(), nullptr);
}

INT_PTR CALLBACK info_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_INITDIALOG:
      make_rich_edit(dialog);
      return TRUE;
    case WM_NOTIFY: {
      const NMHDR* h = reinterpret_cast<const NMHDR*>(lparam);
      // Only link notifications from the rich edit are acted on; every WM_NOTIFY returns TRUE.
      if (h && h->idFrom == KRRES_C_INFO_RICH && h->code == EN_LINK)
        open_link(dialog, reinterpret_cast<const ENLINK*>(lparam));
      return TRUE;
    }
    case WM_COMMAND:
      // OK ends the box with 1 and Cancel with 0; bxrShowInfoDlg returns this value.
      if (LOWORD(wparam) == IDOK) EndDialog(dialog, 1);
      if (LOWORD(wparam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY: {
      HWND edit = GetDlgItem(dialog, KRRES_C_INFO_RICH);
      // The edit is destroyed before its library is freed, because its window procedure lives in
      // that library.
      if (edit) DestroyWindow(edit);
      if (g_riched) FreeLibrary(g_riched);
      g_riched = nullptr;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

extern "C" {

INT_PTR CALLBACK bxrInfoDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  return krbrowser::GuardProc("MainDlg", FALSE, dialog, msg, wparam, lparam,
                              [&] { return info_proc(dialog, msg, wparam, lparam); });
}

int bxrShowInfoDlg(HWND owner) {
  return static_cast<int>(bxrBoxDialogWithParam(krbrowser::ModuleInstance().GetHandle(),
                                                KRRES_D_INFO, owner, bxrInfoDlgProc, 0));
}

}  // extern "C"

// Recent parts: every part handed over is recorded in Recent.ini of the
// sysinfo folder (sections PartsRecent1, the newest, to PartsRecent50); the
// toolbar's drop-down button shows the first 25 as an owner-drawn menu and
// choosing one selects its part again.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "browser_parts.h"
#include "browser_services.h"
#include "bxrbase/modelname.h"
#include "bxrbase/strings.h"
#include "catalog_panes.h"
#include "catalog_queries.h"
#include "catalog_tree.h"
#include "cmd_toolbar_internal.h"
#include "core_api.h"
#include "favorites.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "main_dialog.h"
#include "toolbar_buttons_internal.h"
#include "user_data_files.h"

namespace {

constexpr int kNameSize = 256;
constexpr int kTextSize = 300;
constexpr int kPartsIDSize = 1024;
constexpr int kSectionSize = 4096;
// Number of sections kept in the file; entries past it drop out when the list shifts.
constexpr int kEntries = krbrowser::kRecentPartsEntries;
// Only the first 25 entries reach the drop-down menu.
constexpr int kMenuEntries = 25;
// Command id of the toolbar's drop-down button; it is also the id enabled after a part is
// recorded.
constexpr int kRecentButton = 16907;
// Absolute left edge, in pixels, of the drawn entry text.
constexpr int kTextLeft = 15;

std::string section_of(int n) { return krbrowser::RecentPartsSection(n); }

// Empty when SysInfoFileName returns 0 or less; every caller treats empty as having no record.
std::string file_name() {
  char file[kNameSize] = {};
  return bxrGetRecentIniFileName(file, sizeof file) > 0 ? file : "";
}

// Moves entries 1..49 one place down; an empty section clears the one
// behind it, so no entry is left twice.
void shift_down(const std::string& file) {
  std::string folder = file.substr(0, file.find_last_of('\\'));
  // The folder is created so the writes below succeed on a first run; an existing folder leaves
  // the call failing without effect.
  CreateDirectoryA(folder.c_str(), nullptr);
  std::string text(kSectionSize, '\0');
  // Runs from the back so that each section is copied before it is overwritten: 49 goes to 50
  // first, then 48 to 49, down to 1 to 2. Entry 50's old content is lost, and 1 and 2 hold the
  // same text until the caller rewrites 1.
  for (int n = kEntries - 1; n >= 1; --n) {
    // Cleared each round so a shorter section does not keep the tail of a longer one.
    std::fill(text.begin(), text.end(), '\0');
    GetPrivateProfileSectionA(section_of(n).c_str(), text.data(), kSectionSize, file.c_str());
    const std::string next = section_of(n + 1);
    if (bxrIsStrNullSpace(text.c_str()))
      WritePrivateProfileStringA(next.c_str(), nullptr, nullptr, file.c_str());
    else
      WritePrivateProfileSectionA(next.c_str(), text.c_str(), file.c_str());
  }
}

// Builds the key=value\0 list that WritePrivateProfileSectionA expects; the caller adds the
// closing second \0.
void add_line(std::string* text, const char* key, const std::string& value) {
  *text += key;
  *text += '=';
  *text += value;
  text->push_back('\0');
}

}  // namespace

extern "C" {

int bxrGetRecentIniFileName(char* buf, int size) {
  return krbrowser::SysInfoFileName("Recent.ini", buf, size);
}

int bxrAddRecentParts(HWND main_dialog) {
  const std::string file = file_name();
  if (file.empty()) return 0;
  char model[kTextSize] = {}, partsid[kPartsIDSize] = {}, title[kTextSize] = {};
  bxrGetPartsModelName(model, sizeof model);
  // Nothing is recorded while no model name is set.
  if (bxrIsStrNullSpace(model)) return 0;
  bxrGetCurPartsID(partsid, sizeof partsid);
  bxrGetPartsName(title, sizeof title);

  // An entry of 0 means no slot matched: the list shifts and the part takes entry 1; otherwise the
  // matching entry is rewritten in place with the slot's count.
  krbrowser::RecentSlot slot = krbrowser::FindRecentSlot(file, title, model);
  if (slot.entry == 0) {
    shift_down(file);
    slot.entry = 1;
  }
  std::string text;
  add_line(&text, "PARTSFOLDERNAME", title);
  add_line(&text, "PARTSNAME", model);
  add_line(&text, "COUNT", std::to_string(slot.count));
  add_line(&text, "PARTSID", partsid);
  text.push_back('\0');
  const std::string section = section_of(slot.entry);
  // Replaces the whole content of the section.
  WritePrivateProfileSectionA(section.c_str(), text.c_str(), file.c_str());
  SYSTEMTIME now;
  GetLocalTime(&now);
  // The local time is stored as a binary SYSTEMTIME under UTIME, next to the text keys.
  WritePrivateProfileStructA(section.c_str(), "UTIME", &now, sizeof now, file.c_str());
  // At least one entry now exists, so the drop-down button is enabled.
  KRSetToolBarEnableStatus(bxrGetCmdToolBarWnd(main_dialog), kRecentButton, 1);
  return 1;
}

int bxrGetRecentPartsText(int n, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  // The buffer is cleared before any early return, so a failure leaves an empty string.
  std::memset(buf, 0, static_cast<size_t>(size));
  const std::string file = file_name();
  if (file.empty()) return 0;
  const std::string text = krbrowser::RecentPartText(file, n);
  if (text.empty()) return 0;
  return bxr_strncpy(buf, text.c_str(), size);
}

int bxrMakeRecentPartsMenu(HMENU menu) {
  // A file that is not there has no entries: one look at it instead of a
  // read of every entry (the browser asks at every start, mostly before any
  // part was recorded).
  const std::string file = file_name();
  if (file.empty()) return 0;
  // Only not-found errors end the call here; any other error still reads the entries.
  if (GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return 0;
  }
  int added = 0;
  char text[2 * kTextSize + 4];
  // The entry number itself becomes the command id, so missing entries leave gaps and a chosen id
  // maps straight back to its section.
  for (int n = 1; n <= kMenuEntries; ++n) {
    if (bxrGetRecentPartsText(n, text, sizeof text) <= 0) continue;
    // With a null menu the call only tests for content: it returns 1 at the first entry found.
    if (!menu) return 1;
    if (AppendMenuA(menu, MF_OWNERDRAW, static_cast<UINT_PTR>(n), nullptr)) ++added;
  }
  return added;
}

int bxrSelectRecentParts(HWND window, int n) {
  (void)window;
  const std::string file = file_name();
  const std::string id = file.empty() ? "" : krbrowser::ReadRecentPart(file, n).partsid;
  const int result = KRSetPartsToCtlWithSetDataBaseStatus(id.c_str(), nullptr);
  bxrLeaveOtherFavoriteLink(bxrGetCatDlgWindowHandle(), id.c_str());
  return result;
}

int bxrTrackRecentPartsMenu(HWND toolbar, int command) {
  if (!toolbar || command != kRecentButton) return -1;
  RECT r = {};
  SendMessageA(toolbar, TB_GETRECT, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&r));
  // The button rectangle is mapped to the screen as two points for TrackPopupMenuEx.
  MapWindowPoints(toolbar, nullptr, reinterpret_cast<POINT*>(&r), 2);
  HMENU menu = CreatePopupMenu();
  if (!menu) return 0;
  bxrMakeRecentPartsMenu(menu);
  // The button's rectangle is excluded so the menu opens below or above it without covering it.
  TPMPARAMS exclude = {sizeof exclude, r};
  // TPM_RETURNCMD returns the chosen entry number instead of posting WM_COMMAND; 0 means
  // cancelled.
  const int chosen = static_cast<int>(TrackPopupMenuEx(
      menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL | TPM_RETURNCMD, r.left, r.bottom, toolbar,
      &exclude));
  // The menu is destroyed before the selection; only the returned number is needed.
  DestroyMenu(menu);
  if (chosen > 0) bxrSelectRecentParts(toolbar, chosen);
  return chosen;
}

int bxrMeasureRecentPartsItem(HWND main_dialog, MEASUREITEMSTRUCT* request) {
  if (!request || request->CtlType != ODT_MENU) return 0;
  char text[2 * kTextSize + 4];
  const int len = bxrGetRecentPartsText(static_cast<int>(request->itemID), text, sizeof text);
  HDC dc = GetDC(main_dialog);
  SIZE x = {};
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(main_dialog, WM_GETFONT, 0, 0)));
  GetTextExtentPoint32A(dc, "x", 1, &x);
  SelectObject(dc, old);
  ReleaseDC(main_dialog, dc);
  // The width is the character count times the width of an "x" in the dialog font. For example, 40
  // characters with an "x" 7 pixels wide gives 280 pixels, one "x" high.
  request->itemWidth = static_cast<UINT>(len * x.cx);
  request->itemHeight = static_cast<UINT>(x.cy);
  return 1;
}

int bxrDrawRecentPartsItem(DRAWITEMSTRUCT* request) {
  if (!request || request->CtlType != ODT_MENU) return 0;
  const bool selected = (request->itemState & ODS_SELECTED) != 0;
  const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
  const COLORREF fore = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  HBRUSH brush = CreateSolidBrush(back);
  FillRect(request->hDC, &request->rcItem, brush);
  DeleteObject(brush);
  char text[2 * kTextSize + 4];
  bxrGetRecentPartsText(static_cast<int>(request->itemID), text, sizeof text);
  HWND main = krbrowser::MainDialog().GetHandle();
  // The font is created for each item in the current language and deleted after drawing.
  HFONT font = bxrCreateFontByLangID(
      main, KRGetCurLangID());
  HGDIOBJ old = font ? SelectObject(request->hDC, font) : nullptr;
  SetBkColor(request->hDC, back);
  SetTextColor(request->hDC, fore);
  RECT r = request->rcItem;
  r.left = kTextLeft;
  // Single line, vertically centered, with an ellipsis when the text is wider than the item.
  DrawTextA(request->hDC, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  if (old) SelectObject(request->hDC, old);
  if (font) DeleteObject(font);
  return 1;
}

}  // extern "C"

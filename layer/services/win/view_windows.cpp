// Line-type titles, window rectangles kept in the settings, the recent
// database menu, the database folder dialog, the status of a parts-ID string
// and the parts code of the current part.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../../browser/browser_services.h"
#include "../core_api.h"
#include "../layer_edition.h"
#include "../layer_resources.h"
#include "../layer_settings.h"
#include "../layer_utils.h"
#include "../layer_window_utils.h"
#include "bxrmodelname.h"
#include "bxrpartsid.h"
#include "krres_ids.h"
#include "online_session.h"

namespace {

constexpr int kTextSize = 1024;

// The owner window when one is set, else the host window; monitor checks are judged against this
// window.
HWND reference_window() {
  HWND owner = krbrowser::OwnerWindow().GetHandle();
  return owner ? owner : krbrowser::HostWindow().GetHandle();
}

// Packs left, top, right and bottom as four little-endian bytes each; a left of -8 (0xFFFFFFF8)
// becomes F8 FF FF FF in bytes 0 to 3.
void rect_bytes(const RECT& r, unsigned char out[16]) {
  const LONG v[4] = {r.left, r.top, r.right, r.bottom};
  for (int i = 0; i < 4; ++i)
    for (int b = 0; b < 4; ++b)
      out[i * 4 + b] = static_cast<unsigned char>(static_cast<uint32_t>(v[i]) >> (8 * b));
}

// Inverse of rect_bytes; the cast back to LONG restores negative coordinates, so F8 FF FF FF reads
// as -8 again.
RECT bytes_rect(const unsigned char in[16]) {
  LONG v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = static_cast<LONG>(static_cast<uint32_t>(in[i * 4]) |
                             static_cast<uint32_t>(in[i * 4 + 1]) << 8 |
                             static_cast<uint32_t>(in[i * 4 + 2]) << 16 |
                             static_cast<uint32_t>(in[i * 4 + 3]) << 24);
  return {v[0], v[1], v[2], v[3]};
}

}  // namespace

extern "C" {

int bxrGetLineTypeTitle(int line_type, char* buf) {
  if (!buf) return 0;
  int id = 0;
  // Gives the number shown before the colon and, through id, the string resource of the name; a
  // shown 3 with the name Solid gives "3:Solid".
  const int shown = krlayer::LineTypeShown(line_type, &id);
  char name[kTextSize] = {};
  KRResLoadString(id, name, sizeof name);
  // The caller's buffer holds the number, the colon and a name of at most
  // 1023 bytes.
  std::snprintf(buf, kTextSize + 4, "%d:%s", shown, name);
  return 1;
}

int bxrIsWindowRectUsable(const RECT* rect) {
  return rect ? bxrIsRectOnMonitor(reference_window(), rect) : 0;
}

int bxrWriteWinPosValue(HWND window, const char* name, int value) {
  RECT r;
  // Nothing is written unless the window's current rectangle lies on a monitor of the reference
  // window.
  if (!window || !name || !GetWindowRect(window, &r) || !bxrIsWindowRectUsable(&r)) return 0;
  const uint32_t v = static_cast<uint32_t>(value);
  // The value goes out as four little-endian bytes: 0x12345678 is stored as 78 56 34 12.
  const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16),
                              static_cast<unsigned char>(v >> 24)};
  return bxrWriteSettingofBinary("WINPOS", name, b, sizeof b);
}

int BxrGetWindowRectFromSectionEx(const char* name, HWND window, HWND reference, int move) {
  if (!name || !window) return 0;
  unsigned char stored[16] = {};
  // Only a stored value of exactly 16 bytes counts as a rectangle; any other result returns 0 and
  // the window is not touched.
  if (bxrReadSettingofBinary("WINPOS", name, stored, sizeof stored) != 16) return 0;
  const RECT r = bytes_rect(stored);
  int result = 16;
  if (move) {
    // With move the whole rectangle must be usable; abs keeps the size positive when stored
    // corners are swapped, e.g. left 300 and right 100 give a width of 200.
    if (bxrIsWindowRectUsable(&r))
      MoveWindow(window, r.left, r.top, std::abs(r.right - r.left), std::abs(r.bottom - r.top),
                 TRUE);
    else
      result = 0;
  } else {
    // Without move only the position is taken, with no monitor check; size, z-order and activation
    // stay as they are.
    SetWindowPos(window, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Runs on every path past the read, also when the rectangle was rejected, so the window ends up
  // on a monitor of `reference`.
  bxrKeepWindowOnMonitor(window, reference);
  return result;
}

int BxrGetWindowRectFromSection(const char* name, HWND window, int move) {
  // The owner window is the reference here, even when only the host window is set.
  return BxrGetWindowRectFromSectionEx(name, window, krbrowser::OwnerWindow().GetHandle(), move);
}

int BxrSetWindowRectToSection(const char* name, HWND window) {
  RECT r;
  if (!name || !window || !GetWindowRect(window, &r) || !bxrIsWindowRectUsable(&r)) return 0;
  unsigned char b[16];
  rect_bytes(r, b);
  return bxrWriteSettingofBinary("WINPOS", name, b, sizeof b);
}

void bxrSetRecentDataBaseMenu(const char* current) {
  // A blank current path or bit 0x10 of the application code leaves the menu untouched.
  if (bxrIsStrNullSpace(current) || (BxrgAppCode(nullptr) & 0x10)) return;
  HWND host = krbrowser::MenuHost().GetHandle();
  if (!host) host = krbrowser::HostWindow().GetHandle();
  HMENU bar = host ? GetMenu(host) : nullptr;
  HMENU menu = bar ? GetSubMenu(bar, 0) : nullptr;
  if (!menu) return;
  // Removing the separator before inserting it again keeps exactly one, however often this runs.
  DeleteMenu(menu, krlayer::kRecentMenuSeparator, MF_BYCOMMAND);
  InsertMenuA(menu, krlayer::kRecentMenuBefore, MF_BYCOMMAND | MF_SEPARATOR,
              krlayer::kRecentMenuSeparator, nullptr);
  // Clears ids kRecentMenuFirst through kRecentMenuFirst + kRecentCount, one more id than the
  // entries read below.
  for (int n = 0; n <= krlayer::kRecentCount; ++n)
    DeleteMenu(menu, static_cast<UINT>(krlayer::kRecentMenuFirst + n), MF_BYCOMMAND);
  std::vector<std::string> entries;
  for (int n = 1; n <= krlayer::kRecentCount; ++n)
    entries.push_back(krlayer::ReadRecentDataBasePath(n));
  for (const krlayer::MenuItem& item : krlayer::RecentMenuItems(current, entries)) {
    UINT flags = MF_BYCOMMAND | MF_STRING;
    if (item.id == krlayer::kRecentMenuFirst) flags |= MF_CHECKED;
    // Each item goes in just above the separator, so the items keep the order RecentMenuItems
    // gives; the item with the first id is the one checked.
    InsertMenuA(menu, krlayer::kRecentMenuSeparator, flags, static_cast<UINT_PTR>(item.id),
                item.text.c_str());
  }
}

int bxrChooseDataBaseFolder(HWND owner) {
  char start[MAX_PATH] = {};
  char current[kTextSize] = {};
  bxrGetDataBasePath(current);
  // The current path is cut to MAX_PATH to serve as the dialog's start folder.
  bxr_strncpy(start, current, sizeof start);
  char title[kTextSize] = {};
  KRResLoadString(KRRES_S_DBFOLDER_TITLE, title, sizeof title);
  char folder[MAX_PATH] = {};
  // A result of 0 or less means no folder was chosen, and the database path is left as it is.
  if (KRGetBrowseForFolder(owner, start, title, folder, sizeof folder) <= 0) return 0;
  return bxrSwitchDataBasePath(0, folder);
}

int bxrSetStatusByPartsIDString(const char* partsid) {
  bxrPartsIDAnalysis(partsid);
  int dbs = bxrPartsIDAnalysis_GetDataBaseStatus();
  int ols = bxrPartsIDAnalysis_GetOnLineStatus();
  // The online status counts only when the online function is on and bit 0x20 of the product type
  // is set.
  if (!bxrIsFuncOnLine() || !(bxrGetOnLineProductType() & 0x20)) ols = 0;
  if (dbs == 1) {
    bxrSetOnLineStatusByStatus(0);
  } else {
    // The internet library is reloaded on each call that reaches here, before ols is checked; a
    // failed load forces status 0, and with ols 1 status 1 is set only when the check does not
    // already give 1.
    if (!BxrWinInternet_Load() || ols == 0)
      bxrSetOnLineStatusByStatus(0);
    else if (ols != 1)
      bxrSetOnLineStatusByStatus(bxrReadOnLineStatusSetting());
    else if (BxrCheckOnLineStatus() != 1)
      bxrSetOnLineStatusByStatus(1);
    // Any database status other than 1 is stored as 0.
    dbs = 0;
  }
  bxrSetDataBaseStatus(dbs);
  // The analysis is released only after both statuses were read and applied.
  bxrPartsIDAnalysis_UnLoad();
  return 1;
}

int KRWriteCurPartsCodePartsID(void) {
  char model[kTextSize] = {}, partsid[kTextSize] = {}, code[kTextSize] = {}, maker[kTextSize] = {},
       link[kTextSize] = {};
  bxrGetPartsModelName(model, sizeof model);
  bxrGetCurPartsID(partsid, sizeof partsid);
  // The maker name fills `code` and the maker ID, as decimal text, fills `maker`; they are passed
  // in that order after the model and the parts ID.
  bxrGetMakerName(code, sizeof code);
  std::snprintf(maker, sizeof maker, "%d", bxrGetMakerID());
  bxrGetCurrentCatURL(link, sizeof link, nullptr, 0);
  return KRWritePartsCodePartsID(model, partsid, code, maker, link);
}

}  // extern "C"

// The hot-key combo 1163 above the catalog tree: its show status, filling it
// from krhotkey.ini, and selecting the part stored under a chosen or typed
// name.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "catalog_dialog_rules.h"
#include "catalog_panes.h"
#include "catalog_tree.h"
#include "core_api.h"
#include "favorites.h"
#include "browser_services.h"
#include "hotkeys.h"
#include "layer_settings.h"
#include "layer_utils.h"

namespace {

// Size of the buffers for the system information folder and the hot-key file name.
constexpr int kFileSize = 256;

// Whether bxrShowHotKeyCombo shows the combo (non-zero) or hides it; it starts as shown.
int g_show_status = 1;
// The hot-key name waiting for bxrSelectPendingHotKeyParts, which empties it whatever the outcome.
char g_pending[kHotKeyNameSize] = {};

// Null while the catalog dialog has no window, and every caller skips the combo in that case.
HWND combo() {
  HWND dialog = krbrowser::CatalogDialog().GetHandle();
  return dialog ? GetDlgItem(dialog, krbrowser::kCatHotKeyCombo) : nullptr;
}

std::string file_name() {
  char file[kFileSize] = {};
  // Empty when the system information folder is unknown or the full name does not fit.
  return bxrGetHotKeyIniFileName(file, sizeof file) > 0 ? file : "";
}

}  // namespace

namespace krbrowser {

int SysInfoFileName(const char* file, char* buf, int size) {
  // The buffer is zeroed first, so every failure below leaves an empty string and returns 0.
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  char folder[kFileSize] = {};
  if (KRGetSysInfoPathName(folder, sizeof folder) <= 0) return 0;
  const std::string name = std::string(folder) + file;
  // A name that would fill the whole buffer or more is refused rather than cut short.
  if (name.size() >= static_cast<size_t>(size)) return 0;
  return bxr_strncpy(buf, name.c_str(), size);
}

std::vector<HotKey> ReadHotKeys() {
  const std::string file = file_name();
  if (file.empty()) return {};
  return ReadHotKeys(file);
}

}  // namespace krbrowser

extern "C" {

int bxrGetHotKeyIniFileName(char* buf, int size) {
  return krbrowser::SysInfoFileName("krhotkey.ini", buf, size);
}

int KRSetHotKeyComboShowStatus(int show) {
  g_show_status = show;
  return 1;
}

int bxrGetHotKeyComboShowStatus(void) { return g_show_status; }

void bxrShowHotKeyCombo(void) {
  HWND box = combo();
  if (box) ShowWindow(box, g_show_status ? SW_SHOW : SW_HIDE);
}

void bxrFocusHotKeyCombo(void) {
  HWND box = combo();
  if (box && IsWindowVisible(box)) SetFocus(box);
}

int bxrFillHotKeyCombo(HWND catalog_dialog) {
  HWND box = catalog_dialog ? GetDlgItem(catalog_dialog, krbrowser::kCatHotKeyCombo) : nullptr;
  // Without an ini file name, the combo keeps its old items.
  if (!box || file_name().empty()) return 0;
  SendMessageA(box, CB_RESETCONTENT, 0, 0);
  std::vector<std::string> lines;
  for (const auto& k : krbrowser::ReadHotKeys()) {
    // Entries with a blank title are left out of the combo.
    if (bxrIsStrNullSpace(k.title.c_str())) continue;
    // The lines are kept so that HotKeyDropWidth can size the drop-down from all of them.
    lines.push_back(krbrowser::HotKeyComboLine(k.name, k.title, k.model));
    SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lines.back().c_str()));
  }
  SendMessageA(box, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(krbrowser::HotKeyDropWidth(lines)), 0);
  return 1;
}

int bxrSetPendingHotKey(const char* name) {
  if (!name || bxrIsStrNullSpace(name)) return 0;
  // A name longer than the buffer is cut by bxr_strncpy, and the length returned is the length
  // actually kept.
  bxr_strncpy(g_pending, name, sizeof g_pending);
  return static_cast<int>(std::strlen(g_pending));
}

int bxrGetPendingHotKey(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  return bxr_strncpy(buf, g_pending, size);
}

void bxrClearPendingHotKey(void) { std::memset(g_pending, 0, sizeof g_pending); }

int bxrSelectPendingHotKeyParts(void) {
  const std::string file = file_name();
  // The name is copied before it is cleared, so it survives bxrClearPendingHotKey.
  const std::string name = g_pending;
  bxrClearPendingHotKey();
  if (bxrIsStrNullSpace(name.c_str()) || file.empty()) return 0;
  const std::string partsid = krbrowser::HotKeyPartsID(file, name);
  // A name that is not found in the file selects nothing.
  if (partsid.empty()) return 0;
  const int result = KRSetPartsToCtlWithSetDataBaseStatus(partsid.c_str(), nullptr);
  // The result of setting the part is returned, whatever this favourite-link call does.
  bxrLeaveOtherFavoriteLink(bxrGetCatDlgWindowHandle(), partsid.c_str());
  return result;
}

}  // extern "C"

// Window-free rules of the view container and the command panel.
#include "pane_rules.h"

#include <algorithm>
#include <cstring>

namespace krbrowser {

// A view the part lacks is 0 whatever is_current says, so a current view without a view scores 0,
// not 2.
int ViewButtonStatus(bool has_view, bool is_current) {
  if (!has_view) return 0;
  return is_current ? 2 : 1;
}

// An out-of-range current (for example -1 after a part with no views) fails the first test and
// falls through to the scan, so the result is either a valid index whose has[] entry is true or
// -1.
int SettleCurrentView(const bool has[kViewCount], int current) {
  if (current >= 0 && current < kViewCount && has[current]) return current;
  for (int n = 0; n < kViewCount; ++n)
    if (has[n]) return n;
  return -1;
}

// The four swapped statuses pair up so that two flips give back the start; LayoutFlipMirrors is
// true for exactly these four, so a status that does not change never mirrors.
int FlipLayoutStatus(int status) {
  switch (status) {
    case 4: return 0;
    case 0: return 4;
    case 1: return 5;
    case 5: return 1;
    default: return status;
  }
}

bool LayoutFlipMirrors(int status) {
  return status == 0 || status == 1 || status == 4 || status == 5;
}

// A null or zero-sized out is left untouched; a null text leaves out empty. The length is the
// smallest of the text length, 299 and size - 1, so a 500-byte text into 1024 bytes keeps 299
// bytes and into 100 bytes keeps 99, always NUL-terminated.
void CutCaptionText(const char* text, char* out, size_t size) {
  if (!out || size == 0) return;
  out[0] = '\0';
  if (!text) return;
  size_t n = std::strlen(text);
  n = std::min(n, static_cast<size_t>(kCaptionTextMax));
  n = std::min(n, size - 1);
  std::memcpy(out, text, n);
  out[n] = '\0';
}

int LayoutCmdPanelRows(const CmdPanelRows& rows, CmdPanelSlot out[9]) {
  // Rows are 23 pixels; the slot counter steps 1.8 rows between buttons.
  constexpr double kRow = 23.0;
  int count = 0;
  auto put = [&](int id, double n, int height) {
    // The cast truncates, so 23 x 2.8 = 64.4 gives y 64.
    out[count++] = {id, static_cast<int>(kRow * n), height};
  };
  double n = 1.0;
  if (rows.output_shown) {
    put(1008, n, 23);
    n = 2.8;
  }
  if (rows.kestrel_info) {
    put(1234, n, 23);
    n += 1.8;
    put(1235, n, 23);
    n += 1.8;
  }
  if (rows.maker_link) {
    put(1129, n, 23);
    n += 1.8;
  }
  if (rows.import_shown) {
    put(1079, n, 23);
    n += 1.8;
  }
  put(1010, n, 23);
  n += 1.8;
  if (rows.cad_selector) {
    put(1164, n, 23);
    n += 1.0;
    // The combo is at least four rows high: three types give 92, six give 138.
    put(1166, n, 23 * std::max(rows.cad_types, 4));
    put(1165, n + 1.5, 23);
  }
  return count;
}

bool IsGeneralCadEditionOf(int product_type) {
  // For example 0x00080000 gives byte 8 and true; the signed cast does not change the test against
  // 8.
  const auto byte2 = static_cast<signed char>((static_cast<unsigned>(product_type) >> 16) & 0xFF);
  return byte2 == 8;
}

bool CadTypeComboShownFor(bool cad_var8, bool general_edition, int creation_mode) {
  return (cad_var8 || general_edition) && creation_mode != 1;
}

bool Offers3DOutEntries(unsigned attr, bool view3d_visible, int product_code, int data3d_count) {
  // When both bits are set the 0x4 rule decides and 0x8 is never looked at.
  if (attr & 0x4) return view3d_visible && (product_code & 0x1000);
  if (attr & 0x8) return view3d_visible && (product_code & 0x8000) && data3d_count > 0;
  return false;
}

CmdStates CmdStatesFor(int element_count, bool func_dxf_ex, bool func_kestrel_ex) {
  CmdStates s{};
  // A negative count is treated like zero.
  const bool any = element_count > 0;
  s.output = s.sheet = s.parts_list = any;
  // With elements an entry is enabled only when its switch is on; without,
  // an entry whose switch is on is greyed and the others are left alone.
  s.dxf_menu = func_dxf_ex ? (any ? 0 : 3) : -1;
  s.export_menu = func_kestrel_ex ? (any ? 0 : 3) : -1;
  return s;
}

bool ImportButtonEnabled(bool catalog_exists, bool edit_allowed, bool data_item, bool online,
                         bool online_edit_right) {
  // Offline, the online edit right is ignored.
  return catalog_exists && edit_allowed && data_item && (!online || online_edit_right);
}

namespace {
constexpr int kPasteFirst = 1099, kPasteLast = 1102;
}

bool PasteButtonDisabled(int button_id, int disabled_bits) {
  if (button_id < kPasteFirst || button_id > kPasteLast) return false;
  return (disabled_bits & PasteButtonResult(button_id)) != 0;
}

int PasteButtonResult(int button_id) {
  if (button_id < kPasteFirst || button_id > kPasteLast) return 0;
  // 1099 gives 1 and 1102 gives 8; bits 0x5 therefore disable 1099 and 1101.
  return 1 << (button_id - kPasteFirst);
}

namespace {

struct HostCmd {
  char export_text[kCmdTextSize] = {};
  char import_text[kCmdTextSize] = {};
  char exit_text[kCmdTextSize] = {};
  int export_hidden = 0;
  int import_hidden = 0;
};
// Every text starts empty and both flags 0 until the host calls the KRSet functions.
HostCmd g_host;

// The whole buffer is zeroed before copying, so a shorter text leaves no bytes of an earlier one;
// the return is the number of bytes kept, at most 255, and 0 for null.
int set_text(char (&buf)[kCmdTextSize], const char* text) {
  std::memset(buf, 0, sizeof buf);
  if (!text) return 0;
  const size_t n = std::min(std::strlen(text), static_cast<size_t>(kCmdTextSize - 1));
  std::memcpy(buf, text, n);
  return static_cast<int>(n);
}

}  // namespace

const char* HostExportCmdText() { return g_host.export_text; }
const char* HostImportCmdText() { return g_host.import_text; }
const char* HostExitCmdText() { return g_host.exit_text; }
// Any nonzero value the host passed counts as hidden.
bool HostHidesExportCmd() { return g_host.export_hidden != 0; }
bool HostHidesImportCmd() { return g_host.import_hidden != 0; }

}  // namespace krbrowser

extern "C" {

int KRSetExportCmdText(const char* text) { return krbrowser::set_text(krbrowser::g_host.export_text, text); }
int KRSetImportCmdText(const char* text) { return krbrowser::set_text(krbrowser::g_host.import_text, text); }
int KRSetExitCmdText(const char* text) { return krbrowser::set_text(krbrowser::g_host.exit_text, text); }
void KRSetExportCmdHideStatus(int hide) { krbrowser::g_host.export_hidden = hide; }
void KRSetImportCmdHideStatus(int hide) { krbrowser::g_host.import_hidden = hide; }

}  // extern "C"

// The model-number text dialog 115: text style, colour, mode, layer block
// and layer, sizes with their history lists, bold, italic, alignment and
// whether the text leaves the part's group.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "hv_dialogs.h"
#include "hvhost_ops.h"
#include "kr_dialog.h"
#include "parts_command.h"
#include "parts_settings.h"

namespace hvdlg {

namespace {

// Control ids of dialog 115: the check boxes, the lists they enable, and the bold, italic and
// group toggles.
enum {
  kStyleBox = 1095, kColorBox = 1096, kModeBox = 1097, kBlockBox = 1098, kLayerBox = 1099,
  kHeightBox = 1100, kRatioBox = 1109, kIntervalBox = 1110, kBold = 1103, kItalic = 1104,
  kGroupOut = 1093, kModeList = 1101, kStyleList = 1102, kColorList = 1105, kAlignList = 1106,
  kBlockList = 1107, kLayerList = 1108, kHeightList = 1111, kRatioList = 1112, kIntervalList = 1113,
};

// Each check box enables its control.
constexpr int kPairs[8][2] = {{kStyleBox, kStyleList}, {kColorBox, kColorList}, {kModeBox, kModeList},
                              {kBlockBox, kBlockList}, {kLayerBox, kLayerList}, {kHeightBox, kHeightList},
                              {kRatioBox, kRatioList}, {kIntervalBox, kIntervalList}};

// A number with 16 significant digits, a trailing "." removed.
std::string number_text(double v) {
  // %.16g keeps up to 16 significant digits. For example, 2.5 gives "2.5" and 3.0 gives "3".
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.16g", v);
  std::string s = buf;
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// Text past 255 bytes is cut off.
std::string window_text(HWND w) {
  char buf[256] = {};
  GetWindowTextA(w, buf, sizeof buf);
  return buf;
}

// An edit text that does not read as a number counts as empty.
std::string number_or_empty(const std::string& text) {
  double v = 0;
  // Keeps the whole edit text, not the parsed value, whenever ReadLeadingNumber accepts it.
  return hvset::ReadLeadingNumber(text.c_str(), &v) ? text : std::string();
}

// Edits a copy of the current text settings. OK saves the copy and then reloads the shared
// settings from storage.
class TextDialog115 : public krdlg::Dialog {
 public:
  explicit TextDialog115(HINSTANCE module)
      : Dialog(module, IDD_TEXT_TEMPLATE, "文字設定"), module_(module), s_(hvparts::CurrentTextSettings()) {
    OnCommand(IDOK, BN_CLICKED, [this] {
      Save();
      End(1);
    });
    OnCommand(IDCANCEL, BN_CLICKED, [this] { End(0); });
    for (const auto& pair : kPairs) OnCommand(pair[0], BN_CLICKED, [this] { Enable(); });
    // Picking a style copies its values into the ticked fields at once.
    OnCommand(kStyleList, CBN_SELCHANGE, [this] { CopyStyle(); });
  }
  static constexpr int IDD_TEXT_TEMPLATE = 115;

 protected:
  BOOL OnInitDialog() override {
    // Adds the host styles in host order, so a list index is the style number that CopyStyle
    // passes to TextStyle.
    const int styles = hvhost::TextStyleCount();
    for (int n = 0; n < styles; ++n) {
      uint8_t rec[hvhost::kTextStyleSize] = {};
      hvhost::TextStyle(n, rec);
      char name[33] = {};
      // The 32-byte name goes into a zeroed 33-byte buffer, so even a full-length name ends in a
      // terminator.
      std::memcpy(name, rec + hvhost::kTextStyleName, 32);
      SendDlgItemMessageA(hwnd(), kStyleList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    // Mode strings 26 to 27 and alignment strings 28 to 38 come from this module's string table.
    // Their list position is the stored index.
    for (int id = 26; id <= 27; ++id) AddString(kModeList, id);
    for (int id = 28; id <= 38; ++id) AddString(kAlignList, id);
    // The history lists are filled before the current values are written into the edit fields.
    for (const std::string& v : s_.height_list) AddText(kHeightList, v);
    for (const std::string& v : s_.ratio_list) AddText(kRatioList, v);
    for (const std::string& v : s_.interval_list) AddText(kIntervalList, v);
    Set(kStyleBox, s_.use_style);
    Select(kStyleList, s_.style);
    Set(kColorBox, s_.use_color);
    Select(kColorList, s_.color);
    Set(kModeBox, s_.use_plot_mode);
    Select(kModeList, s_.plot_mode);
    Set(kBlockBox, s_.use_block);
    Select(kBlockList, s_.block);
    Set(kLayerBox, s_.use_layer);
    Select(kLayerList, s_.layer);
    Set(kHeightBox, s_.use_height);
    SetDlgItemTextA(hwnd(), kHeightList, s_.height.c_str());
    Set(kRatioBox, s_.use_char_ratio);
    SetDlgItemTextA(hwnd(), kRatioList, s_.char_ratio.c_str());
    Set(kIntervalBox, s_.use_interval);
    SetDlgItemTextA(hwnd(), kIntervalList, s_.interval.c_str());
    Set(kBold, s_.bold);
    Set(kItalic, s_.italic);
    Set(kGroupOut, s_.group_status);
    // Alignment is stored one-based and the list is zero-based, so alignment 1 selects the first
    // entry.
    Select(kAlignList, s_.alignment - 1);
    // Runs last, so each list starts enabled or disabled to match its box.
    Enable();
    return TRUE;
  }

 private:
  void AddString(int list, int id) {
    char buf[64] = {};
    LoadStringA(module_, static_cast<UINT>(id), buf, sizeof buf);
    AddText(list, buf);
  }
  void AddText(int list, const std::string& text) {
    SendDlgItemMessageA(hwnd(), list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  void Set(int id, int on) { CheckDlgButton(hwnd(), id, on ? BST_CHECKED : BST_UNCHECKED); }
  int On(int id) { return IsDlgButtonChecked(hwnd(), id) == BST_CHECKED ? 1 : 0; }
  void Select(int id, int index) { SendDlgItemMessageA(hwnd(), id, CB_SETCURSEL, static_cast<WPARAM>(index), 0); }
  int Selected(int id) { return static_cast<int>(SendDlgItemMessageA(hwnd(), id, CB_GETCURSEL, 0, 0)); }
  void Enable() {
    for (const auto& pair : kPairs) EnableWindow(Item(pair[1]), On(pair[0]));
  }
  // A chosen host style gives its values to the controls whose box is ticked.
  void CopyStyle() {
    const int n = Selected(kStyleList);
    uint8_t rec[hvhost::kTextStyleSize] = {};
    // Returns without change when nothing is selected (-1) or the host gives no record for the
    // index.
    if (n < 0 || !hvhost::TextStyle(n, rec)) return;
    auto dbl = [&rec](int offset) {
      double v;
      // memcpy reads the 8-byte field at any offset in the byte record without alignment or
      // aliasing trouble.
      std::memcpy(&v, rec + offset, 8);
      return v;
    };
    int16_t color = 0;
    uint16_t flags = 0;
    std::memcpy(&color, rec + hvhost::kTextStyleColor, 2);
    std::memcpy(&flags, rec + hvhost::kTextStyleFlags, 2);
    if (On(kColorBox)) Select(kColorList, color);
    // Flag bit 0 set selects mode entry 0; bit 0 clear selects entry 1.
    if (On(kModeBox)) Select(kModeList, (flags & 1) ? 0 : 1);
    // A field is overwritten only when its box is ticked, so unticked fields keep what the user
    // typed.
    if (On(kHeightBox)) SetDlgItemTextA(hwnd(), kHeightList, number_text(dbl(hvhost::kTextStyleHeight)).c_str());
    if (On(kRatioBox)) SetDlgItemTextA(hwnd(), kRatioList, number_text(dbl(hvhost::kTextStyleRatio)).c_str());
    if (On(kIntervalBox)) SetDlgItemTextA(hwnd(), kIntervalList, number_text(dbl(hvhost::kTextStyleSpacing)).c_str());
  }
  // The history gets the raw edit texts, while the stored values keep only texts that read as
  // numbers. An unreadable height is saved as empty.
  void Save() {
    const std::string height = window_text(Item(kHeightList));
    const std::string ratio = window_text(Item(kRatioList));
    const std::string interval = window_text(Item(kIntervalList));
    hvset::AddToHistory(&s_.height_list, height);
    hvset::AddToHistory(&s_.ratio_list, ratio);
    hvset::AddToHistory(&s_.interval_list, interval);
    s_.use_style = On(kStyleBox);
    s_.style = Selected(kStyleList);
    s_.use_color = On(kColorBox);
    s_.color = Selected(kColorList);
    s_.use_plot_mode = On(kModeBox);
    s_.plot_mode = Selected(kModeList);
    s_.use_block = On(kBlockBox);
    s_.block = Selected(kBlockList);
    s_.use_layer = On(kLayerBox);
    s_.layer = Selected(kLayerList);
    s_.use_height = On(kHeightBox);
    s_.height = number_or_empty(height);
    s_.use_char_ratio = On(kRatioBox);
    s_.char_ratio = number_or_empty(ratio);
    s_.use_interval = On(kIntervalBox);
    s_.interval = number_or_empty(interval);
    s_.bold = On(kBold);
    s_.italic = On(kItalic);
    s_.group_status = On(kGroupOut);
    // Turns the zero-based selection back into one-based; no selection (-1) gives 0.
    s_.alignment = Selected(kAlignList) + 1;
    hvset::SaveTextSettings(s_);
    // The shared settings are reloaded from storage with the chosen style and mode, not copied
    // from s_.
    hvparts::CurrentTextSettings() = hvset::LoadTextSettings(s_.style, s_.plot_mode);
  }
  HINSTANCE module_;
  hvset::PartsTextSettings s_;
};

}  // namespace

int TextDialog(HINSTANCE module, HWND owner) {
  TextDialog115 d(module);
  return d.DoModal(owner) == 1 ? 1 : 0;
}

}  // namespace hvdlg

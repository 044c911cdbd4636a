// Rules of the catalog dialog and its command toolbar, without the platform:
// where the dialog's controls go, the background double click's layout
// switch, the catalog tree's popup menu, the toolbar's button order and
// chevron, the recent parts' time stamp, the hot-key names and combo lines,
// and the list comparison that sortable lists share. Tested natively.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "main_geometry.h"

namespace krbrowser {

// Catalog dialog controls.
constexpr int kCatTree = 1003;
constexpr int kCatFavorites = 1004;
constexpr int kCatSearchCombo = 1065;
constexpr int kCatListCombo = 1067;
constexpr int kCatHotKeyCombo = 1163;
constexpr int kPsButton = 1133;
constexpr int kPsText = 1134;
constexpr int kPsPage = 1135;
constexpr int kPsList = 1137;
constexpr int kPsCount = 1138;
constexpr int kPsLink = 1139;
constexpr int kPsAreaLeft = 1140;
constexpr int kPsAreaRight = 1141;
constexpr int kPsMode2 = 1142;
constexpr int kPsMode1 = 1143;
constexpr int kPsMode0 = 1146;

// Pane commands (toolbar buttons).
constexpr int kPaneCmdTree = 16898;
constexpr int kPaneCmdList = 16899;
constexpr int kPaneCmdSearch = 16900;
constexpr int kPaneCmdFavorites = 16901;
constexpr int kPaneCmdPartsSearch = 16906;

struct CtlPlace {
  int id = 0;
  Place place;
  bool operator==(const CtlPlace&) const = default;
};

// The places of the dialog's controls in client rectangle `c`; `combo_h` is
// the hot-key combo's client height, `hotkey_shown` whether it is visible,
// `spws` the main ini switch FUNC/SPWS. Sizes are absolute values.
std::vector<CtlPlace> LayoutCatDialog(const Edges& c, int combo_h, bool hotkey_shown, bool spws);

// The controls a pane shows, in the order they are shown (the last one takes
// the focus); the tree pane's hot-key combo is left to its own show status.
std::vector<int> PaneControls(int pane_command, bool spws);

// The main window's layout type after a double click on the catalog dialog's
// background: 0 and 1 swap, 4 and 5 swap, others stay.
int ToggleCatLayoutType(int type);

// The catalog tree's popup menu: command ids in order, 0 for a separator;
// `shown` false when no menu is shown. `host_has` tells which commands the
// host menu holds; 40023 is appended when the maker-link button is shown.
struct TreeMenuPlan {
  bool shown = false;
  std::vector<int> items;
};
TreeMenuPlan PlanCatTreeMenu(const std::function<bool(int)>& host_has, bool maker_link_shown);

// Command toolbar ------------------------------------------------------------

struct ToolBarEntry {
  int command = 0;  // a separator's is position * 1000
  bool separator = false;
  bool hidden = false;
  bool operator==(const ToolBarEntry&) const = default;
};
// The buttons in the order they are added (the hidden ones marked).
std::vector<ToolBarEntry> CmdToolBarButtons(bool online_pair);
// The positions at which separators are inserted, one at a time (each
// insertion shifts the buttons behind it); the last one is hidden.
std::vector<int> CmdToolBarSeparatorPositions(bool online_pair);
// The resulting order, separators marked.
std::vector<ToolBarEntry> CmdToolBarLayout(bool online_pair);
// The separators that stand with nothing visible between them and another
// visible separator, or with no visible button on one side: the ones to hide
// as well so that no two separators show next to each other. `bar` holds the
// items in order with their hidden states; the answer holds, for each item,
// whether it is such a separator (the first separator after a visible button
// is kept, the ones after it up to the next visible button are not).
std::vector<bool> CmdToolBarLoneSeparators(const std::vector<ToolBarEntry>& bar);
// The default width of a button, 0 for one whose size the toolbar computes.
int CmdToolBarDefaultWidth(int command);
// The width from a TOOLBARWIDTH text: its number when above 0, else the
// default.
int CmdToolBarWidth(const char* setting, int default_width);

// The first position of the chevron menu: buttons' left and right screen
// edges in order, the band's left and right edges. The first button not
// wholly inside starts the menu behind it when at least 32 pixels of it are
// visible, else at itself; when all fit, the menu starts behind position 0.
struct Span {
  int left = 0, right = 0;
};
int ChevronMenuStart(const std::vector<Span>& buttons, int band_left, int band_right);

// The band's minimum height: (integer part of frame height × 1.5) / 2 plus
// the button height.
int CmdBandMinHeight(int frame_height, int button_height);

// Recent parts ---------------------------------------------------------------

// The local time record as the profile-structure write stores it: eight
// 16-bit little-endian fields, two upper-case hex digits a byte, then the
// sum of the bytes modulo 256.
struct LocalTime {
  uint16_t year, month, day_of_week, day, hour, minute, second, milliseconds;
};
std::string ProfileTimeText(const LocalTime& t);

// Hot keys -------------------------------------------------------------------

// Whether a typed hot-key name may be stored: ASCII letters and digits only
// (blank passes: adding then stops quietly). A name equal to the index
// section KESTRELINFO in any case is refused, since its section would be
// the index itself.
bool HotKeyNameAccepted(const char* name);
// A combo line: "name:title", with " / model" when a model name is given.
std::string HotKeyComboLine(const std::string& name, const std::string& title,
                            const std::string& model);
// The drop-down width of the lines: longest byte length × 6.
int HotKeyDropWidth(const std::vector<std::string>& lines);
// The name a chosen combo line stands for: the text up to its first ':'.
std::string HotKeyNameOfLine(const std::string& line);

// Sortable lists -------------------------------------------------------------

// Compares two texts without regard to ASCII letter case, a double-byte
// character as a whole; direction 1 ascending, any other value descending.
int CompareListTexts(const char* a, const char* b, int direction);
// Flips a column's sort direction: 1 becomes 2, anything else 1.
int FlipSortDirection(int direction);

}  // namespace krbrowser

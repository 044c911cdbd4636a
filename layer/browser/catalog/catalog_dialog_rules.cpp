/*
 * Computes the catalog dialog's pure layout and menu data, with no window calls: control
 * rectangles from the client edges, which controls each pane shows, the tree context menu plan,
 * and the command toolbar's buttons, separators, widths and chevron start. It also formats the
 * profile time text, checks and splits hot-key combo lines, and compares list texts. The toolbar
 * helpers build on each other: CmdToolBarLayout merges CmdToolBarButtons with
 * CmdToolBarSeparatorPositions, and CmdToolBarLoneSeparators then marks the separators that end up
 * with no button beside them.
 */
#include "catalog_dialog_rules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "kr_port.h"

namespace krbrowser {

namespace {

// Takes the absolute width and height, so a size that goes negative in a small client area is
// turned positive rather than passed on negative.
Place abs_place(int x, int y, int w, int h) { return {x, y, std::abs(w), std::abs(h)}; }

}  // namespace

std::vector<CtlPlace> LayoutCatDialog(const Edges& c, int combo_h, bool hotkey_shown, bool spws) {
  const int w = c.right - c.left;
  const int h = combo_h;
  // The tree starts one combo height plus 8 below the top edge when the hot-key combo shows;
  // otherwise it starts at a fixed 8, whatever c.top is.
  const int t = hotkey_shown ? c.top + h + 8 : 8;
  std::vector<CtlPlace> out = {
      {kCatHotKeyCombo, abs_place(c.left, c.top + 6, c.right, 210)},
      {kCatTree, abs_place(c.left, t, w, c.bottom - t)},
      {kCatFavorites, abs_place(c.left, c.top + 6, w, c.bottom - (c.top + 6))},
      {kCatListCombo, abs_place(c.left, c.top + 6, w, c.bottom - (c.top + 6))},
      {kCatSearchCombo, abs_place(c.left, c.top + 6, w, c.bottom - (c.top + 6))},
      {kPsText, abs_place(c.left, c.top + 6, w - 75, 210)},
      {kPsButton, abs_place(w - 75, c.top + 6, 75, 21)},
  };
  // The spws layout adds the three mode buttons, the paging controls and a fixed bottom link. The
  // other layout puts the link and count in one row below the combo height, with the list filling
  // the rest.
  if (spws) {
    const std::vector<CtlPlace> more = {
        {kPsMode0, abs_place(c.left + 2, c.top + 31, 78, 20)},
        {kPsMode1, abs_place(82, c.top + 31, 48, 20)},
        {kPsMode2, abs_place(134, c.top + 31, 44, 20)},
        {kPsCount, abs_place(c.left, c.top + 55, c.right - 100, 20)},
        {kPsAreaRight, abs_place(c.right - 20, c.top + 55, 20, 20)},
        {kPsAreaLeft, abs_place(c.right - 100, c.top + 55, 20, 20)},
        {kPsPage, abs_place(c.right - 80, c.top + 55, 60, 200)},
        {kPsList, abs_place(c.left, c.top + 79, w, c.bottom - c.top - 103)},
        {kPsLink, abs_place(c.right - 100, c.bottom - 21, 100, 21)},
    };
    out.insert(out.end(), more.begin(), more.end());
  } else {
    const std::vector<CtlPlace> more = {
        {kPsLink, abs_place(4, c.top + h + 29, 112, 21)},
        {kPsCount, abs_place(124, c.top + h + 29, w - 128, 21)},
        {kPsList, abs_place(c.left, c.top + h + 54, w, c.bottom - h - 54)},
    };
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

// Any command that isn't one of the four pane commands falls back to showing the tree alone.
std::vector<int> PaneControls(int pane_command, bool spws) {
  switch (pane_command) {
    case kPaneCmdList:
      return {kCatListCombo};
    case kPaneCmdSearch:
      return {kCatSearchCombo};
    case kPaneCmdFavorites:
      return {kCatFavorites};
    case kPaneCmdPartsSearch:
      if (spws)
        return {kPsButton, kPsText, kPsList, kPsCount, kPsLink,
                kPsMode0,  kPsMode1, kPsMode2, kPsPage, kPsAreaLeft, kPsAreaRight};
      return {kPsButton, kPsText, kPsList, kPsCount, kPsLink};
    default:
      return {kCatTree};
  }
}

// Swaps 0 with 1 and 4 with 5; every other type comes back unchanged.
int ToggleCatLayoutType(int type) {
  switch (type) {
    case 0:
      return 1;
    case 1:
      return 0;
    case 4:
      return 5;
    case 5:
      return 4;
    default:
      return type;
  }
}

TreeMenuPlan PlanCatTreeMenu(const std::function<bool(int)>& host_has, bool maker_link_shown) {
  static const int kCopied[] = {40032, 40033, 40034, 40042, 40039,
                                40040, 40043, 40035, 40048, 40049};
  static const int kSeparatedBefore[] = {40042, 40040, 40035, 40048};
  TreeMenuPlan plan;
  // Separators are planned only when the host has 40049. Each separator is a 0 entry placed before
  // the listed ids and once more after the copied block.
  const bool separators = host_has(40049);
  for (int id : kCopied) {
    if (!host_has(id)) continue;
    if (separators && std::find(std::begin(kSeparatedBefore), std::end(kSeparatedBefore), id) !=
                          std::end(kSeparatedBefore))
      plan.items.push_back(0);
    plan.items.push_back(id);
  }
  if (separators) plan.items.push_back(0);
  if (maker_link_shown) plan.items.push_back(40023);
  // If the host lacks either of the two closing commands, the whole plan is dropped and an empty
  // plan comes back, even when earlier items were collected.
  if (!host_has(40022) || !host_has(40041)) return {};
  plan.items.push_back(40022);
  plan.items.push_back(40041);
  plan.shown = true;
  return plan;
}

std::vector<ToolBarEntry> CmdToolBarButtons(bool online_pair) {
  static const ToolBarEntry kOnlinePair[] = {{16902}, {16909, false, true}};
  static const ToolBarEntry kRest[] = {{16903}, {16898}, {16899}, {16900},
                                       {16901}, {16910}, {16906, false, true}};
  std::vector<ToolBarEntry> bar;
  bar.reserve(1 + std::size(kOnlinePair) + std::size(kRest));
  // The first button is always there; the two online buttons go between it and the rest only when
  // online_pair is set.
  bar.push_back({16907});
  if (online_pair) bar.insert(bar.end(), std::begin(kOnlinePair), std::end(kOnlinePair));
  bar.insert(bar.end(), std::begin(kRest), std::end(kRest));
  return bar;
}

std::vector<int> CmdToolBarSeparatorPositions(bool online_pair) {
  // Example with online_pair: p is 7, giving separators at 1, 2, 4, 6, 7, 9, 11, 13, 15. That
  // makes 10 buttons plus 9 separators, 19 entries in all.
  const int p = online_pair ? 7 : 5;
  std::vector<int> at = {1, 2};
  if (online_pair)
    at.insert(at.end(), {4, 6, 7});
  else
    at.insert(at.end(), {4, 5});
  at.insert(at.end(), {p + 2, p + 4, p + 6, p + 8});
  return at;
}

std::vector<ToolBarEntry> CmdToolBarLayout(bool online_pair) {
  std::vector<ToolBarEntry> bar = CmdToolBarButtons(online_pair);
  const std::vector<int> at = CmdToolBarSeparatorPositions(online_pair);
  // The positions ascend, so inserting them in order leaves each separator at its listed index in
  // the final bar. Its command is the index times 1000; the one at 4 gets 4000.
  for (size_t i = 0; i < at.size(); ++i) {
    const bool last = i + 1 == at.size();
    bar.insert(bar.begin() + at[i], ToolBarEntry{at[i] * 1000, true, last});
  }
  return bar;
}

std::vector<bool> CmdToolBarLoneSeparators(const std::vector<ToolBarEntry>& bar) {
  std::vector<bool> lone(bar.size(), false);
  // Whether a visible button stands since the last separator kept (or the start).
  bool button_before = false;
  for (size_t i = 0; i < bar.size(); ++i) {
    if (bar[i].hidden) continue;
    if (!bar[i].separator) {
      button_before = true;
      continue;
    }
    if (button_before)
      button_before = false;
    else
      lone[i] = true;
  }
  // A separator after the last visible button has nothing on its right.
  for (size_t i = bar.size(); i-- > 0;) {
    if (bar[i].hidden) continue;
    if (!bar[i].separator) break;
    lone[i] = true;
  }
  return lone;
}

int CmdToolBarDefaultWidth(int command) {
  switch (command) {
    case 16907:
      return 80;
    case 16898:
      return 60;
    case 16899:
      return 80;
    case 16900:
      return 60;
    case 16901:
      return 89;
    case 16902:
      return 70;
    case 16909:
      return 110;
    case 16910:
      return 110;
    default:
      return 0;
  }
}

int CmdToolBarWidth(const char* setting, int default_width) {
  // The setting is read as a decimal number; null, unparseable or non-positive text gives the
  // default width.
  const int stored = setting ? std::atoi(setting) : 0;
  return stored > 0 ? stored : default_width;
}

int ChevronMenuStart(const std::vector<Span>& buttons, int band_left, int band_right) {
  for (size_t i = 0; i < buttons.size(); ++i) {
    const Span& b = buttons[i];
    // Buttons lying wholly inside the band are skipped. If every button fits, the result is 0.
    if (b.left >= band_left && b.right <= band_right) continue;
    const int visible = std::max(0, std::min(b.right, band_right) - std::max(b.left, band_left));
    // The first cut button starts the menu when at least 32 of it shows; otherwise the one before
    // it does, which is -1 when the first button is cut.
    return visible >= 32 ? static_cast<int>(i) : static_cast<int>(i) - 1;
  }
  return 0;
}

int CmdBandMinHeight(int frame_height, int button_height) {
  // Example: a frame height of 10 gives 15 / 2 = 7, plus the button height.
  return static_cast<int>(frame_height * 1.5) / 2 + button_height;
}

std::string ProfileTimeText(const LocalTime& t) {
  const uint16_t fields[8] = {t.year, t.month, t.day_of_week, t.day,
                              t.hour, t.minute, t.second, t.milliseconds};
  std::string out;
  unsigned sum = 0;
  char hex[4];
  for (uint16_t f : fields) {
    // Each field is written as two hex bytes, low byte first, so 0x0102 becomes "0201". The bytes
    // are summed as they go.
    for (unsigned byte : {f & 0xFFu, (f >> 8) & 0xFFu}) {
      std::snprintf(hex, sizeof hex, "%02X", byte);
      out += hex;
      sum += byte;
    }
  }
  // The last two hex digits are the low byte of the sum of all 16 bytes.
  std::snprintf(hex, sizeof hex, "%02X", sum & 0xFFu);
  return out + hex;
}

bool HotKeyNameAccepted(const char* name) {
  // A null name is accepted. Any byte other than an ASCII letter or digit rejects the name.
  if (!name) return true;
  for (const char* p = name; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!alnum) return false;
  }
  // An empty name gets past the loop and is accepted. The one reserved name is rejected whatever
  // its ASCII case, since the compare folds letters.
  return CompareListTexts(name, "KESTRELINFO", 1) != 0;
}

std::string HotKeyComboLine(const std::string& name, const std::string& title,
                            const std::string& model) {
  // A model made only of spaces and tabs, or empty, leaves out the " / model" part.
  const bool blank = model.find_first_not_of(" \t") == std::string::npos;
  return blank ? name + ":" + title : name + ":" + title + " / " + model;
}

int HotKeyDropWidth(const std::vector<std::string>& lines) {
  size_t longest = 0;
  for (const auto& l : lines) longest = std::max(longest, l.size());
  // Six units for each character of the longest line; an empty list gives 0.
  return static_cast<int>(longest) * 6;
}

// With no ':' in the line, find gives npos and the whole line is returned.
std::string HotKeyNameOfLine(const std::string& line) { return line.substr(0, line.find(':')); }

int CompareListTexts(const char* a, const char* b, int direction) {
  // Null texts compare as empty.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a ? a : "");
  const unsigned char* q = reinterpret_cast<const unsigned char*>(b ? b : "");
  int result = 0;
  // A trail byte is compared as it stands, never folded as a letter.
  bool p_trail = false;
  for (;; ++p, ++q) {
    int c = *p, d = *q;
    if (!p_trail) {
      // Only ASCII letters are folded, and only while the byte isn't the trail of a double-byte
      // character. Bytes past 127 compare as unsigned values.
      if (c >= 'A' && c <= 'Z') c += 32;
      if (d >= 'A' && d <= 'Z') d += 32;
    }
    if (c != d || c == 0) {
      result = c - d;
      break;
    }
    // The bytes were equal, so the lead-byte test on p holds for q as well.
    p_trail = !p_trail && kr_is_lead_byte(static_cast<unsigned char>(*p));
  }
  const int sign = result < 0 ? -1 : result > 0 ? 1 : 0;
  // Direction 1 keeps the ascending sign; any other value reverses it.
  return direction == 1 ? sign : -sign;
}

// 1 becomes 2, and every other value becomes 1.
int FlipSortDirection(int direction) { return direction == 1 ? 2 : 1; }

}  // namespace krbrowser

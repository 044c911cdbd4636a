// The catalog dialog's panes and the command toolbar in the main command
// window on the packed sample catalog: each pane shows exactly its controls
// where the layout table puts them, the catalog combos fill and select, the
// background double click switches the layout, and the toolbar holds its
// buttons in order, switches panes and the user database, lists clipped
// buttons in its chevron menu and can be removed for an embedding host.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bxrbase/modelname.h"
#include "catalog_browser_fixture.h"
#include "catalog_dialog_rules.h"
#include "catalog_panes.h"
#include "cmd_toolbar_internal.h"
#include "layer_edition.h"
#include "layer_window_utils.h"
#include "main_geometry.h"
#include "online_edit.h"
#include "toolbar_buttons_internal.h"
#include "sample_catalog_ids.h"

namespace {

using layertest::CatalogBrowser;

constexpr int kAllControls[] = {1003, 1004, 1065, 1067, 1163, 1133, 1134, 1135,
                                1137, 1138, 1139, 1140, 1141, 1142, 1143, 1146};

void move_main(HWND host) { BxrMoveMainDialog(host); }

class CatalogDialog : public CatalogBrowser {
 protected:
  HWND Main() const { return krbrowser::MainDialog().GetHandle(); }
  HWND Dlg() const { return krbrowser::CatalogDialog().GetHandle(); }
  HWND Bar() const { return bxrGetCmdToolBarWnd(Main()); }
  // A toolbar command chosen from a menu (no control).
  void Menu(int id) {
    SendMessageA(Main(), WM_COMMAND, static_cast<WPARAM>(id), 0);
    krtest::PumpMessages();
  }
  std::set<int> Visible() const {
    std::set<int> out;
    for (int id : kAllControls)
      if (IsWindowVisible(GetDlgItem(Dlg(), id))) out.insert(id);
    return out;
  }
  krbrowser::Place PlaceOf(int id) const {
    RECT r = {};
    bxrGetWindowRectInParent(GetDlgItem(Dlg(), id), Dlg(), &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
  }
  std::string ComboText(int id, int index) const {
    char text[512] = {};
    SendDlgItemMessageA(Dlg(), id, CB_GETLBTEXT, static_cast<WPARAM>(index),
                        reinterpret_cast<LPARAM>(text));
    return text;
  }
  int ComboCount(int id) const {
    return static_cast<int>(SendDlgItemMessageA(Dlg(), id, CB_GETCOUNT, 0, 0));
  }
  int ReadInt(const char* section, const char* key) const {
    int value = -1;
    bxrReadSettingofBinary(section, key, &value, sizeof value);
    return value;
  }
};

TEST_F(CatalogDialog, EachPaneShowsExactlyItsControlsWhereTheTablePutsThem) {
  for (int spws : {0, 1}) {
    bxrWritePrivateInifileString("FUNC", "SPWS", spws ? "1" : "0");
    krtest::HostWindow host(1000, 700, move_main);
    ASSERT_NE(Create(host, "CATID=4\t"), nullptr);
    for (int pane : {16899, 16900, 16901, 16906, 16898}) {
      Menu(pane);
      EXPECT_EQ(bxrGetCatPaneButton(Main()), pane);
      const std::vector<int> want = krbrowser::PaneControls(pane, spws != 0);
      std::set<int> shown(want.begin(), want.end());
      if (pane == 16898) shown.insert(1163);  // the hot-key combo above the tree
      EXPECT_EQ(Visible(), shown) << "pane " << pane << " SPWS " << spws;
      RECT c;
      GetClientRect(Dlg(), &c);
      RECT field = {};
      GetClientRect(GetDlgItem(Dlg(), 1163), &field);
      for (const auto& p : krbrowser::LayoutCatDialog({c.left, c.top, c.right, c.bottom},
                                                      field.bottom, pane == 16898, spws != 0)) {
        if (!shown.count(p.id)) continue;
        const krbrowser::Place got = PlaceOf(p.id);
        const bool combo = p.id == 1163 || p.id == 1065 || p.id == 1067 || p.id == 1134 ||
                           p.id == 1135;
        // A combo's window is its selection field; the height given is the
        // drop-down list's.
        EXPECT_EQ(got.x, p.place.x) << p.id;
        EXPECT_EQ(got.y, p.place.y) << p.id;
        EXPECT_EQ(got.w, p.place.w) << p.id;
        if (!combo) {
          EXPECT_EQ(got.h, p.place.h) << p.id << " pane " << pane;
        }
      }
    }
    if (spws == 0) {
      UpdateWindow(host.hwnd());
      krtest::PixelProbe probe(host.hwnd());
      EXPECT_FALSE(probe.SaveArtifact("catalog_tree_pane_with_hotkey_combo").empty());
    }
    DestroyWindow(Main());
    krtest::PumpMessages();
  }
}

TEST_F(CatalogDialog, CatalogListIsFilledOnceAndSelectsItsCatalog) {
  krtest::HostWindow host(1000, 700, move_main);
  ASSERT_NE(Create(host, "CATID=4\t"), nullptr);
  Menu(16899);
  const int count = ComboCount(1067);
  ASSERT_GT(count, 5);
  // Every catalog once, its ID as the item data.
  int nut = -1;
  for (int i = 0; i < count; ++i)
    if (SendDlgItemMessageA(Dlg(), 1067, CB_GETITEMDATA, i, 0) == kHexNut) nut = i;
  ASSERT_GE(nut, 0);
  // A later visit leaves the entries as they are.
  SendDlgItemMessageA(Dlg(), 1067, CB_DELETESTRING, count - 1, 0);
  Menu(16898);
  Menu(16899);
  EXPECT_EQ(ComboCount(1067), count - 1);
  // Choosing an entry selects its catalog.
  SendDlgItemMessageA(Dlg(), 1067, CB_SETCURSEL, static_cast<WPARAM>(nut), 0);
  SendMessageA(Dlg(), WM_COMMAND, MAKEWPARAM(1067, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(Dlg(), 1067)));
  krtest::PumpMessages();
  EXPECT_EQ(SelectedID(), kHexNut);
  // A double click on an entry returns to the tree pane.
  SendMessageA(Dlg(), WM_COMMAND, MAKEWPARAM(1067, CBN_DBLCLK),
               reinterpret_cast<LPARAM>(GetDlgItem(Dlg(), 1067)));
  EXPECT_EQ(bxrGetCatPaneButton(Main()), 16898);
  EXPECT_TRUE(IsWindowVisible(Tree()));
}

TEST_F(CatalogDialog, EnterInTheSearchComboListsTheNutOfItsStandard) {
  krtest::HostWindow host(1000, 700, move_main);
  ASSERT_NE(Create(host, "CATID=4\t"), nullptr);
  Menu(16900);
  HWND combo = GetDlgItem(Dlg(), 1065);
  SetWindowTextA(combo, "4032");
  // What the subclassed edit field sends on Enter.
  SendMessageA(Dlg(), 1125, reinterpret_cast<WPARAM>(combo), 1065);
  krtest::PumpMessages();
  ASSERT_GE(ComboCount(1065), 1);
  int nut = -1;
  for (int i = 0; i < ComboCount(1065); ++i) {
    EXPECT_NE(ComboText(1065, i).find("4032"), std::string::npos) << ComboText(1065, i);
    if (SendMessageA(combo, CB_GETITEMDATA, i, 0) == kHexNut) nut = i;
  }
  ASSERT_GE(nut, 0);
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(nut), 0);
  SendMessageA(Dlg(), WM_COMMAND, MAKEWPARAM(1065, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  krtest::PumpMessages();
  EXPECT_EQ(SelectedID(), kHexNut);
  // Enter anywhere else puts the focus on the tree.
  SendMessageA(Dlg(), 1125, 0, 4242);
  EXPECT_EQ(GetFocus(), Tree());
}

TEST_F(CatalogDialog, OfflineWithTheOnlineOnlyBitNothingIsFilled) {
  layertest::EditionKeeper keep;
  krtest::HostWindow host(1000, 700, move_main);
  ASSERT_NE(Create(host, "CATID=4\t", layertest::kStandaloneCode), nullptr);
  EXPECT_EQ(TreeView_GetCount(Tree()), 0u);
  Menu(16899);
  EXPECT_EQ(ComboCount(1067), 0);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(Dlg(), 1067)));
  Menu(16900);
  SetDlgItemTextA(Dlg(), 1065, "4032");
  SendMessageA(Dlg(), 1125, reinterpret_cast<WPARAM>(GetDlgItem(Dlg(), 1065)), 1065);
  EXPECT_EQ(ComboCount(1065), 0);
  Menu(16898);
  EXPECT_EQ(TreeView_GetCount(Tree()), 0u);
}

TEST_F(CatalogDialog, BackgroundDoubleClickSwitchesTheLayoutAndSavesIt) {
  krtest::HostWindow host(1000, 700, move_main);
  ASSERT_NE(Create(host, "CATID=4\t"), nullptr);
  const bxrMainDialogRecord* rec = krbrowser::MainRecord(Main());
  for (int type : {0, 1, 2, 3, 4, 5}) {
    bxrWriteSettingofBinary("WINPOS", "STATUS", &type, sizeof type);
    SendMessageA(Dlg(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    const int now = ReadInt("WINPOS", "STATUS");
    EXPECT_EQ(now, krbrowser::ToggleCatLayoutType(type)) << type;
    // The panes follow the new type at once.
    RECT c, r;
    GetClientRect(Main(), &c);
    RECT bar;
    GetClientRect(GetParent(Bar()), &bar);
    c.top = bar.bottom + 4;
    const int b = krbrowser::SplitterBarSize(GetSystemMetrics(SM_CXFRAME));
    const int by = krbrowser::SplitterBarSize(GetSystemMetrics(SM_CYFRAME));
    const auto p = krbrowser::LayoutMainPanes(now, {c.left, c.top, c.right, c.bottom},
                                              static_cast<int>(rec->splitter_x),
                                              static_cast<int>(rec->splitter_y), b, by);
    bxrGetWindowRectInParent(Dlg(), Main(), &r);
    EXPECT_EQ(r.left, p.catalog.x) << type;
    EXPECT_EQ(r.top, p.catalog.y) << type;
  }
}

// Toolbar ---------------------------------------------------------------------

struct Button {
  int command;
  bool hidden;
  bool operator==(const Button&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Button& b) {
  return os << b.command << (b.hidden ? "h" : "");
}

std::vector<Button> buttons_of(HWND toolbar) {
  std::vector<Button> out;
  const int n = static_cast<int>(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    TBBUTTON b = {};
    SendMessageA(toolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b));
    out.push_back({b.idCommand, (b.fsState & TBSTATE_HIDDEN) != 0});
  }
  return out;
}

int width_of(HWND toolbar, int command) {
  TBBUTTONINFOA info = {};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_SIZE;
  SendMessageA(toolbar, TB_GETBUTTONINFOA, command, reinterpret_cast<LPARAM>(&info));
  return info.cx;
}

// The menu set-up at creation shows the user database button only where
// catalog editing is on.
bool user_database_hidden(int command) {
  return command == 16903 && !(bxrIsEditEnabled(0) && bxrIsFuncEdit());
}

// The separators hidden as well because nothing visible stands between them
// and the one before: the second of each pair the fixed positions make, and
// the one behind the user database button when that button is hidden.
bool lone_separator(int command, bool online_pair) {
  const bool no_database = user_database_hidden(16903);
  if (online_pair) return command == 2000 || command == 7000 || (no_database && command == 9000);
  return command == 2000 || command == 5000 || (no_database && command == 4000);
}

TEST_F(CatalogDialog, ToolBarHoldsItsButtonsInOrderWithTheMainIniSettings) {
  struct Case {
    const char* width;      // TOOLBARWIDTH/16898
    const char* invisible;  // INVISIBLE/16899
    int want_width;
  } cases[] = {{"abc", nullptr, 60}, {"0", "0", 60}, {"150", "1", 150}};
  for (const Case& c : cases) {
    bxrWritePrivateInifileString("TOOLBARWIDTH", "16898", c.width);
    bxrWritePrivateInifileString("INVISIBLE", "16899", c.invisible ? c.invisible : "");
    krtest::HostWindow host(1000, 700, move_main);
    ASSERT_NE(Create(host, "CATID=4\t"), nullptr);
    std::vector<Button> want;
    for (const auto& e : krbrowser::CmdToolBarLayout(false)) {
      const bool hidden_by_ini =
          c.invisible && std::string(c.invisible) == "1" && (e.command == 16899 || e.command == 7000);
      want.push_back({e.command, e.hidden || hidden_by_ini || user_database_hidden(e.command) ||
                                     lone_separator(e.command, false)});
    }
    EXPECT_EQ(buttons_of(Bar()), want) << c.width;
    EXPECT_EQ(width_of(Bar(), 16898), c.want_width) << c.width;
    EXPECT_EQ(width_of(Bar(), 16901), 89);
    // Texts come from the language library by command id.
    char text[64] = {};
    SendMessageA(Bar(), TB_GETBUTTONTEXTA, 16898, reinterpret_cast<LPARAM>(text));
    EXPECT_STRNE(text, "");
    // No recent part yet: the drop-down is disabled.
    EXPECT_FALSE(SendMessageA(Bar(), TB_ISBUTTONENABLED, 16907, 0));
    DestroyWindow(Main());
    krtest::PumpMessages();
  }
}

// Every button of the default widths shows its whole text (with its image and
// drop-down arrow), the online pair as well. A toolbar sizes a button to its
// text with two pixels to spare (a button of 89 shows the five characters
// that such a toolbar makes 91 wide).
TEST_F(CatalogDialog, ToolBarButtonsShowTheirWholeTexts) {
  constexpr int kSpare = 2;
  bxrWritePrivateInifileString("FUNC", "ONLINE", "1");
  bxrSetProductType(bxrGetProductType() | 0x20);
  krtest::HostWindow host(1000, 700, move_main);
  ASSERT_NE(Create(host, "CATID=4\t"), nullptr);
  for (int command : {16907, 16902, 16909, 16898, 16899, 16900, 16901, 16910}) {
    const int need = krtest::ToolbarButtonNeed(Bar(), command);
    ASSERT_GT(need, 0) << command;
    // A hidden button (the edit mode) has no width until it is shown.
    const bool hidden = SendMessageA(Bar(), TB_ISBUTTONHIDDEN, command, 0) != 0;
    if (hidden) bxrShowToolBarButton(Bar(), command);
    EXPECT_GE(width_of(Bar(), command), need - kSpare) << command;
    if (hidden) bxrHideToolBarButton(Bar(), command);
  }
  krtest::PixelProbe(GetParent(Bar())).SaveArtifact("layer_command_toolbar");
}

// The items the toolbar lays out, by their rectangles from left to right (a
// hidden item has an empty one): command ids, separators as 0.
std::vector<int> shown_in_row(HWND toolbar) {
  std::vector<std::pair<LONG, int>> row;
  const int n = static_cast<int>(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    RECT r = {};
    TBBUTTON b = {};
    SendMessageA(toolbar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    SendMessageA(toolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b));
    if (r.right > r.left) row.push_back({r.left, (b.fsStyle & BTNS_SEP) ? 0 : b.idCommand});
  }
  std::sort(row.begin(), row.end());
  std::vector<int> out;
  for (const auto& item : row) out.push_back(item.second);
  return out;
}

// No two separators stand side by side on the toolbar and none stands at
// either end, whichever buttons the edit right and the online session show.
TEST_F(CatalogDialog, ToolBarShowsNoSeparatorsSideBySide) {
  auto check = [&](const char* state) {
    const std::vector<int> row = shown_in_row(Bar());
    ASSERT_FALSE(row.empty()) << state;
    EXPECT_NE(row.front(), 0) << state;
    EXPECT_NE(row.back(), 0) << state;
    for (size_t i = 1; i < row.size(); ++i)
      EXPECT_FALSE(row[i - 1] == 0 && row[i] == 0) << state << ": at " << i;
  };
  for (bool online_pair : {false, true}) {
    if (online_pair) {
      bxrWritePrivateInifileString("FUNC", "ONLINE", "1");
      bxrSetProductType(bxrGetProductType() | 0x20);
    }
    krtest::HostWindow host(1000, 700, move_main);
    ASSERT_NE(Create(host, "CATID=4\t"), nullptr);
    krtest::PumpMessages();
    if (!online_pair)
      krtest::PixelProbe(GetParent(Bar())).SaveArtifact("layer_command_toolbar_separators");
    check(online_pair ? "online pair, at the start" : "at the start");
    bxrShowToolBarButton(Bar(), 16903);
    check("user database shown");
    if (online_pair) {
      // The edit mode comes and goes with the separator in front of it.
      bxrShowOnLineToolBarButton(Main(), 1, 16909);
      check("edit mode shown");
      bxrShowOnLineToolBarButton(Main(), 0, 16909);
      check("edit mode hidden again");
    }
    bxrHideToolBarButton(Bar(), 16903);
    check("user database hidden");
    // A separator hidden for standing alone comes back once a button beside
    // it shows: the pane buttons stay parted from the user database.
    bxrShowToolBarButton(Bar(), 16903);
    const std::vector<int> row = shown_in_row(Bar());
    const auto at = std::find(row.begin(), row.end(), 16903);
    ASSERT_NE(at, row.end());
    ASSERT_NE(at + 1, row.end());
    EXPECT_EQ(*(at + 1), 0);
    EXPECT_EQ(*(at - 1), 0);
    DestroyWindow(Main());
    krtest::PumpMessages();
  }
}

TEST_F(CatalogDialog, OnlinePairComesWithTheSwitchTheLibraryAndTheProductBit) {
  bxrWritePrivateInifileString("FUNC", "ONLINE", "1");
  bxrSetProductType(bxrGetProductType() | 0x20);
  krtest::HostWindow host(1000, 700, move_main);
  ASSERT_NE(Create(host, "CATID=4\t"), nullptr);
  // The online session, reset offline at the start, has hidden the edit
  // mode's button together with the separator in front of it.
  std::vector<Button> want;
  for (const auto& e : krbrowser::CmdToolBarLayout(true))
    want.push_back({e.command, e.hidden || e.command == 4000 || user_database_hidden(e.command) ||
                                   lone_separator(e.command, true)});
  EXPECT_EQ(buttons_of(Bar()), want);
  EXPECT_EQ(width_of(Bar(), 16902), 70);
  // A click switches to the check the button shows: unchecked stays offline.
  SendMessageA(Main(), WM_COMMAND, 16902, reinterpret_cast<LPARAM>(Bar()));
  EXPECT_FALSE(bxrIsToolBarButtonChecked(Bar(), 16902));
  EXPECT_EQ(BxrCheckOnLineStatus(), 0);
  // The edit mode's check is kept in the settings.
  bxrCheckToolBarButton(Bar(), 16909, 1);
  bxrSaveOnLineEditModeButton(Main());
  EXPECT_EQ(ReadInt("ONLINESET", "EDITMODE"), 1);
  bxrCheckToolBarButton(Bar(), 16909, 0);
  EXPECT_EQ(bxrLoadOnLineEditModeButton(Main()), 1);
  EXPECT_TRUE(bxrIsToolBarButtonChecked(Bar(), 16909));
}

TEST_F(CatalogDialog, ButtonsSwitchPanesAndTheUserDatabase) {
  krtest::HostWindow host(1000, 700, move_main);
  ASSERT_NE(Create(host, "CATID=4\t"), nullptr);
  EXPECT_EQ(bxrGetCatPaneButton(Main()), 16898);
  // A click: the toolbar has checked the button before the command.
  SendMessageA(Bar(), TB_CHECKBUTTON, 16900, TRUE);
  SendMessageA(Main(), WM_COMMAND, 16900, reinterpret_cast<LPARAM>(Bar()));
  EXPECT_EQ(Visible(), (std::set<int>{1065}));
  // The focus is in the combo (its edit field).
  EXPECT_EQ(GetParent(GetFocus()), GetDlgItem(Dlg(), 1065));
  // The pane shown is saved at exit.
  EXPECT_EQ(bxrSaveSearchType(Main()), 1);
  EXPECT_EQ(ReadInt("SELSET", "SearchType"), 16900);
  // From a menu the command checks the button itself.
  Menu(16901);
  EXPECT_EQ(bxrGetCatPaneButton(Main()), 16901);
  EXPECT_FALSE(bxrIsToolBarButtonChecked(Bar(), 16900));
  EXPECT_EQ(Visible(), (std::set<int>{1004}));
  // Hiding the parts search button while it is checked leaves the tree's.
  bxrSelectCatPaneButton(Main(), 16906);
  EXPECT_NE(bxrShowOnLineToolBarButton(Main(), 0, 16906), 0);
  EXPECT_EQ(bxrGetCatPaneButton(Main()), 16898);
  // Other ids leave the pane buttons alone.
  EXPECT_EQ(bxrSelectCatPaneButton(Main(), 16903), 0);
  EXPECT_EQ(bxrGetCatPaneButton(Main()), 16898);
  // The user database from the menu: checked and switched, then back.
  Menu(16903);
  EXPECT_TRUE(bxrIsToolBarButtonChecked(Bar(), 16903));
  EXPECT_EQ(bxrGetDataBaseStatus(), 1);
  Menu(16903);
  EXPECT_FALSE(bxrIsToolBarButtonChecked(Bar(), 16903));
  EXPECT_EQ(bxrGetDataBaseStatus(), 0);
}

TEST_F(CatalogDialog, ChevronListsTheClippedButtons) {
  krtest::HostWindow host(1000, 700, move_main);
  ASSERT_NE(Create(host, "CATID=4\t"), nullptr);
  SetWindowPos(host.hwnd(), nullptr, 0, 0, 330, 700, SWP_NOMOVE | SWP_NOZORDER);
  krtest::PumpMessages();
  HWND rebar = GetParent(Bar());
  NMREBARCHEVRON chevron = {};
  chevron.hdr.hwndFrom = rebar;
  chevron.hdr.idFrom = KRRES_C_MAIN_REBAR;
  chevron.hdr.code = RBN_CHEVRONPUSHED;
  chevron.uBand = 0;
  SendMessageA(rebar, RB_GETRECT, 0, reinterpret_cast<LPARAM>(&chevron.rc));
  struct Item {
    int id;
    bool checked;
  };
  std::vector<Item> items;
  krtest::Later read_menu([&] {
    HWND popup = FindWindowA("#32768", nullptr);
    HMENU menu = popup ? reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0)) : nullptr;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i)
      items.push_back({static_cast<int>(GetMenuItemID(menu, i)),
                       (GetMenuState(menu, i, MF_BYPOSITION) & MF_CHECKED) != 0});
    krtest::PixelProbe probe(GetDesktopWindow());
    probe.SaveArtifact("toolbar_chevron_menu");
    EndMenu();
  });
  read_menu.Post();
  SendMessageA(Main(), WM_NOTIFY, KRRES_C_MAIN_REBAR, reinterpret_cast<LPARAM>(&chevron));
  ASSERT_FALSE(items.empty());
  // The menu lists the buttons from the first clipped one on, separators
  // left out and hidden ones included, each checked as its button.
  std::vector<int> ids;
  for (const auto& i : items) ids.push_back(i.id);
  EXPECT_EQ(ids.back(), 16906);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 16910), 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 16907), 0);
  for (const auto& i : items) {
    EXPECT_NE(i.id % 1000, 0) << i.id;
    EXPECT_EQ(i.checked, bxrIsToolBarButtonChecked(Bar(), i.id) != 0) << i.id;
  }
  RECT first = {};
  SendMessageA(Bar(), TB_GETRECT, ids.front(), reinterpret_cast<LPARAM>(&first));
  EXPECT_GT(first.right, chevron.rc.right - chevron.rc.left - 40);
}

TEST_F(CatalogDialog, PartsInformationGoesToTheClipboard) {
  krtest::HostWindow host(1000, 700, move_main);
  ASSERT_NE(Create(host, "CATID=4\tDTID=3\t"), nullptr);
  Menu(16910);
  char model[300] = {};
  bxrGetPartsModelName(model, sizeof model);
  ASSERT_STRNE(model, "");
  EXPECT_NE(krtest::ClipboardText().find(model), std::string::npos) << krtest::ClipboardText();
}

// The list and search panes' combos and the favourites tree are made when one
// of their panes is first shown, as the dialog's template made them: class,
// style, extended style, order after the catalog tree and the tree's font;
// the favourites command makes them too, for the tree it sets up.
TEST_F(CatalogDialog, PaneControlsAreMadeWhenTheirPaneIsFirstShown) {
  struct Made {
    int id;
    std::string window_class;
    LONG style, ex_style;
    bool operator==(const Made&) const = default;
  };
  const std::vector<Made> template_made = {{1004, "SysTreeView32", 0x40010027, 0x204},
                                           {1067, "ComboBox", 0x40010042, 0x4},
                                           {1065, "ComboBox", 0x40010042, 0x4}};
  const auto made = [this] {
    std::vector<Made> out;
    for (int id : {1004, 1067, 1065}) {
      HWND c = GetDlgItem(Dlg(), id);
      if (!c) continue;
      char name[64] = {};
      GetClassNameA(c, name, sizeof name);
      out.push_back({id, name, GetWindowLongA(c, GWL_STYLE) & ~WS_VISIBLE,
                     GetWindowLongA(c, GWL_EXSTYLE)});
    }
    return out;
  };
  const auto order = [this] {
    std::vector<int> out;
    for (HWND c = GetWindow(Dlg(), GW_CHILD); c && out.size() < 5; c = GetWindow(c, GW_HWNDNEXT))
      out.push_back(GetDlgCtrlID(c));
    return out;
  };
  const auto font_height = [](HWND w) {
    LOGFONTA lf = {};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return std::make_pair(lf.lfHeight, lf.lfCharSet);
  };
  for (int first_pane : {16899, 16900, 16901}) {
    krtest::HostWindow host(1000, 700, move_main);
    ASSERT_NE(Create(host, "CATID=4\t"), nullptr);
    EXPECT_TRUE(made().empty()) << first_pane;
    Menu(first_pane);
    EXPECT_EQ(made(), template_made) << first_pane;
    EXPECT_EQ(order(), (std::vector<int>{1163, 1003, 1004, 1067, 1065})) << first_pane;
    for (int id : {1004, 1067, 1065})
      EXPECT_EQ(font_height(GetDlgItem(Dlg(), id)), font_height(Tree())) << id;
    // Each pane shows its own control; made once.
    HWND list = GetDlgItem(Dlg(), 1067);
    for (const auto& [pane, id] : {std::pair{16899, 1067}, {16900, 1065}, {16901, 1004}}) {
      Menu(pane);
      EXPECT_EQ(Visible(), (std::set<int>{id})) << pane;
    }
    EXPECT_EQ(GetDlgItem(Dlg(), 1067), list);
    Menu(16898);
    DestroyWindow(Main());
    krtest::PumpMessages();
  }
  // The favourites command, with no pane shown before.
  krtest::HostWindow host(1000, 700, move_main);
  ASSERT_NE(Create(host, "CATID=4\t"), nullptr);
  EXPECT_TRUE(made().empty());
  krtest::DialogDriver driver([](HWND dialog) { EndDialog(dialog, 0); });
  Menu(KRRES_CMD_FAVORITES);
  EXPECT_EQ(made(), template_made);
}

// Last of this file: the embedded-host status stays for the process.
TEST_F(CatalogDialog, EmbeddingHostRemovesTheToolBar) {
  krtest::HostWindow host(1000, 700, move_main);
  ASSERT_NE(Create(host, "CATID=4\t"), nullptr);
  HWND toolbar = Bar();
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(KRGetActiveXStatus(), 0);
  KRSetToolBarForActiveX();
  EXPECT_EQ(KRGetActiveXStatus(), 1);
  EXPECT_EQ(Bar(), nullptr);
  EXPECT_FALSE(IsWindow(toolbar));
  EXPECT_EQ(GetDlgItem(Main(), KRRES_C_MAIN_REBAR), nullptr);
  EXPECT_EQ(KRSetToolBarEnableStatus(Bar(), 16907, 1), 0);
  EXPECT_EQ(bxrGetCatPaneButton(Main()), 0);
  // The panes take the room of the rebar.
  RECT r;
  bxrGetWindowRectInParent(Dlg(), Main(), &r);
  EXPECT_EQ(r.top, 0);
}

}  // namespace

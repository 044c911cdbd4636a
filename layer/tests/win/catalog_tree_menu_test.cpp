// The catalog tree's popup menu under Wine, opened by a right click on a tree
// item of the packed sample catalog: its items, their order and their
// enabled, greyed and checked states by selection and catalog clipboard
// (and the command toolbar's user database switch, which clears a cut but
// keeps a copy), the maker-link item of the command panel, no menu without
// the host's properties or refresh command, and a chosen item runs its
// command.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog_browser_fixture.h"
#include "catalog_edit_internal.h"
#include "cmd_toolbar_internal.h"
#include "layer_window_utils.h"
#include "sample_catalog_ids.h"

namespace {

using layertest::CatalogBrowser;

enum : int {
  kCopy = 40032, kCut = 40033, kPaste = 40034, kDelete = 40035, kNewChild = 40039,
  kRename = 40040, kNewAfter = 40042, kClearData = 40043, kUp = 40048, kDown = 40049,
  kProperty = 40022, kRefresh = 40041, kPage = 40023,
};

void move_main(HWND host) { BxrMoveMainDialog(host); }

struct Item {
  int id = 0;  // 0 for a separator
  std::string text;
  bool grayed = false;
  bool checked = false;
};

class CatalogTreeMenu : public CatalogBrowser {
 protected:
  void SetUp() override {
    CatalogBrowser::SetUp();
    app_type_ = BxrgAppType(nullptr);
    int one = 1;
    BxrgAppType(&one);
    krbrowser::Clipboard() = krbrowser::CatClipboard();
    // The editing menu, which holds the properties command, stays.
    bxrWritePrivateInifileString("FUNC", "EDIT", "1");
  }
  void TearDown() override {
    krbrowser::Clipboard() = krbrowser::CatClipboard();
    BxrgAppType(&app_type_);
    CatalogBrowser::TearDown();
  }
  HWND Main() const { return krbrowser::MainDialog().GetHandle(); }
  HWND Dialog() const { return krbrowser::CatalogDialog().GetHandle(); }
  HMENU HostMenu() const { return GetMenu(krbrowser::MenuHost().GetHandle()); }
  // The browser in an edition with catalog editing (without it the menu
  // set-up removes the editing menu, and the properties command with it).
  HWND Open(krtest::HostWindow& host) { return Create(host, "4", layertest::kLocalCode | 0x4); }
  void Select(int id) {
    bxrSelectCatItemByCatID(id, 0);
    krtest::PumpMessages();
  }

  // Right-clicks the tree item of catalog ID `id` and reads the popup menu;
  // with `choose` set, that item is then chosen with the keyboard, else the
  // menu is closed. Empty when no menu opened.
  std::vector<Item> RightClick(int id, int choose = 0) {
    HWND tree = Tree();
    HTREEITEM item = Find(id);
    EXPECT_NE(item, nullptr) << id;
    if (!item) return {};
    TreeView_EnsureVisible(tree, item);
    RECT r = {};
    TreeView_GetItemRect(tree, item, &r, TRUE);
    POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    POINT screen = at;
    ClientToScreen(tree, &screen);
    SetCursorPos(screen.x, screen.y);
    std::vector<Item> items;
    krtest::Later read_menu([&] {
      HWND popup = FindWindowA("#32768", nullptr);
      HMENU menu =
          popup ? reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0)) : nullptr;
      if (!menu) return;
      int downs = 0, target = -1;
      for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        Item it;
        char text[256] = {};
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        if (!(info.fType & MFT_SEPARATOR)) {
          it.id = static_cast<int>(info.wID);
          it.text = text;
          it.grayed = (info.fState & MFS_GRAYED) != 0;
          it.checked = (info.fState & MFS_CHECKED) != 0;
          ++downs;
          if (it.id == choose && target < 0) target = downs;
        }
        items.push_back(it);
      }
      if (target < 0) {
        EndMenu();
        return;
      }
      // The first Down highlights the first item; separators are skipped.
      for (int k = 0; k < target; ++k) PostMessageA(popup, WM_KEYDOWN, VK_DOWN, 0);
      PostMessageA(popup, WM_KEYDOWN, VK_RETURN, 0);
    });
    // The button's release ends the tree's own mouse tracking; the menu is
    // read once it is up.
    PostMessageA(tree, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    read_menu.Post();
    SendMessageA(tree, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    krtest::PumpMessages();
    return items;
  }
  static std::vector<int> Ids(const std::vector<Item>& items) {
    std::vector<int> ids;
    for (const Item& i : items) ids.push_back(i.id);
    return ids;
  }
  static const Item* ItemOf(const std::vector<Item>& items, int id) {
    for (const Item& i : items)
      if (i.id == id) return &i;
    return nullptr;
  }
  static std::string HostText(HMENU host, int id) {
    char text[256] = {};
    GetMenuStringA(host, static_cast<UINT>(id), text, sizeof text, MF_BYCOMMAND);
    return text;
  }
  HWND MakerLink() const {
    return GetDlgItem(krbrowser::CommandPanel().GetHandle(), KRRES_C_CMD_MAKER_LINK);
  }

  int app_type_ = 0;
};

TEST_F(CatalogTreeMenu, RightClickSelectsTheItemAndShowsTheCatalogCommands) {
  krtest::HostWindow host(1000, 700, move_main);
  ASSERT_NE(Open(host), nullptr);
  ASSERT_NE(HostMenu(), nullptr);
  ShowWindow(MakerLink(), SW_HIDE);
  // The full order, separators in their places, properties and refresh last.
  const std::vector<int> order = {kCopy,   kCut,       kPaste, 0,     kNewAfter, kNewChild,
                                  0,       kRename,    kClearData, 0, kDelete,   0,
                                  kUp,     kDown,      0,      kProperty, kRefresh};
  struct Case {
    const char* what;
    int clip_id;    // the item copied (>0) or cut (<0) first, 0 for none
    int click;      // the item right-clicked
    int switch_db;  // toolbar user database switched on and off first
    std::vector<int> enabled, grayed;
  } cases[] = {
      {"first folder, empty clipboard", 0, kBolts, 0,
       {kCut, kNewAfter, kRename, kDown, kProperty, kRefresh}, {kPaste, kUp}},
      {"last folder", 0, kPins, 0, {kUp, kRename}, {kPaste, kDown}},
      {"middle folder", 0, kNuts, 0, {kUp, kDown}, {kPaste}},
      {"data item after a copy", kHexBolt, kHexBolt, 0,
       {kCopy, kDelete, kPaste, kClearData}, {kUp, kDown, kNewChild}},
      {"after a cut", -kBolts, kNuts, 0, {kPaste}, {}},
      {"cut, then the database switch", -kBolts, kNuts, 1, {}, {kPaste}},
      {"copy, then the database switch", kHexBolt, kNuts, 1, {kPaste}, {}},
  };
  for (const Case& c : cases) {
    krbrowser::Clipboard() = krbrowser::CatClipboard();
    if (c.clip_id) {
      Select(c.clip_id > 0 ? c.clip_id : -c.clip_id);
      ASSERT_EQ(c.clip_id > 0 ? bxrCopyCurCatItem(Dialog()) : bxrCutCurCatItem(Dialog()), 1)
          << c.what;
    }
    if (c.switch_db) {
      HWND bar = bxrGetCmdToolBarWnd(Main());
      for (int pass = 0; pass < 2; ++pass) {
        SendMessageA(Main(), WM_COMMAND, 16903, 0);
        krtest::PumpMessages();
      }
      ASSERT_FALSE(bxrIsToolBarButtonChecked(bar, 16903)) << c.what;
      ASSERT_EQ(bxrGetDataBaseStatus(), 0) << c.what;
    }
    Select(kStandard);
    const std::vector<Item> items = RightClick(c.click);
    // The right click has chosen the item under the mouse.
    EXPECT_EQ(SelectedID(), c.click) << c.what;
    ASSERT_EQ(Ids(items), order) << c.what;
    // Texts as the host menu has them; states as the host menu gets them
    // for the same selection.
    SendMessageA(Main(), WM_INITMENU, reinterpret_cast<WPARAM>(HostMenu()), 0);
    for (const Item& i : items) {
      if (!i.id) continue;
      EXPECT_EQ(i.text, HostText(HostMenu(), i.id)) << c.what << " " << i.id;
      const UINT host_state = GetMenuState(HostMenu(), static_cast<UINT>(i.id), MF_BYCOMMAND);
      EXPECT_EQ(i.grayed, (host_state & MF_GRAYED) != 0) << c.what << " " << i.id;
      EXPECT_EQ(i.checked, (host_state & MF_CHECKED) != 0) << c.what << " " << i.id;
    }
    for (int id : c.enabled) EXPECT_FALSE(ItemOf(items, id)->grayed) << c.what << " " << id;
    for (int id : c.grayed) EXPECT_TRUE(ItemOf(items, id)->grayed) << c.what << " " << id;
  }
}

TEST_F(CatalogTreeMenu, MakerLinkItemAndTheCommandsTheMenuNeeds) {
  krtest::HostWindow host(1000, 700, move_main);
  ASSERT_NE(Open(host), nullptr);
  HWND maker = MakerLink();
  ASSERT_NE(maker, nullptr);
  struct Case {
    bool shown, enabled;
    const char* text;
    bool menu;       // whether a menu opens
    bool has_page;   // whether it holds 40023
  } cases[] = {
      {true, true, "Maker page", true, true},
      {true, false, "Maker page", true, true},
      {true, true, "", false, false},  // a shown button without a text
      {false, true, "Maker page", true, false},
  };
  // The clicked item is chosen first, so that choosing it does not set the
  // button anew.
  Select(kNuts);
  for (const Case& c : cases) {
    ShowWindow(maker, c.shown ? SW_SHOW : SW_HIDE);
    EnableWindow(maker, c.enabled);
    SetWindowTextA(maker, c.text);
    const std::vector<Item> items = RightClick(kNuts);
    ASSERT_EQ(!items.empty(), c.menu) << c.text << c.shown << c.enabled;
    if (!c.menu) continue;
    const Item* page = ItemOf(items, kPage);
    ASSERT_EQ(page != nullptr, c.has_page) << c.shown << c.enabled;
    if (page) {
      EXPECT_EQ(page->text, c.text);
      EXPECT_EQ(page->grayed, !c.enabled);
      // It comes after the catalog commands' last separator and before
      // properties and refresh.
      const std::vector<int> ids = Ids(items);
      ASSERT_GE(ids.size(), 4u);
      EXPECT_EQ(std::vector<int>(ids.end() - 4, ids.end()),
                (std::vector<int>{0, kPage, kProperty, kRefresh}));
    }
  }
  ShowWindow(maker, SW_HIDE);
  // Without properties or without refresh in the host menu, no menu opens.
  for (int missing : {kProperty, kRefresh}) {
    HMENU menu = HostMenu();
    char text[256] = {};
    GetMenuStringA(menu, static_cast<UINT>(missing), text, sizeof text, MF_BYCOMMAND);
    ASSERT_TRUE(DeleteMenu(menu, static_cast<UINT>(missing), MF_BYCOMMAND)) << missing;
    EXPECT_TRUE(RightClick(kNuts).empty()) << missing;
    // Put back at the end of the first popup, which is enough for the menu.
    AppendMenuA(GetSubMenu(menu, 0), MF_STRING, static_cast<UINT_PTR>(missing), text);
    EXPECT_FALSE(RightClick(kNuts).empty()) << missing;
  }
  // Without move down in the host menu, the menu has no separators.
  ASSERT_TRUE(DeleteMenu(HostMenu(), kDown, MF_BYCOMMAND));
  const std::vector<Item> items = RightClick(kNuts);
  EXPECT_EQ(Ids(items), (std::vector<int>{kCopy, kCut, kPaste, kNewAfter, kNewChild, kRename,
                                          kClearData, kDelete, kUp, kProperty, kRefresh}));
}

TEST_F(CatalogTreeMenu, AChosenItemRunsItsCommand) {
  krtest::HostWindow host(1000, 700, move_main);
  ASSERT_NE(Open(host), nullptr);
  ShowWindow(MakerLink(), SW_HIDE);
  // Copy fills the catalog clipboard with the clicked item.
  RightClick(kHexBolt, kCopy);
  EXPECT_EQ(bxrGetCatClipboardPasteID(), kHexBolt);
  // Rename starts the label edit on the clicked item; Escape ends it.
  RightClick(kNuts, kRename);
  HWND edit = bxrGetTreeLabelEdit();
  ASSERT_NE(edit, nullptr);
  char text[256] = {};
  GetWindowTextA(edit, text, sizeof text);
  CatInfo nuts = {};
  ASSERT_NE(bxrGetCatInfoByCatID(kNuts, &nuts), nullptr);
  EXPECT_STREQ(text, nuts.TITLE);
  SendMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
  krtest::PumpMessages();
  EXPECT_EQ(bxrGetTreeLabelEdit(), nullptr);
  // Move down swaps the clicked folder with its next sibling.
  CatInfo bolts = {};
  ASSERT_NE(bxrGetCatInfoByCatID(kBolts, &bolts), nullptr);
  RightClick(kBolts, kDown);
  ASSERT_NE(bxrGetCatInfoByCatID(kBolts, &bolts), nullptr);
  EXPECT_EQ(bxrGetCatIDByBaseID(bolts.PREID), kNuts);
}

}  // namespace

// Renaming a catalog tree item from the keyboard under Wine, on a copy of the
// packed sample catalog: F2 starts the label edit where catalog editing is
// allowed, Enter in the edit field keeps the typed title (stored in the
// catalog database), Escape discards it; a begin-drag on the tree starts
// nothing. The renamed catalog files are left for the project's own catalog
// reader, which checks them after the test program (layer_rename_pyreader).
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog_edit_browser_fixture.h"
#include "layer_window_utils.h"
#include "online_test_util.h"
#include "sample_catalog_ids.h"

namespace {

using layertest::CatalogEditing;

namespace fs = std::filesystem;

class CatalogRename : public CatalogEditing {
 protected:
  // The tree's items in display order with their depth, as catalog IDs.
  std::vector<std::pair<int, int>> Shape(HTREEITEM from = nullptr, int depth = 0) const {
    std::vector<std::pair<int, int>> out;
    for (HTREEITEM item = from ? from : TreeView_GetRoot(Tree()); item;
         item = TreeView_GetNextSibling(Tree(), item)) {
      const CatInfo* r = bxrGetTreeItemCatInfo(Tree(), item);
      out.push_back({r ? r->ID : 0, depth});
      if (HTREEITEM child = TreeView_GetChild(Tree(), item)) {
        auto below = Shape(child, depth + 1);
        out.insert(out.end(), below.begin(), below.end());
      }
    }
    return out;
  }
};

TEST_F(CatalogRename, F2StartsTheEditEnterKeepsEscapeDiscards) {
  krtest::HostWindow host(1000, 700);
  ASSERT_NE(Create(host, "4"), nullptr);
  // Catalog editing allowed: no edit-right restriction, application type 1.
  int edit_right = 0;
  BxrgEditRight(&edit_right);
  SetAppType(1);
  struct Case {
    int id;
    int end_key;        // VK_RETURN or VK_ESCAPE
    const char* typed;
    const char* title;  // the title afterwards
  } cases[] = {
      {kHexBolt, VK_RETURN, "Hexagon bolts M8", "Hexagon bolts M8"},
      {kHexBolt, VK_ESCAPE, "Thrown away", "Hexagon bolts M8"},
      // 六角ナット: the title is stored as the code page's bytes.
      {kHexNut, VK_RETURN, "\x98\x5a\x8a\x70\x83\x69\x83\x62\x83\x67",
       "\x98\x5a\x8a\x70\x83\x69\x83\x62\x83\x67"},
      {kNuts, VK_ESCAPE, "Nothing", nullptr},  // keeps the sample's title
      // '#' hides the folder in application type 1.
      {kBolts, VK_RETURN, "#Bolts", "#Bolts"},
  };
  std::ofstream expect;
  const fs::path out = fs::path(KR_LAYER_OUT_DIR) / "rename";
  fs::remove_all(out);
  fs::create_directories(out);
  expect.open(out / "expect.txt", std::ios::binary);
  for (const Case& c : cases) {
    Select(c.id);
    HWND tree = Tree();
    HTREEITEM item = TreeView_GetSelection(tree);
    ASSERT_NE(item, nullptr) << c.typed;
    const CatInfo before = Rec(c.id);
    SetFocus(tree);
    krtest::PressKey(tree, VK_F2);
    HWND edit = bxrGetTreeLabelEdit();
    ASSERT_NE(edit, nullptr) << c.typed;
    EXPECT_TRUE(IsWindowVisible(edit));
    EXPECT_NE(GetWindowLongA(tree, GWL_STYLE) & TVS_EDITLABELS, 0);
    // The edit field starts with the item's title.
    char shown[256] = {};
    GetWindowTextA(edit, shown, sizeof shown);
    EXPECT_STREQ(shown, before.TITLE);
    SetWindowTextA(edit, c.typed);
    krtest::PressKey(edit, c.end_key);
    EXPECT_FALSE(IsWindow(edit)) << c.typed;
    EXPECT_EQ(bxrGetTreeLabelEdit(), nullptr) << c.typed;
    EXPECT_EQ(GetWindowLongA(tree, GWL_STYLE) & TVS_EDITLABELS, 0) << c.typed;
    const std::string title = c.title ? c.title : before.TITLE;
    const CatInfo after = Rec(c.id);
    EXPECT_EQ(std::string(after.TITLE), title) << c.typed;
    EXPECT_EQ(krtest::TreeItemText(Tree(), item), title) << c.typed;
    if (c.end_key == VK_ESCAPE) {
      // Nothing was written: not even the update time moved.
      EXPECT_EQ(after.UTIME, before.UTIME) << c.typed;
      EXPECT_EQ(after.ATTR, before.ATTR) << c.typed;
    } else {
      EXPECT_EQ((after.ATTR & 0x02) != 0, title[0] != '#') << c.typed;
    }
  }
  // What the catalog reader has to find: catalog ID, title bytes, display bit.
  for (int id : {kBolts, kHexBolt, kNuts, kHexNut}) {
    const CatInfo r = Rec(id);
    expect << id << '\t' << onlinetest::hex(r.TITLE) << '\t' << ((r.ATTR & 0x02) ? 1 : 0) << '\n';
  }
  expect.close();
  fs::copy(fs::path(db_.path()) / "kestrel.tdm", out / "kestrel.tdm");
  fs::copy(fs::path(db_.path()) / "kestrel.tdi", out / "kestrel.tdi");

  // Where catalog editing is not allowed, F2 starts nothing.
  struct Refused {
    int edit_right, app_type;
  } refused[] = {{1, 1}, {0, 2}};  // edit-right flag 1; type 2 on the maker database
  for (const Refused& r : refused) {
    edit_right = r.edit_right;
    BxrgEditRight(&edit_right);
    SetAppType(r.app_type);
    Select(kHexBolt);
    SetFocus(Tree());
    krtest::PressKey(Tree(), VK_F2);
    EXPECT_EQ(bxrGetTreeLabelEdit(), nullptr) << r.edit_right << r.app_type;
    EXPECT_EQ(GetWindowLongA(Tree(), GWL_STYLE) & TVS_EDITLABELS, 0) << r.app_type;
  }
}

TEST_F(CatalogRename, BeginDragStartsNothing) {
  krtest::HostWindow host(1000, 700);
  ASSERT_NE(Create(host, "4"), nullptr);
  struct Case {
    int edit_right, app_type;
    int id;
  } cases[] = {{0, 1, kHexBolt}, {0, 1, kBolts}, {0, 2, kHexNut}, {1, 1, kNuts}};
  for (const Case& c : cases) {
    int edit_right = c.edit_right;
    BxrgEditRight(&edit_right);
    SetAppType(c.app_type);
    Select(c.id);
    const auto shape = Shape();
    HWND tree = Tree();
    HTREEITEM item = TreeView_GetSelection(tree);
    const CatInfo before = Rec(c.id);
    NMTREEVIEWA drag = {};
    drag.hdr.hwndFrom = tree;
    drag.hdr.idFrom = KRRES_C_CAT_TREE;
    drag.hdr.code = TVN_BEGINDRAGA;
    drag.action = 0;
    drag.itemNew.mask = TVIF_HANDLE | TVIF_PARAM;
    drag.itemNew.hItem = item;
    RECT r = {};
    TreeView_GetItemRect(tree, item, &r, TRUE);
    drag.ptDrag = {r.left + 2, r.top + 2};
    const LRESULT result =
        SendMessageA(Dialog(), WM_NOTIFY, KRRES_C_CAT_TREE, reinterpret_cast<LPARAM>(&drag));
    krtest::PumpMessages();
    EXPECT_EQ(result, 0) << c.id;
    // No capture, no drag image, no label edit; the tree and the catalog
    // stay as they were, with the same selection.
    EXPECT_EQ(GetCapture(), nullptr) << c.id;
    EXPECT_EQ(bxrGetTreeLabelEdit(), nullptr) << c.id;
    EXPECT_EQ(Shape(), shape) << c.id;
    EXPECT_EQ(TreeView_GetSelection(tree), item) << c.id;
    const CatInfo after = Rec(c.id);
    EXPECT_EQ(after.PID, before.PID) << c.id;
    EXPECT_EQ(after.PREID, before.PREID) << c.id;
    EXPECT_EQ(after.NID, before.NID) << c.id;
    EXPECT_EQ(after.UTIME, before.UTIME) << c.id;
    // A mouse move and release afterwards move nothing either.
    SendMessageA(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.left + 2, r.bottom + 40));
    SendMessageA(tree, WM_LBUTTONUP, 0, MAKELPARAM(r.left + 2, r.bottom + 40));
    krtest::PumpMessages();
    EXPECT_EQ(Shape(), shape) << c.id;
  }
}

}  // namespace

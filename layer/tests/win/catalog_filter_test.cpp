// The catalog tree on a test catalog made from the sample one: a hidden data
// item, a data item without a data file, parametric (ATTR 0x04) and
// ready-made (ATTR 0x08) 3D branches. Which items the edition lets into the
// tree and which carry the 3D mark, the colours the tree draws them in, and
// the browse-for-parts dialog, whose OK takes only a data item other than
// the excluded one.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "catalog_browser_fixture.h"
#include "sample_catalog_ids.h"

namespace {

using layertest::CatalogBrowser;
using layertest::kLocalCode;

// Edition bits of the application code (offline the product code).
constexpr int k3DPara = 0x1000, k3DAll = 0x2000, k3DNoPara = 0x8000;

class CatalogFilter : public CatalogBrowser {
 protected:
  void SetUp() override {
    CatalogBrowser::SetUp();
    // The editions below would read another main ini.
    KRSetMainIniFileName("bxrinfo.ini");
    app_code_ = BxrgAppCode(nullptr);
  }
  void TearDown() override {
    int zero = 0;
    BxrgAppType(&zero);
    BxrgAppCode(&app_code_);
    CatalogBrowser::TearDown();
    KRSetMainIniFileName("");
  }

  // The test catalog, made in the browser's database once it runs.
  void MakeTestCatalog() {
    for (int id : {kMechanical, kStandard, kBolts}) Attr(id, 0x04, 0);
    for (int id : {kNuts, kHexNut}) Attr(id, 0x08, 0);
    Attr(kWasher, 0, 0x02);  // hidden
    CatInfo bolt;
    ASSERT_NE(bxrGetCatInfoByCatID(kHexBolt, &bolt), nullptr);
    stud_ = BxrAddCatInfo_ByCatID(2, kHexBolt, "Stud bolts", 0x07, bolt.SDID);
    ASSERT_GT(stud_, 0);
    CatInfo stud;
    ASSERT_NE(bxrGetCatInfoByCatID(stud_, &stud), nullptr);
    ASSERT_EQ(bxrCheckDataExist(&stud), 0);
  }
  void Attr(int id, uint32_t set, uint32_t clear) {
    CatInfo info;
    ASSERT_NE(bxrGetCatInfoByCatID(id, &info), nullptr) << id;
    info.ATTR = (info.ATTR | set) & ~clear;
    ASSERT_EQ(BxrCatInfo_UpdateNew(&info, 0), 1) << id;
  }

  void Edition(int code, int app_type) {
    BxrgAppCode(&code);
    BxrgAppType(&app_type);
  }

  // Catalog IDs of every item in the tree, and of those with the 3D mark.
  void Items(HWND tree, HTREEITEM item, std::set<int>* ids, std::set<int>* marked) const {
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
      const int id = bxrGetTreeItemCatInfo(tree, item)->ID;
      ids->insert(id);
      if ((TreeView_GetItemState(tree, item, TVIS_OVERLAYMASK) & TVIS_OVERLAYMASK) ==
          INDEXTOOVERLAYMASK(1))
        marked->insert(id);
      Items(tree, TreeView_GetChild(tree, item), ids, marked);
    }
  }

  // The colours the tree draws an item in, selected or not.
  std::pair<COLORREF, COLORREF> Colours(HTREEITEM item, bool selected) {
    NMTVCUSTOMDRAW draw = {};
    draw.nmcd.hdr.hwndFrom = Tree();
    draw.nmcd.hdr.idFrom = KRRES_C_CAT_TREE;
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(item);
    draw.nmcd.uItemState = selected ? CDIS_SELECTED : 0;
    HWND dialog = GetParent(Tree());
    SendMessageA(dialog, WM_NOTIFY, KRRES_C_CAT_TREE, reinterpret_cast<LPARAM>(&draw));
    EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_MSGRESULT), CDRF_NEWFONT);
    return {draw.clrText, draw.clrTextBk};
  }

  int app_code_ = 0;
  int stud_ = 0;
};

TEST_F(CatalogFilter, EditionAndApplicationTypeChooseTheItems) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "4"), nullptr);
  ASSERT_NO_FATAL_FAILURE(MakeTestCatalog());
  const std::set<int> path_4 = {kMechanical, kStandard, kBolts, kHexBolt, stud_,
                                kNuts,       kWashers,  kBearings, kPins};
  const std::set<int> para = {kMechanical, kStandard, kBolts, kHexBolt, stud_};
  struct Case {
    int edition;  // added to the local code
    int app_type;
    const char* partsid;
    std::set<int> ids;
    std::set<int> marked;
    int selected;
  } cases[] = {
      {0, 0, "4", path_4, {}, kHexBolt},
      {k3DAll, 0, "4", path_4, para, kHexBolt},
      {k3DPara, 0, "4", para, {}, kHexBolt},
      {k3DPara | k3DNoPara, 0, "4", para, {}, kHexBolt},
      // Ready-made 3D only: offline nothing passes.
      {k3DNoPara, 0, "4", {}, {}, 0},
      // A hidden item is not inserted: the tree opens its first path with
      // nothing chosen. Application type 1 shows it.
      {0, 0, "10", path_4, {}, 0},
      {0, 1, "10",
       {kMechanical, kStandard, kBolts, kNuts, kWashers, kBearings, kPins, kWasher}, {},
       kWasher},
  };
  for (const Case& c : cases) {
    Edition(kLocalCode | c.edition, c.app_type);
    KRSetPartsToCtl(c.partsid, nullptr);
    std::set<int> ids, marked;
    Items(Tree(), TreeView_GetRoot(Tree()), &ids, &marked);
    const std::string what = std::to_string(c.edition) + " type " + std::to_string(c.app_type) +
                             " " + c.partsid;
    EXPECT_EQ(ids, c.ids) << what;
    EXPECT_EQ(marked, c.marked) << what;
    EXPECT_EQ(SelectedID(), c.selected) << what;
  }
}

TEST_F(CatalogFilter, ItemColoursFollowShowStatusAndData) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "4"), nullptr);
  ASSERT_NO_FATAL_FAILURE(MakeTestCatalog());
  Edition(kLocalCode, 1);  // the hidden item is in the tree
  KRSetPartsToCtl("10", nullptr);
  bxrExpandCatItemChildren(Tree(), Find(kBolts));
  const COLORREF window = GetSysColor(COLOR_WINDOW), text = GetSysColor(COLOR_WINDOWTEXT),
                 high = GetSysColor(COLOR_HIGHLIGHT), high_text = GetSysColor(COLOR_HIGHLIGHTTEXT),
                 gray = GetSysColor(COLOR_GRAYTEXT);
  using Pair = std::pair<COLORREF, COLORREF>;
  struct Case {
    int id;
    bool selected;
    Pair colours;
  } cases[] = {
      {kHexBolt, false, {text, window}},          // shown, with data
      {kHexBolt, true, {high_text, high}},
      {stud_, false, {high, window}},             // shown, no data file
      {stud_, true, {gray, high}},
      {kWasher, false, {high, window}},      // hidden, with data
      {kWasher, true, {gray, high}},
  };
  for (const Case& c : cases) {
    HTREEITEM item = Find(c.id);
    ASSERT_NE(item, nullptr) << c.id;
    EXPECT_EQ(Colours(item, c.selected), c.colours) << c.id << " selected " << c.selected;
  }
}

TEST_F(CatalogFilter, BrowseTakesOnlyADataItemOtherThanTheExcludedOne) {
  krtest::HostWindow host(1000, 700, [](HWND h) { BxrMoveMainDialog(h); });
  ASSERT_NE(Create(host, "4"), nullptr);
  ASSERT_NO_FATAL_FAILURE(MakeTestCatalog());
  // Each step moves down the tree (as the keyboard does), then reads the
  // selection and the OK button.
  struct Seen {
    int id;
    bool ok;
  };
  std::vector<Seen> seen;
  CatInfo record = {};
  record.ID = kHexBolt;
  {
    // The dialog is first activated while it sets itself up: the steps run
    // from its loop.
    HWND dialog = nullptr;
    krtest::Later steps([&] {
      HWND tree = GetDlgItem(dialog, KRRES_C_BROWSE_TREE);
      auto look = [&] {
        const CatInfo* r = bxrGetTreeItemCatInfo(tree, TreeView_GetSelection(tree));
        seen.push_back({r ? r->ID : 0, IsWindowEnabled(GetDlgItem(dialog, IDOK)) != 0});
      };
      auto key = [&](int vk) {
        SendMessageA(tree, WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
        SendMessageA(tree, WM_KEYUP, static_cast<WPARAM>(vk), 0);
        look();
      };
      look();
      for (int i = 0; i < 4; ++i) key(VK_DOWN);
      for (int i = 0; i < 3; ++i) key(VK_UP);
      krtest::DialogDriver::Click(dialog, seen.size() == 8 && seen.back().ok ? IDOK : IDCANCEL);
    });
    krtest::DialogDriver driver([&](HWND opened) {
      dialog = opened;
      steps.Post();
    });
    EXPECT_EQ(bxrGetPartsInfoFromBrowse(host.hwnd(), kHexBolt, &record), 1);
  }
  const std::vector<std::pair<int, bool>> expected = {
      {kHexBolt, false},  // the excluded item
      {stud_, true},      // a data item, even without a data file
      {kNuts, false},     // a folder, its child read when chosen
      {kWashers, false},  // a folder whose only child is hidden: no child item
      {kBearings, false},
      {kWashers, false},
      {kNuts, false},
      {stud_, true},
  };
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].id, expected[i].first) << i;
    EXPECT_EQ(seen[i].ok, expected[i].second) << i;
  }
  EXPECT_EQ(record.ID, stud_);
  EXPECT_STREQ(record.TITLE, "Stud bolts");

  // Cancel leaves the record alone.
  krtest::DialogDriver cancel([](HWND dialog) { krtest::DialogDriver::Click(dialog, IDCANCEL); });
  CatInfo kept = {};
  kept.ID = kNuts;
  EXPECT_EQ(bxrGetPartsInfoFromBrowse(host.hwnd(), 0, &kept), 0);
  EXPECT_EQ(kept.ID, kNuts);
  EXPECT_EQ(bxrGetPartsInfoFromBrowse(host.hwnd(), 0, nullptr), 0);
}

}  // namespace

// The parts search panel of the catalog dialog under Wine, online against
// the fake parts service: Enter in the search text sends the search and the
// reply fills the list, the count text and the page combo; a page repeats
// the search with the last total; a header click sorts; choosing a row
// selects its part; SEARCHMSG shows a box; a row's URL attribute opens only
// as a web page; the history is kept in SEARCHPARTS; and the catalog search
// reply fills the catalog search combo.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "browser_services.h"
#include "bxrbase/catalog_records.h"
#include "catalog_dialog_rules.h"
#include "catalog_panes.h"
#include "catalog_tree.h"
#include "core_api.h"
#include "kr_win_harness.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "online_host.h"
#include "online_session.h"
#include "online_test_util.h"
#include "parts_search_internal.h"

namespace {

using onlinetest::hex;
using onlinetest::le32;
using onlinetest::slurp;
using onlinetest::spit;

std::string element(const std::string& tag, const std::string& text) {
  return "<" + tag + ">" + text + "</" + tag + ">";
}
std::string record(int32_t type, const std::string& text) {
  return le32(type) + le32(0) + le32(static_cast<uint32_t>(text.size())) + text;
}

// The catalog path of the parts found, as the service lists it: ACME >
// Hex Bolts > hex bolts, each on the path.
std::string catalog_record(int id, int bid, int pid, int attr, int fcid, const char* title) {
  return "<KMPARTS_INFO>KRINFO_ID=" + std::to_string(id) + "\tKRINFO_BID=" + std::to_string(bid) +
         "\tKRINFO_PID=" + std::to_string(pid) + "\tKRINFO_ATTR=" + std::to_string(attr) +
         "\tKRINFO_FCID=" + std::to_string(fcid) + "\tKRINFO_TSEL=1\tKRINFO_TITLE=" + title +
         "</KMPARTS_INFO>";
}
std::string search_catalog_buffer() {
  return "BXRCATINFO" + le32(1) + le32(3) + catalog_record(100, 248, 0, 0x43, 496, "ACME") +
         catalog_record(101, 496, 248, 0x03, 744, "Hex Bolts") +
         catalog_record(102, 744, 496, 0x03, 0, "hex bolts");
}

// A tagged reply of 1001 hits, page of three rows, unsorted.
std::string tagged_reply(const std::string& message = "", const std::string& url = "") {
  std::string r = "BXRSP001" + element("VERNO", "1") + element("SUMCOUNT", "1001") +
                  element("SEARCHMSG", message) + element("LISTCOLUMCOUNT", "3") +
                  element("LISTCOLUMNTITLE", "Code") + element("LISTCOLUMNTITLE", "Name") +
                  element("LISTCOLUMNTITLE", "Maker");
  const struct {
    const char* id;
    const char* url;
    const char* cells[3];
  } rows[] = {{"CATID=102\tDTID=2\t", "", {"M8x30", "bolt B", "ACME"}},
              {"CATID=101\t", url.c_str(), {"m8x20", "Bolt C", "acme"}},
              {"CATID=102\tDTID=5\t", "", {"M8x25", "bolt A", "ACME"}}};
  for (const auto& row : rows) {
    r += element("PARTSID", row.id) + element("PARTSURLATTR", row.url) +
         element("PARTSINDEX", row.cells[0]) + element("PARTSSUBDATA", row.cells[1]) +
         element("PARTSSUBDATA", row.cells[2]);
  }
  return r + "bxrikrok";
}

std::string res_text(int id, int a = 0, int b = 0, int c = 0) {
  char text[256] = {};
  KRResSprintfByID(text, sizeof text, id, a, b, c);
  return text;
}

class PartsSearchPanel : public onlinetest::ServiceTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Attach("krtest_partssearch"));
    StartQuietClient();
    krbrowser::ResetPartsSearchState();
  }
  void TearDown() override {
    Close();
    krbrowser::ResetPartsSearchState();
    Detach();
  }

  // The service answers the parts search with `reply` and the catalog
  // requests with the catalog path; alice is logged in.
  void Online(const std::string& reply, bool spws = true) {
    Ini("FUNC", "SPWS", spws ? "1" : "0");
    const std::string catalog = hex(search_catalog_buffer());
    spit(folder_ + "/script.json",
         R"({"users": {"alice": {"key": 77, "status": 26, "pairs": "ServerType=0;AccessID=acc1;",
           "rights": ["GetOnLineCatInfo", "OnLineSearchPartsByID", "PartsCodeSearch",
                      "SearchParts"]}},
           "replies": {"GetOnLineCatInfo": {"kind": "framed", "hex": ")" + catalog + R"("},
             "OnLineSearchPartsByID": {"kind": "framed", "hex": ")" + catalog + R"("},
             "SearchParts": {"kind": "raw", "hex": ")" + hex(cat_reply_) + R"("},
             "PartsCodeSearch": {"kind": "raw", "hex": ")" + hex(reply) + R"("}}})");
    bxrWriteUserIDofOnLineSetting("alice");
    bxrSetOnLineStatusByStatusAndMsgMode(1, 1, 1);
    ASSERT_EQ(BxrCheckOnLineStatus(), 1);
  }
  // The catalog dialog in a host window, showing the parts search pane.
  void Open() {
    host_ = std::make_unique<krtest::HostWindow>(360, 520);
    dialog_ = bxrDialogCreateWithParam(static_cast<HINSTANCE>(KRGetMainModuleHandle()),
                                       KRRES_D_CATALOG, host_->hwnd(), bxrCatDlgProc, 0);
    ASSERT_NE(dialog_, nullptr);
    MoveWindow(dialog_, 0, 0, 360, 520, TRUE);
    ShowWindow(host_->hwnd(), SW_SHOWNA);
    ShowWindow(dialog_, SW_SHOWNA);
    bxrSetCatDlgPane(dialog_, krbrowser::kPaneCmdPartsSearch, 0, nullptr);
    krtest::PumpMessages();
    spit(folder_ + "/requests.log", "");
  }
  void Close() {
    if (dialog_ && IsWindow(dialog_)) DestroyWindow(dialog_);
    dialog_ = nullptr;
    host_.reset();
    krtest::PumpMessages();
  }

  HWND Ctl(int id) const { return GetDlgItem(dialog_, id); }
  HWND List() const { return Ctl(krbrowser::kPsList); }
  std::string Text(int id) const {
    char text[1024] = {};
    GetDlgItemTextA(dialog_, id, text, sizeof text);
    return text;
  }
  // What the subclassed edit field of the search text sends on Enter.
  void Enter(const std::string& text) {
    SetDlgItemTextA(dialog_, krbrowser::kPsText, text.c_str());
    SendMessageA(dialog_, 1125, reinterpret_cast<WPARAM>(Ctl(krbrowser::kPsText)), krbrowser::kPsText);
    krtest::PumpMessages();
  }
  void Command(int id, int code) {
    SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Ctl(id)));
    krtest::PumpMessages();
  }
  void Notify(UINT code, int column = 0) {
    NMLISTVIEW nm = {};
    nm.hdr.hwndFrom = List();
    nm.hdr.idFrom = krbrowser::kPsList;
    nm.hdr.code = code;
    nm.iItem = -1;
    nm.iSubItem = column;
    SendMessageA(dialog_, WM_NOTIFY, krbrowser::kPsList, reinterpret_cast<LPARAM>(&nm));
    krtest::PumpMessages();
  }
  // The texts of one column from the top row down.
  std::vector<std::string> Column(int column) const {
    std::vector<std::string> out;
    const int n = ListView_GetItemCount(List());
    for (int i = 0; i < n; ++i) out.push_back(krbrowser::ListItemText(List(), i, column));
    return out;
  }
  int RowOf(const std::string& first_cell) const {
    const auto cells = Column(0);
    for (size_t i = 0; i < cells.size(); ++i)
      if (cells[i] == first_cell) return static_cast<int>(i);
    return -1;
  }
  void Choose(int row) {
    ListView_SetItemState(List(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    krtest::PumpMessages();
  }
  int Count(const std::string& what) const {
    const std::string log = slurp(folder_ + "/requests.log");
    int n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  }
  std::string SelectedCatalog() const {
    HWND tree = krbrowser::CatalogTreeWindow();
    const CatInfo* record = bxrGetTreeItemCatInfo(tree, TreeView_GetSelection(tree));
    return record ? std::to_string(record->ID) : "none";
  }
  std::string Setting(const char* name) const {
    char text[1024] = {};
    bxrReadSettingofStr("SEARCHPARTS", name, text, sizeof text);
    return text;
  }

  std::string cat_reply_ = le32(1) + "bxrikrok";
  std::unique_ptr<krtest::HostWindow> host_;
  HWND dialog_ = nullptr;
  krtest::MessageBoxCatcher boxes_;
};

TEST_F(PartsSearchPanel, EnterFillsListCountAndPagesAndAPageRepeatsWithTheLastTotal) {
  ASSERT_NO_FATAL_FAILURE(Online(tagged_reply()));
  ASSERT_NO_FATAL_FAILURE(Open());
  // No text and no history: the button is off and a search only beeps.
  EXPECT_FALSE(IsWindowEnabled(Ctl(krbrowser::kPsButton)));
  Enter("");
  EXPECT_EQ(Count("FUNCN=PartsCodeSearch"), 0);

  Enter("M8");
  EXPECT_EQ(Count("&FUNCN=PartsCodeSearch&SStr=M8&CATID=0&KRM=0&ATYPE=0&ACRight=0&SMode=0&CPNo=1"
                  "&SortID=0&SortMode=1&PageUnit=500&SSum=0&Op1=1&VerNo=1"),
            1);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"m8x20", "M8x25", "M8x30"}));  // column 0 ascending
  EXPECT_EQ(Column(1), (std::vector<std::string>{"Bolt C", "bolt A", "bolt B"}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"acme", "ACME", "ACME"}));
  EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(List())), 3);
  RECT client;
  GetClientRect(List(), &client);
  EXPECT_EQ(ListView_GetColumnWidth(List(), 1), client.right / 3);
  EXPECT_EQ(Text(krbrowser::kPsCount), res_text(KRRES_S_PS_COUNT_PAGE, 1001, 1, 3));
  HWND pages = Ctl(krbrowser::kPsPage);
  EXPECT_EQ(SendMessageA(pages, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(Text(krbrowser::kPsPage), "1");
  EXPECT_EQ(Text(krbrowser::kPsText), "M8");
  EXPECT_TRUE(IsWindowEnabled(Ctl(krbrowser::kPsButton)));
  EXPECT_TRUE(boxes_.boxes().empty());
  UpdateWindow(host_->hwnd());
  EXPECT_FALSE(krtest::PixelProbe(host_->hwnd()).SaveArtifact("parts_search_pane_results").empty());

  // Page 2 repeats the search with the last total and keeps the page list.
  SendMessageA(pages, CB_SETCURSEL, 1, 0);
  Command(krbrowser::kPsPage, CBN_SELCHANGE);
  EXPECT_EQ(Count("&SStr=M8&CATID=0&KRM=0&ATYPE=0&ACRight=0&SMode=0&CPNo=2&SortID=0&SortMode=1"
                  "&PageUnit=500&SSum=1001&"),
            1);
  EXPECT_EQ(Text(krbrowser::kPsCount), res_text(KRRES_S_PS_COUNT_PAGE, 1001, 501, 503));
  EXPECT_EQ(SendMessageA(pages, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(Text(krbrowser::kPsPage), "2");

  // Another mode and text by the button: a new search from the first page,
  // the text at the top of the history and an equal entry moved up.
  CheckDlgButton(dialog_, krbrowser::kPsMode0, BST_UNCHECKED);
  CheckDlgButton(dialog_, krbrowser::kPsMode2, BST_CHECKED);
  SetDlgItemTextA(dialog_, krbrowser::kPsText, "M10");
  Command(krbrowser::kPsButton, BN_CLICKED);
  EXPECT_EQ(Count("&SStr=M10&CATID=0&KRM=0&ATYPE=0&ACRight=0&SMode=2&CPNo=1&SortID=0&SortMode=1"
                  "&PageUnit=500&SSum=0&"),
            1);
  Enter("M8");
  HWND text = Ctl(krbrowser::kPsText);
  EXPECT_EQ(SendMessageA(text, CB_GETCOUNT, 0, 0), 2);
  char entry[64] = {};
  SendMessageA(text, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(entry));
  EXPECT_STREQ(entry, "M10");

  // The history and choices are kept in SEARCHPARTS and come back.
  Close();
  EXPECT_EQ(Setting("SPC"), "M8");
  EXPECT_EQ(Setting("SPC1"), "M8");
  EXPECT_EQ(Setting("SPC2"), "M10");
  EXPECT_EQ(Setting("SPC3"), "");
  EXPECT_EQ(Setting("SMODE"), "2");
  EXPECT_EQ(Setting("SORTID"), "0");
  EXPECT_EQ(Setting("SORTMODE"), "1");
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(SendMessageA(Ctl(krbrowser::kPsText), CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(Text(krbrowser::kPsText), "M8");
  EXPECT_EQ(IsDlgButtonChecked(dialog_, krbrowser::kPsMode2), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, krbrowser::kPsMode0), BST_UNCHECKED);
}

TEST_F(PartsSearchPanel, WithoutTheSwitchTheCountTextHasTheTotalOnly) {
  // A record-form reply: two columns, two rows, no total.
  const std::string reply = le32(2) + record(1, "Code") + record(1, "Name") +
                            record(4, "CATID=101\t") + record(2, "M8") + record(3, "nut") +
                            record(4, "CATID=102\t") + record(2, "M6") + record(3, "bolt") +
                            "bxrikrok";
  ASSERT_NO_FATAL_FAILURE(Online(reply, false));
  ASSERT_NO_FATAL_FAILURE(Open());
  Enter("M");
  EXPECT_EQ(Count("&SStr=M&CATID=0&KRM=0&ATYPE=0&ACRight=0&SMode=1&CPNo=1&"), 1);
  EXPECT_EQ(Text(krbrowser::kPsCount), res_text(KRRES_S_PS_COUNT, 2));
  EXPECT_EQ(Column(0), (std::vector<std::string>{"M6", "M8"}));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"bolt", "nut"}));

  // A reply file without the marker leaves the panel reset.
  const std::string unmarked = dir_.file("unmarked.tmp");
  spit(unmarked, reply.substr(0, reply.size() - 1));
  EXPECT_EQ(bxrReadPartsSearchResultFile(dialog_, 0, 0, unmarked.c_str()), 0);
  EXPECT_EQ(ListView_GetItemCount(List()), 0);
  EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(List())), 0);
  char empty[256] = {};
  KRResLoadString(KRRES_S_SEARCH_EMPTY, empty, sizeof empty);
  EXPECT_EQ(Text(krbrowser::kPsCount), empty);
  EXPECT_EQ(bxrReadPartsSearchResultFile(dialog_, 0, 0, nullptr), 0);
  EXPECT_EQ(bxrReadPartsSearchResultFile(nullptr, 0, 0, unmarked.c_str()), 0);
}

TEST_F(PartsSearchPanel, HeaderClickSortsAndChoosingARowSelectsItsPart) {
  ASSERT_NO_FATAL_FAILURE(Online(tagged_reply("", "http://parts.example/101")));
  ASSERT_NO_FATAL_FAILURE(Open());
  Enter("M8");
  // The third header sorts the second column; its direction flips from
  // descending to ascending.
  Notify(LVN_COLUMNCLICK, 2);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"bolt A", "bolt B", "Bolt C"}));
  Notify(LVN_COLUMNCLICK, 0);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"M8x30", "M8x25", "m8x20"}));
  // The sort is kept for the next search.
  Enter("M8");
  EXPECT_EQ(Count("&SortID=0&SortMode=2&"), 1);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"M8x30", "M8x25", "m8x20"}));

  // Choosing a row selects its part: the tree is filled for its catalog.
  EXPECT_FALSE(IsWindowEnabled(Ctl(krbrowser::kPsLink)));
  Choose(RowOf("M8x30"));
  EXPECT_EQ(Count("&FUNCN=GetOnLineCatInfo&SBID=0&CATID=102&"), 1);
  EXPECT_EQ(SelectedCatalog(), "102");
  EXPECT_EQ(GetFocus(), List());
  EXPECT_FALSE(IsWindowEnabled(Ctl(krbrowser::kPsLink)));  // no URL attribute
  // The click of that choice only clears the flag; the next one selects the
  // part again.
  Notify(NM_CLICK);
  EXPECT_EQ(Count("&FUNCN=GetOnLineCatInfo&"), 1);
  Notify(NM_CLICK);
  EXPECT_EQ(Count("&FUNCN=GetOnLineCatInfo&"), 2);
  Choose(RowOf("m8x20"));
  EXPECT_EQ(SelectedCatalog(), "101");
  EXPECT_TRUE(IsWindowEnabled(Ctl(krbrowser::kPsLink)));
  char url[64] = {};
  EXPECT_EQ(bxrGetSelSearchResultURL(dialog_, url, sizeof url), 24);
  EXPECT_STREQ(url, "http://parts.example/101");
  char partsid[8] = {};
  EXPECT_EQ(bxrGetSelSearchResultPartsID(dialog_, partsid, sizeof partsid), 7);
  EXPECT_STREQ(partsid, "CATID=1");
}

TEST_F(PartsSearchPanel, SearchMessageShowsABoxCaptionedByTheFindCaption) {
  ASSERT_NO_FATAL_FAILURE(Online(tagged_reply("Only the first 1000 hits are listed.")));
  ASSERT_NO_FATAL_FAILURE(Open());
  Enter("M8");
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "Only the first 1000 hits are listed.");
  char caption[64] = {};
  KRResLoadString(83, caption, sizeof caption);
  EXPECT_EQ(boxes_.boxes()[0].caption, caption);
  EXPECT_EQ(ListView_GetItemCount(List()), 3);
}

TEST_F(PartsSearchPanel, UrlAttributeOpensOnlyAsAWebPage) {
  ASSERT_NO_FATAL_FAILURE(Online(tagged_reply("", "file://c:/windows/win.ini")));
  ASSERT_NO_FATAL_FAILURE(Open());
  Enter("M8");
  Choose(RowOf("m8x20"));
  ASSERT_TRUE(IsWindowEnabled(Ctl(krbrowser::kPsLink)));
  // The link button hands the URL to the web page opener, which refuses
  // anything but http and https.
  Command(krbrowser::kPsLink, BN_CLICKED);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  char refused[512] = {}, caption[64] = {};
  KRResSprintfByID(refused, sizeof refused, KRRES_S_URL_OPEN_FAILED, "file://c:/windows/win.ini");
  KRResLoadString(KRRES_S_APP_ERROR_CAPTION, caption, sizeof caption);
  EXPECT_EQ(boxes_.boxes()[0].text, refused);
  EXPECT_EQ(boxes_.boxes()[0].caption, caption);
  // A right click offers the link button's text as its one menu item.
  std::vector<std::string> items;
  krtest::Later read_menu([&] {
    HWND popup = FindWindowA("#32768", nullptr);
    HMENU menu = popup ? reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0)) : nullptr;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
      char text[256] = {};
      GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      items.push_back(std::to_string(GetMenuItemID(menu, i)) + ":" + text);
    }
    EndMenu();
  });
  read_menu.Post();
  Notify(NM_RCLICK);
  EXPECT_EQ(items, (std::vector<std::string>{"1000:" + Text(krbrowser::kPsLink)}));
  // A row without a URL attribute has no menu.
  items.clear();
  Choose(RowOf("M8x25"));
  read_menu.Post();
  Notify(NM_RCLICK);
  EXPECT_TRUE(items.empty());
  krtest::PumpMessages();
}

TEST_F(PartsSearchPanel, CatalogSearchReplyFillsTheCatalogSearchCombo) {
  cat_reply_ = le32(2) + le32(5) + "Bolts" + le32(101) + le32(0) + le32(9) + "Hex Bolts" +
               le32(102) + "bxrikrok";
  ASSERT_NO_FATAL_FAILURE(Online(tagged_reply()));
  ASSERT_NO_FATAL_FAILURE(Open());
  bxrSetCatDlgPane(dialog_, krbrowser::kPaneCmdSearch, 0, nullptr);
  HWND combo = Ctl(krbrowser::kCatSearchCombo);
  SetWindowTextA(combo, "bolt");
  SendMessageA(dialog_, 1125, reinterpret_cast<WPARAM>(combo), krbrowser::kCatSearchCombo);
  krtest::PumpMessages();
  EXPECT_EQ(Count("&FUNCN=SearchParts&SStr=bolt&"), 1);
  ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
  char title[64] = {};
  SendMessageA(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(title));
  EXPECT_STREQ(title, "Hex Bolts");
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 1, 0), 102);
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 0, 0), 101);
}

}  // namespace

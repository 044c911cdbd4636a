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

#include <cstdio>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "browser_services.h"
#include "bxrbase/catalog_records.h"
#include "bxrlayer/window_utils.h"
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


// A control of the catalog dialog as it was made: id, class, caption, style,
// extended style and rectangle in the dialog.
struct MadeControl {
  int id;
  std::string window_class;
  std::string text;
  DWORD style;
  DWORD ex_style;
  int x, y, w, h;
  bool operator==(const MadeControl&) const = default;
};

void PrintTo(const MadeControl& c, std::ostream* out) {
  char style[32];
  std::snprintf(style, sizeof style, "0x%08lx 0x%08lx", static_cast<unsigned long>(c.style),
                static_cast<unsigned long>(c.ex_style));
  *out << "{" << c.id << " " << c.window_class << " " << testing::PrintToString(c.text) << " " << style
       << " " << c.x << "," << c.y << " " << c.w << "x" << c.h << "}";
}

// The search panel's controls, in the order the dialog template made them.
constexpr int kPanelIds[] = {1134, 1133, 1146, 1143, 1142, 1138, 1140, 1135, 1141, 1137, 1139};

// "検索", "全一致", "前方", "部分" and "部品情報" in code page 932.
const char kSearch[] = "\x8c\x9f\x8d\xf5";
const char kModeAll[] = "\x91S\x88\xea\x92v";
const char kModeStart[] = "\x91O\x95\xfb";
const char kModePart[] = "\x95\x94\x95\xaa";
const char kLink[] = "\x95\x94\x95i\x8f\xee\x95\xf1";

// The panel as the dialog's template made it (hidden, the first mode
// checked), and as the parts search pane shows it in a dialog of 360 x 520
// with and without FUNC/SPWS: recorded from the dialog whose template held
// the controls.
const MadeControl kMadeByTemplate[] = {
    {1134, "ComboBox", "", 0x40010042, 0x4, 3, 3, 165, 21},
    {1133, "Button", kSearch, 0x40010000, 0x4, 171, 3, 66, 23},
    {1146, "Button", kModeAll, 0x40030009, 0x4, 3, 33, 75, 16},
    {1143, "Button", kModeStart, 0x40000009, 0x4, 81, 33, 48, 16},
    {1142, "Button", kModePart, 0x40000009, 0x4, 132, 33, 45, 16},
    {1138, "Static", "", 0x40000000, 0x4, 3, 55, 135, 16},
    {1140, "Button", "<", 0x40010000, 0x4, 141, 55, 18, 20},
    {1135, "ComboBox", "", 0x40010003, 0x4, 159, 55, 60, 21},
    {1141, "Button", ">", 0x40010000, 0x4, 219, 55, 18, 20},
    {1137, "SysListView32", "", 0x4001000d, 0x204, 3, 78, 234, 377},
    {1139, "Button", kLink, 0x40010000, 0x4, 3, 462, 90, 23}};
const MadeControl kShownWithModes[] = {
    {1134, "ComboBox", "", 0x50010042, 0x4, 0, 6, 285, 21},
    {1133, "Button", kSearch, 0x58010000, 0x4, 285, 6, 75, 21},
    {1146, "Button", kModeAll, 0x50030009, 0x4, 2, 31, 78, 20},
    {1143, "Button", kModeStart, 0x50000009, 0x4, 82, 31, 48, 20},
    {1142, "Button", kModePart, 0x50000009, 0x4, 134, 31, 44, 20},
    {1138, "Static", "", 0x50000000, 0x4, 0, 55, 260, 20},
    {1140, "Button", "<", 0x50010000, 0x4, 260, 55, 20, 20},
    {1135, "ComboBox", "", 0x50010003, 0x4, 280, 55, 60, 21},
    {1141, "Button", ">", 0x50010000, 0x4, 340, 55, 20, 20},
    {1137, "SysListView32", "", 0x5001000d, 0x204, 0, 79, 360, 417},
    {1139, "Button", kLink, 0x50010000, 0x4, 260, 499, 100, 21}};
const MadeControl kShownWithoutModes[] = {
    {1134, "ComboBox", "", 0x50010042, 0x4, 0, 6, 285, 21},
    {1133, "Button", kSearch, 0x58010000, 0x4, 285, 6, 75, 21},
    {1146, "Button", kModeAll, 0x40030009, 0x4, 3, 33, 75, 16},
    {1143, "Button", kModeStart, 0x40000009, 0x4, 81, 33, 48, 16},
    {1142, "Button", kModePart, 0x40000009, 0x4, 132, 33, 45, 16},
    {1138, "Static", "", 0x50000002, 0x4, 124, 53, 232, 21},
    {1140, "Button", "<", 0x40010000, 0x4, 141, 55, 18, 20},
    {1135, "ComboBox", "", 0x40010003, 0x4, 159, 55, 60, 21},
    {1141, "Button", ">", 0x40010000, 0x4, 219, 55, 18, 20},
    {1137, "SysListView32", "", 0x5001000d, 0x204, 0, 78, 360, 442},
    {1139, "Button", kLink, 0x50010000, 0x4, 4, 53, 112, 21}};

// The panel's controls of a dialog; each has the dialog's font and instance,
// and only the comctl32 list view is a Unicode window, as the template made
// them.
std::vector<MadeControl> panel_controls(HWND dialog) {
  std::vector<MadeControl> out;
  const LRESULT font = SendMessageA(dialog, WM_GETFONT, 0, 0);
  for (int id : kPanelIds) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) continue;
    char name[64] = {}, text[256] = {};
    GetClassNameA(c, name, sizeof name);
    GetWindowTextA(c, text, sizeof text);
    RECT r;
    GetWindowRect(c, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    out.push_back({id, name, text, static_cast<DWORD>(GetWindowLongA(c, GWL_STYLE)),
                   static_cast<DWORD>(GetWindowLongA(c, GWL_EXSTYLE)), static_cast<int>(r.left),
                   static_cast<int>(r.top), static_cast<int>(r.right - r.left),
                   static_cast<int>(r.bottom - r.top)});
    EXPECT_EQ(SendMessageA(c, WM_GETFONT, 0, 0), font) << id;
    EXPECT_EQ(GetWindowLongPtrA(c, GWLP_HINSTANCE), GetWindowLongPtrA(dialog, GWLP_HINSTANCE)) << id;
    EXPECT_EQ(IsWindowUnicode(c) != FALSE, id == 1137) << id;
  }
  return out;
}

// The ids of the dialog's children in their order (the tab order).
std::vector<int> child_order(HWND dialog) {
  std::vector<int> out;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(GetDlgCtrlID(c));
  return out;
}

TEST_F(PartsSearchPanel, ControlsAreMadeWhenThePanelIsFirstShownAsTheTemplateMadeThem) {
  const std::vector<MadeControl> made(std::begin(kMadeByTemplate), std::end(kMadeByTemplate));
  host_ = std::make_unique<krtest::HostWindow>(360, 520);
  dialog_ = bxrDialogCreateWithParam(static_cast<HINSTANCE>(KRGetMainModuleHandle()),
                                     KRRES_D_CATALOG, host_->hwnd(), bxrCatDlgProc, 0);
  ASSERT_NE(dialog_, nullptr);
  // Other panes leave them unmade.
  EXPECT_TRUE(panel_controls(dialog_).empty());
  bxrSetCatDlgPane(dialog_, krbrowser::kPaneCmdList, 0, nullptr);
  bxrSetCatDlgPane(dialog_, krbrowser::kPaneCmdSearch, 0, nullptr);
  EXPECT_TRUE(panel_controls(dialog_).empty());
  EXPECT_TRUE(krbrowser::MakePartsSearchPanel(dialog_));
  EXPECT_EQ(panel_controls(dialog_), made);
  EXPECT_EQ(child_order(dialog_), (std::vector<int>{1163, 1003, 1004, 1067, 1065, 1134, 1133, 1146,
                                                    1143, 1142, 1138, 1140, 1135, 1141, 1137, 1139}));
  // Made once.
  EXPECT_FALSE(krbrowser::MakePartsSearchPanel(dialog_));
  EXPECT_EQ(child_order(dialog_).size(), 16u);
  Close();

  // Showing the pane makes them, and the layout places them as before.
  for (int spws : {1, 0}) {
    Ini("FUNC", "SPWS", spws ? "1" : "0");
    ASSERT_NO_FATAL_FAILURE(Open());
    const std::vector<MadeControl> shown =
        spws ? std::vector<MadeControl>(std::begin(kShownWithModes), std::end(kShownWithModes))
             : std::vector<MadeControl>(std::begin(kShownWithoutModes), std::end(kShownWithoutModes));
    EXPECT_EQ(panel_controls(dialog_), shown) << "SPWS " << spws;
    // Enter in the search text reaches the dialog.
    HWND edit = FindWindowExA(Ctl(krbrowser::kPsText), nullptr, "Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_NE(GetWindowLongPtrA(edit, GWLP_USERDATA), 0) << "the edit field is not subclassed";
    Close();
  }
}

TEST_F(PartsSearchPanel, WhatComesBeforeThePanelIsMadeIsKept) {
  // A reset of the search controls before the panel is made shows when the
  // panel is shown.
  host_ = std::make_unique<krtest::HostWindow>(360, 520);
  dialog_ = bxrDialogCreateWithParam(static_cast<HINSTANCE>(KRGetMainModuleHandle()),
                                     KRRES_D_CATALOG, host_->hwnd(), bxrCatDlgProc, 0);
  ASSERT_NE(dialog_, nullptr);
  bxrResetSearchCtls();
  bxrSetCatDlgPane(dialog_, krbrowser::kPaneCmdPartsSearch, 0, nullptr);
  char empty[256] = {};
  KRResLoadString(KRRES_S_SEARCH_EMPTY, empty, sizeof empty);
  EXPECT_EQ(Text(krbrowser::kPsCount), empty);
  EXPECT_FALSE(IsWindowEnabled(Ctl(krbrowser::kPsLink)));
  Close();

  // The settings read when the dialog starts are saved as the panel would
  // have saved them when the panel is never shown ...
  const std::pair<const char*, const char*> stored[] = {{"SPC", "M8"}, {"SPC1", "M10"}, {"SPC2", ""},
                                                        {"SMODE", ""},  {"SORTID", "7"},  {"SORTMODE", ""}};
  for (const auto& [name, value] : stored) bxrWriteSettingofStr("SEARCHPARTS", name, value);
  host_ = std::make_unique<krtest::HostWindow>(360, 520);
  dialog_ = bxrDialogCreateWithParam(static_cast<HINSTANCE>(KRGetMainModuleHandle()),
                                     KRRES_D_CATALOG, host_->hwnd(), bxrCatDlgProc, 0);
  Close();
  const std::pair<const char*, const char*> saved[] = {{"SPC", "M8"}, {"SPC1", "M10"}, {"SPC2", ""},
                                                       {"SMODE", "0"}, {"SORTID", "1"},  {"SORTMODE", "2"}};
  for (const auto& [name, value] : saved) EXPECT_EQ(Setting(name), value) << name;
  // ... and shown when it is made.
  bxrWriteSettingofStr("SEARCHPARTS", "SMODE", "2");
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(Text(krbrowser::kPsText), "M8");
  ASSERT_EQ(SendMessageA(Ctl(krbrowser::kPsText), CB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, krbrowser::kPsMode2), BST_CHECKED);
}

}  // namespace

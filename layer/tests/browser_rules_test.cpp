// Rules of the catalog browser without the platform: the 3D check box and
// tree colours, catalog editing, names from the selected path, the parts
// rows listed, the data list's layout, the parts-ID string and the catalog
// page address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bxrbase/strings.h"
#include "catalog_rules.h"
#include "kr_port.h"
#include "data_list_rules.h"
#include "parts_id_text.h"

namespace {

using krbrowser::SysColour;

// Read from the table: product 0x1000 alone leaves the box enabled for attributes 0x04 and 0x0C
// whatever has_3d is. With attribute 0x08 and product 0x8000, the enabled state follows has_3d.
TEST(BrowserRules, ThreeDCheckBoxFollowsTheItemAndTheEdition) {
  struct Case {
    uint32_t attr;
    int product;
    bool has_3d;
    bool enabled;
  } cases[] = {
      {0x04, 0x1000, false, true},  {0x04, 0x2000 | 0x8000, true, false},
      {0x0C, 0x1000, false, true},  {0x0C, 0x8000, true, false},
      {0x08, 0x8000, true, true},   {0x08, 0x8000, false, false},
      {0x08, 0x1000 | 0x2000, true, false},
      {0x00, 0x1000 | 0x2000 | 0x8000, true, false},
  };
  // std::hex applies to the failure message, so attr and product print as they are written in the
  // table.
  for (const Case& c : cases)
    EXPECT_EQ(krbrowser::Enable3DCheckBox(c.attr, c.product, c.has_3d), c.enabled)
        << std::hex << c.attr << " " << c.product << " " << c.has_3d;
}

// The eight cases cover every combination of shown, marked and data.
TEST(BrowserRules, TreeItemColours) {
  struct Case {
    bool shown, marked, data;
    SysColour text, background;
  } cases[] = {
      {true, true, true, SysColour::kHighlightText, SysColour::kHighlight},
      {true, true, false, SysColour::kGrayText, SysColour::kHighlight},
      {true, false, true, SysColour::kWindowText, SysColour::kWindow},
      {true, false, false, SysColour::kHighlight, SysColour::kWindow},
      {false, true, true, SysColour::kGrayText, SysColour::kHighlight},
      {false, true, false, SysColour::kGrayText, SysColour::kHighlight},
      {false, false, true, SysColour::kHighlight, SysColour::kWindow},
      {false, false, false, SysColour::kHighlight, SysColour::kWindow},
  };
  // Every marked item gets the highlight background. Its text is highlight text only when it is
  // both shown and has data; otherwise it is grey. Unmarked items get window text only when shown
  // with data, and highlight-coloured text on the window background otherwise.
  for (const Case& c : cases) {
    // The comparison runs inside EXPECT_TRUE, so a failure prints the three flags rather than the
    // colours.
    const krbrowser::ItemColours want{c.text, c.background};
    EXPECT_TRUE(krbrowser::TreeItemColours(c.shown, c.marked, c.data) == want)
        << c.shown << c.marked << c.data;
  }
}

TEST(BrowserRules, CatalogEditing) {
  struct Case {
    int edit_right, app_type;
    bool user_db, allowed;
  } cases[] = {
      {0, 0, true, true}, {0, 0, false, false}, {0, 1, false, true},
      {1, 1, true, false}, {3, 0, true, false}, {2, 0, true, true},
  };
  // With edit right 0, a user database allows editing, and application type 1 allows it without
  // one. Right 2 allows it, while rights 1 and 3 refuse it even with a user database.
  for (const Case& c : cases)
    EXPECT_EQ(krbrowser::CatEditAllowed(c.edit_right, c.app_type, c.user_db), c.allowed)
        << c.edit_right << " " << c.app_type << " " << c.user_db;
}

// Selection first: item < series < maker < class < top.
std::vector<krbrowser::PathItem> sample_path() {
  // Index 0 is the selection and index 2 the maker. The has_record flag comes first in each item,
  // and the maker flag third.
  return {{true, "M8", false, 40}, {true, "Bolts", false, 30}, {true, "ACME", true, 20},
          {true, "Fasteners", false, 10}, {true, "Parts", false, 1}};
}

// The titles are gathered from the selection upward and joined top down. A null or empty separator
// gives ",". exclude_maker starts the text below the maker, and from_parent drops the selection.
TEST(BrowserRules, TitlesJoinedFromTheTopDown) {
  const auto path = sample_path();
  struct Case {
    const char* sep;
    bool exclude_maker, from_parent;
    int size;
    const char* want;
  } cases[] = {
      {"/", false, false, 1024, "ACME/Bolts/M8"},
      {"/", true, false, 1024, "Bolts/M8"},
      {"/", true, true, 1024, "Bolts"},
      {nullptr, false, false, 1024, "ACME,Bolts,M8"},
      {"", false, true, 1024, "ACME,Bolts"},
      {" > ", false, false, 1024, "ACME > Bolts > M8"},
      // A title that would make the text reach the size ends the join.
      {"/", false, false, 9, "Bolts/M8"},
      {"/", false, false, 8, "M8"},
      {"/", false, false, 2, ""},
  };
  // The size counts the terminator. "Bolts/M8" is 8 bytes and fits size 9. At size 8, adding
  // "Bolts/" would reach the size, so only "M8" remains. At size 2, even "M8" reaches it, giving
  // "".
  for (const Case& c : cases)
    EXPECT_EQ(krbrowser::JoinPathTitles(path, c.sep, c.exclude_maker, c.from_parent, c.size),
              c.want)
        << (c.sep ? c.sep : "null") << c.exclude_maker << c.from_parent << c.size;

  // Without a maker the titles run up to the top; an item without record ends them.
  auto no_maker = path;
  // With no maker there is nothing to exclude, so the walk runs to the top and all five titles are
  // joined.
  no_maker[2].maker = false;
  EXPECT_EQ(krbrowser::JoinPathTitles(no_maker, "/", true, false, 1024),
            "Parts/Fasteners/ACME/Bolts/M8");
  // Clearing has_record at index 3 stops the upward walk there.
  no_maker[3].has_record = false;
  EXPECT_EQ(krbrowser::JoinPathTitles(no_maker, "/", true, false, 1024), "ACME/Bolts/M8");
}

// MakerIndex counts from the selection at 0. ClassTitle takes the item just above the maker, index
// 3.
TEST(BrowserRules, MakerAndClass) {
  auto path = sample_path();
  EXPECT_EQ(krbrowser::MakerIndex(path), 2);
  std::string title;
  EXPECT_TRUE(krbrowser::ClassTitle(path, &title));
  EXPECT_EQ(title, "Fasteners");

  // No maker: the selection's own title.
  auto no_maker = path;
  no_maker[2].maker = false;
  // Without a maker, the index is -1 and the class falls back to index 0.
  EXPECT_EQ(krbrowser::MakerIndex(no_maker), -1);
  EXPECT_TRUE(krbrowser::ClassTitle(no_maker, &title));
  EXPECT_EQ(title, "M8");

  // A top-level maker has no class.
  std::vector<krbrowser::PathItem> top = {{true, "M8", false, 4}, {true, "ACME", true, 2}};
  // The maker is the last item, so nothing lies above it: the result is false and the title is
  // cleared.
  EXPECT_FALSE(krbrowser::ClassTitle(top, &title));
  EXPECT_EQ(title, "");

  // The selection itself may be the maker.
  std::vector<krbrowser::PathItem> own = {{true, "ACME", true, 2}, {true, "Parts", false, 1}};
  // With the maker at index 0, the class is the item at index 1.
  EXPECT_TRUE(krbrowser::ClassTitle(own, &title));
  EXPECT_EQ(title, "Parts");

  // An item without record below the class: no class name.
  path[1].has_record = false;
  // A recordless item between the selection and the maker gives false, and so does an empty path.
  EXPECT_FALSE(krbrowser::ClassTitle(path, &title));
  EXPECT_FALSE(krbrowser::ClassTitle({}, &title));
}

// Application type 1 lists invisible rows too. The wanted row becomes current only if it is
// listed; otherwise the first listed row does. The current row is 0 when nothing is listed.
TEST(BrowserRules, PartsRowsListedAndTheCurrentOne) {
  const std::vector<bool> rows = {false, true, false, false};  // row 1 invisible
  struct Case {
    std::vector<bool> invisible;
    int app_type, wanted;
    std::vector<int> listed;
    int current;
  } cases[] = {
      {rows, 0, 2, {0, 2, 3}, 2},
      {rows, 0, 1, {0, 2, 3}, 0},    // an invisible row is not current
      {rows, 1, 1, {0, 1, 2, 3}, 1},  // application type 1 lists it
      {rows, 0, 9, {0, 2, 3}, 0},    // unknown row: the first listed
      {rows, 0, -1, {0, 2, 3}, 0},
      {{true, false}, 0, 0, {1}, 1},
      {{}, 0, 3, {}, 0},
      {{true}, 0, 0, {}, 0},
  };
  for (const Case& c : cases) {
    const auto got = krbrowser::ListPartsRows(c.invisible, c.app_type, c.wanted);
    EXPECT_EQ(got.rows, c.listed) << c.app_type << " " << c.wanted;
    EXPECT_EQ(got.current, c.current) << c.app_type << " " << c.wanted;
  }
}

// The list kept 200 of 600 pixels, a third. At width 900 that gives 300. The bar spans 300 to 306,
// and the grid takes the remaining 900 - 306 = 594.
TEST(BrowserRules, DataListLayout) {
  krbrowser::DataListLayout out;
  // Widening from 600 to 900 keeps the list's share.
  ASSERT_TRUE(krbrowser::LayoutDataList({0, 0, 900, 400}, 200, 600, true, 6, &out));
  EXPECT_EQ(out.splitter, 300);
  EXPECT_EQ(out.list, (krbrowser::Place{0, 0, 300, 400}));
  EXPECT_EQ(out.bar, (krbrowser::Place{300, 0, 6, 400}));
  EXPECT_EQ(out.grid, (krbrowser::Place{306, 0, 594, 400}));
  // Without grid rows the list takes the whole width; the splitter stays.
  ASSERT_TRUE(krbrowser::LayoutDataList({0, 0, 900, 400}, 200, 600, false, 6, &out));
  EXPECT_EQ(out.splitter, 300);
  EXPECT_EQ(out.list, (krbrowser::Place{0, 0, 900, 400}));
  // The splitter keeps 30 pixels from either edge.
  struct Case {
    krbrowser::Edges c;
    int splitter, last_right, want;
  } cases[] = {
      {{0, 0, 500, 300}, 10, 0, 30},   {{20, 0, 500, 300}, 40, 0, 50},
      {{0, 0, 500, 300}, 480, 0, 470}, {{0, 0, 500, 300}, 470, 0, 470},
      {{0, 0, 20, 300}, 10, 0, 30},    {{0, 0, 300, 300}, 250, 600, 125},
  };
  // The splitter is clamped to between left + 30 and right - 30; for example, left 20 and splitter
  // 40 give 50. On a client 20 wide, the lower bound wins and gives 30. A last_right of 0 skips
  // the rescaling. 250 × 300 / 600 gives 125.
  for (const Case& c : cases) {
    ASSERT_TRUE(krbrowser::LayoutDataList(c.c, c.splitter, c.last_right, true, 6, &out));
    EXPECT_EQ(out.splitter, c.want) << c.splitter << " in " << c.c.left << ".." << c.c.right;
  }
  // An empty client area lays nothing out.
  EXPECT_FALSE(krbrowser::LayoutDataList({0, 0, 0, 300}, 200, 600, true, 6, &out));
  // A zero width or a zero height returns false.
  EXPECT_FALSE(krbrowser::LayoutDataList({0, 5, 300, 5}, 200, 600, true, 6, &out));
}

// The fields come in the fixed order, each followed by the separator. VIEW3DSS appears only when
// view3d_offered is set, between VIEWID and MAKERID. The VAR text is appended as given.
TEST(PartsIDText, FieldsInOrderEachEndedByTheSeparator) {
  krbrowser::PartsIDFields f;
  f.catid = 4;
  f.dtid = 7;
  f.viewid = 1;
  f.makerid = 2;
  EXPECT_EQ(krbrowser::FormatPartsID(f, '\t', "", 1024),
            "DBS=0\tOLS=0\tCATID=4\tDTID=7\tVIEWID=1\tMAKERID=2\t");
  f.dbs = 1;
  f.viewid = -1;
  f.view3d_offered = true;
  f.view3dss = 1;
  EXPECT_EQ(krbrowser::FormatPartsID(f, '&', "VAR3=M8&VAR5=40&", 1024),
            "DBS=1&OLS=0&CATID=4&DTID=7&VIEWID=-1&VIEW3DSS=1&MAKERID=2&VAR3=M8&VAR5=40&");
}

// The text must stay shorter than the size. VAR fields split where "VAR" begins, so VAR1 (9 bytes,
// tab included) and VAR2 (8 bytes) go whole. fixed+17 reaches the size with both, fixed+9 with
// VAR1, and fixed alone gives "".
TEST(PartsIDText, TooLongLosesWholeVarFieldsFromTheEnd) {
  krbrowser::PartsIDFields f;
  f.catid = 12;
  const std::string fixed = "DBS=0\tOLS=0\tCATID=12\tDTID=0\tVIEWID=0\tMAKERID=0\t";
  const std::string vars = "VAR1=a\tb\tVAR2=cc\tVAR3=ddd\t";  // VAR1's value holds a tab
  struct Case {
    size_t size;
    std::string want;
  } cases[] = {
      {fixed.size() + vars.size() + 1, fixed + vars},
      {fixed.size() + vars.size(), fixed + "VAR1=a\tb\tVAR2=cc\t"},
      {fixed.size() + 18, fixed + "VAR1=a\tb\tVAR2=cc\t"},
      {fixed.size() + 17, fixed + "VAR1=a\tb\t"},
      {fixed.size() + 10, fixed + "VAR1=a\tb\t"},
      {fixed.size() + 9, fixed},
      {fixed.size() + 1, fixed},
      {fixed.size(), ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(krbrowser::FormatPartsID(f, '\t', vars, static_cast<int>(c.size)), c.want)
        << c.size;
  EXPECT_EQ(krbrowser::FormatPartsID(f, '\t', vars, 0), "");
}

TEST(PartsIDText, CatalogPageAddress) {
  krbrowser::CatPageQuery q;
  q.cur_id = 4;
  q.cad_type = 0x21080233;
  q.title = "Hex+bolts";
  q.xml_file = "kestrel.xml";
  q.podbpathm = "100";
  // CADType prints in decimal (0x21080233 is 554172979), and the title is copied as given.
  EXPECT_EQ(krbrowser::CatPageUrl("http://s/info.asp", q),
            "http://s/info.asp?CurID=4&CADType=554172979&CurTitle=Hex+bolts"
            "&CurXMLFile=kestrel.xml&PODBPATHM=100");
  EXPECT_EQ(krbrowser::FileUrl("C:\\kestrel\\db\\links.htm"), "file:///C:/kestrel/db/links.htm");
  // A backslash byte inside a double-byte character (表) stays.
  const int saved = kr_get_mbcp();
  // The saved code page is put back afterwards, so later tests still run under the previous one.
  bxrbase_setmbcp(932);
  EXPECT_EQ(krbrowser::FileUrl("C:\\\x95\x5C\\a"), "file:///C:/\x95\x5C/a");
  bxrbase_setmbcp(saved);

  struct Xml {
    const char* file;
    const char* want;
  } names[] = {{"kestrel.tdm", "kestrel.xml"}, {"user.cat.tdm", "user.cat.xml"},
               {"noext", "noext.xml"}, {"", ""}};
  // Only the last extension is replaced. A name without one gets ".xml" appended, and an empty
  // name stays empty.
  for (const Xml& x : names) EXPECT_EQ(krbrowser::XmlFileName(x.file), x.want) << x.file;

  struct Cad {
    int session, local;
    bool online;
    int login, want;
  } types[] = {{0x10, 0x20, true, 26, 0x210}, {0, 0x20, true, 30, 0x220},
               {0x10, 0x20, true, 1, 0x10},   {0, 0x20, false, 26, 0x20},
               {0x10, 0x20, false, 30, 0x10}};
  // Offline, or online with login 1, the result is the session type, or the local type when the
  // session type is 0. Online with logins 26 and 30, both types enter the result, as 0x210 and
  // 0x220 show.
  for (const Cad& c : types)
    EXPECT_EQ(krbrowser::CatPageCadType(c.session, c.local, c.online, c.login), c.want);
}

}  // namespace

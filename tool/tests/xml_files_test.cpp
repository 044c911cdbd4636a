// The tool's XML files: the document model keeps what it read, the
// parts-info link file and its initialiser, the online link text, and the
// editor's button rules. Files are read back by xmllint and Python's own
// XML reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kr_port.h"
#include "kr_test_util.h"
#include "parts_links.h"
#include "tool_fixture.h"
#include "xml_dom.h"

namespace tooltest {
namespace {

using krtool::CatalogLink;
namespace xml = krtool::xml;

// The input mixes what a writer might normalise: CR LF, a comment, single quotes, spaces around
// '=', line breaks inside tags, references, CDATA, a processing instruction in content and raw
// Shift_JIS bytes. None of it may change when nothing was edited.
TEST(XmlDom, UnchangedDocumentIsWrittenByteForByte) {
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\" standalone=\"yes\"?>\r\n"
      "<?xml-stylesheet type=\"text/xsl\" href=\"partinfo.xsl\" ?>\n<!-- c -->\n"
      "<PARTS><MPARTS a = 'x\"y'\n b=\"&amp;&#39;\t\" >\n  <MPART ID=\"1\"></MPART>"
      "<E>a &gt; b&#13;<![CDATA[<raw>]]><?pi x?></E\n>\x83\x7e\x83X\x83\x7e</MPARTS></PARTS >\n";
  xml::Document doc;
  ASSERT_TRUE(doc.Parse(text));
  EXPECT_EQ(text, doc.Serialize());
  xml::Element* e = doc.root()->Select("MPARTS/E").at(0);
  // References are decoded (&gt; to '>', &#13; to CR), CDATA is kept as is and the processing
  // instruction adds nothing.
  EXPECT_EQ("a > b\r<raw>", e->Text());
  xml::Element* group = doc.root()->FirstChildElement("MPARTS");
  EXPECT_EQ("x\"y", group->Attr("a"));
  // The tab in the value reads back as a space.
  EXPECT_EQ("&' ", group->Attr("b"));
  // The edited value is escaped for double quotes, the new attribute follows the old ones, its
  // bytes stay unescaped and the original " >" is kept.
  group->SetAttr("b", "<\"&\">");
  group->SetAttr("c", "\x83\x7e");
  EXPECT_NE(std::string::npos,
            doc.Serialize().find("b=\"&lt;&quot;&amp;&quot;&gt;\" c=\"\x83\x7e\" >"));
}

// "A/B" yields only B directly below an A (not x under C nor y under R), while the one-step "B"
// yields every B at any depth.
TEST(XmlDom, PathsSelectChildrenOfChildrenInDocumentOrder) {
  xml::Document doc;
  ASSERT_TRUE(doc.Parse("<R><A><B n='1'/><C><B n='x'/></C></A><B n='y'/><A><B n='2'/></A></R>"));
  std::vector<std::string> got;
  for (xml::Element* e : doc.root()->Select("A/B")) got.push_back(e->Attr("n"));
  EXPECT_EQ((std::vector<std::string>{"1", "2"}), got);
  got.clear();
  for (xml::Element* e : doc.root()->Select("B")) got.push_back(e->Attr("n"));
  EXPECT_EQ((std::vector<std::string>{"1", "x", "y", "2"}), got);
}

// Each case breaks one rule, for example two roots, a raw '<' in a value, an unknown entity, the
// reference &#x3042; or no space between attributes. A refused parse leaves root() null.
TEST(XmlDom, MalformedInputIsRefused) {
  const char* cases[] = {
      "",  "<A>", "<A></B>", "<A x='1' x='2'/>", "<A x=1/>", "<A/><B/>", "text<A/>",
      "<A>&unknown;</A>", "<A>&#x3042;</A>", "<A x='<'/>", "<A><!-- open</A>", "<A/>trail",
      "<A x='1'y='2'/>", "<?xml open",
  };
  for (const char* c : cases) {
    xml::Document doc;
    EXPECT_FALSE(doc.Parse(c)) << c;
    EXPECT_EQ(nullptr, doc.root());
  }
  std::string deep;
  for (int i = 0; i < xml::Document::kMaxDepth + 1; ++i) deep += "<a>";
  for (int i = 0; i < xml::Document::kMaxDepth + 1; ++i) deep += "</a>";
  xml::Document doc;
  EXPECT_FALSE(doc.Parse(deep));
}

class LinkFile : public ::testing::Test {
 protected:
  void SetUp() override { kr_set_mbcp(932); }
  // Lists each element's path and attributes as Python's XML reader parsed the file, so the tool's
  // output is checked by a separate parser.
  std::string Tree(const std::string& path) {
    std::string out;
    EXPECT_EQ(0, RunPython("check_outputs.py", {"tree", path}, &out)) << out;
    return out;
  }
  krtest::TempDir dir_;
};

// The folder "sub" does not exist yet, so the initialiser must make it first.
TEST_F(LinkFile, InitialiserWritesTheSixLinesOnceAndMakesOneFolderLevel) {
  const std::string path = dir_.file("sub") + "\\links.xml";
  EXPECT_EQ(krtool::InitResult::kCreated, krtool::InitPartsInfoXmlFile(path));
  EXPECT_EQ(std::string(krtool::kEmptyPartsInfoXml), ReadText(path));
  EXPECT_EQ(
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\" standalone=\"yes\"?>\n"
      "<?xml-stylesheet type=\"text/xsl\" href=\"partinfo.xsl\" ?>\n<PARTS>\n<MPARTS>\n</MPARTS>\n"
      "</PARTS>\n",
      ReadText(path));
  EXPECT_EQ("/PARTS\n/PARTS/MPARTS\n", Tree(Posix(path)));
  krtest::write_file(Posix(path), std::string("<PARTS/>"));
  EXPECT_EQ(krtool::InitResult::kExists, krtool::InitPartsInfoXmlFile(path));
  EXPECT_EQ("<PARTS/>", ReadText(path));
  // Only one level of folder is made; an empty path fails.
  EXPECT_EQ(krtool::InitResult::kFailed,
            krtool::InitPartsInfoXmlFile(dir_.file("a") + "\\b\\links.xml"));
  EXPECT_EQ(krtool::InitResult::kFailed, krtool::InitPartsInfoXmlFile(""));
}

// The ID " 12x" is read as catalog 12 alongside "12".
TEST_F(LinkFile, StoringLinksKeepsTheRestOfTheFile) {
  const std::string path = dir_.file("links.xml");
  krtest::write_file(path, std::string(
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\" standalone=\"yes\"?>\n"
      "<PARTS>\n<MPARTS>\n<MPART ID=\"7\"><LINK URL=\"u7\" TITLE=\"\x83^\x83" "C\x83g\x83\x8b\"/></MPART>\n"
      "<MPART ID=\"12\"><LINK URL=\"old1\"/></MPART>\n<MPART ID=\" 12x\"><LINK URL=\"old2\"/>"
      "<LINK TITLE=\"no url\"/></MPART>\n</MPARTS>\n<MPARTS>\n</MPARTS>\n</PARTS>\n"));
  std::vector<CatalogLink> links;
  ASSERT_TRUE(krtool::ReadCatalogLinks(path, 12, &links));
  ASSERT_EQ(2u, links.size());  // both MPART of ID 12, the LINK without URL passed over
  EXPECT_EQ("old1", links[0].url);
  EXPECT_EQ("old2", links[1].url);

  // One link for a catalog without MPART: a new MPART in the last MPARTS.
  ASSERT_TRUE(krtool::WriteCatalogLinks(path, 30, {{"http://a/?x=1&y=2", "A \"1\""}}));
  // Of the two MPART of ID 12 the later remains and holds the new links;
  // links without URL are not stored.
  ASSERT_TRUE(krtool::WriteCatalogLinks(path, 12, {{"n1", ""}, {"", "skip"}, {"n2", "t2"}}));
  // An empty list keeps the MPART without links.
  ASSERT_TRUE(krtool::WriteCatalogLinks(path, 7, {}));
  // The kept MPART now shows ID 12, the empty title is stored as TITLE="", and catalog 30 went
  // into the second MPARTS. Its '&' and quotes read back intact, so they were escaped on writing.
  EXPECT_EQ(
      "/PARTS\n/PARTS/MPARTS\n/PARTS/MPARTS/MPART ID=7\n/PARTS/MPARTS/MPART ID=12\n"
      "/PARTS/MPARTS/MPART/LINK URL=n1 TITLE=\n/PARTS/MPARTS/MPART/LINK URL=n2 TITLE=t2\n"
      "/PARTS/MPARTS\n/PARTS/MPARTS/MPART ID=30\n"
      "/PARTS/MPARTS/MPART/LINK URL=http://a/?x=1&y=2 TITLE=A \"1\"\n",
      Tree(path));
  links.clear();
  ASSERT_TRUE(krtool::ReadCatalogLinks(path, 30, &links));
  ASSERT_EQ(1u, links.size());
  EXPECT_EQ("A \"1\"", links[0].title);
}

// Writing fails for an empty path, for text that does not parse and for a PARTS without MPARTS;
// the bytes on disk stay as they were.
TEST_F(LinkFile, FailuresLeaveTheFileAlone) {
  const std::string path = dir_.file("links.xml");
  std::vector<CatalogLink> links;
  EXPECT_FALSE(krtool::ReadCatalogLinks(path, 1, &links));  // missing
  EXPECT_FALSE(krtool::WriteCatalogLinks("", 1, {}));
  for (const std::string text : {"<PARTS><MPARTS></PARTS>", "<PARTS></PARTS>"}) {
    krtest::write_file(path, text);
    EXPECT_FALSE(krtool::WriteCatalogLinks(path, 1, {{"u", "t"}})) << text;
    EXPECT_EQ(text, ReadText(path));
  }
}

// Keys ignore case and lines may end in CR LF or LF. Each TITLE gives one link with the latest
// URL, and other keys are passed over.
TEST(OnlineLinks, ReplyLinesAndTheBoundedText) {
  kr_set_mbcp(932);
  const std::vector<CatalogLink> got = krtool::ParseOnlineLinks(
      "url=http://a\r\nTITLE=A\r\nTITLE=again\nURL=http://b\nX=1\ntitle=last");
  ASSERT_EQ(3u, got.size());
  EXPECT_EQ("http://a", got[0].url);
  EXPECT_EQ("A", got[0].title);
  EXPECT_EQ("http://a", got[1].url);  // the URL carries over
  EXPECT_EQ("again", got[1].title);
  EXPECT_EQ("http://b", got[2].url);
  EXPECT_EQ("last", got[2].title);  // kept without a final line feed
  EXPECT_TRUE(krtool::ParseOnlineLinks("URL=x\n").empty());

  int sent = -1;
  const std::string big(40, 'b');
  // The 40-character link needs 45 + 7 = 52 bytes, past the limit of 32, so it is skipped and "c"
  // still follows. The two kept links take 14 bytes each, 29 with the zero.
  const std::string text =
      krtool::BuildOnlineLinks({{"a", "1"}, {big, ""}, {"c", "3"}}, 32, &sent);
  EXPECT_EQ("URL=a\nTITLE=1\nURL=c\nTITLE=3\n", text);
  EXPECT_EQ(2, sent);
  // The text and its terminating zero fit exactly.
  krtool::BuildOnlineLinks({{"a", "1"}}, 15, &sent);
  EXPECT_EQ(1, sent);
  // "URL=a\nTITLE=1\n" is 14 bytes, leaving no room for the zero.
  krtool::BuildOnlineLinks({{"a", "1"}}, 14, &sent);
  EXPECT_EQ(0, sent);
}

// From the cases: Add needs a URL, Edit a selection and a URL, Remove only a selection, Up a row
// past the first and Down a row before the last.
TEST(LinkButtons, ByListSelectionAndUrl) {
  struct Case {
    int count, sel;
    bool url_empty;
    const char* expect;  // add edit remove up down
  } cases[] = {
      {0, -1, true, "00000"}, {0, -1, false, "10000"}, {3, -1, false, "10000"},
      {3, 0, false, "11101"}, {3, 1, false, "11111"}, {3, 2, false, "11110"},
      {3, 1, true, "00111"},  {1, 0, false, "11100"},
  };
  for (const Case& c : cases) {
    const krtool::LinkButtons b = krtool::LinkButtonState(c.count, c.sel, c.url_empty);
    const std::string got = std::string() + "01"[b.add] + "01"[b.edit] + "01"[b.remove] +
                            "01"[b.up] + "01"[b.down];
    EXPECT_EQ(c.expect, got) << c.count << " " << c.sel << " " << c.url_empty;
  }
}

}  // namespace
}  // namespace tooltest

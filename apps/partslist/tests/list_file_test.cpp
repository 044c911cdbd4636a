// The parts list file: the exact bytes written, reading back what was
// written, and the readers' rules for files written by hand or cut short.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "kr_port.h"
#include "kr_test_util.h"
#include "list_file.h"
#include "list_text_io.h"

namespace krpartslist {
namespace {

std::string Lines(const std::vector<std::string>& lines, const char* eol = "\r\r\n") {
  std::string out;
  for (const std::string& l : lines) out += l + eol;
  return out;
}

// Two rows: a catalog part with a two-line remark and a tabbed parts ID, and
// a text line.
void FillTwoRows(PartsList* list) {
  AddPartsRow(list, 0, 12, "Pellam", "bolt", "M8x20", "CATID=1\tROW=2", "d=8\nl=20", "https://x",
              "3", "C-1", "D-1", kMergeNever, 0);
  AddPartsRow(list, 1, 0, "", "", "(text)", "", "", "", "", "", "", kMergeNever, 0);
}

ListFileOut HeadOut() {
  ListFileOut out;
  out.code_format = "P-%03d";
  out.title = "Frame";
  out.direct_order_number = 12;
  const int widths[kColumnCount] = {40, 80, 120, 100, 50, 90, 70, 200};
  for (int c = 0; c < kColumnCount; ++c) out.widths[c] = widths[c];
  return out;
}

const std::string kGolden = Lines({
    "KRL001",         "[KRLHEADINFO]",   "CPCF=P-%03d",         "Title=Frame",
    "MITSUMORINO=0",  "DIRECTORDERNO=12", "[KRLHEADINFO]",      "[COLWIDTH]",
    "INDEX=40",       "CPARTSCODE=80",   "HINNMEI=120",         "MAKERPARTSCODE=100",
    "COUNT=50",       "MAKERNAME=90",    "ZUBAN=70",            "BIKOU=200",
    "[COLWIDTH]",     "[PARTSLISTINFO]", "[CPARTSCODE]",        "1=C-1",
    "2=",             "[CPARTSCODE]",    "[HINNMEI]",           "1=bolt",
    "2=",             "[HINNMEI]",       "[MAKERPARTSCODE]",    "1=M8x20",
    "2=(text)",       "[MAKERPARTSCODE]", "[COUNT]",            "1=  3",
    "2=",             "[COUNT]",         "[MAKERNAME]",         "1=Pellam",
    "2=",             "[MAKERNAME]",     "[ZUBAN]",             "1=D-1",
    "2=",             "[ZUBAN]",         "[BIKOU]",             "1=d=8\tl=20",
    "2=",             "[BIKOU]",         "[MAKERINFOLINK]",     "1=https://x",
    "2=",             "[MAKERINFOLINK]", "[PARTSID]",           "1=CATID=1\tROW=2",
    "2=",             "[PARTSID]",       "[KRMAKERID]",         "1=12",
    "2=0",            "[KRMAKERID]",     "[NOPARTS]",           "1=0",
    "2=1",            "[NOPARTS]",       "[PARTSLISTINFO]",
});

// Loads bytes into a fresh list as the program does: the rows of the file's
// map appended in ascending order.
ListFileStatus Load(const std::string& bytes, PartsList* list, ListFileContent* content) {
  const ListFileStatus status = ParsePartsListFile(bytes, content);
  if (status == kListFileOk) {
    ClearAllRows(list);
    AddRowsFromRowMap(list, content->rows);
  }
  return status;
}

class ListFileTest : public ::testing::Test {
 protected:
  void SetUp() override { kr_set_mbcp(932); }
  void TearDown() override { kr_set_mbcp(0); }
};

TEST_F(ListFileTest, WritesTheFormatAndReadsItBack) {
  PartsList list;
  FillTwoRows(&list);
  const std::string bytes = FormatPartsListFile(list, HeadOut());
  EXPECT_EQ(bytes, kGolden);

  // Save, reload, save: the same bytes. The remark keeps its two lines, the
  // parts ID its tab, the text line its flag.
  PartsList again;
  ListFileContent content;
  ASSERT_EQ(Load(bytes, &again, &content), kListFileOk);
  ASSERT_EQ(again.RowCount(), 2);
  EXPECT_STREQ(again.Cell(0, kColBikou), "d=8\nl=20");
  EXPECT_STREQ(RowText(again.Record(0), kPartsId), "CATID=1\tROW=2");
  EXPECT_STREQ(again.Cell(0, kColIndex), "  1");
  EXPECT_EQ(again.Record(1)->flag, 1);
  EXPECT_EQ(content.head.code_format.value_or("?"), "P-%03d");
  EXPECT_EQ(content.head.title.value_or("?"), "Frame");
  EXPECT_EQ(content.head.estimate_number.value_or(-1), 0);
  EXPECT_EQ(content.head.direct_order_number.value_or(-1), 12);
  ASSERT_EQ(content.widths.size(), 8u);
  EXPECT_EQ(content.widths[7], (std::pair<std::string, int>("BIKOU", 200)));
  EXPECT_EQ(FormatPartsListFile(again, HeadOut()), kGolden);
}

TEST_F(ListFileTest, ReadsFilesWrittenByHand) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> models;  // MAKERPARTSCODE of the rows in order
    std::vector<std::string> remarks;  // BIKOU of the rows in order
    bool has_widths;
  } cases[] = {
      // Lower-case tag, LF and CR LF line ends, no width block.
      {"lower case, LF", "krl001\n[PARTSLISTINFO]\n[MAKERPARTSCODE]\n1=A\n[MAKERPARTSCODE]\n"
                         "[PARTSLISTINFO]\n",
       {"A"}, {""}, false},
      {"CR LF", Lines({"Krl001", "[PARTSLISTINFO]", "[MAKERPARTSCODE]", "1=A", "[MAKERPARTSCODE]",
                       "[PARTSLISTINFO]"}, "\r\n"),
       {"A"}, {""}, false},
      // Rows out of order load ascending; a row missing from a block loads
      // empty there; a block closed by the end of the file; a line without
      // "=" skipped; a tab in the remark is a line feed.
      {"out of order", Lines({"KRL001", "[PARTSLISTINFO]", "[makerpartscode]", "3=C", "1=A",
                              "junk", "2=B", "[MAKERPARTSCODE]", "[BIKOU]", "3=x\ty", "1=z=1",
                              "[BIKOU]", "[COUNT]", "2=  4"}),
       {"A", "B", "C"}, {"z=1", "", "x\ny"}, false},
      // Key blocks outside [PARTSLISTINFO] are not rows.
      {"outside", Lines({"KRL001", "[MAKERPARTSCODE]", "1=A", "[MAKERPARTSCODE]", "[COLWIDTH]",
                         "BIKOU=0", "[COLWIDTH]"}),
       {}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PartsList list;
    ListFileContent content;
    ASSERT_EQ(Load(c.bytes, &list, &content), kListFileOk);
    ASSERT_EQ(list.RowCount(), static_cast<int>(c.models.size()));
    for (size_t i = 0; i < c.models.size(); ++i) {
      EXPECT_EQ(list.Cell(static_cast<int>(i), kColMakerPartsCode), c.models[i]);
      EXPECT_EQ(list.Cell(static_cast<int>(i), kColBikou), c.remarks[i]);
    }
    EXPECT_EQ(content.has_widths, c.has_widths);
    EXPECT_TRUE(content.widths.empty());  // a width of 0 sets nothing
    EXPECT_FALSE(content.head.title.has_value());
  }
}

// A file cut short anywhere, or damaged after its tag, is read as far as it
// goes and reported as not complete; whole files, written or by hand, are.
TEST_F(ListFileTest, TellsFilesCutShortOrDamaged) {
  // Every cut of the written file at a line end, and inside its last line,
  // but the whole file and the whole file less its final line end.
  const std::string last = "[PARTSLISTINFO]\r\r\n";
  for (size_t end = kGolden.find('\n') + 1; end < kGolden.size(); ++end) {
    if (kGolden[end - 1] != '\n' && end < kGolden.size() - last.size()) continue;
    SCOPED_TRACE(end);
    ListFileContent content;
    ASSERT_EQ(ParsePartsListFile(kGolden.substr(0, end), &content), kListFileOk);
    EXPECT_EQ(content.complete, end >= kGolden.size() - 3);
  }
  const struct {
    const char* name;
    std::string bytes;
    bool complete;
    int rows;  // rows read all the same
  } cases[] = {
      {"whole", kGolden, true, 2},
      {"by hand, rows only", Lines({"KRL001", "[PARTSLISTINFO]", "[MAKERPARTSCODE]", "1=A",
                                    "[MAKERPARTSCODE]", "[PARTSLISTINFO]"}), true, 1},
      {"tag only", Lines({"KRL001"}), false, 0},
      {"garbage after the tag", "KRL001\r\n\x8f\x02 *&^\x00\xff[junk\n=\n\x81", false, 0},
      {"block left open", Lines({"KRL001", "[PARTSLISTINFO]", "[MAKERPARTSCODE]", "1=A", "2=B",
                                 "[PARTSLISTINFO]"}), false, 2},
      {"head left open", Lines({"KRL001", "[KRLHEADINFO]", "Title=x"}), false, 0},
      {"widths left open", Lines({"KRL001", "[PARTSLISTINFO]", "[PARTSLISTINFO]", "[COLWIDTH]",
                                  "INDEX=4"}), false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListFileContent content;
    ASSERT_EQ(ParsePartsListFile(c.bytes, &content), kListFileOk);
    EXPECT_EQ(content.complete, c.complete);
    EXPECT_EQ(RowMapCount(content.rows), c.rows);
  }
}

TEST_F(ListFileTest, CutsLongLinesAndRefusesOtherFiles) {
  // A line of 3000 bytes keeps its first 2047 (the line, not the value), and
  // never half of a double-byte character; the rest is not a line of its own.
  std::string value(2044, 'a');
  value += "\x83\x41";  // "ア" across byte 2047
  value += std::string(954, 'b') + "=9";
  const std::string bytes = Lines({"KRL001", "[PARTSLISTINFO]", "[HINNMEI]", "1=" + value,
                                   "[HINNMEI]", "[PARTSLISTINFO]"});
  PartsList list;
  ListFileContent content;
  ASSERT_EQ(Load(bytes, &list, &content), kListFileOk);
  ASSERT_EQ(list.RowCount(), 1);
  EXPECT_EQ(std::string(list.Cell(0, kColHinnmei)), std::string(2044, 'a'));

  for (const std::string& other : {std::string(), std::string("KRL00"), std::string("xKRL001\r\n"),
                                   std::string("\xEF\xBB\xBFKRL001\r\n")}) {
    ListFileContent none;
    EXPECT_EQ(ParsePartsListFile(other, &none), kListFileNotList) << other;
    EXPECT_EQ(RowMapCount(none.rows), 0);
  }
}

TEST_F(ListFileTest, FilesOnDisk) {
  krtest::TempDir dir;
  PartsList list;
  FillTwoRows(&list);
  const std::string path = dir.file("list.krl");
  ASSERT_TRUE(krtest::write_file(path, "old"));
  ASSERT_TRUE(WriteTextFileReplacing(path.c_str(), FormatPartsListFile(list, HeadOut())));
  const std::vector<unsigned char> disk = krtest::read_file(path);
  EXPECT_EQ(std::string(disk.begin(), disk.end()), kGolden);
  ListFileContent content;
  EXPECT_EQ(ReadPartsListFileContent(path.c_str(), &content), kListFileOk);
  EXPECT_EQ(RowMapCount(content.rows), 2);

  // A folder that does not exist: nothing written, the old file kept.
  EXPECT_FALSE(WriteTextFileReplacing(dir.file("no/such/list.krl").c_str(), kGolden));
  ListFileContent missing;
  EXPECT_EQ(ReadPartsListFileContent(dir.file("none.krl").c_str(), &missing), kListFileOpenFailed);
}

TEST_F(ListFileTest, AWriteFailingPartWayKeepsTheOldFile) {
  krtest::TempDir dir;
  const std::string path = dir.file("list.krl");
  ASSERT_TRUE(krtest::write_file(path, kGolden));
  // A file size limit of the process stops the write after 4 KiB, as a full
  // device would; the signal it raises is ignored, so the write just fails.
  rlimit saved = {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 4096;
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = WriteTextFileReplacing(path.c_str(), std::string(64 * 1024, 'x'));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(written);
  const std::vector<unsigned char> disk = krtest::read_file(path);
  EXPECT_EQ(std::string(disk.begin(), disk.end()), kGolden);
  EXPECT_FALSE(std::filesystem::exists(path + ".krtmp")) << "the temporary file is removed";
}

}  // namespace
}  // namespace krpartslist

namespace krpartslist {
namespace {

// The handed-over path ends at its NUL or, without one, one byte before the
// end of the memory; the bytes after it are not taken.
TEST(HandedFilePath, EndsAtItsNulOrBeforeTheMemoryEnds) {
  struct Case {
    std::string memory;
    std::string path;
  } cases[] = {
      {std::string("C:\\lists\\a.krl\0junk", 19), "C:\\lists\\a.krl"},
      {std::string("\0C:\\b.krl", 9), ""},
      {std::string("C:\\\x95\\\\c.krl\0", 12), "C:\\\x95\\\\c.krl"},  // a trail byte "\" stays
      {std::string(8, 'x'), std::string(7, 'x')},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::vector<char> view(c.memory.begin(), c.memory.end());
    EXPECT_EQ(c.path, ReadHandedFilePath(view.data(), view.size())) << c.memory;
  }
  EXPECT_EQ("", ReadHandedFilePath(nullptr, 1024));
}

}  // namespace
}  // namespace krpartslist

// The parts list file: the exact bytes written, reading back what was
// written, and the readers' rules for files written by hand or cut short.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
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
    AddRowsFromTexts(list, content->text, content->rows);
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
    EXPECT_EQ(content.rows.size(), static_cast<size_t>(c.rows));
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
    EXPECT_TRUE(none.rows.empty());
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
  EXPECT_EQ(content.rows.size(), 2u);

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

// The rows of a file are the rows the same texts make through a row map, as
// the CSV input adds them: cells, records and flags alike, and the same bytes
// saved. A record's maker ID is the number as it prints, whatever the file
// held.
TEST_F(ListFileTest, RowsReadAreTheRowsAMapMakes) {
  const struct {
    const char* maker_id;  // null: no line in the block
    const char* model;
    const char* count;
    int flag;
  } rows[] = {
      {"12", "M8x20", "3", 0},      {"  12", "M8x25", "  4", 0},   {"+5", "", "", 0},
      {"007", "A", "x", 0},         {"0", "B", "-2", 0},           {"-0", "C", "1", 0},
      {"", "(text)", "", 1},        {"abc", "D", "1", 0},          {"-17", "E", "  05", 0},
      {"123456789", "F", "  -0", 0}, {"1234567890", "G", "  -3", 0}, {"99999999999", "H", "  0", 0},
      {"-99999999999", "I", "  2147483647", 0}, {"12x", "J", "1", 0}, {nullptr, "K", nullptr, 0},
  };
  std::vector<std::string> lines = {"KRL001", "[PARTSLISTINFO]"};
  KRCommPartsRowMap* map = RowMapNew();
  const auto block = [&](const char* name, int field, auto text_of) {
    lines.push_back(std::string("[") + name + "]");
    for (size_t i = 0; i < std::size(rows); ++i) {
      const char* text = text_of(rows[i]);
      if (!text) continue;
      const int key = static_cast<int>(i) + 1;
      lines.push_back(std::to_string(key) + "=" + text);
      if (field >= 0) RowMapSetText(map, key, field, text);
      else RowMapSetFlag(map, key, rows[i].flag);
    }
    lines.push_back(std::string("[") + name + "]");
  };
  block("MAKERPARTSCODE", kMakerPartsCode, [](const auto& r) { return r.model; });
  block("HINNMEI", kHinnmei, [](const auto& r) { return r.flag ? "" : "bolt"; });
  block("COUNT", kCount, [](const auto& r) { return r.count; });
  block("KRMAKERID", kKrMakerId, [](const auto& r) { return r.maker_id; });
  block("PARTSID", kPartsId, [](const auto& r) { return r.flag ? "" : "CATID=1"; });
  block("NOPARTS", -1, [](const auto& r) { return r.flag ? "1" : "0"; });
  lines.push_back("[PARTSLISTINFO]");

  PartsList from_file, from_map;
  ListFileContent content;
  ASSERT_EQ(Load(Lines(lines), &from_file, &content), kListFileOk);
  AddRowsFromRowMap(&from_map, map);
  RowMapDelete(map);
  ASSERT_EQ(from_file.RowCount(), static_cast<int>(std::size(rows)));
  ASSERT_EQ(from_map.RowCount(), from_file.RowCount());
  const char* const want_ids[] = {"12", "12", "5", "7", "0", "0", "0", "0",
                                  "-17", "123456789", "1234567890", "2147483647", "-2147483648", "12", "0"};
  for (int i = 0; i < from_file.RowCount(); ++i) {
    SCOPED_TRACE(i);
    for (int c = 0; c < kColumnCount; ++c) EXPECT_STREQ(from_file.Cell(i, c), from_map.Cell(i, c)) << c;
    EXPECT_STREQ(from_file.Text(i, kKrMakerId), want_ids[i]);
    EXPECT_EQ(from_file.Flag(i), rows[i].flag);
    EXPECT_EQ(GetRowColour(&from_file, i), GetRowColour(&from_map, i));
    const KRCommPartsRow* made = from_file.Record(i);
    const KRCommPartsRow* mapped = from_map.Record(i);
    ASSERT_TRUE(made && mapped);
    for (int f = 0; f < kPartsFieldCount; ++f) EXPECT_STREQ(RowText(made, f), RowText(mapped, f)) << f;
    EXPECT_EQ(made->flag, mapped->flag);
  }
  EXPECT_EQ(FormatPartsListFile(from_file, HeadOut()), FormatPartsListFile(from_map, HeadOut()));
}

// A list saved, opened and saved again gives the same bytes, with rows of
// every kind; edits after opening are saved as edits of the first list are.
TEST_F(ListFileTest, SavedOpenedAndSavedAgainTheSameBytes) {
  PartsList list;
  for (int i = 0; i < 120; ++i) {
    if (i % 17 == 5) {
      AddPartsRow(&list, 1, 0, "", "", ("text " + std::to_string(i)).c_str(), "", "", "", "", "", "",
                  kMergeNever, 0);
      continue;
    }
    AddPartsRow(&list, 0, 1203 + i % 7, i % 3 ? "Pellam" : "\x83\x7e\x83\x58\x83\x7e",  // "ミスミ"
                i % 5 ? "bolt/hex" : "a name longer than a short string", ("M8x" + std::to_string(20 + i)).c_str(),
                "CATID=1205\tROW=3", i % 4 ? "d=8\nl=20" : "", "https://x", std::to_string(i % 13).c_str(),
                i % 11 ? "" : "C-7", "D-100", kMergeNever, 0);
  }
  const std::string saved = FormatPartsListFile(list, HeadOut());
  PartsList again;
  ListFileContent content;
  ASSERT_EQ(Load(saved, &again, &content), kListFileOk);
  EXPECT_EQ(FormatPartsListFile(again, HeadOut()), saved);
  for (PartsList* edited : {&list, &again}) {
    SetRowCellByKey(edited, 3, "BIKOU", "edited");
    SetRowCellByKey(edited, 4, "PARTSID", "edited id");
    SetRowCellByKey(edited, 6, "COUNT", "  99");
    edited->Select(7);
    MovePartsRow(edited, 1);
    edited->Select(9);
    DeleteSelectedRow(edited);
  }
  EXPECT_EQ(FormatPartsListFile(again, HeadOut()), FormatPartsListFile(list, HeadOut()));
}

// Line feeds are found wherever they fall in the file, the last line read
// with or without one, whatever the line ends.
TEST_F(ListFileTest, FindsEveryLineWhereverItsEndFalls) {
  for (const char* eol : {"\n", "\r\r\n"}) {
    for (size_t pad = 0; pad < 140; ++pad) {
      std::string bytes = Lines({"KRL001", "[PARTSLISTINFO]", "[HINNMEI]", "1=" + std::string(pad, 'x'),
                                 "2=b", "3=", "[HINNMEI]", "[PARTSLISTINFO]"},
                                eol);
      for (bool last_eol : {true, false}) {
        SCOPED_TRACE(std::to_string(pad) + (last_eol ? "" : " without the last line end"));
        if (!last_eol) bytes.resize(bytes.size() - std::strlen(eol));
        PartsList list;
        ListFileContent content;
        ASSERT_EQ(Load(bytes, &list, &content), kListFileOk);
        EXPECT_TRUE(content.complete);
        ASSERT_EQ(list.RowCount(), 3);
        EXPECT_EQ(list.Cell(0, kColHinnmei), std::string(pad, 'x'));
        EXPECT_STREQ(list.Cell(1, kColHinnmei), "b");
        EXPECT_STREQ(list.Cell(2, kColHinnmei), "");
      }
    }
  }
}

// Tabs are line feeds in every text but the parts ID, in a block closed or
// left open by the end of the file; a text ends at a zero byte; a key may
// have blanks before it, a sign or more digits than an int holds, and the
// rows come in ascending key order, the last line of a key counting.
TEST_F(ListFileTest, ValuesAndKeysAsTheProgramReadsThem) {
  std::string bytes = Lines({"KRL001", "[PARTSLISTINFO]", "[PARTSID]", "1=a\tb", "[PARTSID]",
                             "[BIKOU]", "\t2=c\td", std::string("1=e\0\tf", 6), "[BIKOU]",
                             "[MAKERPARTSCODE]", "2000000000=big", "-5=neg", "0=zero", "+3=three",
                             "99999999999=clamped", "1048576=past", "1048575=below", "7=seven",
                             "  7=again", "[MAKERPARTSCODE]", "[ZUBAN]", "1=g\th", "2=i\t"});
  PartsList list;
  ListFileContent content;
  ASSERT_EQ(Load(bytes, &list, &content), kListFileOk);
  EXPECT_FALSE(content.complete);
  const std::vector<int> keys = {-5, 0, 1, 2, 3, 7, 1048575, 1048576, 2000000000, 2147483647};
  EXPECT_EQ(content.keys, keys);
  const std::vector<std::string> models = {"neg",   "zero",  "",     "",    "three",
                                           "again", "below", "past", "big", "clamped"};
  ASSERT_EQ(list.RowCount(), static_cast<int>(models.size()));
  for (int i = 0; i < list.RowCount(); ++i) EXPECT_EQ(list.Cell(i, kColMakerPartsCode), models[i]) << i;
  EXPECT_STREQ(list.Text(2, kPartsId), "a\tb");
  EXPECT_STREQ(list.Cell(2, kColBikou), "e");
  EXPECT_STREQ(list.Cell(3, kColBikou), "c\nd");
  EXPECT_STREQ(list.Cell(2, kColZuban), "g\nh");
  EXPECT_STREQ(list.Cell(3, kColZuban), "i\n");
}

// A row read from a file gets a record of its own when one is asked for: it
// can be edited, moved, taken out and kept after the list and the file's
// bytes are gone.
TEST_F(ListFileTest, RowsReadGetRecordsOfTheirOwn) {
  PartsList list;
  ListFileContent content;
  ASSERT_EQ(Load(Lines({"KRL001", "[PARTSLISTINFO]", "[HINNMEI]", "1=h1", "2=h2", "3=h3", "[HINNMEI]",
                        "[PARTSID]", "1=p1", "2=p2", "3=p3", "[PARTSID]", "[PARTSLISTINFO]"}),
                 &list, &content),
            kListFileOk);
  content = ListFileContent();
  ASSERT_EQ(SetRowCellByKey(&list, 0, "PARTSID", "edited"), 1);
  ASSERT_EQ(SetRowCellByKey(&list, 0, "HINNMEI", "cell"), 1);
  EXPECT_STREQ(list.Text(0, kPartsId), "edited");
  EXPECT_STREQ(RowText(list.Record(0), kHinnmei), "h1");  // the record keeps its text
  EXPECT_STREQ(list.Cell(0, kColHinnmei), "cell");
  list.Select(2);
  MovePartsRow(&list, 1);
  EXPECT_EQ(list.Selected(), 1);
  EXPECT_STREQ(list.Text(1, kPartsId), "p3");
  EXPECT_STREQ(list.Text(2, kPartsId), "p2");
  KRCommPartsRow* taken = list.TakeRow(2);
  ASSERT_NE(taken, nullptr);
  list.Select(0);
  DeleteSelectedRow(&list);
  ASSERT_EQ(list.RowCount(), 1);
  EXPECT_STREQ(list.Cell(0, kColHinnmei), "h3");
  EXPECT_STREQ(list.Cell(0, kColIndex), "  1");
  ClearAllRows(&list);
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_STREQ(RowText(taken, kHinnmei), "h2");
  EXPECT_STREQ(RowText(taken, kKrMakerId), "0");
  RowDelete(taken);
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

// CSV output and input of the parts list: the bytes written, reading them
// back, the reader's rules for records over several lines, and the file read
// by programs that share no code with ours (LibreOffice headless and
// Python's csv module, through tests/scripts/csv_cells.py).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kr_port.h"
#include "kr_test_util.h"
#include "list_csv.h"
#include "list_text_io.h"

namespace krpartslist {
namespace {

const std::string kTitles[kColumnCount] = {"No", "Code", "Name", "Model", "Qty", "Maker", "Drawing",
                                           "Remarks"};
// "ボルト" (bolt) and "備考" (remarks) in code page 932; the trail byte 0x5C
// of "ソ" must not be taken for anything.
const char kBolt[] = "\x83\x7B\x83\x8B\x83\x67";
const char kSo[] = "\x83\x5C";

void FillRows(PartsList* list) {
  AddPartsRow(list, 0, 12, "Pellam, Ltd", kBolt, "M8\"x20\"", "CATID=1", "a \"b\", c\nsecond,,line",
              "https://x", "3", "C-1", "", kMergeNever, 0);
  AddPartsRow(list, 1, 0, "", "", "(text)", "", kSo, "", "", "", "", kMergeNever, 0);
}

class ListCsvTest : public ::testing::Test {
 protected:
  void SetUp() override { kr_set_mbcp(932); }
  void TearDown() override { kr_set_mbcp(0); }
};

TEST_F(ListCsvTest, WritesAndReadsBack) {
  PartsList list;
  FillRows(&list);
  const std::string bytes = FormatPartsListCsv(list, kTitles);
  EXPECT_EQ(bytes,
            "No,Code,Name,Model,Qty,Maker,Drawing,Remarks\r\n"
            "1,\"C-1\",\"" + std::string(kBolt) +
                "\",\"M8\"\"x20\"\"\",\"  3\",\"Pellam, Ltd\",\"\",\"a \"\"b\"\", c\r\nsecond,,line\"\r\n"
                "2,\"\",\"\",\"(text)\",\"\",\"\",\"\",\"" + kSo + "\"\r\n");

  KRCommPartsRowMap* rows = RowMapNew();
  EXPECT_EQ(ParsePartsListCsv(bytes, "(TEXT)", rows), 2);
  ASSERT_EQ(RowMapCount(rows), 2);
  EXPECT_STREQ(RowMapGetText(rows, 1, kBikou), "a \"b\", c\nsecond,,line");
  EXPECT_STREQ(RowMapGetText(rows, 1, kMakerPartsCode), "M8\"x20\"");
  EXPECT_STREQ(RowMapGetText(rows, 1, kMakerName), "Pellam, Ltd");
  EXPECT_STREQ(RowMapGetText(rows, 1, kHinnmei), kBolt);
  EXPECT_STREQ(RowMapGetText(rows, 1, kCount), "  3");
  EXPECT_EQ(RowMapGetFlag(rows, 1), 0);
  EXPECT_EQ(RowMapGetFlag(rows, 2), 1);  // the label, letter case ignored
  EXPECT_STREQ(RowMapGetText(rows, 2, kBikou), kSo);

  PartsList again;
  AddRowsFromRowMap(&again, rows);
  EXPECT_EQ(FormatPartsListCsv(again, kTitles), bytes);
  RowMapDelete(rows);
}

TEST_F(ListCsvTest, ReaderRules) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::vector<std::string>> rows;  // key, model, remarks
  } cases[] = {
      // Two records with one number: one row with the later values.
      {"same number", "t\r\n1,\"\",\"\",\"A\"\r\n1,\"\",\"\",\"B\",\"\",\"\",\"\",\"r\"\r\n",
       {{"1", "B", "r"}}},
      // Unquoted fields; fewer fields; a last record without a line end;
      // blank lines skipped.
      {"plain", "t\n2,c,n,M,5\n\n3,,,X,1,m,z,last", {{"2", "M", ""}, {"3", "X", "last"}}},
      // A quoted text over three lines, CR LF and LF.
      {"multi-line", "t\r\n4,\"\",\"\",\"M\",\"\",\"\",\"\",\"a\r\nb\nc\"\r\n",
       {{"4", "M", "a\nb\nc"}}},
      // An unterminated quote takes the rest of the file.
      {"unterminated", "t\n5,\"\",\"\",\"M\",\"\",\"\",\"\",\"open\n6,x\n", {{"5", "M", "open\n6,x"}}},
      {"titles only", "No,Code\r\n", {}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KRCommPartsRowMap* rows = RowMapNew();
    ParsePartsListCsv(c.bytes, "(text)", rows);
    ASSERT_EQ(RowMapCount(rows), static_cast<int>(c.rows.size()));
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const int key = RowMapKeyAt(rows, static_cast<int>(i));
      EXPECT_EQ(std::to_string(key), c.rows[i][0]);
      EXPECT_EQ(RowMapGetText(rows, key, kMakerPartsCode), c.rows[i][1]);
      EXPECT_EQ(RowMapGetText(rows, key, kBikou), c.rows[i][2]);
    }
    RowMapDelete(rows);
  }
}

TEST_F(ListCsvTest, CutsLogicalLinesAt4095Bytes) {
  // A remark of 6000 bytes over two physical lines: the logical line keeps
  // 4095 bytes, and the record after it is read as its own.
  const std::string head = "7,\"\",\"\",\"M\",\"\",\"\",\"\",\"";
  const std::string bytes =
      "t\r\n" + head + std::string(3000, 'a') + "\r\n" + std::string(3000, 'b') + "\"\r\n8,,,N\r\n";
  KRCommPartsRowMap* rows = RowMapNew();
  EXPECT_EQ(ParsePartsListCsv(bytes, "", rows), 2);
  const std::string remark = RowMapGetText(rows, 7, kBikou);
  EXPECT_EQ(remark.size(), 4095 - head.size());
  EXPECT_EQ(remark.substr(0, 3001), std::string(3000, 'a') + "\n");
  EXPECT_STREQ(RowMapGetText(rows, 8, kMakerPartsCode), "N");
  RowMapDelete(rows);
}

// A long input steps at least once per batch while the records are read and
// while the rows go into the list (the window paints then), and the list
// writes the same bytes back.
TEST_F(ListCsvTest, LongInputStepsBetweenBatches) {
  std::string bytes = "No,Code,Name,Model,Qty,Maker,Drawing,Remarks\r\n";
  const int records = 2 * kRowBatch + 3;
  for (int i = 1; i <= records; ++i) {
    const std::string n = std::to_string(i);
    bytes += n + ",\"C-" + n + "\",\"\",\"M8\",\"  1\",\"P\",\"\",\"\"\r\n";
  }
  int steps = 0;
  KRCommPartsRowMap* rows = RowMapNew();
  EXPECT_EQ(ParsePartsListCsv(bytes, "", rows, [&] { ++steps; }), records);
  EXPECT_GE(steps, 2);
  steps = 0;
  PartsList list;
  EXPECT_EQ(AddRowsFromRowMap(&list, rows, [&] { ++steps; }), records);
  EXPECT_GE(steps, 2);
  EXPECT_TRUE(FormatPartsListCsv(list, kTitles) == bytes);
  RowMapDelete(rows);
}

// The cells another program reads from our CSV, in code page 932: rows
// joined by 0x1E, cells by 0x1F, line breaks in cells as LF.
std::string ReadByOtherProgram(const std::string& reader, const std::string& csv,
                               const std::string& out) {
  const char* source = std::getenv("KR_SOURCE_DIR");
  if (!source) return "<no KR_SOURCE_DIR>";
  const std::string command = "python3 \"" + std::string(source) +
                              "/apps/partslist/tests/scripts/csv_cells.py\" " + reader + " \"" +
                              csv + "\" \"" + out + "\"";
  if (std::system(command.c_str()) != 0) return "<" + reader + " failed>";
  const std::vector<unsigned char> cells = krtest::read_file(out);
  return std::string(cells.begin(), cells.end());
}

TEST_F(ListCsvTest, OtherProgramsReadTheSameCells) {
  PartsList list;
  FillRows(&list);
  krtest::TempDir dir;
  const std::string csv = dir.file("list.csv");
  ASSERT_TRUE(WriteTextFileReplacing(csv.c_str(), FormatPartsListCsv(list, kTitles)));
  std::string expected;
  for (int c = 0; c < kColumnCount; ++c) expected += (c ? "\x1F" : "") + kTitles[c];
  for (int row = 0; row < list.RowCount(); ++row) {
    expected += "\x1E" + std::to_string(row + 1);
    for (int c = 1; c < kColumnCount; ++c) expected += std::string("\x1F") + list.Cell(row, c);
  }
  EXPECT_EQ(ReadByOtherProgram("python", csv, dir.file("py.cells")), expected);
  if (std::system("command -v soffice >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) is not installed";
  EXPECT_EQ(ReadByOtherProgram("libreoffice", csv, dir.file("lo.cells")), expected);
}

}  // namespace
}  // namespace krpartslist

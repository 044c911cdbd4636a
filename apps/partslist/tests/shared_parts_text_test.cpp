// Parts text lines of the shared memory read into a row map.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shared_parts.h"
#include "shared_parts_text.h"

namespace krpartslist {
namespace {

struct Row {
  const char* maker_id;
  const char* maker;
  const char* model;
  const char* hinnmei;
  const char* parts_id;
  const char* bikou;
  const char* link;
  const char* count;
};

TEST(SharedPartsTextTest, ReadsParts) {
  // The layer's own line for a part with two option lines.
  const char* published[8] = {"1203", "Pellam", "M8x20", "bolt/hex", "https://x",
                              "CATID=1205\tROW=3", "d=8\r\nl=20\r\n", "1"};
  char line[kKRPartsLineSize];
  ASSERT_TRUE(krlayer::FormatPartsLine(published, line, sizeof line));
  const struct {
    std::string text;
    std::vector<Row> rows;
  } cases[] = {
      {std::string(line) + line,
       {{"1203", "Pellam", "M8x20", "bolt/hex", "CATID=1205\tROW=3", "d=8\nl=20\n", "https://x", "1"},
        {"1203", "Pellam", "M8x20", "bolt/hex", "CATID=1205\tROW=3", "d=8\nl=20\n", "https://x", "1"}}},
      // Remarks with tabs; the last line without a line feed.
      {"1:5;2:A;3:m1;6:a\tb;8:2\n1:6;2:B;3:m2;8:3",
       {{"5", "A", "m1", "", "", "a\nb", "", "2"}, {"6", "B", "m2", "", "", "", "", "3"}}},
      // Maker number 0 or empty takes the parts ID's maker.
      {"1:0;5:CATID=1\tMAKERID=77\t\n1:;5:CATID=2\tMAKERID=78\t\n1:4;5:CATID=3\tMAKERID=79\t\n",
       {{"77", "", "", "", "CATID=1\tMAKERID=77\t", "", "", ""},
        {"78", "", "", "", "CATID=2\tMAKERID=78\t", "", "", ""},
        {"4", "", "", "", "CATID=3\tMAKERID=79\t", "", "", ""}}},
      // Pieces without ":" set empty values; unknown codes and lines count nothing.
      {"2;3:x;9:y\nzz\n12:q\n\n", {{"", "", "x", "", "", "", "", ""}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    KRCommPartsRowMap* map = RowMapNew();
    ASSERT_EQ(ParseSharedPartsText(map, c.text.data(), c.text.size()),
              static_cast<int>(c.rows.size()))
        << c.text;
    ASSERT_EQ(RowMapCount(map), static_cast<int>(c.rows.size()));
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const Row& r = c.rows[i];
      const int key = static_cast<int>(i);
      EXPECT_STREQ(RowMapGetText(map, key, kKrMakerId), r.maker_id) << c.text;
      EXPECT_STREQ(RowMapGetText(map, key, kMakerName), r.maker) << c.text;
      EXPECT_STREQ(RowMapGetText(map, key, kMakerPartsCode), r.model) << c.text;
      EXPECT_STREQ(RowMapGetText(map, key, kHinnmei), r.hinnmei) << c.text;
      EXPECT_STREQ(RowMapGetText(map, key, kPartsId), r.parts_id) << c.text;
      EXPECT_STREQ(RowMapGetText(map, key, kBikou), r.bikou) << c.text;
      EXPECT_STREQ(RowMapGetText(map, key, kMakerInfoLink), r.link) << c.text;
      EXPECT_STREQ(RowMapGetText(map, key, kCount), r.count) << c.text;
    }
    RowMapDelete(map);
  }
}

}  // namespace
}  // namespace krpartslist

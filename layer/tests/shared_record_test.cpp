// The shared parts record and the parts text line: field bounds, double-byte
// cuts, fields that another process left unterminated, and the line format.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core_api.h"
#include "kr_port.h"
#include "shared_parts.h"

namespace {

// "ボルト" (bolt) in code page 932.
const char kBolt[] = "\x83\x7B\x83\x8B\x83\x67";

class SharedRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = krlayer::SharedPartsRecord();
    // Zeroing the record makes every field an empty, terminated text, so getters cannot pick up
    // bytes left by an earlier test or by another process.
    std::memset(&krlayer::SharedPartsRecord(), 0, sizeof(KR_CommPartsData));
    saved_cp_ = kr_get_mbcp();
    // The double-byte cut tests need code page 932. In that code page the bytes of kBolt form
    // three two-byte characters. TearDown puts back the saved code page and the saved record.
    bxrbase_setmbcp(932);
  }
  void TearDown() override {
    krlayer::SharedPartsRecord() = saved_;
    bxrbase_setmbcp(saved_cp_);
  }
  KR_CommPartsData saved_;
  int saved_cp_ = 0;
};

using Getter = int (*)(char*, int);
using Setter = int (*)(const char*);

// The name serves both as the trace label and as the test text. Offset and size let the test write
// straight into a field without going through its setter.
struct TextField {
  const char* name;
  Getter get;
  size_t offset;
  size_t size;
};

// Size is the field's capacity in bytes. A field filled to its end without a terminator reads back
// as size - 1 bytes.
const TextField kFields[] = {
    {"PartsID", KR_CommPartsData_GetPartsID, offsetof(KR_CommPartsData, PartsID), 1024},
    {"SearchStr", KR_CommPartsData_GetSearchStr, offsetof(KR_CommPartsData, SearchStr), 1024},
    {"SpMakerListInfoID", KR_CommPartsData_GetSpMakerListInfoID,
     offsetof(KR_CommPartsData, SpMakerListInfoID), 1024},
    {"MakerInfoLink", KR_CommPartsData_GetMakerInfoLink,
     offsetof(KR_CommPartsData, MakerInfoLink), 1024},
    {"PartsName", KR_CommPartsData_GetPartsName, offsetof(KR_CommPartsData, PartsName), 1024},
    {"Hinnmei", KR_CommPartsData_GetHinnmei, offsetof(KR_CommPartsData, Hinnmei), 1024},
    {"MakerName", KR_CommPartsData_GetMakerName, offsetof(KR_CommPartsData, MakerName), 1024},
    {"PartsOptionData", KR_CommPartsData_GetPartsOptionData,
     offsetof(KR_CommPartsData, PartsOptionData), 3072},
};

// Gives the byte address of a field inside the shared record. The tests use it to plant or check
// bytes that the getters and setters would not reach.
char* field_at(size_t offset) {
  return reinterpret_cast<char*>(&krlayer::SharedPartsRecord()) + offset;
}

TEST_F(SharedRecordTest, GettersCopyTheirOwnFieldAndCutToTheBuffer) {
  for (const TextField& f : kFields) {
    SCOPED_TRACE(f.name);
    std::strcpy(field_at(f.offset), f.name);
    char buf[64];
    // Prefilling with 'x' shows that the getter zeroes the bytes past the text rather than leaving
    // them as they were.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(f.get(buf, sizeof buf), static_cast<int>(std::strlen(f.name)));
    EXPECT_STREQ(buf, f.name);
    EXPECT_EQ(buf[63], 0) << "the whole buffer is cleared first";
    // Four bytes of buffer take three bytes of text.
    EXPECT_EQ(f.get(buf, 4), 3);
    EXPECT_EQ(std::string(buf), std::string(f.name, 3));
    // A null buffer, a zero size or a negative size each return 0.
    EXPECT_EQ(f.get(nullptr, 10), 0);
    EXPECT_EQ(f.get(buf, 0), 0);
    EXPECT_EQ(f.get(buf, -5), 0);
  }
}

TEST_F(SharedRecordTest, UnterminatedFieldsAreReadOnlyUpToTheirOwnEnd) {
  // Another process filled every byte of the record.
  std::memset(&krlayer::SharedPartsRecord(), 'A', sizeof(KR_CommPartsData));
  for (const TextField& f : kFields) {
    SCOPED_TRACE(f.name);
    // At 8000 bytes, the buffer is larger than the 3072-byte option field. Only the field's own
    // end can limit the read, so a getter that ran on into the next field would return more than
    // size - 1.
    std::vector<char> buf(8000, 'z');
    EXPECT_EQ(f.get(buf.data(), static_cast<int>(buf.size())), static_cast<int>(f.size - 1));
    EXPECT_EQ(std::string(buf.data()), std::string(f.size - 1, 'A'));
  }
}

TEST_F(SharedRecordTest, GetterNeverCutsADoubleByteCharacter) {
  KR_CommPartsData_SetPartsID(kBolt);
  char buf[10];
  // 4 bytes of room: two whole characters; 3 bytes of room: only one.
  EXPECT_EQ(KR_CommPartsData_GetPartsID(buf, 5), 4);
  EXPECT_EQ(std::string(buf), std::string(kBolt, 4));
  EXPECT_EQ(KR_CommPartsData_GetPartsID(buf, 4), 2);
  EXPECT_EQ(std::string(buf), std::string(kBolt, 2));
  // A 10-byte buffer returns at most 9 bytes.
  std::string long_id;
  for (int i = 0; i < 5; ++i) long_id += kBolt;
  KR_CommPartsData_SetPartsID(long_id.c_str());
  // Five characters are 10 bytes. Nine bytes of room hold four whole characters, which is 8 bytes,
  // and the fifth lead byte is dropped rather than stored alone.
  EXPECT_EQ(KR_CommPartsData_GetPartsID(buf, sizeof buf), 8);
}

TEST_F(SharedRecordTest, SettersStoreAtMost1023BytesOfWholeCharacters) {
  struct Case {
    Setter set;
    Getter get;
    size_t offset;
  } cases[] = {
      {KR_CommPartsData_SetPartsID, KR_CommPartsData_GetPartsID,
       offsetof(KR_CommPartsData, PartsID)},
      {KR_CommPartsData_SetSearchStr, KR_CommPartsData_GetSearchStr,
       offsetof(KR_CommPartsData, SearchStr)},
      {KR_CommPartsData_SetSpMakerListInfoID, KR_CommPartsData_GetSpMakerListInfoID,
       offsetof(KR_CommPartsData, SpMakerListInfoID)},
  };
  for (const Case& c : cases) {
    const std::string ascii(2000, 'q');
    // 2000 ASCII bytes are cut to 1023, and the terminator goes at index 1023.
    EXPECT_EQ(c.set(ascii.c_str()), 1023);
    EXPECT_EQ(field_at(c.offset)[1023], 0);
    // The byte just past the 1024-byte field was zeroed in SetUp and must still be 0.
    EXPECT_EQ(field_at(c.offset + 1024)[0], 0) << "the next field is untouched";
    // Double-byte characters only: bytes 1022 and 1023 would hold one, whose
    // trail byte does not fit, so 1022 bytes are stored.
    std::string mixed;
    while (mixed.size() < 2000) mixed += kBolt;
    // Mixed is at least 2000 bytes of whole characters. Their boundaries fall on even offsets, so
    // 1022 is the last whole-character length below 1024.
    EXPECT_EQ(c.set(mixed.c_str()), 1022);
    char buf[1024];
    EXPECT_EQ(c.get(buf, sizeof buf), 1022);
    EXPECT_EQ(std::string(buf), mixed.substr(0, 1022));
    // A shorter text clears what a longer one left.
    EXPECT_EQ(c.set("id"), 2);
    EXPECT_EQ(field_at(c.offset)[2], 0);
    // Byte 500 held text from the longer value and now reads 0. The setter clears the whole field,
    // not only the byte after the new text.
    EXPECT_EQ(field_at(c.offset)[500], 0);
    EXPECT_EQ(c.set(nullptr), 0);
  }
}

TEST_F(SharedRecordTest, FillStoresThePartAndEmptiesTheSearch) {
  // The search text is set first so the test can see FillSharedRecord empty it.
  KR_CommPartsData_SetSearchStr("M8");
  krlayer::CurrentPartTexts part;
  part.maker_id = -7;
  part.maker_name = kBolt;
  part.hinnmei = "Bolts/Hexagon";
  part.parts_name = "M8x20";
  // Tabs, CR LF pairs and URL punctuation are stored byte for byte, without escaping.
  part.parts_id = "CATID=12\tROW=3";
  part.option_data = "d=8\r\nl=20\r\n";
  part.maker_info_link = "https://example.com/cat?12";
  part.sp_maker_list_id = "list9";
  krlayer::FillSharedRecord(part);
  const KR_CommPartsData& r = krlayer::SharedPartsRecord();
  EXPECT_EQ(KR_CommPartsData_GetMakerID(), -7);
  EXPECT_STREQ(r.MakerName, kBolt);
  EXPECT_STREQ(r.Hinnmei, "Bolts/Hexagon");
  EXPECT_STREQ(r.PartsName, "M8x20");
  EXPECT_STREQ(r.PartsID, "CATID=12\tROW=3");
  EXPECT_STREQ(r.PartsOptionData, "d=8\r\nl=20\r\n");
  EXPECT_STREQ(r.MakerInfoLink, "https://example.com/cat?12");
  EXPECT_STREQ(r.SpMakerListInfoID, "list9");
  EXPECT_EQ(r.SearchStr[0], 0);

  // Option data is cut at 3071 bytes, the other texts at 1023.
  part.option_data.assign(5000, 'o');
  part.parts_name.assign(5000, 'p');
  krlayer::FillSharedRecord(part);
  EXPECT_EQ(std::strlen(r.PartsOptionData), 3071u);
  // These are the field sizes 3072 and 1024 minus the terminator.
  EXPECT_EQ(std::strlen(r.PartsName), 1023u);
}

TEST_F(SharedRecordTest, CommandWindowRecord) {
  KR_CmdWndData saved = krlayer::SharedCmdWnd();
  // The record starts with no window and ID 0. The saved copy is put back at the end so other
  // tests see the earlier state.
  krlayer::SharedCmdWnd() = {nullptr, 0};
  int a = 0, b = 0;
  // Each call stores the new pointer and returns the one it replaced: first null, then &a.
  EXPECT_EQ(BxrSetCurhWnd(&a), nullptr);
  EXPECT_EQ(BxrSetCurhWnd(&b), &a);
  EXPECT_EQ(krlayer::SharedCmdWnd().hCurCmdWnd, &b);
  // A null argument gives 0 even before any ID is stored. With a non-null argument, the stored ID
  // comes back.
  EXPECT_EQ(KRGetKRListMsgID(nullptr), 0u);
  krlayer::SharedCmdWnd().uKRListMsgID = 0xC123;
  EXPECT_EQ(KRGetKRListMsgID(&a), 0xC123u);
  krlayer::SharedCmdWnd() = saved;
}

// The eight texts in the order of the writer: maker ID, maker name, model
// name, item names, catalog link, parts ID, option data, code-8 text.
TEST(PartsTextLine, CodesComeInTheOrder12435678) {
  // The slots hold codes 1, 2, 3, 4, 7, 5, 6, 8 in turn. The link in slot 4 is therefore written
  // as code 7, after the option data. No text is escaped: the semicolons in the link, the tab and
  // the CR LF appear raw, and one newline ends the line.
  const char* texts[8] = {"0", "Maker", "M8x20", "Bolts/Hex", "http://x/?a=1;b", "CATID=1\tR=2",
                          "d=8\r\nl=20\r\n", "1"};
  char line[kKRPartsLineSize];
  ASSERT_TRUE(krlayer::FormatPartsLine(texts, line, sizeof line));
  EXPECT_STREQ(line,
               "1:0;2:Maker;4:Bolts/Hex;3:M8x20;5:CATID=1\tR=2;6:d=8\r\nl=20\r\n;"
               "7:http://x/?a=1;b;8:1\n");
}

TEST(PartsTextLine, NullTextOrNoRoomWritesNothing) {
  const char* texts[8] = {"1", "2", "3", "4", "5", "6", "7", "8"};
  char line[64];
  // Nulling any one of the eight slots makes the call fail. The line buffer is left as an empty
  // text.
  for (int i = 0; i < 8; ++i) {
    const char* saved = texts[i];
    texts[i] = nullptr;
    EXPECT_FALSE(krlayer::FormatPartsLine(texts, line, sizeof line));
    EXPECT_EQ(line[0], 0);
    texts[i] = saved;
  }
  // "1:1;2:2;4:4;3:3;5:6;6:7;7:5;8:8\n" is 32 bytes: it needs 33.
  EXPECT_FALSE(krlayer::FormatPartsLine(texts, line, 32));
  EXPECT_EQ(line[0], 0);
  // 32 bytes of text plus the terminator fill 33 exactly.
  EXPECT_TRUE(krlayer::FormatPartsLine(texts, line, 33));
  EXPECT_EQ(std::strlen(line), 32u);
  // The largest part the record can hold does not fit the line buffer.
  const std::string big(1023, 'b'), option(3071, 'o');
  // This is the longest maker ID text, five texts of 1023 bytes, and option data of 3071 bytes.
  // The call fails rather than writing a cut line.
  const char* full[8] = {"-2147483648", big.c_str(), big.c_str(), big.c_str(),
                         big.c_str(),   big.c_str(), option.c_str(), "1"};
  std::vector<char> buf(kKRPartsLineSize);
  EXPECT_FALSE(krlayer::FormatPartsLine(full, buf.data(), buf.size()));
}

TEST(PartsTextLine, AppendStaysInsideTheMemory) {
  std::vector<char> mem(16, 0);
  // Each call appends after the text already in the memory, so the two lines come out in order.
  EXPECT_TRUE(krlayer::AppendPartsLine(mem.data(), mem.size(), "abc\n"));
  EXPECT_TRUE(krlayer::AppendPartsLine(mem.data(), mem.size(), "defgh\n"));
  EXPECT_STREQ(mem.data(), "abc\ndefgh\n");
  // 10 bytes used: 5 more and the terminator fill it exactly; 6 do not fit.
  EXPECT_FALSE(krlayer::AppendPartsLine(mem.data(), mem.size(), "123456"));
  EXPECT_STREQ(mem.data(), "abc\ndefgh\n");
  EXPECT_TRUE(krlayer::AppendPartsLine(mem.data(), mem.size(), "12345"));
  // All 16 bytes are compared, which checks that the terminator landed in the last byte.
  EXPECT_EQ(std::string(mem.data(), 16), std::string("abc\ndefgh\n12345\0", 16));
  // Memory without a terminator holds no text: the line starts it anew.
  std::fill(mem.begin(), mem.end(), 'Z');
  EXPECT_TRUE(krlayer::AppendPartsLine(mem.data(), mem.size(), "x\n"));
  EXPECT_STREQ(mem.data(), "x\n");
  // A null memory pointer or a zero size is refused.
  EXPECT_FALSE(krlayer::AppendPartsLine(nullptr, 16, "x"));
  EXPECT_FALSE(krlayer::AppendPartsLine(mem.data(), 0, "x"));
}

TEST(PartsRow, ClearReleasesTextsAndFlag) {
  KRCommPartsRow row = {};
  // The texts come from malloc. After Clear, every slot is null, including the ones never filled,
  // the flag is 0, and Clear returns 1.
  row.texts[0] = static_cast<char*>(std::malloc(4));
  row.texts[9] = static_cast<char*>(std::malloc(4));
  row.flag = 3;
  EXPECT_EQ(KRCommPartsRow_Clear(&row), 1);
  for (char* t : row.texts) EXPECT_EQ(t, nullptr);
  EXPECT_EQ(row.flag, 0);
  // Destroy on a row already cleared still returns 1. Clear on a null row returns 0.
  EXPECT_EQ(KRCommPartsRow_Destroy(&row), 1);
  EXPECT_EQ(KRCommPartsRow_Clear(nullptr), 0);
}

}  // namespace

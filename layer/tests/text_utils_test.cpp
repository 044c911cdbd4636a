// URL encoding, file-name cleaning, filter texts, time values, text hit tests,
// link URLs and program-start command lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core_api.h"
#include "kr_port.h"
#include "layer_utils.h"

namespace {

// Code page 932 for the double-byte tests.
class Cp932 {
 public:
  Cp932() : saved_(kr_get_mbcp()) { bxrbase_setmbcp(932); }
  ~Cp932() { bxrbase_setmbcp(saved_); }

 private:
  int saved_;
};

std::string encode(const std::string& text, int size = 1024) {
  std::string out(static_cast<size_t>(size), '#');
  const int n = bxrUrlEncode(text.c_str(), out.data(), size);
  if (n == 0) return "<refused>";
  EXPECT_EQ(std::strlen(out.c_str()), static_cast<size_t>(n));
  return out.c_str();
}

std::string decode(std::string text) {
  text.push_back('\0');
  EXPECT_EQ(bxrURLDecode(text.data(), static_cast<int>(text.size() - 1)), 1);
  return text.c_str();
}

}  // namespace

TEST(UrlCodec, EncodesByteClasses) {
  Cp932 cp;
  struct Case {
    const char* text;
    const char* encoded;
  } cases[] = {
      {"a b", "a+b"},
      {"@", "@"},
      {"~/", "%7E%2F"},
      {"AZaz09*-._", "AZaz09*-._"},
      {"DBS=0\tCATID=12", "DBS%3D0%09CATID%3D12"},
      // A double-byte character whose trail byte is a letter: two escapes.
      {"\x83\x41", "%83%41"},
      // 表: its trail byte is a backslash, still part of the character.
      {"\x95\x5C" "a", "%95%5Ca"},
      // A lead byte at the very end stands alone.
      {"x\x83", "x%83"},
      {"\xA0\xFF", "%A0%FF"},
  };
  for (const Case& c : cases) EXPECT_EQ(encode(c.text), c.encoded) << c.text;
}

TEST(UrlCodec, RefusesShortOutputsAndEmptyTexts) {
  // 3 x 2 + 1 = 7 bytes are refused, one more is accepted.
  EXPECT_EQ(encode("ab", 7), "<refused>");
  EXPECT_EQ(encode("ab", 8), "ab");
  char out[8];
  EXPECT_EQ(bxrUrlEncode("", out, sizeof out), 0);
  EXPECT_EQ(bxrUrlEncode(nullptr, out, sizeof out), 0);
  EXPECT_EQ(bxrUrlEncode("a", nullptr, 8), 0);
  EXPECT_EQ(bxrUrlEncode("a", out, -1), 0);
}

TEST(UrlCodec, Decodes) {
  EXPECT_EQ(decode("%41"), "A");
  EXPECT_EQ(decode("%2b%2B"), "++");
  EXPECT_EQ(decode("a+b"), "a b");
  EXPECT_EQ(decode("%e3%E3"), "\xE3\xE3");
  // Incomplete or non-hex escapes are kept as they stand.
  EXPECT_EQ(decode("50%"), "50%");
  EXPECT_EQ(decode("x%4"), "x%4");
  EXPECT_EQ(decode("%zz"), "%zz");
  char text[] = "abc";
  EXPECT_EQ(bxrURLDecode(text, 0), 0);
  EXPECT_EQ(bxrURLDecode(nullptr, 3), 0);
  // Only the given length is decoded.
  char part[] = "%41%42";
  EXPECT_EQ(bxrURLDecode(part, 3), 1);
  EXPECT_STREQ(part, "A");
}

TEST(UrlCodec, RoundTripsEveryByte) {
  Cp932 cp;
  std::string all;
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  EXPECT_EQ(decode(encode(all, 4096)), all);
}

TEST(FileNames, CleanedForTheFileSystem) {
  Cp932 cp;
  struct Case {
    const char* text;
    const char* cleaned;
  } cases[] = {
      {"a.b/c:d", "a-b-cd"},
      {"x\ty|z\\w", "x-y-z-w"},
      {"\"*,:;<>?ok", "ok"},
      // 表 and ソ end in a backslash byte and are kept whole.
      {"\x95\x5C\x83\x5C.txt", "\x95\x5C\x83\x5C-txt"},
  };
  for (const Case& c : cases) {
    char buf[64];
    std::strcpy(buf, c.text);
    EXPECT_EQ(bxrCheckFileName(buf), static_cast<int>(std::strlen(c.cleaned))) << c.text;
    EXPECT_STREQ(buf, c.cleaned);
  }
  char blank[] = "  ";
  EXPECT_EQ(bxrCheckFileName(blank), 0);
  EXPECT_EQ(bxrCheckFileName(nullptr), 0);
}

TEST(FileNames, RelativePaths) {
  EXPECT_EQ(bxrIsRelativePath("C:\\a"), 0);
  EXPECT_EQ(bxrIsRelativePath("\\\\server\\share"), 0);
  EXPECT_EQ(bxrIsRelativePath("data\\a.dat"), 1);
  EXPECT_EQ(bxrIsRelativePath("\\a\\b"), 1);
  EXPECT_EQ(bxrIsRelativePath("C:"), 1);  // shorter than three characters
  EXPECT_EQ(bxrIsRelativePath(""), 1);
  EXPECT_EQ(bxrIsRelativePath(nullptr), 1);
}

namespace {

// The pairs of a filter text, split at its terminators.
std::string pairs(const char* buf) {
  std::string out;
  for (const char* p = buf; *p; p += std::strlen(p) + 1) out += std::string(p) + "|";
  return out;
}

}  // namespace

TEST(FileFilters, GroupsAndLists) {
  char buf[300];
  EXPECT_EQ(bxrMakeFileFilterList("csv", buf, sizeof buf), 1);
  EXPECT_EQ(pairs(buf), "csv files(*.csv)|*.csv|");
  EXPECT_EQ(bxrMakeFileFilterList("xls,xlsx", buf, sizeof buf), 1);
  EXPECT_EQ(pairs(buf), "xls,xlsx files(*.xls;*.xlsx)|*.xls;*.xlsx|");
  EXPECT_EQ(krlayer::FirstFilterGroup("xls,xlsx"), "xls,xlsx");
  EXPECT_EQ(bxrMakeFileFilterList("dxf;txt", buf, sizeof buf), 2);
  EXPECT_EQ(pairs(buf), "dxf files(*.dxf)|*.dxf|txt files(*.txt)|*.txt|");
  EXPECT_EQ(krlayer::FirstFilterGroup("dxf;txt"), "dxf");
  EXPECT_EQ(bxrMakeFileFilterList("", buf, sizeof buf), 1);
  EXPECT_EQ(pairs(buf), "All files(*.*)|*.*|");

  // One pair: its length counts both terminators and the final one.
  EXPECT_EQ(bxrMakeFileFilter("csv", buf, sizeof buf), 16 + 1 + 5 + 1 + 1);
  EXPECT_EQ(buf[23], '\0');
  EXPECT_EQ(bxrMakeFileFilter("csv", buf, 10), 0);
}

TEST(FileFilters, NeverPassTheirBuffers) {
  // Groups past the 256-byte filter text are left out whole.
  std::string list;
  for (int i = 0; i < 40; ++i) list += (i ? ";" : "") + std::string("ext") + std::to_string(i);
  char buf[1024];
  std::memset(buf, '#', sizeof buf);
  const int groups = bxrMakeFileFilterList(list.c_str(), buf, sizeof buf);
  EXPECT_GT(groups, 1);
  EXPECT_LT(groups, 40);
  size_t len = 0;
  while (buf[len] || buf[len + 1]) ++len;
  EXPECT_LT(len + 2, 257u);
  EXPECT_EQ(pairs(buf).size() > 0, true);
  // A small caller buffer: nothing is written past it.
  char small[12];
  std::memset(small, '#', sizeof small);
  EXPECT_EQ(bxrMakeFileFilterList("csv", small, 10), 0);
  EXPECT_EQ(small[10], '#');
  // An extension of 300 characters makes no pair at all.
  EXPECT_EQ(bxrMakeFileFilter(std::string(300, 'x').c_str(), buf, sizeof buf), 0);
}

TEST(TimeValues, DayAndHourCounts) {
  EXPECT_EQ(krlayer::TimeLongData(2004, 1, 1, 0, 1), 1);
  EXPECT_EQ(krlayer::TimeLongData(2004, 1, 2, 0, 1), 2);
  EXPECT_EQ(krlayer::TimeLongData(2004, 1, 1, 0, 0), 24);
  EXPECT_EQ(krlayer::TimeLongData(2004, 1, 1, 5, 0), 29);
  // Thirty-day months: the last day of one month and the first of the next
  // can share a count.
  EXPECT_EQ(krlayer::TimeLongData(2004, 1, 31, 0, 1), krlayer::TimeLongData(2004, 2, 1, 0, 1));
}

TEST(TextHitTest, CentredAndLeftAligned) {
  // A centred caption 200 pixels wide with a 100-pixel text: x 71..129.
  for (int x = 60; x < 140; ++x)
    EXPECT_EQ(krlayer::PointOnText(x, 10, 100, 16, 200, 20, true), x >= 71 && x <= 129) << x;
  // Vertically: |20 - 16| / 2 = 2 < y < 18.
  EXPECT_FALSE(krlayer::PointOnText(100, 2, 100, 16, 200, 20, true));
  EXPECT_TRUE(krlayer::PointOnText(100, 3, 100, 16, 200, 20, true));
  EXPECT_FALSE(krlayer::PointOnText(100, 18, 100, 16, 200, 20, true));
  // Left-aligned: 0 < x < text width.
  EXPECT_FALSE(krlayer::PointOnText(0, 10, 100, 16, 200, 20, false));
  EXPECT_TRUE(krlayer::PointOnText(99, 10, 100, 16, 200, 20, false));
  EXPECT_FALSE(krlayer::PointOnText(100, 10, 100, 16, 200, 20, false));
}

TEST(Links, OnlyWebAddressesAreOpened) {
  EXPECT_TRUE(krlayer::IsWebAddress("http://example.com/"));
  EXPECT_TRUE(krlayer::IsWebAddress("HTTPS://example.com/a?b=c"));
  EXPECT_FALSE(krlayer::IsWebAddress("http://"));
  EXPECT_FALSE(krlayer::IsWebAddress("file:///C:/Windows/system32/calc.exe"));
  EXPECT_FALSE(krlayer::IsWebAddress("C:\\Windows\\notepad.exe"));
  EXPECT_FALSE(krlayer::IsWebAddress("mailto:a@b"));
  EXPECT_FALSE(krlayer::IsWebAddress(" http://example.com"));
  EXPECT_FALSE(krlayer::IsWebAddress("http://a\r\nb"));
  EXPECT_FALSE(krlayer::IsWebAddress(nullptr));
}

TEST(Links, PartLinkIsEncodedOrNotMade) {
  std::string url;
  ASSERT_TRUE(krlayer::MakeLinkUrl("http://x/l", "7", "DBS=0&CATID=5&", 0, 2048, &url));
  EXPECT_EQ(url, "http://x/l?mifid=7&PARTSID=DBS%3D0%26CATID%3D5%26");
  ASSERT_TRUE(krlayer::MakeLinkUrl("http://x/l", "", "", 42, 2048, &url));
  EXPECT_EQ(url, "http://x/l?mifid=&CATID=42");
  // A parts ID whose encoding does not fit 1024 bytes gives no link, never
  // the unencoded text.
  url = "unchanged";
  EXPECT_FALSE(krlayer::MakeLinkUrl("http://x/l", "7", std::string(400, '&'), 0, 8192, &url));
  EXPECT_EQ(url, "unchanged");
  EXPECT_FALSE(krlayer::MakeLinkUrl(std::string(3000, 'h'), "7", "", 1, 2048, &url));
}

TEST(ProgramStart, OnlyProgramsOfTheApplicationFolder) {
  std::string full;
  EXPECT_TRUE(krlayer::ProgramPath("C:\\app\\", "partslist.exe", &full));
  EXPECT_EQ(full, "C:\\app\\partslist.exe");
  EXPECT_TRUE(krlayer::ProgramPath("C:\\app\\", "tools\\krout.EXE", &full));
  for (const char* bad : {"", "  ", "C:\\Windows\\cmd.exe", "\\\\srv\\x.exe", "..\\x.exe",
                          "tools\\..\\..\\x.exe", "run.bat", "page.html", "x.exe\\", "/x.exe",
                          "d:x.exe"})
    EXPECT_FALSE(krlayer::ProgramPath("C:\\app\\", bad, &full)) << bad;
  EXPECT_FALSE(krlayer::ProgramPath("C:\\app\\", std::string(252, 'a') + ".exe", &full));
}

TEST(ProgramStart, ArgumentsAreQuotedWhole) {
  struct Case {
    const char* arg;
    const char* quoted;
  } cases[] = {
      {"plain", "plain"},
      {"", "\"\""},
      {"two words", "\"two words\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\a b\\", "\"C:\\a b\\\\\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"x & del *", "\"x & del *\""},
  };
  for (const Case& c : cases) EXPECT_EQ(krlayer::QuoteArgument(c.arg), c.quoted) << c.arg;
  EXPECT_EQ(krlayer::CommandLine("C:\\my app\\p.exe", "123"), "\"C:\\my app\\p.exe\" 123");
  EXPECT_EQ(krlayer::CommandLine("C:\\app\\p.exe", ""), "C:\\app\\p.exe");
}

// The reader on small hand-written files: group codes, layers, colours and
// line types, polylines, ellipses, record limits, line splitting, long
// lines and bad numbers; and the replacement of the current drawing.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bxrbase/settings.h"
#include "dxf_fixture.h"
#include "dxf_reader.h"
#include "dxf_reader_util.h"
#include "dxf_test_host.h"
#include "krres_ids.h"

namespace {

std::string Lines(std::initializer_list<std::string> lines, const char* eol = "\n") {
  std::string out;
  for (const std::string& l : lines) out += l + eol;
  return out;
}

// A layer table record and an entity on it.
const std::string kLayers = Lines({"  0", "TABLE", "  2", "LAYER", " 70", "2", "  0", "LAYER",
                                   "  2", "L1", " 70", "0", " 62", "1", "  6", "DASHED", "  0",
                                   "LAYER", "  2", "L3", " 62", "3", "  6", "CENTER", "  0",
                                   "ENDTAB"});

std::string line_on(const std::string& extra) {
  return "  0\nLINE\n" + extra + " 10\n1\n 20\n2\n 11\n3\n 21\n4\n  0\nEOF\n";
}

struct Case {
  const char* what;
  std::string text;
  std::vector<std::string> lines;
};

const std::string kOneLine = "0,1,0,15,0,0,1.000000,2.000000,3.000000,4.000000,,";

TEST(Reader, SmallFilesGiveTheirProgramLines) {
  const Case cases[] = {
      {"a line, no attributes", line_on(""), {kOneLine}},
      {"a point", "  0\nPOINT\n 10\n-1.5\n 20\n2.25\n  0\nEOF\n",
       {"0,2,0,15,0,0,-1.500000,2.250000,,,,"}},
      {"a circle, ACI 1", "  0\nCIRCLE\n 62\n1\n 10\n5\n 20\n6\n 40\n7\n  0\nEOF\n",
       {"0,3,0,12,0,0,5.000000,6.000000,7.000000,,,"}},
      {"an arc, DASHED", "  0\nARC\n  6\nDASHED\n 10\n0\n 20\n0\n 40\n2\n 50\n30\n 51\n400\n  0\nEOF\n",
       {"0,4,1,15,0,0,0.000000,0.000000,2.000000,30.000000,400.000000,"}},
      {"four-character codes", "   0\nLINE\n  10\n1\n  20\n2\n  11\n3\n  21\n4\n  62\n5\n   0\nEOF\n",
       {"0,1,0,9,0,0,1.000000,2.000000,3.000000,4.000000,,"}},
      {"CR LF line ends and empty lines", Lines({"  0", "LINE", "", " 10", "1", " 20", "2", " 11", "3",
                                                 " 21", "4", "  0", "EOF"}, "\r\n"),
       {kOneLine}},
      {"lower-case names start records", "  0\nline\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n  0\neof\n",
       {kOneLine}},
      {"unpadded codes are no codes", "0\nLINE\n10\n1\n20\n2\n0\nEOF\n", {}},
      {"codes with trailing blanks are no codes",
       "  0\nLINE\n 10 \n1\n 20 \n2\n  0 \nCIRCLE\n 40 \n3\n  0 \nEOF\n", {}},
      {"the layer gives colour and line type", kLayers + line_on("  8\nL1\n"),
       {"0,1,1,12,0,0,1.000000,2.000000,3.000000,4.000000,,"}},
      {"own 62 and 6 after the layer win", kLayers + line_on("  8\nL1\n 62\n256\n  6\nBYLAYER\n"),
       {kOneLine}},
      {"own 62 before the layer loses", kLayers + line_on(" 62\n3\n  8\nL1\n"),
       {"0,1,1,12,0,0,1.000000,2.000000,3.000000,4.000000,,"}},
      {"layer names compare with case", kLayers + line_on("  8\nl1\n"), {kOneLine}},
      {"names of one length are told apart",
       kLayers + "  0\nPOINT\n  8\nL1\n  0\nPOINT\n  8\nL3\n  0\nPOINT\n  8\nL1\n  0\nPOINT\n"
                 "  6\nDASHED\n  0\nPOINT\n  6\nCENTER\n  0\nEOF\n",
       {"0,2,1,12,0,0,0.000000,0.000000,,,,", "1,2,3,10,0,0,0.000000,0.000000,,,,",
        "2,2,1,12,0,0,0.000000,0.000000,,,,", "3,2,1,15,0,0,0.000000,0.000000,,,,",
        "4,2,3,15,0,0,0.000000,0.000000,,,,"}},
      {"ACI 2..6 and others", "  0\nPOINT\n 62\n2\n  0\nPOINT\n 62\n4\n  0\nPOINT\n 62\n5\n  0\n"
                              "POINT\n 62\n6\n  0\nPOINT\n 62\n7\n  0\nPOINT\n 62\n0\n  0\nEOF\n",
       {"0,2,0,14,0,0,0.000000,0.000000,,,,", "1,2,0,11,0,0,0.000000,0.000000,,,,",
        "2,2,0,9,0,0,0.000000,0.000000,,,,", "3,2,0,13,0,0,0.000000,0.000000,,,,",
        "4,2,0,15,0,0,0.000000,0.000000,,,,", "5,2,0,15,0,0,0.000000,0.000000,,,,"}},
      {"line-type names by family", "  0\nPOINT\n  6\nhidden2\n  0\nPOINT\n  6\nDOTS\n  0\nPOINT\n"
                                    "  6\nBORDER2\n  0\nPOINT\n  6\nDIVIDEX2\n  0\nPOINT\n  6\n"
                                    "BORDER\n  0\nEOF\n",
       {"0,2,1,15,0,0,0.000000,0.000000,,,,", "1,2,2,15,0,0,0.000000,0.000000,,,,",
        "2,2,3,15,0,0,0.000000,0.000000,,,,", "3,2,4,15,0,0,0.000000,0.000000,,,,",
        "4,2,0,15,0,0,0.000000,0.000000,,,,"}},
      {"closed polyline of three vertices",
       "  0\nLWPOLYLINE\n 90\n3\n 70\n1\n 10\n0\n 20\n0\n 42\n0.5\n 10\n4\n 20\n0\n 10\n4\n 20\n3\n"
       "  0\nEOF\n",
       {"0,1,0,15,0,0,0.000000,0.000000,4.000000,0.000000,,",
        "1,1,0,15,0,0,4.000000,0.000000,4.000000,3.000000,,",
        "2,1,0,15,0,0,4.000000,3.000000,0.000000,0.000000,,"}},
      {"open polyline of three vertices",
       "  0\nLWPOLYLINE\n 90\n3\n 70\n0\n 10\n0\n 20\n0\n 10\n4\n 20\n0\n 10\n4\n 20\n3\n  0\nEOF\n",
       {"0,1,0,15,0,0,0.000000,0.000000,4.000000,0.000000,,",
        "1,1,0,15,0,0,4.000000,0.000000,4.000000,3.000000,,"}},
      {"polyline segments take the colour known then",
       "  0\nLWPOLYLINE\n 70\n1\n 10\n0\n 20\n0\n 10\n1\n 20\n0\n 62\n1\n 10\n1\n 20\n1\n  0\nEOF\n",
       {"0,1,0,15,0,0,0.000000,0.000000,1.000000,0.000000,,",
        "1,1,0,12,0,0,1.000000,0.000000,1.000000,1.000000,,",
        "2,1,0,12,0,0,1.000000,1.000000,0.000000,0.000000,,"}},
      {"whole ellipse", "  0\nELLIPSE\n 10\n1\n 20\n2\n 11\n0\n 21\n4\n 40\n0.5\n 41\n0\n 42\n"
                        "6.2831853071795862\n  0\nEOF\n",
       {"0,11,0,15,90.000000,0,1.000000,2.000000,4.000000,2.000000,,"}},
      {"elliptic arc", "  0\nELLIPSE\n 10\n0\n 20\n0\n 11\n2\n 21\n0\n 40\n0.5\n 41\n0\n 42\n"
                       "1.5707963267948966\n  0\nEOF\n",
       {"0,12,0,15,0.000000,0,0.000000,0.000000,2.000000,1.000000,0.000000,90.000000"}},
      {"40 before 21: minor radius 0", "  0\nELLIPSE\n 11\n3\n 40\n0.5\n 21\n4\n 41\n0\n 42\n"
                                       "6.283185307179586\n  0\nEOF\n",
       {"0,11,0,15,53.130102,0,0.000000,0.000000,5.000000,0.000000,,"}},
      {"no 41 and 42: arc from 0 to 0", "  0\nELLIPSE\n 11\n3\n 21\n0\n 40\n0.5\n  0\nEOF\n",
       {"0,12,0,15,0.000000,0,0.000000,0.000000,3.000000,1.500000,0.000000,0.000000"}},
      {"CR alone ends a line", Lines({"  0", "LINE", " 10", "1", " 20", "2", " 11", "3", " 21", "4",
                                      "  0", "EOF"}, "\r"),
       {kOneLine}},
      {"entities after EOF are not read", "  0\nEOF\n" + line_on(""), {}},
      {"EOF inside a record ends the file", "  0\nLINE\n 10\n1\nEOF\n" + line_on(""), {}},
      {"a file end inside a record drops it", "  0\nLINE\n 10\n1\n 20\n2\n", {}},
      {"a last line without line end", "  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n  0", {kOneLine}},
      {"no finite number drops the record", "  0\nLINE\n 10\n1e999\n  0\n" + line_on("").substr(4),
       {kOneLine}},
      {"a bad vertex drops the whole polyline",
       "  0\nLWPOLYLINE\n 70\n1\n 10\n0\n 20\n0\n 10\n4\n 20\n-1e400\n 10\n4\n 20\n3\n" +
           line_on("").substr(0),
       {kOneLine}},
      {"an axis beyond the range drops the ellipse",
       "  0\nELLIPSE\n 11\n1e200\n 21\n1e200\n 40\n0.5\n  0\n" + line_on("").substr(4), {kOneLine}},
      {"text without digits counts as 0", "  0\nPOINT\n 10\nabc\n 20\n-x\n 62\nred\n  0\nEOF\n",
       {"0,2,0,15,0,0,0.000000,0.000000,,,,"}},
  };
  krtest::TempDir dir;
  for (const Case& c : cases) {
    int result = -1;
    const std::vector<std::string> got = dxftest::ParseText(dir, c.text, &result);
    EXPECT_EQ(result, 1) << c.what;
    EXPECT_EQ(got, c.lines) << c.what;
  }
}

// A group code line is the code as "%3d" or "%4d" print it, and nothing else.
TEST(Reader, GroupCodesAreReadAsTheirPrintedForms) {
  const struct {
    const char* line;
    int code;
  } cases[] = {
      {"  0", 0},     {"   0", 0},    {" 10", 10},   {"  10", 10},   {"100", 100},  {" 100", 100},
      {"1000", 1000}, {"10000", 10000}, {" -1", -1}, {"  -1", -1},   {"-10", -10},
      {"0", krdxf::kNoGroupCode},     {"10", krdxf::kNoGroupCode},   {"    0", krdxf::kNoGroupCode},
      {" 1000", krdxf::kNoGroupCode}, {"010", krdxf::kNoGroupCode},  {" 010", krdxf::kNoGroupCode},
      {"+10", krdxf::kNoGroupCode},   {" -0", krdxf::kNoGroupCode},  {"  0 ", krdxf::kNoGroupCode},
      {" 1a", krdxf::kNoGroupCode},   {"   ", krdxf::kNoGroupCode},  {"", krdxf::kNoGroupCode},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(krdxf::DxfGroupCode(c.line), c.code) << "'" << c.line << "'";
    char three[16], four[16];
    std::snprintf(three, sizeof three, "%3d", c.code);
    std::snprintf(four, sizeof four, "%4d", c.code);
    const bool printed = std::string(c.line) == three || std::string(c.line) == four;
    EXPECT_EQ(c.code != krdxf::kNoGroupCode, printed) << "'" << c.line << "'";
  }
}

// The codes from `from` to `to` by the texts `format` prints for them.
std::map<std::string, int> PrintedCodes(const char* format, int from, int to) {
  std::map<std::string, int> printed;
  for (int v = from; v <= to; ++v) {
    char text[16];
    std::snprintf(text, sizeof text, format, v);
    printed[text] = v;
  }
  return printed;
}

// Code lines of three characters are read at once, without the search for
// the line's end: every line of three characters from blanks, signs,
// digits and a letter gives a code exactly when it is one printed "%3d",
// read from a file with each kind of line end, at the chunk's end too.
TEST(Reader, ThreeCharacterCodeLinesAreTheirPrintedForms) {
  const std::string alphabet = " -+0159a";
  const std::map<std::string, int> printed = PrintedCodes("%3d", -99, 999);
  krtest::TempDir dir;
  for (char a : alphabet)
    for (char b : alphabet)
      for (char c : alphabet) {
        const std::string line{a, b, c};
        const auto it = printed.find(line);
        const int expected = it == printed.end() ? krdxf::kNoGroupCode : it->second;
        EXPECT_EQ(krdxf::DxfGroupCode(line), expected) << "'" << line << "'";
        EXPECT_EQ(krdxf::DxfThreeDigitCode(a, b, c), expected >= 0 ? expected : -1)
            << "'" << line << "'";
      }
  // In a file: the x of the line's start comes from the code line " 10" in
  // any of its forms, and from no line that only looks like it.
  for (const char* eol : {"\n", "\r\n", "\r"}) {
    for (const char* code : {" 10", "010", " 1O", "10 "}) {
      const std::string text = Lines({"  0", "LINE", code, "7", " 20", "2", " 11", "3", " 21", "4",
                                      "  0", "EOF"}, eol);
      const std::string x = std::string(code) == " 10" ? "7.000000" : "0.000000";
      EXPECT_EQ(dxftest::ParseText(dir, text),
                std::vector<std::string>{"0,1,0,15,0,0," + x + ",2.000000,3.000000,4.000000,,"})
          << code;
    }
  }
}

// Code lines of four characters whose first is a blank are read at once as
// well: every line of four characters from blanks, signs, digits and a
// letter gives the code exactly when it is one printed "%4d", with each
// kind of line end.
TEST(Reader, FourCharacterCodeLinesAreTheirPrintedForms) {
  const std::string alphabet = " -+0159a";
  const std::map<std::string, int> printed = PrintedCodes("%4d", -999, 9999);
  krtest::TempDir dir;
  for (const char* eol : {"\n", "\r\n", "\r"}) {
    // A point for each line: the line takes the value 7, then y is set to
    // 2. Code 10 sets x; code 0 starts a record named "7", which takes the
    // y; any other code or line leaves the point at (0, 2).
    std::vector<std::string> lines, want;
    for (char first : alphabet)
    for (char a : alphabet)
      for (char b : alphabet)
        for (char c : alphabet) {
          const std::string code{first, a, b, c};
          const auto it = printed.find(code);
          const int expected = it == printed.end() ? krdxf::kNoGroupCode : it->second;
          lines.insert(lines.end(), {"  0", "POINT", code, "7", " 20", "2"});
          want.push_back(std::to_string(want.size()) + ",2,0,15,0,0," +
                         (expected == 10 ? "7" : "0") + ".000000," + (expected == 0 ? "0" : "2") +
                         ".000000,,,,");
        }
    lines.insert(lines.end(), {"  0", "EOF"});
    std::string text;
    for (const std::string& l : lines) text += l + eol;
    EXPECT_EQ(dxftest::ParseText(dir, text), want) << (eol[0] == '\n' ? "LF" : eol[1] ? "CRLF" : "CR");
  }
}

// Plain decimals are read straight from the chunk; every other form by the
// full parser. Either way a value gives, to the bit, the number the port's
// decimal parser reads from its text, with each kind of line end.
TEST(Reader, NumbersAreThoseOfTheDecimalParser) {
  const std::string one_and_zeros = "1." + std::string(61, '0');  // 63 characters
  const struct {
    std::string text;
    bool plain;  // read straight from the chunk
  } cases[] = {
      {"0", true},
      {"5", true},
      {"-5", true},
      {"+5", true},
      {"-0", true},
      {"5.", true},
      {".5", true},
      {"-.5", true},
      {"0.1", true},
      {"12.5000000000000000", true},                 // the form our writer prints
      {"-0.1234567890123456", true},                 // two whole words of digits
      {"-1234567.8901234567", false},                // digits above 2^53
      {"0.0000000000000001", true},                  // zeros, then a digit in the word
      {"10.00000000100000000", true},                // a digit after a word of zeros
      {"12345678", true},                            // a whole word of digits
      // The writer's forms: a few digits after the point, or sixteen.
      {"0.0", true},
      {"-0.0", true},
      {"1234567.1234567", true},
      {"1234567.12345678", true},                    // eight after the point
      {"12345678.0", true},                          // eight before it
      {"644.5000000000000000", true},
      {"-0.1234567800000000", true},                 // the second eight all zeros
      {"0.0000000100000000", true},
      {"0.0000000000000000", true},
      {"900719.9254740991000000", true},             // 2^53 - 1 once the zeros go
      {"900719.9254740992000000", false},            // 2^53
      {"1.0000000000000001", false},                 // 10^16 + 1
      {"9999999.9999999999999999", false},
      {"1234567.1234567800000001", false},
      {"12345678.5", true},
      {"123456789", true},                           // digits past the word
      {"0000000000000000.5", true},                  // 16 digits before the point
      {"1234567890123456.5", false},                 // digits above 2^53
      {"1:", false},                                 // the bytes next to the digits
      {"1/", false},
      {"1\xB5", false},                              // a digit's byte with the high bit
      {"9007199254740991", true},                    // 2^53 - 1
      {"900719925474099.1", true},
      {"0.0000000000000000000001", true},            // 10^-22
      {"6.283185307179586", true},
      {one_and_zeros, true},
      {one_and_zeros + "00", false},                 // past 64 characters
      {"9007199254740993", false},                   // above 2^53: rounded
      {"0.00000000000000000000001", false},          // 10^-23
      {"3.14159265358979323846", false},             // more digits than a double holds
      {"00000000000000000012.5", false},
      {"1e3", false},
      {"-2.5E+1", false},
      {"1.5e-2", false},
      {" 7.25", false},
      {"\t3", false},
      {"7 ", false},
      {"5x", false},
      {"12.34567890x", false},
      {".", false},
      {"-", false},
      {"", false},
      {"abc", false},
  };
  krtest::TempDir dir;
  for (const auto& c : cases) {
    const double expected = kr_parse_decimal(c.text.c_str(), nullptr);
    for (const char* eol : {"\n", "\r\n", "\r"}) {
      const std::string what = "'" + c.text + "' " + (eol[0] == '\n' ? "LF" : eol[1] ? "CRLF" : "CR");
      const std::string line = c.text + eol;
      double value = -1;
      const char* end = krdxf::DxfPlainRealLine(line.data(), line.data() + line.size(), &value);
      EXPECT_EQ(end != nullptr, c.plain) << what;
      if (end) {
        EXPECT_EQ(end, line.data() + c.text.size()) << what;
        EXPECT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(expected)) << what;
      }
      // Followed by more lines, as in a file: words of eight bytes are read
      // past the value's end.
      const std::string more = line + "  0\r\nEOF\r\n";
      double word_value = -1;
      const char* word_end = krdxf::DxfPlainRealLine(more.data(), more.data() + more.size(), &word_value);
      EXPECT_EQ(word_end != nullptr, c.plain) << what << " (followed)";
      if (word_end) {
        EXPECT_EQ(word_end, more.data() + c.text.size()) << what << " (followed)";
        EXPECT_EQ(std::bit_cast<uint64_t>(word_value), std::bit_cast<uint64_t>(expected)) << what;
      }
      // In a file, the value is followed by more pairs that must stay in step.
      const std::string path = dir.file("number.dxf");
      ASSERT_TRUE(krtest::write_file(
          path, Lines({"  0", "POINT", " 10", c.text, " 20", c.text, "  0", "CIRCLE", " 40",
                       c.text, " 10", "1", "  0", "EOF"}, eol)));
      FILE* f = kr_fopen(path.c_str(), "rb");
      ASSERT_NE(f, nullptr);
      krdxf::DxfProgram program;
      EXPECT_EQ(krdxf::ParseDxf(f, &program), krdxf::DxfRead::Read) << what;
      std::fclose(f);
      ASSERT_EQ(program.size(), 2) << what;
      const BxrPrgElementRecord* r = program.records();
      for (double got : {r[0].operands[0], r[0].operands[1], r[1].operands[2]})
        EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(expected)) << what;
      EXPECT_EQ(r[1].operands[0], 1.0) << what;
    }
  }
  // A value cut short by the end of what was read is left to the full parser.
  const std::string cut = "12.5";
  double value = 0;
  EXPECT_EQ(krdxf::DxfPlainRealLine(cut.data(), cut.data() + cut.size(), &value), nullptr);
}

// Values that read like record names or group codes stay values: a record
// starts only at a pair of code 0.
TEST(Reader, ValuesAreNeverRecordNames) {
  const Case cases[] = {
      {"a hatch of the pattern LINE",
       "  0\nHATCH\n  8\n0\n  2\nLINE\n 70\n0\n 10\n1\n 20\n2\n  0\nEOF\n", {}},
      {"a text on the layer Arc",
       "  0\nTEXT\n  8\nArc\n 10\n5\n 20\n6\n 40\n2.5\n  1\nNAME\n  0\nEOF\n", {}},
      {"an insert of the block Circle",
       "  0\nINSERT\n  2\nCircle\n 10\n3\n 20\n4\n 40\n1\n  0\nEOF\n", {}},
      {"a text reading LINE", "  0\nTEXT\n  1\nLINE\n 10\n5\n 20\n6\n  0\nEOF\n", {}},
      {"a value reading like the code 0",
       "  0\nTEXT\n  1\n  0\n  1\nPOINT\n 10\n5\n 20\n6\n  0\nEOF\n", {}},
      {"an empty value keeps the pairs in step",
       "  0\nTEXT\n  1\n\n  8\nCIRCLE\n 10\n1\n 20\n2\n 40\n3\n  0\nEOF\n", {}},
      {"the table head LAYER is no layer record",
       "  0\nTABLE\n  2\nLAYER\n 62\n1\n  0\nENDTAB\n" + line_on("  8\n\n"), {kOneLine}},
      {"a record after them still counts",
       "  0\nMTEXT\n  1\nARC\n  0\nPOINT\n 10\n1\n 20\n2\n  0\nEOF\n",
       {"0,2,0,15,0,0,1.000000,2.000000,,,,"}},
  };
  krtest::TempDir dir;
  for (const Case& c : cases) {
    int result = -1;
    EXPECT_EQ(dxftest::ParseText(dir, c.text, &result), c.lines) << c.what;
    EXPECT_EQ(result, 1) << c.what;
  }
}

TEST(Reader, RecordsOfAnyLengthAreReadWhole) {
  krtest::TempDir dir;
  // A polyline of 1000 vertices gives its 999 segments.
  std::string text = "  0\nLWPOLYLINE\n 90\n1000\n 70\n0\n";
  for (int i = 0; i < 1000; ++i) text += " 10\n" + std::to_string(i) + "\n 20\n0\n";
  text += "  0\nEOF\n";
  const std::vector<std::string> got = dxftest::ParseText(dir, text);
  ASSERT_EQ(got.size(), 999u);
  EXPECT_EQ(got[998], "998,1,0,15,0,0,998.000000,0.000000,999.000000,0.000000,,");
  // Comment pairs and lines that are no codes do not end a record.
  std::string line = "  0\nLINE\n 10\n1\n 20\n2\n";
  for (int i = 0; i < 1000; ++i) line += i % 2 ? "999\ncomment\n" : "stray\n";
  line += " 11\n3\n 21\n4\n  0\nEOF\n";
  EXPECT_EQ(dxftest::ParseText(dir, line), std::vector<std::string>{kOneLine});
}

// Entities drawn in a plane of their own stand where their normal puts them
// (the arbitrary axis rule): seen from below, x runs the other way and arcs
// turn the other way.
TEST(Reader, TheExtrusionDirectionPlacesPlanarEntities) {
  const std::string down = "210\n0\n220\n0\n230\n-1\n";
  const Case cases[] = {
      {"a circle seen from below", "  0\nCIRCLE\n 10\n10\n 20\n5\n 40\n2\n" + down + "  0\nEOF\n",
       {"0,3,0,15,0,0,-10.000000,5.000000,2.000000,,,"}},
      {"a circle with the normal up", "  0\nCIRCLE\n 10\n10\n 20\n5\n 40\n2\n210\n0\n220\n0\n"
                                      "230\n1\n  0\nEOF\n",
       {"0,3,0,15,0,0,10.000000,5.000000,2.000000,,,"}},
      {"an arc seen from below, normal first",
       "  0\nARC\n" + down + " 10\n10\n 20\n5\n 40\n2\n 50\n30\n 51\n120\n  0\nEOF\n",
       {"0,4,0,15,0,0,-10.000000,5.000000,2.000000,60.000000,150.000000,"}},
      {"an arc across 0 degrees seen from below",
       "  0\nARC\n 10\n0\n 20\n0\n 40\n1\n 50\n300\n 51\n40\n" + down + "  0\nEOF\n",
       {"0,4,0,15,0,0,0.000000,0.000000,1.000000,140.000000,240.000000,"}},
      {"a closed polyline seen from below",
       "  0\nLWPOLYLINE\n 90\n3\n 70\n1\n 10\n1\n 20\n0\n 10\n4\n 20\n0\n 10\n4\n 20\n3\n" +
           down + "  0\nEOF\n",
       {"0,1,0,15,0,0,-1.000000,0.000000,-4.000000,0.000000,,",
        "1,1,0,15,0,0,-4.000000,0.000000,-4.000000,3.000000,,",
        "2,1,0,15,0,0,-4.000000,3.000000,-1.000000,0.000000,,"}},
      {"a circle in the plane facing x",
       "  0\nCIRCLE\n 10\n2\n 20\n3\n 30\n7\n 40\n1\n210\n1\n220\n0\n230\n0\n  0\nEOF\n",
       {"0,3,0,15,0,0,7.000000,2.000000,1.000000,,,"}},
      {"a polyline at an elevation in the plane facing y",
       "  0\nLWPOLYLINE\n 38\n5\n 10\n1\n 20\n2\n 10\n3\n 20\n4\n210\n0\n220\n1\n230\n0\n"
       "  0\nEOF\n",
       {"0,1,0,15,0,0,-1.000000,5.000000,-3.000000,5.000000,,"}},
      {"an elliptic arc seen from below",
       "  0\nELLIPSE\n 10\n0\n 20\n0\n 11\n2\n 21\n0\n 40\n0.5\n 41\n0\n 42\n"
       "1.5707963267948966\n" + down + "  0\nEOF\n",
       {"0,12,0,15,0.000000,0,0.000000,0.000000,2.000000,1.000000,270.000000,0.000000"}},
      {"a line keeps its world points", "  0\nLINE\n" + down + " 10\n1\n 20\n2\n 11\n3\n 21\n4\n  0\nEOF\n",
       {kOneLine}},
  };
  krtest::TempDir dir;
  for (const Case& c : cases) {
    const std::vector<std::string> got = dxftest::ParseText(dir, c.text);
    ASSERT_EQ(got.size(), c.lines.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_EQ(dxftest::CompareLines(got[i], c.lines[i], 2e-6), "") << c.what;
  }
}

// Past a bound the read stops with the reason; up to it everything is kept.
// Small bounds stand for the real ones here; a file past the real bound of
// elements is read into a drawing below.
TEST(Reader, WhatOneFileMayHoldIsBounded) {
  auto repeat = [](const std::string& record, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += record;
    return text + "  0\nEOF\n";
  };
  auto layers = [](int n, int first) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "  0\nLAYER\n  2\nL" + std::to_string(first + i) + "\n";
    return text;
  };
  const krdxf::DxfLimits counts{1000, 100, 16, 1 << 20};
  const krdxf::DxfLimits memory{1 << 18, 1 << 16, 16, 1 << 16};
  const std::string point = "  0\nPOINT\n 10\n12.5\n 20\n1e3\n";
  struct Bound {
    const char* what;
    const krdxf::DxfLimits& limits;
    std::string text;
    krdxf::DxfRead read;
    int lines;
  } cases[] = {
      {"every element up to the bound", counts, repeat(point, 1000), krdxf::DxfRead::Read, 1000},
      {"one element past it", counts, repeat(point, 1001), krdxf::DxfRead::TooManyElements, 1000},
      {"a polyline past it", counts, "  0\nLWPOLYLINE\n" + repeat(" 10\n1\n 20\n1\n", 1002),
       krdxf::DxfRead::TooManyElements, 0},
      {"every layer up to the bound", counts, layers(100, 0) + line_on(""), krdxf::DxfRead::Read, 1},
      {"one layer record past it, though of a name known", counts,
       layers(100, 0) + layers(1, 0) + line_on(""), krdxf::DxfRead::TooManyLayers, 0},
      // Each line of 635 characters comes from 30 bytes of the file.
      {"numbers that grow when printed", memory, repeat("  0\nPOINT\n 10\n1e300\n 20\n1e300\n", 200),
       krdxf::DxfRead::TooLarge, 0},
      {"numbers that do not", memory, repeat(point, 200), krdxf::DxfRead::Read, 200},
      // Every element costs the core its records, however few bytes it had.
      {"many elements from few bytes", memory, repeat("  0\nPOINT\n", 1000),
       krdxf::DxfRead::TooLarge, 0},
  };
  krtest::TempDir dir;
  const std::string path = dir.file("in.dxf");
  for (const Bound& c : cases) {
    ASSERT_TRUE(krtest::write_file(path, c.text));
    FILE* f = kr_fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    krdxf::DxfProgram program;
    EXPECT_EQ(krdxf::ParseDxf(f, &program, c.limits), c.read) << c.what;
    std::fclose(f);
    if (c.read == krdxf::DxfRead::Read || c.lines > 0) {
      EXPECT_EQ(program.size(), c.lines) << c.what;
    }
  }
}

// The layers of a file are found by name however many there are; the first
// record of a name answers for it.
TEST(Reader, ManyLayersAreFoundByName) {
  std::string text;
  for (int i = 0; i < 20000; ++i)
    text += "  0\nLAYER\n  2\nL" + std::to_string(i) + "\n 62\n" + std::to_string(1 + i % 6) + "\n";
  text += "  0\nLAYER\n  2\nL19999\n 62\n5\n";
  for (int i = 0; i < 3; ++i) text += "  0\nPOINT\n  8\nL19999\n";
  text += "  0\nPOINT\n  8\nL6\n  0\nEOF\n";
  krtest::TempDir dir;
  const std::vector<std::string> got = dxftest::ParseText(dir, text);
  ASSERT_EQ(got.size(), 4u);
  // L19999 has ACI 1 + 19999 % 6 = 2 (colour 14); L6 has ACI 1 (colour 12).
  EXPECT_EQ(got[2], "2,2,0,14,0,0,0.000000,0.000000,,,,");
  EXPECT_EQ(got[3], "3,2,0,12,0,0,0.000000,0.000000,,,,");
}

TEST(Reader, LinesAreJoinedAcrossReadChunks) {
  // A comment of growing length moves the record over the border of the
  // reads, each of its lines cut there in turn.
  krtest::TempDir dir;
  const std::string record = "  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n  0\nEOF\n";
  for (size_t pad = krdxf::kReadChunk - 35; pad <= krdxf::kReadChunk + 1; ++pad) {
    const std::string text = "999\n" + std::string(pad - 5, 'c') + "\n" + record;
    ASSERT_EQ(text.find(record), pad);
    EXPECT_EQ(dxftest::ParseText(dir, text), std::vector<std::string>{kOneLine}) << pad;
    // CR LF and a CR alone, either of which may end a read with its CR.
    for (const std::string eol : {"\r\n", "\r"}) {
      const std::string text = "999" + eol + std::string(pad - 4 - eol.size(), 'c') + eol +
                               Lines({"  0", "LINE", " 10", "1", " 20", "2", " 11", "3", " 21",
                                      "4", "  0", "EOF"}, eol.c_str());
      EXPECT_EQ(dxftest::ParseText(dir, text), std::vector<std::string>{kOneLine})
          << pad << (eol.size() == 2 ? " CR LF" : " CR");
    }
  }
}

TEST(Reader, LongLinesAndNamesStayInTheirBuffers) {
  krtest::TempDir dir;
  // A value of 4095 characters followed by "  0": the part past the buffer
  // is dropped, never read as a line of its own (it would start a LINE).
  const std::string longline = std::string(4095, 'y') + "  0\nLINE\n";
  EXPECT_EQ(dxftest::ParseText(dir, "999\n" + longline + " 10\n1\n 20\n2\n  0\nEOF\n"),
            std::vector<std::string>{});
  EXPECT_EQ(dxftest::ParseText(dir, "999\n" + std::string(20000, 'z') + "\n" + line_on("")),
            std::vector<std::string>{kOneLine});
  // Names of 300 bytes: both sides are held to 255, so they still match.
  const std::string name(300, 'N');
  const std::string text = "  0\nLAYER\n  2\n" + name + "\n 62\n1\n  6\n" + std::string(300, 'D') +
                           "\n" + line_on("  8\n" + name + "\n");
  EXPECT_EQ(dxftest::ParseText(dir, text),
            std::vector<std::string>{"0,1,0,12,0,0,1.000000,2.000000,3.000000,4.000000,,"});
  EXPECT_EQ(dxftest::ParseText(dir, line_on("  6\n" + std::string(5000, 'L') + "\n")),
            std::vector<std::string>{kOneLine});
}

class ReadIntoDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    dxftest::Drawing({{BXR_ELE_CIRCLE, 3, 0, 1, {0, 0, 5}}, {BXR_ELE_POINT, 3, 0, 1, {1, 1}}});
  }
  void TearDown() override { bxr_currentdb_free(); }
  std::string File(const std::string& text) {
    const std::string path = dir_.file("in.dxf");
    EXPECT_TRUE(krtest::write_file(path, text));
    return path;
  }
  static int Elements() { return bxr_geteledata_count(); }
  static int DrawDataCount() { return bxrlist_getListCount(&bxrGetCurrentDB()->drawList); }
  krtest::TempDir dir_;
};

TEST_F(ReadIntoDrawing, AReadReplacesTheCurrentDrawingUnderTheSameIdentifier) {
  // The old program carries a mark of its caller; the new one, which may
  // take the old one's memory, starts without it.
  bxrGetCurrentDB()->currentDraw->program->callerWord = 77;
  ASSERT_EQ(Elements(), 2);
  ASSERT_EQ(bxrDxfIn(File(line_on("")).c_str()), 1);
  DrawData* after = bxrGetCurrentDB()->currentDraw;
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->program->callerWord, 0);
  EXPECT_EQ(after->id, dxftest::kDrawID);
  EXPECT_EQ(after->owner, bxrGetCurrentDB());
  EXPECT_EQ(DrawDataCount(), 1);
  EXPECT_EQ(after->program->loaded, 1);
  EXPECT_EQ(after->program->count, 1);
  ASSERT_EQ(Elements(), 1);
  double x1, y1, x2, y2;
  ASSERT_EQ(bxr_getline(0, &x1, &y1, &x2, &y2), 1);
  EXPECT_EQ(x1, 1);
  EXPECT_EQ(y2, 4);
  EXPECT_EQ(bxr_geteledata_color(0), 15);

  // A readable file without known entities leaves an empty drawing.
  ASSERT_EQ(bxrDxfIn(File("  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  1\nhi\n  0\nENDSEC\n  0\nEOF\n").c_str()),
            1);
  EXPECT_EQ(Elements(), 0);
  EXPECT_EQ(bxrgGetCurrentDrawDataID(), dxftest::kDrawID);
}

TEST_F(ReadIntoDrawing, FailuresLeaveTheDrawingAsItWas) {
  DrawData* before = bxrGetCurrentDB()->currentDraw;
  const std::string good = File(line_on(""));
  struct Case {
    const char* what;
    const char* path;
  } cases[] = {
      {"no path", nullptr},
      {"empty path", ""},
      {"missing file", "/no/such/file.dxf"},
#ifndef _WIN32
      // A folder opens but cannot be read: a read error, not an end of file.
      {"read error", "/"},
#endif
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bxrDxfIn(c.path), 0) << c.what;
    EXPECT_EQ(bxrGetCurrentDB()->currentDraw, before) << c.what;
    EXPECT_EQ(Elements(), 2) << c.what;
  }
  EXPECT_EQ(krdxf::ReadDxfIntoCurrentDrawing(good.c_str(), nullptr), 0);
  // Without a current draw data nothing is read.
  bxrGetCurrentDB()->currentDraw = nullptr;
  EXPECT_EQ(bxrDxfIn(good.c_str()), 0);
  EXPECT_EQ(DrawDataCount(), 1);
}

// A file of more elements than a drawing may take is not read: the drawing
// stays as it was and the user is told why.
TEST_F(ReadIntoDrawing, AFilePastABoundLeavesTheDrawingAndSaysWhy) {
  DrawData* before = bxrGetCurrentDB()->currentDraw;
  std::string text;
  const std::string point = "  0\nPOINT\n 10\n1.5\n 20\n2.5\n";
  text.reserve(point.size() * (krdxf::kMaxDxfCommands + 1) + 16);
  for (int i = 0; i <= krdxf::kMaxDxfCommands; ++i) text += point;
  text += "  0\nEOF\n";
  const std::string path = File(text);
  dxftest::HostScope host;
  EXPECT_EQ(bxrDxfIn(path.c_str()), 0);
  EXPECT_EQ(bxrGetCurrentDB()->currentDraw, before);
  EXPECT_EQ(Elements(), 2);
  EXPECT_EQ(DrawDataCount(), 1);
  using Message = std::pair<int, std::string>;
  EXPECT_EQ(host.calls().messages, std::vector<Message>{Message(KRRES_S_DXF_READ_ELEMENTS, path)});
  // A read error is told too; a file that cannot be opened is not.
#ifndef _WIN32
  host.calls().messages.clear();
  EXPECT_EQ(bxrDxfIn("/"), 0);
  EXPECT_EQ(host.calls().messages, std::vector<Message>{Message(KRRES_S_DXF_READ_ERROR, "/")});
#endif
  host.calls().messages.clear();
  EXPECT_EQ(bxrDxfIn("/no/such/file.dxf"), 0);
  EXPECT_TRUE(host.calls().messages.empty());
  EXPECT_EQ(bxrGetCurrentDB()->currentDraw, before);
}

TEST_F(ReadIntoDrawing, LayersOfAnEarlierFileDoNotColourALaterOne) {
  ASSERT_EQ(bxrDxfIn(File(kLayers + line_on("  8\nL3\n")).c_str()), 1);
  EXPECT_EQ(bxr_geteledata_color(0), 10);
  EXPECT_EQ(bxr_geteledata_linetype(0), 3);
  ASSERT_EQ(bxrDxfIn(File(line_on("  8\nL3\n")).c_str()), 1);
  EXPECT_EQ(bxr_geteledata_color(0), 15);
  EXPECT_EQ(bxr_geteledata_linetype(0), 0);
}

}  // namespace


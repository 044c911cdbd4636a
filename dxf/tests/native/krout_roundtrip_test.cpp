// krout's parameters read back as krout reads them: the command line split
// by the C runtime's rules, then krout's own argument reader. A quote in a
// name or a backslash before the closing quote must not add, join or cut
// arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bxrbase/strings.h"
#include "dxf_output.h"
#include "krout_args.h"

namespace {

// The Microsoft C runtime's splitting of a command line (the program name
// comes first and is taken as it stands): blanks separate arguments outside
// quotes; 2n backslashes and a quote give n backslashes and open or close a
// quoted part, 2n+1 give n backslashes and a literal quote; "" inside a
// quoted part is a literal quote; a lead byte takes the next byte with it.
std::vector<std::string> split_like_the_runtime(const std::string& line) {
  std::vector<std::string> args;
  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      size_t slashes = 0;
      while (i < n && line[i] == '\\') {
        ++slashes;
        ++i;
      }
      if (i < n && line[i] == '"') {
        arg.append(slashes / 2, '\\');
        if (slashes % 2) {
          arg += '"';
          ++i;
        } else if (quoted && i + 1 < n && line[i + 1] == '"') {
          arg += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
        continue;
      }
      arg.append(slashes, '\\');
      if (i >= n || (!quoted && (line[i] == ' ' || line[i] == '\t'))) break;
      if (bxrIsTwoByteChar(static_cast<unsigned char>(line[i])) && i + 1 < n) arg += line[i++];
      arg += line[i++];
    }
    args.push_back(arg);
  }
  return args;
}

TEST(KroutParameters, ReadBackAsKroutReadsThem) {
  bxrbase_setmbcp(932);
  struct Case {
    const char* temp;
    const char* proposal;
    const char* suggested;  // what krout reads as the suggested name
  } cases[] = {
      {"C:\\t\\krdxf_temp.dxf", "C:\\out\\M6", "C:\\out\\M6"},
      {"C:\\t\\krdxf_temp.dxf", "C:\\out\\a\" 1 \"b", "C:\\out\\a 1 b"},
      {"C:\\t\\krdxf_temp.dxf", "M6\" \"x", "M6 x"},
      {"C:\\t\\krdxf_temp.dxf", "\"", ""},
      {"C:\\t\\krdxf_temp.dxf", "C:\\out\\", "C:\\out\\"},      // not escaping the quote
      {"C:\\t\\krdxf_temp.dxf", "C:\\out\\\\\"", "C:\\out\\\\"},
      {"C:\\t\\krdxf_temp.dxf", "C:\\\\\"x\\\"y", "C:\\\\x\\y"},
      {"C:\\t\\\xc3\x9e.dxf", "C:\\\x83\x5c", "C:\\\x83\x5c"},   // "ソ": its trail byte is 0x5C
      {"C:\\t\\krdxf_temp.dxf", "C:\\a\x83\"", "C:\\a"},        // a lead byte before a quote
      {"C:\\t\\krdxf_temp.dxf", "", ""},
  };
  for (const Case& c : cases) {
    const std::string line = "krout.exe " + krdxf::KroutParameters(-42, c.temp, c.proposal);
    const std::vector<std::string> args = split_like_the_runtime(line);
    ASSERT_EQ(args.size(), 5u) << line;
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    const krcad::KroutRequest r = krcad::ParseKroutArguments(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(r.action, krcad::KroutRequest::Action::kSaveCopy) << line;
    EXPECT_EQ(r.owner, -42) << line;
    EXPECT_EQ(r.dxf_path, c.temp) << line;
    EXPECT_EQ(r.suggested, c.suggested) << line;
  }
}

}  // namespace

// The tag reader over memory and files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bxrstr.h"
#include "codepage_fixture.h"
#include "kr_test_util.h"

namespace bxrxml_test {

namespace {

using Calls = std::vector<std::pair<std::string, std::string>>;

// Appends each reported tag and its text to the Calls passed as context, then returns 0.
int record(const char* tag, const char* text, void* context) {
  static_cast<Calls*>(context)->emplace_back(tag, text);
  return 0;
}

// Reads the whole text, or only its first length bytes when length is given.
Calls read(const std::string& text, int length = -1) {
  Calls calls;
  bxrReadXMLMem(text.c_str(), length < 0 ? static_cast<int>(text.size()) : length, record, &calls);
  return calls;
}

}  // namespace

// Outer elements are reported before inner ones, with their raw inner text. Tags with attributes,
// self-closing tags and declarations are not reported, and the end tag must match case. Cut at 8
// bytes, only "<a>1</a>" is read.
TEST(TagReader, ElementsInDocumentOrder) {
  EXPECT_EQ(read("<a><b>x</b></a>"), (Calls{{"a", "<b>x</b>"}, {"b", "x"}}));
  EXPECT_EQ(read("<a x=\"1\">t</a>"), Calls{});
  EXPECT_EQ(read("<?xml version=\"1.0\"?><e/><c></c>"), (Calls{{"c", ""}}));
  EXPECT_EQ(read("<A>t</a>"), Calls{});  // case matters
  EXPECT_EQ(read("<a>1</a><b>2</b>", 8), (Calls{{"a", "1"}}));
  EXPECT_EQ(read("<a>1</a", 7), Calls{});
  EXPECT_EQ(read("<"), Calls{});
  EXPECT_EQ(read("<a"), Calls{});
  {
    CodePage cp(932);
    EXPECT_EQ(read("<t>" CP932_SO "</t>"), (Calls{{"t", CP932_SO}}));
  }
  Calls calls;
  // A null text or a null callback returns 0.
  EXPECT_EQ(bxrReadXMLMem(nullptr, 3, record, &calls), 0);
  EXPECT_EQ(bxrReadXMLMem("<a></a>", 7, nullptr, &calls), 0);
}

// Returns 1 for a file that was read. An empty file, a missing file, a blank name or a null
// callback gives 0.
TEST(TagReader, Files) {
  krtest::TempDir dir;
  std::string path = dir.file("info.xml");
  ASSERT_TRUE(krtest::write_file(path, std::string("<r><n>1</n></r>")));
  Calls calls;
  EXPECT_EQ(bxrReadXMLFile(path.c_str(), record, &calls), 1);
  EXPECT_EQ(calls, (Calls{{"r", "<n>1</n>"}, {"n", "1"}}));
  std::string empty = dir.file("empty.xml");
  FILE* f = std::fopen(empty.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(bxrReadXMLFile(empty.c_str(), record, &calls), 0);
  EXPECT_EQ(bxrReadXMLFile(dir.file("missing.xml").c_str(), record, &calls), 0);
  EXPECT_EQ(bxrReadXMLFile(path.c_str(), nullptr, &calls), 0);
  EXPECT_EQ(bxrReadXMLFile(" ", record, &calls), 0);
}

}  // namespace bxrxml_test

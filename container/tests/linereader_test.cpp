// Line reader over sections and plain text files.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "bxrcode_format/section_image.h"
#include "container_fixture.h"
#include "kr_port.h"

using ctest::Bytes;
using ctest::put_file;

namespace {

// One delivered line and whether the handle came with it.
using Line = std::pair<std::string, bool>;

struct Reading {
  std::vector<Line> lines;
  int error = -1;  // errno after the call that returned null
};

// check_cleared: also check that the buffer holds zero bytes behind the line
// (a damaged chunk may expand to text with zero bytes inside its lines).
Reading read_all(const std::string& path, const char* section, int size = 16384,
                 bool check_cleared = true) {
  Reading r;
  std::vector<char> buf(static_cast<size_t>(size) + 8, 'Z');
  FILE* h = nullptr;
  for (int guard = 0; guard < 100000; ++guard) {
    errno = 12345;
    h = bxrdatafilereadline(path.c_str(), h, section, buf.data(), size);
    if (!h) r.error = errno;
    r.lines.emplace_back(std::string(buf.data()), h != nullptr);
    // The buffer is cleared: nothing but zero bytes behind the line.
    for (int i = static_cast<int>(r.lines.back().first.size()); check_cleared && i < size; ++i)
      if (buf[static_cast<size_t>(i)] != 0) ADD_FAILURE() << "byte " << i << " not cleared";
    EXPECT_EQ(buf[static_cast<size_t>(size)], 'Z');  // and nothing written past it
    if (!h) break;
  }
  return r;
}

// The same reading out of the file held in memory, as a part's drawing reads
// its programs; *held tells whether the file was held at all.
Reading read_held(const std::string& path, const char* section, int size, bool* held) {
  Reading r;
  bxr::FileImage image;
  *held = image.load(path.c_str());
  if (!*held) return r;
  if (!image.open_section(section)) {
    r.lines.emplace_back("", false);
    r.error = ENOENT;
    return r;
  }
  std::vector<char> buf(static_cast<size_t>(size) + 8, 'Z');
  for (int guard = 0; guard < 100000; ++guard) {
    const bxr::LineStep step = image.next_line(buf.data(), size);
    const bool more = step == bxr::LineStep::kMore;
    r.lines.emplace_back(std::string(buf.data()), more);
    EXPECT_EQ(buf[static_cast<size_t>(size)], 'Z');  // nothing written past the buffer
    if (more) continue;
    r.error = step == bxr::LineStep::kEnd       ? 0
              : step == bxr::LineStep::kTooLong ? BXR_LINE_TOO_LONG
                                                : EIO;
    break;
  }
  return r;
}

// Short descriptions of lines for readable failure messages.
std::vector<std::string> sig(const std::vector<Line>& lines) {
  std::vector<std::string> out;
  for (const auto& [text, handle] : lines) {
    std::string t = text.size() > 40 ? std::to_string(text.size()) + " x '" + text[0] + "'" : text;
    out.push_back(t + (handle ? " +handle" : " null"));
  }
  return out;
}

class Reader : public ::testing::Test {
 protected:
  krtest::TempDir dir;
  std::string dat = dir.file("parts.dat");

  void add(const std::string& text, const char* name) {
    std::string src = dir.file("src.txt");
    ASSERT_TRUE(put_file(src, text));
    ASSERT_EQ(WriteBxrCpmpressFile(1, src.c_str(), dat.c_str(), name), 1);
  }
};

TEST_F(Reader, LineEnds) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Line> expected;
  } cases[] = {
      {"CR LF", "A\r\nB\r\n", {{"A", true}, {"B", false}}},
      {"no last line end", "A\r\nB", {{"A", true}, {"B", false}}},
      {"LF LF is one line end", "A\n\nB\n", {{"A", true}, {"B", false}}},
      {"CR LF CR LF leaves an empty line", "A\r\n\r\nB\r\n", {{"A", true}, {"", true}, {"B", false}}},
      {"LF CR then CR", "A\n\r\rB", {{"A", true}, {"", true}, {"B", false}}},
      {"CR CR", "A\r\rB\r", {{"A", true}, {"B", false}}},
      {"three line ends", "A\r\n\nB", {{"A", true}, {"", true}, {"B", false}}},
      {"empty section", "", {{"", false}}},
      {"only a line end", "\r\n", {{"", false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kr_remove(dat.c_str());
    add("other", "BXRDATA");
    add(c.text, "V10");
    Reading r = read_all(dat, "V10");
    EXPECT_EQ(r.lines, c.expected);
    EXPECT_EQ(r.error, 0);
  }
}

TEST_F(Reader, ChunkBoundaries) {
  // Exactly 16384 bytes ending with a line end: the last line comes with the
  // handle, the end chunk with an empty buffer and null.
  std::string full = std::string(16382, 'x') + "\r\n";
  add(full, "FULL");
  Reading r = read_all(dat, "FULL");
  EXPECT_EQ(sig(r.lines), sig({{std::string(16382, 'x'), true}, {"", false}}));
  EXPECT_EQ(r.error, 0);

  // A line across the chunk boundary is delivered whole.
  std::string across = std::string(16380, 'a') + "\r\n" + std::string(100, 'b') + "\r\nend";
  add(across, "ACROSS");
  r = read_all(dat, "ACROSS");
  EXPECT_EQ(sig(r.lines), sig({{std::string(16380, 'a'), true},
                               {std::string(100, 'b'), true},
                               {"end", false}}));
  std::string split = std::string(10000, 'a') + "\r\n" + std::string(10000, 'c') + "\r\nz";
  add(split, "SPLIT");
  r = read_all(dat, "SPLIT");
  EXPECT_EQ(sig(r.lines), sig({{std::string(10000, 'a'), true}, {std::string(10000, 'c'), true}, {"z", false}}));

  // A CR ending one chunk and an LF starting the next: the line, then an empty line.
  std::string crlf = std::string(16383, 'd') + "\r\ne\r\n";
  add(crlf, "CRLF");
  r = read_all(dat, "CRLF");
  EXPECT_EQ(sig(r.lines), sig({{std::string(16383, 'd'), true}, {"", true}, {"e", false}}));

  // Several chunks of program text read back line by line.
  std::string text = ctest::sample_text(70000, 8);
  add(text, "PRG");
  r = read_all(dat, "PRG");
  std::string joined;
  for (const auto& l : r.lines) joined += l.first + "\r\n";
  std::string expected = text;
  if (expected.size() >= 2 && expected.substr(expected.size() - 2) != "\r\n") expected += "\r\n";
  EXPECT_EQ(joined, expected);
  EXPECT_EQ(r.error, 0);
}

TEST_F(Reader, LinesThatDoNotFitAreAnError) {
  add("abcd\r\nabcde\r\nlast", "S");
  // A line of size - 1 bytes is delivered.
  Reading fits = read_all(dat, "S", 6);
  EXPECT_EQ(fits.lines, (std::vector<Line>{{"abcd", true}, {"abcde", true}, {"last", false}}));
  EXPECT_EQ(fits.error, 0);
  // A line of size bytes or more ends the reading with an error that is not
  // the end of the section; the buffer keeps its first size - 1 bytes.
  Reading too_long = read_all(dat, "S", 5);
  EXPECT_EQ(too_long.lines, (std::vector<Line>{{"abcd", true}, {"abcd", false}}));
  EXPECT_EQ(too_long.error, BXR_LINE_TOO_LONG);
  // The same at the very end of a section, and across a chunk boundary.
  kr_remove(dat.c_str());
  add("ab\r\nabcdef", "T");
  Reading at_end = read_all(dat, "T", 4);
  EXPECT_EQ(at_end.lines, (std::vector<Line>{{"ab", true}, {"abc", false}}));
  EXPECT_EQ(at_end.error, BXR_LINE_TOO_LONG);
  add(std::string(16383, 'q') + "qq\r\n", "U");
  Reading across = read_all(dat, "U", 16384);
  ASSERT_EQ(across.lines.size(), 1u);
  EXPECT_EQ(across.error, BXR_LINE_TOO_LONG);
  EXPECT_EQ(across.lines[0].first.size(), 16383u);
  // The file was closed: a new reading starts cleanly.
  Reading again = read_all(dat, "T", 10);
  EXPECT_EQ(again.lines, (std::vector<Line>{{"ab", true}, {"abcdef", false}}));
}

TEST_F(Reader, PlainTextFiles) {
  std::string text = std::string(210, '#') + "\r\nB\nC";
  ASSERT_TRUE(put_file(dat, text));
  Reading r = read_all(dat, "ANY");
  EXPECT_EQ(r.lines, (std::vector<Line>{{std::string(210, '#') + "\r\n", true},
                                        {"B\n", true},
                                        {"C", true},
                                        {"", false}}));
  EXPECT_EQ(r.error, 0);
  // Long lines come in pieces of size - 1 bytes, as the line input reads them.
  ASSERT_TRUE(put_file(dat, std::string(205, 'x') + "ABCDEFG\n"));
  r = read_all(dat, "ANY", 100);
  ASSERT_EQ(r.lines.size(), 4u);
  EXPECT_EQ(r.lines[2], Line(std::string(7, 'x') + "ABCDEFG\n", true));
  EXPECT_EQ(r.error, 0);
  // With a buffer of one byte nothing fits.
  r = read_all(dat, "ANY", 1);
  EXPECT_EQ(r.lines, (std::vector<Line>{{"", false}}));
  EXPECT_EQ(r.error, BXR_LINE_TOO_LONG);
  // A null section name fails even for a plain file.
  char buf[64];
  errno = 0;
  EXPECT_EQ(bxrdatafilereadline(dat.c_str(), nullptr, nullptr, buf, sizeof buf), nullptr);
  EXPECT_NE(errno, 0);
}

TEST_F(Reader, FailuresOfTheFirstCall) {
  add("A\r\n", "S");
  std::string short_file = dir.file("short.txt");
  ASSERT_TRUE(put_file(short_file, std::string(100, 'x')));
  struct Case {
    const char* name;
    std::string path;
    const char* section;
    int size;
  } cases[] = {
      {"missing file", dir.file("missing.dat"), "S", 64},
      {"short file", short_file, "S", 64},
      {"absent section", dat, "T", 64},
      {"empty path", "", "S", 64},
      {"size 0", dat, "S", 0},
      {"negative size", dat, "S", -4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    char buf[64];
    errno = 0;
    EXPECT_EQ(bxrdatafilereadline(c.path.c_str(), nullptr, c.section, buf, c.size), nullptr);
    EXPECT_NE(errno, 0);
    EXPECT_NE(errno, BXR_LINE_TOO_LONG);
  }
  errno = 0;
  EXPECT_EQ(bxrdatafilereadline(dat.c_str(), nullptr, "S", nullptr, 10), nullptr);
  EXPECT_NE(errno, 0);
}

TEST_F(Reader, CorruptChunkIsAFailureNotAnEnd) {
  add("A\r\nB\r\n", "S");
  Bytes f = krtest::read_file(dat);
  ctest::set_le32(f, 224, 40000);
  ASSERT_TRUE(put_file(dat, f));
  Reading r = read_all(dat, "S");
  EXPECT_EQ(r.lines, (std::vector<Line>{{"", false}}));
  EXPECT_NE(r.error, 0);
  EXPECT_NE(r.error, BXR_LINE_TOO_LONG);
}

TEST_F(Reader, CloseAndRestart) {
  add("A\r\nB\r\nC\r\n", "S");
  add("X\r\nY\r\n", "T");
  char buf[64];
  FILE* h = bxrdatafilereadline(dat.c_str(), nullptr, "S", buf, sizeof buf);
  ASSERT_NE(h, nullptr);
  EXPECT_STREQ(buf, "A");
  EXPECT_EQ(bxrdatafileclose(h), 0);
  EXPECT_EQ(bxrdatafileclose(nullptr), EOF);
  // A first call resets whatever reading was under way.
  h = bxrdatafilereadline(dat.c_str(), nullptr, "S", buf, sizeof buf);
  ASSERT_NE(h, nullptr);
  Reading t = read_all(dat, "T");
  EXPECT_EQ(t.lines, (std::vector<Line>{{"X", true}, {"Y", false}}));
  // A handle that is not the open reading's is never used.
  int not_a_handle = 0;
  errno = 0;
  EXPECT_EQ(bxrdatafilereadline(dat.c_str(), reinterpret_cast<FILE*>(&not_a_handle), "S", buf,
                                sizeof buf),
            nullptr);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(bxrdatafileclose(reinterpret_cast<FILE*>(&not_a_handle)), EOF);
}

TEST_F(Reader, SectionInTheSecondBlock) {
  std::string src = dir.file("src.txt");
  ASSERT_TRUE(put_file(src, std::string("x")));
  for (int i = 0; i < 240; ++i) {
    std::string name = "S" + std::to_string(i);
    ASSERT_EQ(WriteBxrCpmpressFile(1, src.c_str(), dat.c_str(), name.c_str()), 1);
  }
  add(std::string(10000, 'L') + "\r\n" + std::string(10000, 'M') + "\r\nlast\r\n", "LATE");
  Reading r = read_all(dat, "LATE");
  EXPECT_EQ(sig(r.lines), sig({{std::string(10000, 'L'), true}, {std::string(10000, 'M'), true}, {"last", false}}));
}

// A held file gives every section exactly the lines and the end that the
// line reader gives: line ends, chunk boundaries, lines that do not fit,
// sections in a second directory block, and absent sections.
TEST_F(Reader, HeldFileReadsAsTheReader) {
  const std::vector<std::pair<const char*, std::string>> sections = {
      {"CRLF", "A\r\nB\r\n"},
      {"NOEND", "A\r\nB"},
      {"PAIRS", "A\n\r\rB\r\n\r\nC\r\r"},
      {"EMPTY", ""},
      {"ONLYEND", "\r\n"},
      {"FULL", std::string(16382, 'x') + "\r\n"},
      {"CROSS", std::string(16383, 'd') + "\r\ne\r\n"},
      {"LONG", "abcd\r\nabcde\r\nlast"},
      {"PRG", ctest::sample_text(40000, 3)},
  };
  for (const auto& [name, text] : sections) add(text, name);
  std::string src = dir.file("one.txt");
  ASSERT_TRUE(put_file(src, std::string("x")));
  for (int i = 0; i < 240; ++i)
    ASSERT_EQ(WriteBxrCpmpressFile(1, src.c_str(), dat.c_str(), ("S" + std::to_string(i)).c_str()), 1);
  add("late\r\nlines", "LATE");
  ASSERT_LT(krtest::read_file(dat).size(), static_cast<size_t>(bxr::FileImage::kMaxBytes));
  std::vector<const char*> names = {"LATE", "S7", "ABSENT"};
  for (const auto& sec : sections) names.push_back(sec.first);
  for (const char* name : names) {
    for (int size : {1, 4, 5, 6, 64, 16384}) {
      SCOPED_TRACE(std::string(name) + " size " + std::to_string(size));
      Reading want = read_all(dat, name, size);
      bool held = false;
      Reading got = read_held(dat, name, size, &held);
      ASSERT_TRUE(held);
      EXPECT_EQ(sig(got.lines), sig(want.lines));
      EXPECT_EQ(got.lines, want.lines);
      EXPECT_EQ(got.error, want.error);
    }
  }
}

// A damaged file read from memory ends each reading where the line reader
// ends it, with the same lines before: cut short anywhere, or with any byte
// of its header, directories, length fields or chunks changed.
TEST_F(Reader, DamagedHeldFileEndsAsTheReader) {
  add("first\r\nsecond\r\n", "A");
  add(ctest::sample_text(17000, 5), "B");  // two chunks
  add("x\r\ny", "C");
  const Bytes good = krtest::read_file(dat);
  std::vector<Bytes> damaged;
  // About 30 cuts and 50 places, spread over the whole file.
  const size_t cut_step = good.size() / 30 + 1, place_step = good.size() / 50 + 1;
  for (size_t cut = 0; cut < good.size(); cut += cut_step) damaged.emplace_back(good.begin(), good.begin() + cut);
  for (size_t at = 200; at < good.size(); at += place_step) {
    for (unsigned char value : {0x00, 0xFF}) {
      Bytes b = good;
      b[at] = value;
      damaged.push_back(b);
    }
  }
  int compared = 0;
  for (size_t k = 0; k < damaged.size(); ++k) {
    ASSERT_TRUE(put_file(dat, damaged[k]));
    for (const char* name : {"A", "B", "C"}) {
      SCOPED_TRACE("damage " + std::to_string(k) + " section " + name);
      Reading want = read_all(dat, name, 256, false);
      bool held = false;
      Reading got = read_held(dat, name, 256, &held);
      if (!held) {
        // Not held: the drawing reads through the line reader itself. Only a
        // file the reader cannot use as a container is refused.
        EXPECT_TRUE(damaged[k].size() < 208 || bxrIsCompressFile(dat.c_str()) != 1);
        continue;
      }
      ++compared;
      EXPECT_EQ(sig(got.lines), sig(want.lines));
      EXPECT_EQ(got.error, want.error);
    }
  }
  EXPECT_GT(compared, 200);
}

// What is not held: a missing file, a plain text file, a file shorter than a
// header, and a container above the size held.
TEST_F(Reader, FilesThatAreNotHeld) {
  bxr::FileImage image;
  EXPECT_FALSE(image.load(dir.file("missing.dat").c_str()));
  EXPECT_FALSE(image.load(""));
  EXPECT_FALSE(image.load(nullptr));
  const std::string plain = dir.file("plain.txt");
  ASSERT_TRUE(put_file(plain, std::string(300, 'p') + "\r\n[V_0]\r\n"));
  EXPECT_FALSE(image.load(plain.c_str()));
  add("A\r\n", "S");
  EXPECT_TRUE(image.load(dat.c_str()));
  EXPECT_TRUE(image.held());
  Bytes head = krtest::read_file(dat);
  head.resize(207);
  ASSERT_TRUE(put_file(dat, head));
  EXPECT_FALSE(image.load(dat.c_str()));
  EXPECT_FALSE(image.held());
  kr_remove(dat.c_str());
  const Bytes noise = ctest::noise(static_cast<size_t>(bxr::FileImage::kMaxBytes), 9);
  add(std::string(noise.begin(), noise.end()), "S");
  Bytes big = krtest::read_file(dat);
  ASSERT_GT(big.size(), static_cast<size_t>(bxr::FileImage::kMaxBytes));
  EXPECT_FALSE(image.load(dat.c_str()));
  // Just at the size held, it is held.
  big.resize(static_cast<size_t>(bxr::FileImage::kMaxBytes));
  ASSERT_TRUE(put_file(dat, big));
  EXPECT_TRUE(image.load(dat.c_str()));
}

}  // namespace

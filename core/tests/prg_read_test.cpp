// Reading drawing programs out of data files (container sections and plain
// text files).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "bxrcode_format/section_image.h"
#include "data_test_util.h"
#include "kr_test_util.h"
#include "prg_test_util.h"
#include "programs/prg_internal.h"

namespace prg_read_test {

namespace {

using prgtest::Program;
using Bytes = std::vector<unsigned char>;

// Program lines of a long section (more than one chunk of the container).
std::string long_program_lines(int n) {
  std::string out;
  for (int i = 1; i <= n; ++i)
    out += std::to_string(i) + ",1,0,7,,0,W" + std::to_string(i % 9) + "," + std::to_string(i) +
           ",-W2/2,W3*0.5,,,//line " + std::to_string(i) + "\n";
  return out;
}

class PrgRead : public ::testing::Test {
 protected:
  std::string pack(const std::string& section, const std::string& text) {
    std::string path = dir.file("prg.dat");
    EXPECT_TRUE(datatest::pack_sections(path, {{"BXRDATA", "[DATA]\n[DATA_END]\n"},
                                               {section, text}}));
    return path;
  }
  krtest::TempDir dir;
};

TEST_F(PrgRead, SampleFamilyProgramsMatchGoldenDump) {
  std::string container = dir.file("hexbolt.dat");
  ASSERT_TRUE(datatest::pack_folder(datatest::sample_dir(), container));
  std::string dumps[3];
  for (int view = 0; view < 2; ++view) {
    std::string name = "V_HEXBOLT_" + std::to_string(view);
    std::string start = "[" + name + "]", end = "[" + name + "_END]";
    std::string text = datatest::read_text(datatest::sample_dir() + "/" + name + ".txt");
    std::string lf = dir.file("lf.txt"), crlf = dir.file("crlf.txt");
    ASSERT_TRUE(datatest::write_plain(lf, text, false));
    ASSERT_TRUE(datatest::write_plain(crlf, text, true));
    const std::string* paths[3] = {&container, &lf, &crlf};
    for (int i = 0; i < 3; ++i) {
      Program p;
      ASSERT_EQ(bxrprgread(&p.p, paths[i]->c_str(), start.c_str(), end.c_str()), &p.p);
      dumps[i] += "[" + name + "]\n" + prgtest::dump(p.p);
    }
  }
  std::string golden_path = datatest::fixture("iso4017_hexbolt_programs.golden");
  if (std::getenv("KR_WRITE_GOLDEN")) krtest::write_file(golden_path, dumps[0]);
  std::string golden = datatest::read_text(golden_path);
  ASSERT_FALSE(golden.empty()) << golden_path;
  EXPECT_EQ(dumps[0], golden);
  EXPECT_EQ(dumps[1], golden);
  EXPECT_EQ(dumps[2], golden);
}

TEST_F(PrgRead, MarkersBoundTheProgram) {
  std::string path = pack("V_P_0",
                          "1,1,,,,,a,b,c,d\n"          // before the start: ignored
                          "note [V_P_0] here\n"        // the start inside a longer line
                          "1,2,,,,,x,y\n"
                          "\n"                         // empty: a type-0 command
                          "3,301,a,b,c\n"
                          "[V_P_0_END]\n"
                          "4,1,,,,,a,b,c,d\n");        // after the end: ignored
  Program p;
  ASSERT_EQ(bxrprgread(&p.p, path.c_str(), "[V_P_0]", "[V_P_0_END]"), &p.p);
  EXPECT_EQ(p->loaded, 1);
  ASSERT_EQ(p->count, 3);
  EXPECT_EQ(p->cmds[0].type, BXR_PRG_POINT);
  EXPECT_EQ(p->cmds[1].type, BXR_PRG_VAR);
  EXPECT_EQ(p->cmds[2].type, 301);

  // A second reading appends: the commands double.
  ASSERT_EQ(bxrprgread(&p.p, path.c_str(), "[V_P_0]", "[V_P_0_END]"), &p.p);
  EXPECT_EQ(p->count, 6);
  EXPECT_EQ(p->cmds[5].ownIndex, 5);
}

TEST_F(PrgRead, EndOfSectionWithoutEndMarker) {
  // The last line comes with the end of the section and is a command; an
  // empty end is not one.
  for (const char* text : {"[V_P_0]\n1,2,,,,,1,2\n2,2,,,,,3,4", "[V_P_0]\n1,2,,,,,1,2\n2,2,,,,,3,4\n"}) {
    std::string path = pack("V_P_0", text);
    Program p;
    bxrprgread(&p.p, path.c_str(), "[V_P_0]", "[V_P_0_END]");
    EXPECT_EQ(p->count, 2) << text;
    std::string plain = dir.file("plain.txt");
    ASSERT_TRUE(krtest::write_file(plain, std::string(300, '-') + "\n" + text));
    Program q;
    bxrprgread(&q.p, plain.c_str(), "[V_P_0]", "[V_P_0_END]");
    EXPECT_EQ(q->count, 2) << text;
  }
}

TEST_F(PrgRead, MissingFileSectionOrMarker) {
  Program p;
  EXPECT_EQ(bxrprgread(&p.p, nullptr, "[A]", "[A_END]"), nullptr);
  EXPECT_EQ(bxrprgread(&p.p, "", "[A]", "[A_END]"), nullptr);
  EXPECT_EQ(bxrprgread(nullptr, "x.dat", "[A]", "[A_END]"), nullptr);
  EXPECT_EQ(bxrprgread(&p.p, dir.file("none.dat").c_str(), "[A]", "[A_END]"), &p.p);
  EXPECT_EQ(p->loaded, 0);

  std::string path = pack("V_P_0", "[V_P_0]\n1,2,,,,,1,2\n[V_P_0_END]\n");
  EXPECT_EQ(bxrprgread(&p.p, path.c_str(), "[V_Q_0]", "[V_Q_0_END]"), &p.p);  // no such section
  EXPECT_EQ(p->loaded, 0);
  EXPECT_EQ(p->count, 0);
  std::string other = pack("V_P_0", "1,2,,,,,1,2\n");  // section without its start line
  EXPECT_EQ(bxrprgread(&p.p, other.c_str(), "[V_P_0]", "[V_P_0_END]"), &p.p);
  EXPECT_EQ(p->loaded, 0);
  EXPECT_EQ(bxrCheckpPrg(&p.p, 0), 0);
}

TEST_F(PrgRead, OverlongLineEndsTheReading) {
  // A line longer than the 16383-byte line buffer: the commands before it
  // stay, its cut text and everything after it are not read.
  std::string text = "[V_P_0]\n1,2,,,,,1,2\n2,1,,,,," + std::string(20000, '9') +
                     ",2,3,4\n3,2,,,,,5,6\n[V_P_0_END]\n";
  std::string path = pack("V_P_0", text);
  Program p;
  EXPECT_EQ(bxrprgread(&p.p, path.c_str(), "[V_P_0]", "[V_P_0_END]"), &p.p);
  EXPECT_EQ(p->loaded, 1);
  EXPECT_EQ(p->count, 1);
}

// A part's drawing reads its programs out of the data file held in memory:
// every program, of a sound or a damaged file, comes out as the line reader
// gives it (the same commands, loaded or not), for markers in either case.
TEST_F(PrgRead, HeldFileGivesTheProgramsOfTheReader) {
  const std::string overlong = "2,1,,,,," + std::string(20000, '9') + ",2,3,4\n";
  std::string path = dir.file("held.dat");
  ASSERT_TRUE(datatest::pack_sections(
      path, {{"BXRDATA", "[DATA]\n[DATA_END]\n"},
             {"V_P_0", "x\nnote [V_P_0] here\n1,2,,,,,x,y\n\n3,301,a,b,c\n[V_P_0_END]\n4,1,,,,,a\n"},
             {"V_P_1", "[V_P_1]\n1,2,,,,,1,2\n2,2,,,,,3,4"},
             {"V_P_2", "[V_P_2]\n1,2,,,,,1,2\n" + overlong + "3,2,,,,,5,6\n[V_P_2_END]\n"},
             {"V_P_3", "1,2,,,,,1,2\n"},
             {"V_P_4", "[V_P_4]\n" + long_program_lines(400) + "[V_P_4_END]\n"}}));
  const Bytes good = krtest::read_file(path);
  std::vector<Bytes> files = {good};
  for (size_t cut = 208; cut < good.size(); cut += good.size() / 12 + 1)
    files.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
  for (size_t at = 208; at < good.size(); at += good.size() / 20 + 1) {
    Bytes b = good;
    b[at] ^= 0x5A;
    files.push_back(b);
  }
  const std::vector<std::pair<const char*, const char*>> markers = {
      {"[V_P_0]", "[V_P_0_END]"}, {"[V_P_1]", "[V_P_1_END]"}, {"[V_P_2]", "[V_P_2_END]"},
      {"[V_P_3]", "[V_P_3_END]"}, {"[V_P_4]", "[V_P_4_END]"}, {"[v_p_4]", "[V_P_4_END]"},
      {"[V_Q_0]", "[V_Q_0_END]"}};
  int held = 0;
  for (size_t k = 0; k < files.size(); ++k) {
    ASSERT_TRUE(krtest::write_file(path, files[k]));
    bxr::FileImage image;
    if (!image.load(path.c_str())) continue;
    ++held;
    for (const auto& [start, end] : markers) {
      SCOPED_TRACE("file " + std::to_string(k) + " " + start);
      Program want, got;
      bxrprgread(&want.p, path.c_str(), start, end);
      ASSERT_EQ(bxrPrgReadHeld(&got.p, image, start, end), &got.p);
      EXPECT_EQ(got->loaded, want->loaded);
      EXPECT_EQ(prgtest::dump(got.p), prgtest::dump(want.p));
    }
  }
  EXPECT_GT(held, 20);
}

}  // namespace

}  // namespace prg_read_test

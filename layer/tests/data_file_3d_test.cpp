// Whether a data file carries a 3D drawing program, on small containers
// written here: a section whose name begins with "V23" in any case marks it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "bxrcode/bxrcode.h"
#include "data_file_3d.h"
#include "kr_test_util.h"

namespace {

// A container with one small section per name.
std::string container_with(const krtest::TempDir& dir, const char* file,
                           std::initializer_list<const char*> sections) {
  const std::string text = dir.file("section.txt");
  const std::string path = dir.file(file);
  for (const char* name : sections) {
    const std::string body = std::string("[") + name + "]\r\n1,3,1,7,,0,0,0,5,,,,\r\n";
    krtest::write_file(text, std::vector<unsigned char>(body.begin(), body.end()));
    EXPECT_EQ(WriteBxrCpmpressFile(1, text.c_str(), path.c_str(), name), 1) << name;
  }
  return path;
}

TEST(DataFile3DProgram, ASectionBeginningWithV23InAnyCaseMarksIt) {
  krtest::TempDir dir;
  struct Case {
    const char* file;
    std::initializer_list<const char*> sections;
    int has;
  } cases[] = {
      {"upper.dat", {"BXRDATA", "V_BOLT_0", "V23_BOLT_0"}, 1},
      {"lower.dat", {"BXRDATA", "v23_bolt_1"}, 1},
      {"first.dat", {"V23X"}, 1},
      {"none.dat", {"BXRDATA", "V_BOLT_0", "V_BOLT_1", "V2_3", "XV23"}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bxrDataFileHas3DProgram(container_with(dir, c.file, c.sections).c_str()), c.has)
        << c.file;
  // No path, a missing file and a file that is no container.
  EXPECT_EQ(bxrDataFileHas3DProgram(""), 0);
  EXPECT_EQ(bxrDataFileHas3DProgram(nullptr), 0);
  EXPECT_EQ(bxrDataFileHas3DProgram(dir.file("missing.dat").c_str()), 0);
  EXPECT_EQ(bxrDataFileHas3DProgram(dir.file("section.txt").c_str()), 0);
}

}  // namespace

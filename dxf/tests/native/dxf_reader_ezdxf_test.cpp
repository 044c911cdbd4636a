// Files written at test time by ezdxf (tests/scripts/ezdxf_write.py) in
// seven DXF versions: the reader makes of each the program lines the script
// worked out from ezdxf's own entity data, and they run into a drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "dxf_fixture.h"
#include "dxf_reader.h"
#include "dxf_reader_util.h"

namespace {

std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(ReaderEzdxf, EveryVersionGivesTheScriptsProgramLines) {
  krtest::TempDir dir;
  const std::string command = std::string(KR_EZDXF_PYTHON) + " " + KR_DXF_SCRIPTS_DIR +
                              "/ezdxf_write.py '" + dir.path() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* version : {"R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"}) {
    const std::string base = dir.file(version);
    const std::vector<std::string> want = read_lines(base + ".lines");
    ASSERT_GE(want.size(), 10u) << version;
    int result = 0;
    const std::vector<std::string> got = dxftest::ParseFile(base + ".dxf", &result);
    EXPECT_EQ(result, 1) << version;
    ASSERT_EQ(got.size(), want.size()) << version;
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_EQ(dxftest::CompareLines(got[i], want[i], 2e-6), "") << version << " line " << i;

    dxftest::NewDrawing();
    ASSERT_EQ(bxrDxfIn((base + ".dxf").c_str()), 1) << version;
    EXPECT_EQ(bxr_geteledata_count(), static_cast<int>(want.size())) << version;
  }
  bxr_currentdb_free();
}

}  // namespace

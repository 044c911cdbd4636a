// The drawings of the sample family for every row in each view and in all
// views side by side, compared with a golden dump (the same natively and
// under Wine). KR_WRITE_GOLDEN=1 rewrites the golden file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "interp_test_util.h"

namespace interp_golden_test {

namespace {

TEST(InterpGolden, SampleFamilyDrawingsMatchGoldenDump) {
  krtest::TempDir dir;
  std::string path = dir.file("hexbolt.dat");
  ASSERT_TRUE(datatest::pack_folder(datatest::sample_dir(), path));
  bxrcurrentdb db;
  bxrcurrentdbini(1, &db);
  ASSERT_EQ(bxrgetdatafromfile(&db, path.c_str(), "BXRDATA", 4017), 1);
  std::string dump;
  bxrTranslate place;
  bxrTranslate_ini(&place);
  for (int row = 0; row < db.data.rowCount; ++row) {
    for (int view : {0, 1, 8}) {
      bxrCreateNewDrawData(1000, &db, row, view < 8 ? view : 0);
      ASSERT_EQ(bxrBuildRowDrawing(&db, nullptr, 1000, row, view, &place), 1);
      EleData* store = db.currentDraw->elements;
      dump += "[" + std::string(bxrgetPartsName(&db.data, row)) + " view " + std::to_string(view) +
              "]\n" + krtest::dump_elements(store) + krtest::dump_extents(store);
    }
  }
  bxrcurrentdbfree(&db);
  std::string golden_path = datatest::fixture("iso4017_hexbolt_drawings.golden");
  if (std::getenv("KR_WRITE_GOLDEN")) krtest::write_file(golden_path, dump);
  std::string golden = datatest::read_text(golden_path);
  ASSERT_FALSE(golden.empty()) << golden_path;
  EXPECT_EQ(dump, golden);
}

}  // namespace

}  // namespace interp_golden_test

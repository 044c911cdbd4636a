// The current values of the bundled sample family (ISO 4017 hexagon bolts)
// for every parts row, and a user's length choice carried across sizes,
// compared with a golden table.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "programs/bxrexpr.h"
#include "values_test_util.h"

namespace current_sample_test {

namespace {

class SampleFamily : public ::testing::Test {
 protected:
  void SetUp() override {
    bxrPartsIDAnalysis_UnLoad();
    bxrcurrentdbini(1, &db);
    path = dir.file("iso4017.dat");
    ASSERT_TRUE(datatest::pack_folder(datatest::sample_dir(), path));
    ASSERT_EQ(bxrgetdatafromfile(&db, path.c_str(), "BXRDATA", 4017), 1);
  }
  void TearDown() override { bxrcurrentdbfree(&db); }

  // Refills the current data for a row and prints one line of values.
  std::string line(int row) {
    bxrcurrentdata* cur = &db.currentDraw->current;
    bxrcurrentdata_free(cur);
    bxrCurrentPartsRow(&db.data, 0, row);
    EXPECT_EQ(bxrSetCurrentData(&db, cur, row), cur);
    std::ostringstream o;
    o << bxrgetPartsName(&db.data, row);
    for (int i = 0; i < cur->cellCount; ++i) o << " " << cur->cells[i].name << "=" << cur->cells[i].entry.value;
    // The drawing's thread root offset, as the side view computes it.
    char value[64];
    std::snprintf(value, sizeof value, "%.6f", bxrgetcalc_value("W1/2-W2*0.6134", cur));
    o << " root=" << value << "\n";
    return o.str();
  }

  krtest::TempDir dir;
  std::string path;
  bxrcurrentdb db = {};
};

TEST_F(SampleFamily, CurrentValuesOfEveryRowAndAChosenLength) {
  std::string out;
  for (int r = 0; r < db.data.rowCount; ++r) out += line(r);
  // The user picks length 25 for M6 and keeps it while changing sizes: M3
  // has it; M24 does not and, the length being a choice without free input,
  // takes its first length, which then stays the answer (M4 has no 50).
  const int l = 5;
  line(3);
  ASSERT_EQ(bxrSetCurrentQData(&db, l, 3, "25"), 1);
  ASSERT_EQ(bxrSetQDataNoResetStatus(&db, l, 1), 1);
  out += "answer 25\n";
  out += line(3);
  out += line(0);
  out += line(9);
  // A property class outside the list falls back to the first class.
  ASSERT_EQ(bxrSetCurrentQData(&db, 6, 1, "12.9"), 1);
  ASSERT_EQ(bxrSetQDataNoResetStatus(&db, 6, 1), 1);
  out += "answer PC 12.9\n";
  out += line(1);
  std::string golden = datatest::read_text(datatest::fixture("iso4017_hexbolt_values.golden"));
  EXPECT_EQ(out, golden) << out;
}

}  // namespace

}  // namespace current_sample_test

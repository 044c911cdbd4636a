// A captured drawing read back by the real core: the capture's program
// lines go into a new view of the core's current drawing, and the core's
// element store then holds the same drawing, relative to the origin.
#include "bxrbase/facade.h"
#include "capture.h"
#include "hv_fakecore.h"

// The core's formula conversion (declared with the core's program reader).
extern "C" int bxrgCalcStrChange(const char* source, char* buffer);

namespace {

using hvtest::PlacementTest;

TEST_P(PlacementTest, CapturedViewDrawsInTheCore) {
  hvtest::fake::Overrides() = {
      {"bxrAddPrgCmd", reinterpret_cast<void*>(&::bxrAddPrgCmd)},
      {"bxr_SetCurrentEleData", reinterpret_cast<void*>(&::bxr_SetCurrentEleData)},
      {"bxrgCalcStrChange", reinterpret_cast<void*>(&::bxrgCalcStrChange)},
  };
  BindBxrBaseLibrary(nullptr);
  bxr_currentdb_ini(1);
  ASSERT_EQ(1, bxr_NewDrawView(0x77));
  hvhost::HostElementRecord line = hvsim::LineRecord(10, 0, 35, 5);
  line.color = 2;  // program colour 12
  hvhost::HostElementRecord clockwise = hvsim::ArcRecord(10, 10, 3, 0, 90);
  hvhost::SetInt16(&clockwise, hvhost::kArcDirFlag, 1);
  const hvhost::Element elements[] = {
      hvsim::AddElement(line),
      hvsim::AddElement(hvsim::CircleRecord(20, 20, 4)),
      hvsim::AddElement(clockwise),
      hvsim::AddElement(hvsim::EllipseRecord(15, 5, 15, 9, 0.5)),
      hvsim::AddElement(hvsim::PointRecord(11, 1)),
  };
  const int list = hvhost::MarkAssign();
  for (hvhost::Element e : elements) hvhost::MarkOne(list, e);
  EXPECT_EQ(5, hvparts::CaptureMarkedElements(list, 10, 0));
  ASSERT_EQ(5, bxr_geteledata_count());
  double a, b, c, d, e;
  EXPECT_EQ(1, bxr_geteledata_type(0));
  ASSERT_EQ(1, bxr_getline(0, &a, &b, &c, &d));
  EXPECT_DOUBLE_EQ(0, a);
  EXPECT_DOUBLE_EQ(0, b);
  EXPECT_DOUBLE_EQ(25, c);
  EXPECT_DOUBLE_EQ(5, d);
  EXPECT_EQ(12, bxr_geteledata_color(0));
  ASSERT_EQ(1, bxr_getcircle(1, &a, &b, &c));
  EXPECT_DOUBLE_EQ(10, a);
  EXPECT_DOUBLE_EQ(20, b);
  EXPECT_DOUBLE_EQ(4, c);
  // The clockwise arc from 0 to 90 is the counter-clockwise one from 90 to 0.
  ASSERT_EQ(1, bxr_getarc(2, &a, &b, &c, &d, &e));
  EXPECT_DOUBLE_EQ(0, a);
  EXPECT_DOUBLE_EQ(10, b);
  EXPECT_DOUBLE_EQ(3, c);
  EXPECT_NEAR(90, d, 1e-9);
  EXPECT_NEAR(0, e, 1e-9);
  ASSERT_EQ(1, bxr_getellcir(3, &a, &b, &c, &d, &e));
  EXPECT_DOUBLE_EQ(5, a);
  EXPECT_DOUBLE_EQ(5, b);
  EXPECT_DOUBLE_EQ(4, c);
  EXPECT_DOUBLE_EQ(2, d);
  EXPECT_DOUBLE_EQ(90, e);
  ASSERT_EQ(1, bxr_getpoint(4, &a, &b));
  EXPECT_DOUBLE_EQ(1, a);
  EXPECT_DOUBLE_EQ(1, b);
  bxr_currentdb_free();
}

}  // namespace

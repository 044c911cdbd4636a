// Merge of draw data under the placements of both stores, with colour, line
// type and group overrides, and the extents of a placed store.
#include <gtest/gtest.h>

#include "interp_test_util.h"

namespace merge_test {

namespace {

using interptest::Prog;

TEST(InterpMerge, PlacementsOverridesAndGroups) {
  struct Case {
    const char* name;
    std::vector<std::string> source;
    bxrTranslate place;  // the source store's placement
    EleAttr attr;
    const char* expected;
  } cases[] = {
      {"mirror 1", {"1,1,1,7,,0,0,0,10,0"}, {0, 0, 0, 0, 1, 1}, {-1, -1, 0, 0, 0},
       "0 t=1 row=0 c=7 lt=1 a=0,0 g1: 0.000000 0.000000 -10.000000 0.000000\n"},
      {"turned and moved", {"1,3,1,7,,0,10,0,2", "2,4,1,7,,0,10,0,2,0,90"},
       {5, 5, 0, 90, 0, 1}, {-1, -1, 0, 0, 0},
       "0 t=3 row=0 c=7 lt=1 a=0,0 g1: 5.000000 15.000000 2.000000\n"
       "1 t=4 row=1 c=7 lt=1 a=0,0 g1: 5.000000 15.000000 2.000000 90.000000 180.000000\n"},
      {"colour override, line type kept", {"1,1,3,7,,0,0,0,1,0", "2,2,5,6,,0,1,1"},
       {0, 0, 0, 0, 0, 1}, {4, -1, 0, 0, 0},
       "0 t=1 row=0 c=4 lt=3 a=0,0 g1: 0.000000 0.000000 1.000000 0.000000\n"
       "1 t=2 row=1 c=4 lt=5 a=0,0 g1: 1.000000 1.000000\n"},
      {"group override", {"1,2,1,7,,0,1,1"}, {0, 0, 0, 0, 0, 1}, {-1, -1, 0, 0, 7},
       "0 t=2 row=0 c=7 lt=1 a=0,0 g1: 1.000000 1.000000\n"},
      {"texts stay behind", {"1,5,,7,,0,1,1,,,,,hello", "2,2,1,7,,0,1,1"},
       {0, 0, 0, 0, 0, 1}, {-1, -1, 0, 0, 0},
       "0 t=2 row=0 c=7 lt=1 a=0,0 g1: 1.000000 1.000000\n"},
      {"ellipse mirrored", {"1,11,1,7,30,0,0,0,4,2"}, {0, 0, 0, 0, 1, 1}, {-1, -1, 0, 0, 0},
       "0 t=11 row=0 c=7 lt=1 a=0,0 g1: 0.000000 0.000000 4.000000 2.000000 150.000000\n"},
  };
  // Each case builds its source in a Prog of its own, sets the placement on the built store and
  // merges that store into an empty destination Prog.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prog src({});
    for (const auto& l : c.source) bxrPrgAddLine(&src.prg, l.c_str());
    src.prg.loaded = 1;
    src.run();
    // The placement goes on after run has built the store, so the merge applies it to the built
    // elements.
    src.store.place = c.place;
    Prog dst({});
    // A destination stamp of 5, unlike the source's 77, makes the check below show that a code
    // taken from no attribute comes from the source.
    dst.dd.stamp = 5;
    ASSERT_EQ(bxrMergeDrawData(&src.dd, &dst.dd, &c.attr), 1);
    EXPECT_EQ(dst.store.built, 1);
    // In "turned and moved" the point at 10,0 turned by 90 lands on 0,10 and, moved by 5,5, gives
    // 5,15; the arc from 0 to 90 becomes 90 to 180; in "ellipse mirrored" the 30 degree axis
    // becomes 150.
    EXPECT_EQ(dst.dump(), c.expected);
    int code = dst.store.count > 0 ? dst.store.eles[0].commAttrCode : 0;
    EXPECT_EQ(code, c.attr.commAttrCode ? c.attr.commAttrCode : 77);  // source stamp 77
    EXPECT_EQ(src.store.place.x, c.place.x);  // the source is left as it was
  }
}

TEST(InterpMerge, Refusals) {
  Prog src({}), dst({});
  EleAttr keep{-1, -1, 0, 0, 0};
  EXPECT_EQ(bxrMergeDrawData(&src.dd, &dst.dd, &keep), 0);  // unbuilt source
  src.store.built = 1;
  EXPECT_EQ(bxrMergeDrawData(&src.dd, &dst.dd, &keep), 0);  // empty source
  EXPECT_EQ(bxrMergeDrawData(nullptr, &dst.dd, &keep), 0);
  // A destination without an element store is refused as well.
  dst.dd.elements = nullptr;
  EXPECT_EQ(bxrMergeDrawData(&src.dd, &dst.dd, &keep), 0);
}

TEST(InterpMerge, PlacedExtents) {
  Prog r({"1,2,1,7,,0,3,4"});
  r.run();
  r.store.place.x = 10;
  double E[4] = {0, 0, 0, 0};
  ASSERT_EQ(bxrGetPlacedDrawLimit(&r.store, E), 1);
  // The point at 3,4 moved by place.x 10 gives 13 and 4 in the first two entries.
  EXPECT_DOUBLE_EQ(E[0], 13);
  EXPECT_DOUBLE_EQ(E[1], 4);
  EXPECT_DOUBLE_EQ(E[2], 0);
  EXPECT_DOUBLE_EQ(E[3], 0);
  // An arc turned by its placement: quarter from 0 to 90 turned by 90.
  Prog a({"1,4,1,7,,0,0,0,1,0,90"});
  a.run();
  a.store.place.angle = 90;
  double F[4] = {0, 0, 0, 0};
  bxrGetPlacedDrawLimit(&a.store, F);
  // Turned by 90, the quarter spans 90 to 180 degrees, where x runs from -1 to 0 and y reaches 1,
  // which gives 0, 1 and -1 in the first three entries.
  EXPECT_NEAR(F[0], 0, 1e-12);
  EXPECT_NEAR(F[1], 1, 1e-12);
  EXPECT_NEAR(F[2], -1, 1e-12);
  Prog empty({});
  EXPECT_EQ(bxrGetPlacedDrawLimit(&empty.store, F), 0);
  EXPECT_EQ(bxrGetPlacedDrawLimit(&r.store, nullptr), 0);
}

}  // namespace

}  // namespace merge_test

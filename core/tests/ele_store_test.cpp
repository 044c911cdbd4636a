// The element store: adders, extents, accessors, show chain and marks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "prg_test_util.h"

namespace ele_store_test {

namespace {

using prgtest::Store;

constexpr EleAttr kAttr{3, 2, 0, 0, 0};

struct Extents {
  double maxX, maxY, minX, minY;
};

Extents extents(EleData* s) {
  Extents e{};
  bxrGetCurrentDrawLimit(&e.maxX, &e.maxY, &e.minX, &e.minY, s);
  return e;
}

void expect_extents(EleData* s, Extents want) {
  Extents e = extents(s);
  EXPECT_NEAR(e.maxX, want.maxX, 1e-9);
  EXPECT_NEAR(e.maxY, want.maxY, 1e-9);
  EXPECT_NEAR(e.minX, want.minX, 1e-9);
  EXPECT_NEAR(e.minY, want.minY, 1e-9);
}

TEST(EleStore, ExtentsAlwaysHoldTheOrigin) {
  {
    Store s;
    ASSERT_EQ(bxraddpoint(0, BXR_ELE_POINT, kAttr, pointEle{5, 7}, &s.s), 1);
    expect_extents(&s.s, {5, 7, 0, 0});
  }
  {
    Store s;
    ASSERT_EQ(bxraddcircle(0, BXR_ELE_CIRCLE, kAttr, circleEle{-10, -10, 2}, &s.s), 1);
    expect_extents(&s.s, {0, 0, -12, -12});
  }
  {
    Store s;  // an ellipse counts with its larger radius, the rotation ignored
    ASSERT_EQ(bxraddellcir(0, BXR_ELE_ELLIPSE, kAttr, ellcirEle{1, 1, 5, 3, 30}, &s.s), 1);
    expect_extents(&s.s, {6, 6, -4, -4});
  }
  {
    Store s;  // a text counts with its insertion point only
    textEle t{};
    t.x = -4;
    t.y = 9;
    std::strcpy(t.text, "M8");
    ASSERT_EQ(bxraddtext(0, BXR_ELE_TEXT, kAttr, &t, &s.s), 1);
    expect_extents(&s.s, {0, 9, -4, 0});
    textEle back{};
    ASSERT_EQ(bxrgettextEle(0, &back, &s.s), 1);
    EXPECT_STREQ(back.text, "M8");
    EXPECT_EQ(back.y, 9);
  }
}

TEST(EleStore, ArcExtentsTakeTheAxisPointsInsideTheSweep) {
  const double s10 = 10 * std::sin(10 * bxr::kPi / 180);
  {
    Store s;  // 350 to 10 passes 0 degrees: (110, 0) and both ends
    ASSERT_EQ(bxraddarc(0, BXR_ELE_ARC, kAttr, arcEle{100, 0, 10, 350, 10}, &s.s), 1);
    expect_extents(&s.s, {110, s10, 0, -s10});
  }
  {
    Store s;  // 100 to 50: the points at 0, 180 and 270 degrees, not at 90
    ASSERT_EQ(bxraddarc(0, BXR_ELE_ARC, kAttr, arcEle{0, 0, 10, 100, 50}, &s.s), 1);
    Extents e = extents(&s.s);
    EXPECT_NEAR(e.maxX, 10, 1e-9);
    EXPECT_NEAR(e.minX, -10, 1e-9);
    EXPECT_NEAR(e.minY, -10, 1e-9);
    EXPECT_NEAR(e.maxY, 10 * std::sin(100 * bxr::kPi / 180), 1e-9);
    EXPECT_LT(e.maxY, 10);
  }
  {
    Store s;  // angles are normalised when stored
    ASSERT_EQ(bxraddarc(0, BXR_ELE_ARC, kAttr, arcEle{0, 0, 1, -90, 450}, &s.s), 1);
    arcEle a{};
    ASSERT_EQ(bxrgetarcEle(0, &a, &s.s), 1);
    EXPECT_DOUBLE_EQ(a.start, 270);
    EXPECT_DOUBLE_EQ(a.end, 90);
  }
}

TEST(EleStore, EllipticArcExtentsAreSampledInTheRotatedAxes) {
  Store s;
  ASSERT_EQ(bxraddellarc(0, BXR_ELE_ELLARC, kAttr, ellarcEle{0, 0, 10, 5, 0, 0, 90}, &s.s), 1);
  expect_extents(&s.s, {10, 5, 0, 0});
  Store r;  // turned by 90 degrees: the x axis points up
  ASSERT_EQ(bxraddellarc(0, BXR_ELE_ELLARC, kAttr, ellarcEle{0, 0, 10, 5, 90, 0, 90}, &r.s), 1);
  expect_extents(&r.s, {0, 10, -5, 0});
  ellarcEle back{};
  ASSERT_EQ(bxrgetellarcEle(0, &back, &r.s), 1);
  EXPECT_EQ(back.end, 90);  // the payload keeps the polar angles
  Store z;  // a zero y radius samples only the parameter 0
  ASSERT_EQ(bxraddellarc(0, BXR_ELE_ELLARC, kAttr, ellarcEle{1, 1, 4, 0, 0, 10, 20}, &z.s), 1);
  expect_extents(&z.s, {5, 1, 0, 0});
  Store inf;  // angles that are not numbers sample nothing and end promptly
  ASSERT_EQ(bxraddellarc(0, BXR_ELE_ELLARC, kAttr,
                         ellarcEle{0, 0, 4, 2, 0, 0, std::numeric_limits<double>::infinity()},
                         &inf.s),
            1);
}

TEST(EleStore, AccessorsRefuseBadIndexesAndUnbuiltStores) {
  Store s;
  for (int i = 0; i < 5; ++i)
    ASSERT_EQ(bxraddline(10 + i, BXR_ELE_LINE, EleAttr{i, 7, 1, 2, 0}, lineEle{0, 0, 1, 1}, &s.s), 1);
  EXPECT_EQ(bxrgeteledata_count(&s.s), 5);
  EXPECT_EQ(bxrgeteledata_type(4, &s.s), BXR_ELE_LINE);
  EXPECT_EQ(bxrgeteledata_type(5, &s.s), -1);
  EXPECT_EQ(bxrgeteledata_type(-1, &s.s), -1);
  EXPECT_EQ(bxrgetEledata_PrgIndex(3, &s.s), 13);
  EXPECT_EQ(bxrgeteledata_color(2, &s.s), 2);
  EXPECT_EQ(bxrgeteledata_linetype(2, &s.s), 7);
  EXPECT_EQ(bxrgeteledata_color(5, &s.s), -1);
  EXPECT_EQ(s->eles[4].index, 4);
  EleAttr a{};
  EXPECT_EQ(bxrgeteledata_attr(1, &s.s, &a), 1);
  EXPECT_EQ(a.attr1, 1);
  EXPECT_EQ(a.attr2, 2);
  EXPECT_EQ(bxrgeteledata_attr(1, &s.s, nullptr), 0);

  // The show chain starts as 0 -> 1 -> ... and stores what it is given.
  EXPECT_EQ(bxrGeteledata_StartShowIndex(&s.s), 0);
  EXPECT_EQ(bxrGeteledata_NextShowIndex(4, &s.s), 5);
  EXPECT_EQ(bxrSeteledata_NextShowIndex(4, -2, &s.s), 5);
  EXPECT_EQ(bxrGeteledata_NextShowIndex(4, &s.s), -2);
  EXPECT_EQ(bxrSeteledata_NextShowIndex(5, -1, &s.s), 0);
  EXPECT_EQ(bxrGeteledata_NextShowIndex(5, &s.s), -1);
  EXPECT_EQ(bxrSeteledata_StartShowIndex(3, &s.s), 0);
  EXPECT_EQ(bxrGeteledata_StartShowIndex(&s.s), 3);

  EXPECT_EQ(bxrseteledata_status(2, 9, &s.s), 1);
  EXPECT_EQ(bxrgeteledata_status(2, &s.s), 9);
  EXPECT_EQ(bxrseteledata_status(5, 9, &s.s), 0);
  EXPECT_EQ(bxrgeteledata_status(5, &s.s), -1);

  // An unbuilt store refuses everything and reports zero extents.
  s->built = 0;
  EXPECT_EQ(bxrgeteledata_count(&s.s), 0);
  EXPECT_EQ(bxrgeteledata_type(0, &s.s), -1);
  EXPECT_EQ(bxrSeteledata_StartShowIndex(1, &s.s), 0);
  EXPECT_EQ(s->startShow, 3);
  Extents e{9, 9, 9, 9};
  EXPECT_EQ(bxrGetCurrentDrawLimit(&e.maxX, &e.maxY, &e.minX, &e.minY, &s.s), 0);
  EXPECT_EQ(e.maxX, 0);
  EXPECT_EQ(bxrGetCurrentDrawLimit(&e.maxX, &e.maxY, &e.minX, &e.minY, nullptr), 0);
  s->built = 1;

  bxrEleDataFree(&s.s);
  EXPECT_EQ(bxrgeteledata_count(&s.s), 0);
  EXPECT_EQ(bxrgeteledata_type(0, &s.s), -1);
  lineEle l{};
  EXPECT_EQ(bxrgetlineEle(0, &l, &s.s), 0);
  EXPECT_EQ(bxrgeteledata_count(nullptr), 0);
  EXPECT_EQ(bxraddline(0, 1, kAttr, lineEle{}, nullptr), 0);
}

TEST(EleStore, PayloadGettersNeverReadPastAPayload) {
  Store s;
  ASSERT_EQ(bxraddpoint(0, BXR_ELE_POINT, kAttr, pointEle{1, 2}, &s.s), 1);
  ASSERT_EQ(bxraddline(1, BXR_ELE_LINE, kAttr, lineEle{1, 2, 3, 4}, &s.s), 1);
  ASSERT_EQ(bxraddarc(2, BXR_ELE_ARC, kAttr, arcEle{1, 2, 3, 40, 50}, &s.s), 1);
  ASSERT_EQ(bxraddellcir(3, BXR_ELE_ELLIPSE, kAttr, ellcirEle{1, 2, 3, 4, 5}, &s.s), 1);
  lineEle l{};
  pointEle p{};
  circleEle c{};
  arcEle a{};
  ellarcEle ea{};
  textEle t{};
  EXPECT_EQ(bxrgetpointEle(0, &p, &s.s), 1);
  EXPECT_EQ(p.y, 2);
  EXPECT_EQ(bxrgetlineEle(0, &l, &s.s), 0);   // a point has two doubles
  EXPECT_EQ(bxrgetlineEle(1, &l, &s.s), 1);
  EXPECT_EQ(l.y2, 4);
  EXPECT_EQ(bxrgetarcEle(1, &a, &s.s), 0);    // a line has four
  EXPECT_EQ(bxrgetcircleEle(2, &c, &s.s), 1);  // an arc starts like a circle
  EXPECT_EQ(c.r, 3);
  EXPECT_EQ(bxrgetellarcEle(2, &ea, &s.s), 0);
  EXPECT_EQ(bxrgettextEle(2, &t, &s.s), 0);
  // The arc and ellipse getters are one operation of five doubles.
  EXPECT_EQ(bxrgetarcEle(3, &a, &s.s), 1);
  EXPECT_EQ(a.end, 5);
  ellcirEle e{};
  EXPECT_EQ(bxrgetellcirEle(2, &e, &s.s), 1);
  EXPECT_EQ(e.angle, 50);
  EXPECT_EQ(bxrgetlineEle(1, nullptr, &s.s), 0);
}

TEST(EleStore, CommonAttributeCodeFallsBackToTheStamp) {
  Store s;
  DrawData dd{};
  dd.stamp = 1234;
  dd.elements = &s.s;
  ASSERT_EQ(bxraddpoint(0, BXR_ELE_POINT, EleAttr{1, 1, 0, 0, 0}, pointEle{}, &s.s), 1);
  ASSERT_EQ(bxraddpoint(0, BXR_ELE_POINT, EleAttr{1, 1, 0, 0, 77}, pointEle{}, &s.s), 1);
  EXPECT_EQ(bxrgeteledata_commattrcode(0, &dd), 1234);
  EXPECT_EQ(bxrgeteledata_commattrcode(1, &dd), 77);
  EXPECT_EQ(bxrgeteledata_commattrcode(2, &dd), 1234);
  EXPECT_EQ(bxrgeteledata_commattrcode(0, nullptr), 0);
}

TEST(EleStore, MarksForWalkers) {
  Store s;
  for (int i = 0; i < 4; ++i) ASSERT_EQ(bxraddpoint(i, 2, kAttr, pointEle{}, &s.s), 1);
  EXPECT_EQ(bxrseteledata_markstatus(0, 1, &s.s), 1);
  EXPECT_EQ(bxrseteledata_markstatus(1, 1, &s.s), 1);
  EXPECT_EQ(bxrseteledata_markstatus(4, 1, &s.s), 0);
  EXPECT_EQ(bxrgeteledata_markstatus(1, &s.s), 1);
  EXPECT_EQ(bxrgeteledata_markstatus(4, &s.s), -1);
  EXPECT_EQ(bxreledata_getfirstunmarkele(0, &s.s), 2);
  EXPECT_EQ(bxreledata_getfirstunmarkele(3, &s.s), 3);
  EXPECT_EQ(bxreledata_getfirstunmarkele(4, &s.s), -1);
  bxrseteledata_markstatus(2, 5, &s.s);
  bxrseteledata_markstatus(3, 5, &s.s);
  EXPECT_EQ(bxreledata_getfirstunmarkele(0, &s.s), -1);
  bxreledata_resetmarkstatus(&s.s);
  EXPECT_EQ(bxreledata_getfirstunmarkele(0, &s.s), 0);
}

TEST(EleStore, ManyElementsKeepTheirOrderAcrossGrowth) {
  Store s;
  constexpr int n = 100000;
  for (int i = 0; i < n; ++i) {
    double v = i;
    int ok = (i % 2) ? bxraddline(i, 1, kAttr, lineEle{v, 0, v, 1}, &s.s)
                     : bxraddpoint(i, 2, kAttr, pointEle{v, -1}, &s.s);
    ASSERT_EQ(ok, 1);
  }
  ASSERT_EQ(bxrgeteledata_count(&s.s), n);
  for (int i : {0, 1, 15, 16, 17, 1023, 1024, 65536, n - 1}) {
    EXPECT_EQ(s->eles[i].index, i);
    EXPECT_EQ(bxrgeteledata_type(i, &s.s), (i % 2) ? 1 : 2);
    EXPECT_EQ(bxrGeteledata_NextShowIndex(i, &s.s), i + 1);
    pointEle p{};
    ASSERT_EQ(bxrgetpointEle(i, &p, &s.s), 1);
    EXPECT_EQ(p.x, i);
  }
  expect_extents(&s.s, {n - 1, 1, 0, -1});
}

// The payloads are carved out of shared blocks in append order: small ones
// lie side by side (head and payload, nothing between), texts fill blocks
// and move on to new ones, and every payload reads back whole, with a text
// cut at the end of its buffer. AddressSanitizer checks that the blocks are
// freed with the store and that no payload runs into the next.
TEST(EleStore, PayloadsShareBlocksAcrossTheirEnds) {
  Store s;
  textEle t{};
  std::memset(t.text, 'x', sizeof t.text);
  constexpr int n = 3000;
  for (int i = 0; i < n; ++i) {
    double v = i;
    int ok = 0;
    switch (i % 3) {
      case 0: ok = bxraddline(i, BXR_ELE_LINE, kAttr, lineEle{v, 1, v, 2}, &s.s); break;
      case 1: ok = bxraddpoint(i, BXR_ELE_POINT, kAttr, pointEle{v, 3}, &s.s); break;
      default:
        t.x = v;
        t.text[0] = static_cast<char>('a' + i % 26);
        ok = bxraddtext(i, BXR_ELE_TEXT, kAttr, &t, &s.s);
        break;
    }
    ASSERT_EQ(ok, 1) << i;
  }
  // A line and the point after it share a block: the point's head follows
  // the line's 32 bytes at once.
  const auto* line = static_cast<const char*>(s->eles[0].payload);
  const auto* point = static_cast<const char*>(s->eles[1].payload);
  EXPECT_EQ(point - line, static_cast<std::ptrdiff_t>(sizeof(lineEle) + 2 * sizeof(size_t)));
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    switch (i % 3) {
      case 0: {
        lineEle l{};
        ASSERT_EQ(bxrgetlineEle(i, &l, &s.s), 1);
        EXPECT_EQ(l.x1, i);
        EXPECT_EQ(l.y2, 2);
        break;
      }
      case 1: {
        pointEle p{};
        ASSERT_EQ(bxrgetpointEle(i, &p, &s.s), 1);
        EXPECT_EQ(p.x, i);
        break;
      }
      default: {
        textEle back{};
        ASSERT_EQ(bxrgettextEle(i, &back, &s.s), 1);
        EXPECT_EQ(back.x, i);
        EXPECT_EQ(back.text[0], 'a' + i % 26);
        EXPECT_EQ(std::strlen(back.text), sizeof back.text - 1);
        break;
      }
    }
  }
}

TEST(EleStore, OriginOfThePlacement) {
  Store s;
  EXPECT_EQ(s->place.scale, 1.0);
  EXPECT_EQ(bxrSetEledata_Org(3, 4, &s->place.x), 1);
  double x = 0, y = 0;
  EXPECT_EQ(bxrGetEledata_Org(&x, &y, &s->place.x), 1);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  EXPECT_EQ(bxrSetEledata_Org(1, 1, nullptr), 0);
  EXPECT_EQ(bxrGetEledata_Org(nullptr, &y, &s->place.x), 0);
  EXPECT_EQ(bxrEleDataIni(nullptr), nullptr);
}

}  // namespace

}  // namespace ele_store_test

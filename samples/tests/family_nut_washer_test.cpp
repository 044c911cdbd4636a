// The nut and washer families of the packed sample catalog: each item's data
// file reads with its variables and rows, every row draws in both views with
// the elements its programs make, the size tables hang together, and one row
// of each is checked against the published dimensions.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "bxrbase/data_records.h"
#include "bxrdrawing.h"
#include "bxrbase/settings.h"
#include "bxrbase/strings.h"
#include "bxrbase/catalog_records.h"
#include "kr_test_util.h"
#include "bxrbase/program_records.h"
#include "sample_catalog_fixture.h"

namespace {

// Element counts of one view's drawing, by element type.
struct ViewShape {
  int lines, circles, arcs;
};

struct NutWasherFamily {
  int catid;
  const char* file;      // the packed data file, below the catalog folder
  const char* sections[3];
  int vars, rows;
  const char* first, *last;  // parts names of the first and last row
  ViewShape side, top;       // views 0 and 1
};

const NutWasherFamily kNutWasherFamilies[] = {
    {9, "00010001/00000009.dat", {"BXRDATA", "V_HEXNUT_0", "V_HEXNUT_1"}, 5, 10, "M3", "M24",
     {9, 0, 0}, {8, 2, 1}},
    {10, "00010001/0000000a.dat", {"BXRDATA", "V_WASHER_0", "V_WASHER_1"}, 4, 10, "3", "24",
     {7, 0, 0}, {2, 2, 0}},
};

class NutWasher : public sampletest::PackedCatalog {
 protected:
  static std::string path_of(const NutWasherFamily& f) {
    return krtest::data_path(KR_SAMPLE_CATALOG_DIR, f.file);
  }
};

double cell(bxrdata* d, int var, int row) {
  const char* v = bxrGetOriginalDataValue(d, var, row);
  return v ? std::atof(v) : -1;
}

ViewShape shape_of(EleData* store) {
  ViewShape s{0, 0, 0};
  for (int i = 0; i < bxrgeteledata_count(store); ++i) {
    switch (bxrgeteledata_type(i, store)) {
      case BXR_ELE_LINE: ++s.lines; break;
      case BXR_ELE_CIRCLE: ++s.circles; break;
      case BXR_ELE_ARC: ++s.arcs; break;
      default: ADD_FAILURE() << "unexpected element type " << bxrgeteledata_type(i, store);
    }
  }
  return s;
}

// Builds the drawing of a row and view into the context's draw data 1000.
EleData* draw(bxrcurrentdb* db, int row, int view) {
  bxrTranslate place;
  bxrTranslate_ini(&place);
  if (bxrCreateNewDrawData(1000, db, row, view) != 1) return nullptr;
  if (bxrBuildRowDrawing(db, nullptr, 1000, row, view, &place) != 1) return nullptr;
  return db->currentDraw ? db->currentDraw->elements : nullptr;
}

TEST_F(NutWasher, ItemsHaveDataFilesThatRead) {
  for (const NutWasherFamily& f : kNutWasherFamilies) {
    SCOPED_TRACE(f.catid);
    CatInfo info;
    ASSERT_NE(nullptr, bxrGetCatInfoByCatID(f.catid, &info));
    EXPECT_EQ(1, bxrCheckDataExist(&info));
    char path[1024];
    ASSERT_GT(bxrGetDatFileName(1, &info, path, sizeof path), 0);
    EXPECT_NE(nullptr, std::strstr(path, std::string(f.file).substr(9).c_str())) << path;
    for (const char* section : f.sections) {
      EXPECT_GT(bxrsearchsection(path, section), 0) << section;
    }
    bxrdata d;
    bxrdata_ini(&d);
    ASSERT_EQ(&d, bxrdataread(&d, path, "BXRDATA"));
    EXPECT_EQ(1, d.loaded);
    EXPECT_EQ(f.vars, d.varCount);
    ASSERT_EQ(f.rows, d.rowCount);
    EXPECT_STREQ(f.first, bxrgetPartsName(&d, 0));
    EXPECT_STREQ(f.last, bxrgetPartsName(&d, f.rows - 1));
    // Every cell holds a positive number; sizes grow from row to row.
    for (int row = 0; row < d.rowCount; ++row) {
      for (int var = 0; var < d.varCount; ++var) {
        EXPECT_GT(cell(&d, var, row), 0) << "row " << row << " var " << var;
      }
      if (row > 0) {
        EXPECT_GT(cell(&d, 0, row), cell(&d, 0, row - 1)) << row;
      }
    }
    bxrdata_free(&d);
  }
}

TEST_F(NutWasher, SizeTablesAreConsistent) {
  bxrdata nut, washer;
  bxrdata_ini(&nut);
  bxrdata_ini(&washer);
  ASSERT_EQ(&nut, bxrdataread(&nut, path_of(kNutWasherFamilies[0]).c_str(), "BXRDATA"));
  ASSERT_EQ(&washer, bxrdataread(&washer, path_of(kNutWasherFamilies[1]).c_str(), "BXRDATA"));
  ASSERT_EQ(nut.rowCount, washer.rowCount);
  for (int row = 0; row < nut.rowCount; ++row) {
    const double dia = cell(&nut, 0, row), s = cell(&nut, 2, row), m = cell(&nut, 3, row),
                 e = cell(&nut, 4, row);
    // Across corners lies between the flats and the sharp hexagon; the
    // nut is higher than 0.75 d and lower than d.
    EXPECT_GT(e, s) << row;
    EXPECT_LT(e, s * 2 / std::sqrt(3.0)) << row;
    EXPECT_GT(s, dia) << row;
    EXPECT_GT(m, 0.75 * dia) << row;
    EXPECT_LT(m, dia) << row;
    // The washer of the same size clears the bolt and covers the nut's
    // bearing face.
    const double d1 = cell(&washer, 1, row), d2 = cell(&washer, 2, row);
    EXPECT_EQ(dia, cell(&washer, 0, row)) << row;
    EXPECT_GT(d1, dia) << row;
    EXPECT_GT(d2, s) << row;
    EXPECT_LT(cell(&washer, 3, row), d1) << row;
  }
  bxrdata_free(&nut);
  bxrdata_free(&washer);
}

TEST_F(NutWasher, EveryRowDrawsInBothViews) {
  for (const NutWasherFamily& f : kNutWasherFamilies) {
    SCOPED_TRACE(f.catid);
    bxrcurrentdb db;
    bxrcurrentdbini(1, &db);
    const std::string path = path_of(f);
    ASSERT_EQ(1, bxrgetdatafromfile(&db, path.c_str(), "BXRDATA", f.catid));
    for (int row = 0; row < db.data.rowCount; ++row) {
      for (int view : {0, 1}) {
        SCOPED_TRACE("row " + std::to_string(row) + " view " + std::to_string(view));
        EleData* store = draw(&db, row, view);
        ASSERT_NE(nullptr, store);
        const ViewShape want = view == 0 ? f.side : f.top;
        const ViewShape got = shape_of(store);
        EXPECT_EQ(want.lines, got.lines);
        EXPECT_EQ(want.circles, got.circles);
        EXPECT_EQ(want.arcs, got.arcs);
        double maxX, maxY, minX, minY;
        ASSERT_EQ(1, bxrGetCurrentDrawLimit(&maxX, &maxY, &minX, &minY, store));
        EXPECT_GT(maxX - minX, 1.0);
        EXPECT_GT(maxY - minY, 1.0);
      }
    }
    bxrcurrentdbfree(&db);
  }
}

// M10 nut: s = 16, m = 8.4, e min = 17.77, P = 1.5; the drawing shows them.
TEST_F(NutWasher, M10NutDimensions) {
  bxrcurrentdb db;
  bxrcurrentdbini(1, &db);
  const std::string path = path_of(kNutWasherFamilies[0]);
  ASSERT_EQ(1, bxrgetdatafromfile(&db, path.c_str(), "BXRDATA", 9));
  const int row = 5;
  ASSERT_STREQ("M10", bxrgetPartsName(&db.data, row));
  EXPECT_DOUBLE_EQ(10, cell(&db.data, 0, row));
  EXPECT_DOUBLE_EQ(1.5, cell(&db.data, 1, row));
  EXPECT_DOUBLE_EQ(16, cell(&db.data, 2, row));
  EXPECT_DOUBLE_EQ(8.4, cell(&db.data, 3, row));
  EXPECT_DOUBLE_EQ(17.77, cell(&db.data, 4, row));

  // Side view: the outline spans the nut height and the width across corners.
  EleData* store = draw(&db, row, 0);
  ASSERT_NE(nullptr, store);
  lineEle top;
  ASSERT_EQ(1, bxrgetlineEle(3, &top, store));
  EXPECT_NEAR(8.4, top.x1, 1e-9);
  EXPECT_NEAR(17.77, top.y2 - top.y1, 1e-9);

  // Top view: two flats 16 apart, the chamfer circle touches them, the
  // major diameter's arc is 10 across.
  store = draw(&db, row, 1);
  ASSERT_NE(nullptr, store);
  lineEle upper, lower;
  ASSERT_EQ(1, bxrgetlineEle(1, &upper, store));
  ASSERT_EQ(1, bxrgetlineEle(4, &lower, store));
  EXPECT_NEAR(16, upper.y1 - lower.y1, 1e-9);
  EXPECT_NEAR(upper.y1, upper.y2, 1e-9);
  circleEle chamfer;
  ASSERT_EQ(1, bxrgetcircleEle(6, &chamfer, store));
  EXPECT_NEAR(8, chamfer.r, 1e-9);
  arcEle major;
  ASSERT_EQ(1, bxrgetarcEle(8, &major, store));
  EXPECT_NEAR(5, major.r, 1e-9);
  EXPECT_NEAR(270, major.end - major.start, 1e-9);
  bxrcurrentdbfree(&db);
}

// Washer 10: d1 = 10.5, d2 = 20, h = 2.
TEST_F(NutWasher, Size10WasherDimensions) {
  bxrcurrentdb db;
  bxrcurrentdbini(1, &db);
  const std::string path = path_of(kNutWasherFamilies[1]);
  ASSERT_EQ(1, bxrgetdatafromfile(&db, path.c_str(), "BXRDATA", 10));
  const int row = 5;
  ASSERT_STREQ("10", bxrgetPartsName(&db.data, row));
  EXPECT_DOUBLE_EQ(10.5, cell(&db.data, 1, row));
  EXPECT_DOUBLE_EQ(20, cell(&db.data, 2, row));
  EXPECT_DOUBLE_EQ(2, cell(&db.data, 3, row));

  EleData* store = draw(&db, row, 1);
  ASSERT_NE(nullptr, store);
  circleEle outer, hole;
  ASSERT_EQ(1, bxrgetcircleEle(0, &outer, store));
  ASSERT_EQ(1, bxrgetcircleEle(1, &hole, store));
  EXPECT_NEAR(10, outer.r, 1e-9);
  EXPECT_NEAR(5.25, hole.r, 1e-9);

  store = draw(&db, row, 0);
  ASSERT_NE(nullptr, store);
  lineEle face;
  ASSERT_EQ(1, bxrgetlineEle(3, &face, store));
  EXPECT_NEAR(2, face.x1, 1e-9);
  EXPECT_NEAR(20, face.y2 - face.y1, 1e-9);
  bxrcurrentdbfree(&db);
}

}  // namespace

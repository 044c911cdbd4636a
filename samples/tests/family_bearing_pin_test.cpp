// The bearing and pin families of the packed sample catalog: each item's
// data file exists and reads with the size table's shape, every row draws
// something in both views, and one row of each carries the table's values
// into its drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "bxrbase/data_records.h"
#include "bxrdrawing.h"
#include "bxrmodelname.h"
#include "bxrbase/settings.h"
#include "bxrbase/strings.h"
#include "bxrbase/catalog_records.h"
#include "kr_drawdump.h"
#include "kr_test_util.h"
#include "sample_catalog_fixture.h"

namespace {

struct Family {
  int catid;
  int vars;
  int rows;
  const char* first;
  const char* last;
  const char* sections[3];
};

const Family kFamilies[] = {
    {11, 4, 11, "6200", "6210", {"BXRDATA", "V_BEARING62_0", "V_BEARING62_1"}},
    {12, 4, 7, "3", "12", {"BXRDATA", "V_PIN8734_0", "V_PIN8734_1"}},
};

class SampleFamilies : public sampletest::PackedCatalog {
 protected:
  static std::string data_file(int catid) {
    CatInfo info;
    if (!bxrGetCatInfoByCatID(catid, &info)) return "";
    char path[1024];
    if (bxrGetDatFileName(1, &info, path, sizeof path) <= 0) return "";
    return path;
  }
};

struct Drawing {
  int count = 0;
  std::vector<double> radii;  // of the circles, in drawing order
  double maxx = 0, maxy = 0, minx = 0, miny = 0;
};

// Builds the drawing of a row and view of the context and takes what the
// checks need from its element store.
bool draw(bxrcurrentdb* db, int row, int view, Drawing* out) {
  bxrTranslate place;
  bxrTranslate_ini(&place);
  bxrCreateNewDrawData(1000, db, row, view);
  if (bxrBuildRowDrawing(db, nullptr, 1000, row, view, &place) != 1 || !db->currentDraw) {
    return false;
  }
  EleData* store = db->currentDraw->elements;
  out->count = bxrgeteledata_count(store);
  for (int i = 0; i < out->count; ++i) {
    circleEle c;
    EleRecord* e = bxrEleAt(store, i);
    if (e && e->type == BXR_ELE_CIRCLE && bxrgetcircleEle(i, &c, store)) out->radii.push_back(c.r);
  }
  bxrGetCurrentDrawLimit(&out->maxx, &out->maxy, &out->minx, &out->miny, store);
  return true;
}

bool has_radius(const Drawing& d, double r) {
  return std::any_of(d.radii.begin(), d.radii.end(),
                     [&](double x) { return std::fabs(x - r) < 1e-9; });
}

TEST_F(SampleFamilies, DataFilesReadAndEveryRowDrawsInBothViews) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.catid);
    std::string path = data_file(f.catid);
    ASSERT_FALSE(path.empty());
    CatInfo info;
    ASSERT_NE(nullptr, bxrGetCatInfoByCatID(f.catid, &info));
    EXPECT_EQ(1, bxrCheckDataExist(&info));
    EXPECT_EQ(f.catid, bxrGetComPressFileID(path.c_str()));
    for (const char* section : f.sections) {
      EXPECT_GT(bxrsearchsection(path.c_str(), section), 0) << section;
    }

    bxrdata d;
    bxrdata_ini(&d);
    ASSERT_EQ(&d, bxrdataread(&d, path.c_str(), "BXRDATA"));
    EXPECT_EQ(1, d.loaded);
    EXPECT_EQ(f.vars, d.varCount);
    EXPECT_EQ(f.rows, d.rowCount);
    EXPECT_STREQ(f.first, bxrgetPartsName(&d, 0));
    EXPECT_STREQ(f.last, bxrgetPartsName(&d, f.rows - 1));
    bxrdata_free(&d);

    bxrcurrentdb db;
    bxrcurrentdbini(1, &db);
    ASSERT_EQ(1, bxrgetdatafromfile(&db, path.c_str(), "BXRDATA", f.catid));
    for (int row = 0; row < db.data.rowCount; ++row) {
      for (int view : {0, 1}) {
        Drawing drawing;
        ASSERT_TRUE(draw(&db, row, view, &drawing)) << "row " << row << " view " << view;
        EXPECT_GT(drawing.count, 0) << "row " << row << " view " << view;
        EXPECT_GT(drawing.maxx, drawing.minx) << "row " << row << " view " << view;
        EXPECT_GT(drawing.maxy, drawing.miny) << "row " << row << " view " << view;
      }
    }
    bxrcurrentdbfree(&db);
  }
}

// 6204: d 20, D 47, B 14, r min 1. The front view shows the outside
// diameter and the bore as circles, the side view spans the width.
TEST_F(SampleFamilies, Bearing6204CarriesTheTableValues) {
  std::string path = data_file(11);
  bxrcurrentdb db;
  bxrcurrentdbini(1, &db);
  ASSERT_EQ(1, bxrgetdatafromfile(&db, path.c_str(), "BXRDATA", 11));
  const int row = 4;
  ASSERT_STREQ("6204", bxrgetPartsName(&db.data, row));
  const char* want[] = {"20", "47", "14", "1"};
  for (int v = 0; v < 4; ++v) {
    EXPECT_STREQ(want[v], db.data.rows[row].cells[v].value.value) << db.data.vars[v].name;
  }
  Drawing front, side;
  ASSERT_TRUE(draw(&db, row, 0, &front));
  EXPECT_TRUE(has_radius(front, 23.5));  // D / 2
  EXPECT_TRUE(has_radius(front, 10));    // d / 2
  EXPECT_TRUE(has_radius(front, 22.5));  // chamfer edge of the outer ring: D / 2 - r
  char name[kBxrModelNameSize];
  bxrModelNameGet(&db, name, sizeof name);
  EXPECT_STREQ("6204", name) << "without template the designation is the row name";
  ASSERT_TRUE(draw(&db, row, 1, &side));
  EXPECT_EQ(2u, side.radii.size()) << "one ball above and one below the axis";
  EXPECT_DOUBLE_EQ(23.5, side.maxy);
  EXPECT_DOUBLE_EQ(-23.5, side.miny);
  // The section spans B; the axis line reaches 2 beyond each face.
  EXPECT_DOUBLE_EQ(9, side.maxx);
  EXPECT_DOUBLE_EQ(-9, side.minx);
  bxrcurrentdbfree(&db);
}

// Pin 6: d 6, a 0.8, c 1.2, default length 24 among its preferred lengths.
TEST_F(SampleFamilies, Pin6CarriesTheTableValues) {
  std::string path = data_file(12);
  bxrcurrentdb db;
  bxrcurrentdbini(1, &db);
  ASSERT_EQ(1, bxrgetdatafromfile(&db, path.c_str(), "BXRDATA", 12));
  const int row = 3;
  ASSERT_STREQ("6", bxrgetPartsName(&db.data, row));
  const OriginalData* cells = db.data.rows[row].cells;
  EXPECT_STREQ("6", cells[0].value.value);
  EXPECT_STREQ("0.8", cells[1].value.value);
  EXPECT_STREQ("1.2", cells[2].value.value);
  EXPECT_STREQ("24", cells[3].value.value);
  std::vector<std::string> lengths;
  for (int i = 0; i < cells[3].customCount; ++i) lengths.push_back(cells[3].custom[i].value);
  EXPECT_EQ((std::vector<std::string>{"14", "16", "20", "24", "30", "40", "50", "60"}), lengths);
  Drawing front, side;
  ASSERT_TRUE(draw(&db, row, 0, &front));
  EXPECT_TRUE(has_radius(front, 3));    // d / 2
  EXPECT_TRUE(has_radius(front, 2.2));  // d / 2 - a
  char name[kBxrModelNameSize];
  bxrModelNameGet(&db, name, sizeof name);
  EXPECT_STREQ("ISO 8734 6 x 24", name);
  ASSERT_TRUE(draw(&db, row, 1, &side));
  EXPECT_TRUE(side.radii.empty());
  EXPECT_DOUBLE_EQ(3, side.maxy);
  EXPECT_DOUBLE_EQ(-3, side.miny);
  // The centre line reaches 2 beyond each end of the 24 long pin.
  EXPECT_DOUBLE_EQ(26, side.maxx);
  EXPECT_DOUBLE_EQ(-2, side.minx);
  bxrcurrentdbfree(&db);
}

}  // namespace

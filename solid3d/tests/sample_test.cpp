// The sample catalog's 3D-parametric families: every size of the plain
// washers and hexagon bolts builds into a solid whose volume follows from
// the published sizes, and their STEP and IGES files read back in Open
// CASCADE's own reader (a separate program that links nothing of ours) with
// the same volumes, surface areas and bounding boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "exchange.h"
#include "kr3d_test_util.h"
#include "sample_catalog_fixture.h"

namespace {

using kr3dtest::kPi;
// Catalog ids of the two families, as Family hands them to SampleItem; the same ids sit in
// kFamilies, so the tests check both families by the same steps.
constexpr int kHexBolt = 4;
constexpr int kWasher = 10;

// Reads the catalog's stored text for variable var of the given row and parses it with atof, so a
// value that is not a number counts as 0. The volume and box helpers below pick the variables by
// index: 1, 2 and 3 for the washer, and 0, 2, 3 and 5 for the bolt.
double Size(int var, int row) { return std::atof(bxr_GetOriginalDataValue(var, row)); }

// A family of the packed catalog as the current part, built as the 3D view
// builds it.
struct Family {
  explicit Family(int catid) : item(catid) {}
  // The row must be made the current part before CreateModel runs, because the build reads its
  // sizes from the current part; the result is every shape the build showed.
  std::vector<TopoDS_Shape> Build(int row) {
    bxr_CurrentPartsIndex(0, row);
    kr3dtest::RecordingDisplay display;
    kr3d::CreateModel(display);
    return display.shapes;
  }
  // Declared before item, so it is constructed first and collects any failure box raised while the
  // item loads or builds; the tests expect its boxes to stay empty.
  kr3dtest::SinkRecorder sink;
  kr3dtest::SampleItem item;
};

class SampleSolids : public sampletest::PackedCatalog {};

// An annulus of outer size d2 and inner size d1, times the thickness. For example d1 = 8.4, d2 =
// 16 and thickness 1.6 give pi/4 * 185.44 * 1.6, about 233.0.
double WasherVolume(int row) {
  const double d1 = Size(1, row), d2 = Size(2, row);
  return kPi / 4 * (d2 * d2 - d1 * d1) * Size(3, row);
}

// A hexagon of size s across its flats has area sqrt(3)/2 * s * s. This is taken over the height
// k, and a cylinder of diameter d and length l is added. For s = 13 and k = 5.3 the head alone is
// about 775.7.
double BoltVolume(int row) {
  const double d = Size(0, row), s = Size(2, row);
  const double k = Size(3, row), l = Size(5, row);  // l's first choice
  return std::sqrt(3.0) / 2 * s * s * k + kPi / 4 * d * d * l;
}

// The box is centred on the axis and runs from z = 0 up to the thickness.
kr3dtest::Box WasherBox(int row) {
  const double r = Size(2, row) / 2;
  return {-r, -r, 0, r, r, Size(3, row)};
}

kr3dtest::Box BoltBox(int row) {
  const double s = Size(2, row);
  // For a hexagon of size s across its flats, s / sqrt(3) is the distance from its centre to a
  // corner; s = 13 gives about 7.51. So x reaches the corners and y only the flats, the head rises
  // to k above z = 0 and the shank hangs l below it.
  const double corner = s / std::sqrt(3.0);
  return {-corner, -s / 2, -Size(5, row), corner, s / 2, Size(3, row)};
}

// What the independent reader says of a file.
std::map<std::string, std::vector<double>> Check(const std::string& file) {
  const char* checker = std::getenv("KR3D_OCCT_CHECK");
  std::map<std::string, std::vector<double>> out;
  // When the variable is not set, the test fails here and an empty map comes back, so the size
  // checks that follow fail as well.
  if (!checker) {
    ADD_FAILURE() << "KR3D_OCCT_CHECK is not set";
    return out;
  }
  // popen runs the command through the shell, so the path is wrapped in single quotes to keep it a
  // single argument.
  const std::string command = std::string(checker) + " '" + file + "'";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char line[512];
  // The first word on each line is the key and every number after it is appended to that key, so a
  // key that shows up again keeps adding values.
  while (std::fgets(line, sizeof line, p)) {
    std::istringstream in(line);
    std::string key;
    in >> key;
    double v;
    while (in >> v) out[key].push_back(v);
  }
  // pclose gives the checker's exit status, so any exit other than 0 fails the test and names the
  // command.
  EXPECT_EQ(pclose(p), 0) << command;
  return out;
}

void ExpectBoxValues(const std::vector<double>& got, const kr3dtest::Box& want, double tol) {
  // The six values come in the same order as a Box: the three minimums, then the three maximums.
  ASSERT_EQ(got.size(), 6u);
  kr3dtest::ExpectBox({got[0], got[1], got[2], got[3], got[4], got[5]}, want, tol);
}

struct FamilyCase {
  const char* name;
  int catid;
  double (*volume)(int row);
  kr3dtest::Box (*box)(int row);
};

const FamilyCase kFamilies[] = {
    {"washer", kWasher, WasherVolume, WasherBox},
    {"bolt", kHexBolt, BoltVolume, BoltBox},
};

TEST_F(SampleSolids, ItemsAreMarked3DParametric) {
  for (const FamilyCase& f : kFamilies) {
    Family family(f.catid);
    EXPECT_NE(family.item.info.ATTR & BXRCAT_ATTR_3DPARA, 0u) << f.name;
  }
}

TEST_F(SampleSolids, EverySizeBuildsToItsVolume) {
  for (const FamilyCase& f : kFamilies) {
    SCOPED_TRACE(f.name);
    Family family(f.catid);
    // This is read after the Family is built, because the count is the row count of the item that
    // was just loaded. The ten rows are all the sizes of one family.
    const int rows = bxr_getdata_count();
    ASSERT_EQ(rows, 10);
    for (int row = 0; row < rows; ++row) {
      SCOPED_TRACE(bxr_getPartsName(row));
      const std::vector<TopoDS_Shape> shapes = family.Build(row);
      ASSERT_EQ(shapes.size(), 1u);
      EXPECT_EQ(kr3dtest::SolidCount(shapes[0]), 1);
      const double want = f.volume(row);
      // The volume check allows a relative error of 1e-5, while the box check allows an absolute
      // error of 1e-3.
      EXPECT_NEAR(kr3dtest::Volume(shapes[0]), want, want * 1e-5);
      kr3dtest::ExpectBox(kr3dtest::BoundingBox(shapes[0]), f.box(row), 1e-3);
    }
    EXPECT_TRUE(family.sink.boxes.empty());
  }
}

TEST_F(SampleSolids, StepAndIgesFilesReadBackInTheIndependentReader) {
  krtest::TempDir dir;
  for (const FamilyCase& f : kFamilies) {
    SCOPED_TRACE(f.name);
    Family family(f.catid);
    // Only the first and the last of the ten sizes are written and read back.
    for (int row : {0, 9}) {
      SCOPED_TRACE(row);
      const std::vector<TopoDS_Shape> shapes = family.Build(row);
      ASSERT_EQ(shapes.size(), 1u);
      TopTools_ListOfShape list;
      list.Append(shapes[0]);
      const std::string base = dir.file(std::string(f.name) + std::to_string(row));
      // Both writers return 1 on success.
      ASSERT_EQ(kr3d::WriteSTEPFile((base + ".stp").c_str(), list), 1);
      ASSERT_EQ(kr3d::WriteIGESFile((base + ".igs").c_str(), list), 1);

      const double volume = f.volume(row);
      auto step = Check(base + ".stp");
      ASSERT_EQ(step["shapes"], std::vector<double>{1});
      ASSERT_EQ(step["solids"], std::vector<double>{1});
      ASSERT_EQ(step["volume"].size(), 1u);
      EXPECT_NEAR(step["volume"][0], volume, volume * 1e-5);
      ExpectBoxValues(step["bbox"], f.box(row), 1e-3);

      // IGES carries the faces: their area and extent.
      auto iges = Check(base + ".igs");
      ASSERT_EQ(iges["area"].size(), 1u);
      // The IGES area is compared with the area of the shape that was built, not with a value
      // worked out from the catalog.
      const double area = kr3dtest::Area(shapes[0]);
      EXPECT_NEAR(iges["area"][0], area, area * 1e-5);
      ExpectBoxValues(iges["bbox"], f.box(row), 1e-3);
    }
  }
}

}  // namespace

// Files the writer made read back: every golden file and the drawing of
// every sample row and view give one command per entity, numbered from 0,
// and running them gives the original curves less the origin, with the
// colours and line types the two mappings give.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bxrbase/settings.h"
#include "bxrbase/catalog_records.h"
#include "dxf_fixture.h"
#include "dxf_goldens.h"
#include "dxf_reader.h"
#include "dxf_reader_util.h"
#include "dxf_test_host.h"

namespace {

constexpr double kPi = 3.141592653589793;

struct Shape {
  int type, colour, line_type;
  std::vector<double> v;  // the payload's numbers
};

// The written elements of the current drawing, less the origin.
std::vector<Shape> Shapes() {
  std::vector<Shape> out;
  double ox = 0, oy = 0;
  bxr_GetEledata_Org(&ox, &oy);
  for (int i = 0; i < bxr_geteledata_count(); ++i) {
    Shape s{bxr_geteledata_type(i), bxr_geteledata_color(i), bxr_geteledata_linetype(i), {}};
    double a[7] = {};
    switch (s.type) {
      case BXR_ELE_LINE: bxr_getline(i, &a[0], &a[1], &a[2], &a[3]); s.v.assign(a, a + 4); break;
      case BXR_ELE_POINT: bxr_getpoint(i, &a[0], &a[1]); s.v.assign(a, a + 2); break;
      case BXR_ELE_CIRCLE: bxr_getcircle(i, &a[0], &a[1], &a[2]); s.v.assign(a, a + 3); break;
      case BXR_ELE_ARC: bxr_getarc(i, &a[0], &a[1], &a[2], &a[3], &a[4]); s.v.assign(a, a + 5); break;
      case BXR_ELE_ELLIPSE:
        bxr_getellcir(i, &a[0], &a[1], &a[2], &a[3], &a[4]);
        s.v.assign(a, a + 5);
        break;
      case BXR_ELE_ELLARC:
        bxr_getellarc(i, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
        s.v.assign(a, a + 7);
        break;
      default: continue;
    }
    if (s.type >= BXR_ELE_ELLIPSE && (s.v[2] == 0 || s.v[3] == 0)) continue;
    for (int k = 0; k < (s.type == BXR_ELE_LINE ? 4 : 2); k += 2) {
      s.v[k] -= ox;
      s.v[k + 1] -= oy;
    }
    out.push_back(s);
  }
  return out;
}

// The program colour of the default ACI of a colour, and the program line
// type of the default name of a line type, as the published tables give them.
int colour_back(int colour) {
  switch (dxftest::DefaultAci(colour)) {
    case 1: return 12;
    case 2: return 14;
    case 3: return 10;
    case 4: return 11;
    case 5: return 9;
    case 6: return 13;
    default: return 15;
  }
}
int line_type_back(int lt) {
  const std::string name = dxftest::DefaultLineType(lt);
  if (name == "DASHED" || name == "DASHED2") return 1;
  if (name == "CENTER") return 3;
  if (name == "PHANTOM") return 4;
  return 0;
}

// The point of an ellipse (cx, cy, rx, ry, rotation) at a polar angle of its
// own axes.
void ellipse_point(const std::vector<double>& e, double polar, double* x, double* y) {
  const double a = polar * kPi / 180, t = e[4] * kPi / 180;
  const double r = e[2] * e[3] / std::hypot(e[3] * std::cos(a), e[2] * std::sin(a));
  const double lx = r * std::cos(a), ly = r * std::sin(a);
  *x = e[0] + lx * std::cos(t) - ly * std::sin(t);
  *y = e[1] + lx * std::sin(t) + ly * std::cos(t);
}
bool on_ellipse(const std::vector<double>& e, double x, double y) {
  const double t = e[4] * kPi / 180, dx = x - e[0], dy = y - e[1];
  const double lx = dx * std::cos(t) + dy * std::sin(t), ly = -dx * std::sin(t) + dy * std::cos(t);
  return std::fabs(lx * lx / (e[2] * e[2]) + ly * ly / (e[3] * e[3]) - 1) < 1e-5;
}

// Empty when the read shape is the original one, else what differs.
std::string Compare(const Shape& want, const Shape& got) {
  const int type = want.type;
  if (got.type != type) return "type " + std::to_string(got.type);
  if (got.colour != colour_back(want.colour)) return "colour " + std::to_string(got.colour);
  if (got.line_type != line_type_back(want.line_type))
    return "line type " + std::to_string(got.line_type);
  if (type <= BXR_ELE_ARC) {
    for (size_t k = 0; k < want.v.size(); ++k)
      if (std::fabs(got.v[k] - want.v[k]) > 1e-5 * std::max(1.0, std::fabs(want.v[k])))
        return "value " + std::to_string(k) + ": " + std::to_string(got.v[k]);
    return "";
  }
  if (std::fabs(got.v[0] - want.v[0]) > 1e-5 || std::fabs(got.v[1] - want.v[1]) > 1e-5)
    return "centre";
  for (int k = 0; k < 12; ++k) {
    double x, y;
    ellipse_point(want.v, k * 30.0, &x, &y);
    if (!on_ellipse(got.v, x, y)) return "curve at " + std::to_string(k * 30);
  }
  if (type == BXR_ELE_ELLARC) {
    for (int k : {5, 6}) {
      double wx, wy, gx, gy;
      ellipse_point(want.v, want.v[k], &wx, &wy);
      ellipse_point(got.v, got.v[k], &gx, &gy);
      if (std::hypot(wx - gx, wy - gy) > 1e-4) return k == 5 ? "start point" : "end point";
    }
  }
  return "";
}

// Reads the file into the current drawing and compares it with the shapes.
void ExpectReadBack(const std::string& path, const std::vector<Shape>& want,
                    const std::string& what) {
  const std::vector<std::string> lines = dxftest::ParseFile(path);
  ASSERT_EQ(lines.size(), want.size()) << what;
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(dxftest::Fields(lines[i])[0], std::to_string(i)) << what << ": " << lines[i];
  ASSERT_EQ(bxrDxfIn(path.c_str()), 1) << what;
  const std::vector<Shape> got = Shapes();
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_EQ(Compare(want[i], got[i]), "") << what << " element " << i << ": " << lines[i];
}

class ReadBack : public ::testing::Test {
 protected:
  void SetUp() override {
    bxrbase_setmbcp(932);
    BxrgEditRight(&zero_);
  }
  void TearDown() override { bxr_currentdb_free(); }
  int zero_ = 0;
  dxftest::HostScope host_;
};

TEST_F(ReadBack, EveryGoldenFileGivesItsDrawingBack) {
  for (const dxftest::Golden& g : dxftest::kGoldens) {
    g.build();
    ExpectReadBack(dxftest::GoldenPath(g.name), Shapes(), g.name);
  }
  // The whole ellipse is recognised as whole: its 42 is 2 pi in "%.16f".
  const std::vector<std::string> lines = dxftest::ParseFile(dxftest::GoldenPath("ellipses"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(dxftest::CompareLines(lines[0], "0,11,0,15,30.000000,0,0.000000,0.000000,10.000000,5.000000,,", 0), "");
  EXPECT_EQ(dxftest::CompareLines(lines[1], "1,11,1,15,120.000000,0,0.000000,40.000000,10.000000,5.000000,,", 0), "");
}

TEST_F(ReadBack, EverySampleDrawingGivesItsDrawingBack) {
  std::string folder = krtest::data_path(KR_SAMPLE_CATALOG_DIR, "");
  folder.pop_back();
  bxrSetDataBaseStatus(0);
  bxrSetDataBasePath(folder.c_str());
  bxrSetDataBaseCatfileName("kestrel.tdm");
  krtest::TempDir dir;
  const std::string path = dir.file("sample.dxf");
  int drawings = 0;
  for (int catid : {4, 9, 10, 11, 12}) {
    CatInfo info;
    ASSERT_NE(bxrGetCatInfoByCatID(catid, &info), nullptr);
    char data[1024] = {};
    ASSERT_GT(bxrGetDatFileName(1, &info, data, sizeof data), 0);
    bxr_currentdb_free();
    bxr_currentdb_ini(dxftest::kDrawID);
    ASSERT_EQ(bxr_getdatafromfile(data, "BXRDATA", catid), 1);
    for (int row = 0; row < bxr_getdata_count(); ++row) {
      for (int view : {0, 1, 8}) {
        bxr_CreateNewDrawData(dxftest::kDrawID, row, view);
        ASSERT_EQ(bxrGetPRGData(dxftest::kDrawID, row, view, 0.0, 0, data), 1);
        const std::vector<Shape> want = Shapes();
        ASSERT_EQ(dxftest::LibraryWriter()(path.c_str(), 0, dxftest::kDrawID), 1);
        ExpectReadBack(path, want, std::to_string(catid) + "/" + std::to_string(row) + "/" +
                                       std::to_string(view));
        ++drawings;
      }
    }
  }
  EXPECT_EQ(drawings, 144);
  bxrSetDataBasePath("");
  bxrSetDataBaseCatfileName("");
}

}  // namespace

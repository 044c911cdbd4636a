// The viewer on its own X display (Xvfb, Mesa): orientations, zoom at the
// cursor, pan to the centre, picking and measuring of circular and straight
// edges and of vertex pairs, the trihedron, the sample bolt drawn through
// the view port and dumped as an image for review, and the export of what
// it shows.
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Image_AlienPixMap.hxx>
#include <V3d.hxx>
#include <Xw_Window.hxx>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "exchange.h"
#include "kr3d_test_util.h"
#include "sample_catalog_fixture.h"
#include "view_constants.h"
#include "viewer_port.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Points DISPLAY at the test run's Xvfb.
void UseTestDisplay() {
  const char* file = std::getenv("KR3D_DISPLAY_FILE");
  if (!file) return;  // run by hand on a display of one's own
  std::ifstream in(file);
  std::string display;
  in >> display;
  ASSERT_FALSE(display.empty()) << "no display in " << file;
  setenv("DISPLAY", display.c_str(), 1);
}

// A viewer on a window of the test display, over the fixture Base.
template <class Base>
class ViewerFixture : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    // One connection for the whole run, never closed: the X and GL
    // libraries it loads stay loaded, so what they keep for the process is
    // theirs by name when the leak check runs at exit.
    static const auto* connection = [] {
      UseTestDisplay();
      return new Handle(Aspect_DisplayConnection)(new Aspect_DisplayConnection());
    }();
    connection_ = *connection;
    Handle(Xw_Window) window = new Xw_Window(connection_, "kr3d", 0, 0, kWidth, kHeight);
    auto viewer = std::make_unique<kr3d::Viewer>(connection_, window);
    viewer_ = viewer.get();
    port_ = std::make_unique<kr3d::ViewerPort>(std::move(viewer));
  }
  void TearDown() override {
    port_.reset();
    Base::TearDown();
  }

  void Show(const TopoDS_Shape& shape) {
    TopTools_ListOfShape list;
    list.Append(shape);
    ASSERT_EQ(viewer_->ShowShapes(list), 1);
  }

  // The window pixel of a point in space.
  std::pair<int, int> Pixel(double x, double y, double z) {
    int px = 0, py = 0;
    viewer_->View()->Convert(x, y, z, px, py);
    return {px, py};
  }

  void PickPoint(double x, double y, double z) {
    auto [px, py] = Pixel(x, y, z);
    port_->PickAt(px, py);
  }

  kr3dtest::SinkRecorder sink_;
  Handle(Aspect_DisplayConnection) connection_;
  kr3d::Viewer* viewer_ = nullptr;
  std::unique_ptr<kr3d::ViewerPort> port_;
};

using ViewerTest = ViewerFixture<::testing::Test>;

gp_Dir ViewDirection(const kr3d::Viewer& v) {
  double x, y, z;
  v.View()->Proj(x, y, z);
  return gp_Dir(x, y, z);
}

TEST_F(ViewerTest, DoubleClicksCycleThroughTheStandardOrientations) {
  EXPECT_EQ(viewer_->Orientation(), 0);
  EXPECT_EQ(port_->NextOrientation(), 1);
  EXPECT_TRUE(ViewDirection(*viewer_).IsEqual(V3d::GetProjAxis(V3d_Ypos), 1e-9));
  for (int i = 2; i <= 25; ++i) EXPECT_EQ(port_->NextOrientation(), i);
  EXPECT_TRUE(ViewDirection(*viewer_).IsEqual(V3d::GetProjAxis(V3d_XnegYnegZneg), 1e-9));
  // The 26th double click comes back to the first orientation.
  EXPECT_EQ(port_->NextOrientation(), 0);
  EXPECT_TRUE(ViewDirection(*viewer_).IsEqual(V3d::GetProjAxis(V3d_Xpos), 1e-9));
}

TEST_F(ViewerTest, WheelZoomsByTheFactorOfWholeNotchesAboutTheCursor) {
  Show(BRepPrimAPI_MakeBox(10, 20, 30).Shape());
  struct Case {
    int delta;
    double factor;
  };
  for (const Case c : {Case{120, 0.9}, Case{-120, 1.1}, Case{60, 1.1}, Case{240, 0.9}, Case{-60, 1.1}}) {
    SCOPED_TRACE(c.delta);
    EXPECT_DOUBLE_EQ(kr3d::WheelZoomFactor(c.delta), c.factor);
    const double before = viewer_->View()->Scale();
    double x, y, z;
    viewer_->View()->Convert(120, 90, x, y, z);
    port_->ZoomAt(kr3d::WheelZoomFactor(c.delta), 120, 90, kWidth, kHeight);
    EXPECT_NEAR(viewer_->View()->Scale() / before, c.factor, 1e-6);
    // The point under the cursor stays under it.
    auto [px, py] = Pixel(x, y, z);
    EXPECT_NEAR(px, 120, 1);
    EXPECT_NEAR(py, 90, 1);
  }
}

TEST_F(ViewerTest, PanBringsThePointToTheCentre) {
  Show(BRepPrimAPI_MakeBox(10, 20, 30).Shape());
  for (auto [x, y] : {std::pair{100, 80}, std::pair{350, 260}, std::pair{200, 150}}) {
    double X, Y, Z;
    viewer_->View()->Convert(x, y, X, Y, Z);
    port_->PanToCentre(x, y, kWidth, kHeight);
    auto [px, py] = Pixel(X, Y, Z);
    EXPECT_NEAR(px, kWidth / 2, 1) << x << "," << y;
    EXPECT_NEAR(py, kHeight / 2, 1) << x << "," << y;
  }
  EXPECT_EQ(kr3d::PanToCentreStep(100, 80, kWidth, kHeight).dx, 100);
  EXPECT_EQ(kr3d::PanToCentreStep(100, 80, kWidth, kHeight).dy, -70);
}

TEST_F(ViewerTest, CircularEdgeReportsItsRadius) {
  Show(BRepPrimAPI_MakeCylinder(5, 10).Shape());
  PickPoint(0, 5, 10);
  ASSERT_EQ(sink_.radii.size(), 1u);
  EXPECT_NEAR(sink_.radii[0], 5.0, 1e-9);
  EXPECT_TRUE(sink_.distances.empty());
}

TEST_F(ViewerTest, StraightEdgeReportsTheDistanceOfItsEnds) {
  Show(BRepPrimAPI_MakeBox(10, 20, 30).Shape());
  PickPoint(5, 0, 30);
  ASSERT_EQ(sink_.distances.size(), 1u);
  kr3dtest::ExpectDistance(sink_.distances[0], {10, 0, 0, 10});
  EXPECT_FALSE(viewer_->VertexPairPending());
}

TEST_F(ViewerTest, VertexThenVertexReportsTheirDistanceAndEdgesComeBack) {
  Show(BRepPrimAPI_MakeBox(10, 20, 30).Shape());
  EXPECT_TRUE(viewer_->EdgesPickable());
  PickPoint(0, 0, 30);
  EXPECT_TRUE(viewer_->VertexPairPending());
  EXPECT_FALSE(viewer_->EdgesPickable());
  EXPECT_EQ(sink_.clears, 1);
  EXPECT_TRUE(sink_.distances.empty());
  PickPoint(10, 0, 0);
  ASSERT_EQ(sink_.distances.size(), 1u);
  kr3dtest::ExpectDistance(sink_.distances[0], {10, 0, 30, std::sqrt(1000.0)});
  EXPECT_FALSE(viewer_->VertexPairPending());
  EXPECT_TRUE(viewer_->EdgesPickable());
  // An edge picked afterwards is measured again.
  PickPoint(5, 0, 30);
  EXPECT_EQ(sink_.distances.size(), 2u);
}

TEST_F(ViewerTest, FilesShowWithoutTrihedronAndCollectAsShown) {
  TopTools_ListOfShape list;
  list.Append(BRepPrimAPI_MakeBox(1, 2, 3).Shape());
  list.Append(BRepPrimAPI_MakeCylinder(1, 2).Shape());
  EXPECT_EQ(viewer_->ShowShapes(list), 2);
  EXPECT_FALSE(viewer_->TrihedronShown());
  EXPECT_EQ(port_->Collect(), 2);
  port_->Clear();
  EXPECT_EQ(port_->Collect(), 0);
}

// The packed sample bolt (M8) as the current, 3D-parametric part; the
// samples' own fixture points the core at the packed catalog.
class SampleBolt : public ViewerFixture<sampletest::PackedCatalog> {
 protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    bolt_ = std::make_unique<kr3dtest::SampleItem>(4);
    bxr_CurrentPartsIndex(0, 4);
    kr3d::CurrentSink().is_3d_parametric = [] { return 1; };
  }
  void TearDown() override {
    bolt_.reset();
    ViewerFixture::TearDown();
  }
  std::unique_ptr<kr3dtest::SampleItem> bolt_;
};

// Pixels of the view that differ from its background.
int DrawnPixels(const kr3d::Viewer& v, Image_PixMap& image) {
  if (!v.View()->ToPixMap(image, kWidth, kHeight)) return -1;
  const Quantity_Color back = v.View()->BackgroundColor();
  int n = 0;
  for (size_t y = 0; y < image.SizeY(); ++y)
    for (size_t x = 0; x < image.SizeX(); ++x) {
      const Quantity_Color c =
          image.PixelColor(static_cast<int>(x), static_cast<int>(y)).GetRGB();
      if (c.Distance(back) > 0.05) ++n;
    }
  return n;
}

TEST_F(SampleBolt, IsDrawnAndDumpedForReview) {
  Image_AlienPixMap empty;
  const int before = DrawnPixels(*viewer_, empty);
  port_->DrawCurrentPart();
  EXPECT_TRUE(sink_.boxes.empty());
  EXPECT_TRUE(viewer_->TrihedronShown());
  EXPECT_TRUE(viewer_->EdgesPickable());
  Image_AlienPixMap image;
  const int drawn = DrawnPixels(*viewer_, image);
  // The bolt covers a good part of the fitted view.
  EXPECT_GT(drawn - before, kWidth * kHeight / 20);
  const char* build = std::getenv("KR_BUILD_DIR");
  const std::string folder = std::string(build ? build : ".") + "/artifacts";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(image.Save(TCollection_AsciiString((folder + "/kr3d_bolt_m8.png").c_str())));

  // The export writes what is shown.
  krtest::TempDir dir;
  EXPECT_EQ(port_->Collect(), 1);
  const std::string path = dir.file("bolt.stp");
  EXPECT_EQ(port_->Write(kr3d::FileKind::Step, path.c_str()), 1);
  TopTools_ListOfShape read;
  ASSERT_EQ(kr3d::ReadSTEPFile(path.c_str(), read), 0);
  EXPECT_EQ(read.Size(), 1);
}

TEST_F(ViewerTest, PartWithoutCommandsShowsNoTrihedron) {
  kr3dtest::TestPart part({{0, {"1,1,1,7,,0,0,0,1,0"}}});
  kr3d::CurrentSink().is_3d_parametric = [] { return 1; };
  port_->DrawCurrentPart();
  EXPECT_FALSE(viewer_->TrihedronShown());
  EXPECT_EQ(port_->Collect(), 0);
}

}  // namespace

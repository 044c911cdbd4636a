// The draw view's transform: fit, zoom, pan and the way back to drawing
// coordinates, over a recording canvas.
#include <gtest/gtest.h>

#include <cmath>

#include "bxrbase/facade.h"
#include "bxrbase/geometry_records.h"
#include "recording_canvas.h"
#include "view_transform.h"

namespace {

using drawtest::Drawing;
using drawtest::RecordingCanvas;
using krdraw::LPoint;

// Starts each case from the values set by bxrShowDrawInfo_ini.
bxrShowDrawInfo fresh() {
  bxrShowDrawInfo info;
  bxrShowDrawInfo_ini(&info);
  return info;
}

// Maps a drawing point to logical canvas units through the base matrix built from info.
LPoint up(const bxrShowDrawInfo& info, double x, double y) {
  matrix3x3 m;
  bxrGetBaseMatrix(1, &info, &m);
  return krdraw::ToLogical(m, x, y);
}

TEST(ViewTransform, FitScaleLeavesTheMarginAtTheTighterSide) {
  // The canvas of 400 x 300 pixels is 800 x 600 logical units.
  struct Case {
    const char* what;
    int canvas_w, canvas_h;
    double x1, y1, x2, y2;  // one line; the extents also hold the origin
    double scale, centre_x, centre_y;
  } cases[] = {
      {"a single point at the origin counts as 1 x 1", 400, 300, 0, 0, 0, 0, 500, 0, 0},
      {"wide drawing: the width decides", 400, 300, 0, 0, 100, 50, 7, -50, -25},
      {"high drawing: the height decides", 400, 300, -10, -100, 0, 100, 2.5, 5, 0},
      {"flat drawing: height 0 counts as 1", 400, 300, 0, 0, 350, 0, 2, -175, 0},
      {"a canvas narrower than the margins fits with the mirrored margin", 20, 300, 0, 0, 1, 1,
       60, -0.5, -0.5},
  };
  // The scale is the smaller of (800 - 100) / width and (600 - 100) / height. In the wide case
  // that is min(700/100, 500/50) = 7, and the centre is minus the middle of the extents, giving
  // -50, -25. A 20-pixel canvas is 40 units wide, so it gets |40 - 100| / 1 = 60.
  for (const Case& c : cases) {
    Drawing d;
    ASSERT_TRUE(d.ok);
    // Zero-length cases add a point instead of a line.
    if (c.x1 == c.x2 && c.y1 == c.y2)
      bxr_addpoint(1, c.x1, c.y1);
    else
      bxr_addline(1, 0, c.x1, c.y1, c.x2, c.y2);
    RecordingCanvas canvas(c.canvas_w, c.canvas_h);
    bxrShowDrawInfo info = fresh();
    krdraw::FitDrawView(canvas, info);
    EXPECT_DOUBLE_EQ(info.d[krdraw::kFitScale], c.scale) << c.what;
    EXPECT_DOUBLE_EQ(info.d[krdraw::kCentreX], c.centre_x) << c.what;
    EXPECT_DOUBLE_EQ(info.d[krdraw::kCentreY], c.centre_y) << c.what;
  }
}

TEST(ViewTransform, ACanvasAsWideAsTheMarginsKeepsASmallestScale) {
  Drawing d;
  ASSERT_TRUE(d.ok);
  bxr_addline(1, 0, 0, 0, 10, 10);
  // The width term is (100 - 100) / 10 = 0, so the scale falls to kSmallestFitScale.
  RecordingCanvas canvas(50, 300);  // exactly 100 logical units wide
  ASSERT_EQ(canvas.Bounds().right - canvas.Bounds().left, 100);
  bxrShowDrawInfo info = fresh();
  krdraw::FitDrawView(canvas, info);
  EXPECT_DOUBLE_EQ(info.d[krdraw::kFitScale], krdraw::kSmallestFitScale);
  // Pan, zoom and the visible rectangle stay finite.
  krdraw::PanToPoint(info, 20, 20);
  krdraw::ZoomToRect(canvas, info, -20, -20, 20, 20);
  const krdraw::DrawRect r = krdraw::VisibleRect(canvas, info);
  for (double v : {info.d[krdraw::kPanX], info.d[krdraw::kZoomX], r.min_x, r.max_y})
    EXPECT_TRUE(std::isfinite(v)) << v;
}

TEST(ViewTransform, ZoomCentresTheRectangleAndScalesUpToTheLimit) {
  RecordingCanvas canvas;  // 800 x 600 logical units
  struct Case {
    const char* what;
    int x1, y1, x2, y2;
    double zoom;  // after one zoom from 1
  } cases[] = {
      {"5 units wide is too small", 0, 0, 5, 100, 1},
      {"5 units high is too small", 0, 0, 100, -5, 1},
      {"the smaller ratio decides", -100, -100, 100, 100, 3},
      {"corners in either order", 200, 150, -200, -150, 2},
  };
  for (const Case& c : cases) {
    bxrShowDrawInfo info = fresh();
    info.d[krdraw::kFitScale] = 2;
    // Integer division: corners 0 and 5 give a centre of 2. The zoom is the smaller of 800 / width
    // and 600 / height, so the 200 x 200 rectangle gives min(4, 3) = 3, and a rectangle only 5
    // units across leaves the zoom at 1.
    const double cx = (c.x1 + c.x2) / 2, cy = (c.y1 + c.y2) / 2;
    // The drawing point under the rectangle's centre.
    double px = cx, py = cy;
    // The point is taken before zooming, since zooming changes the mapping. Afterwards it must map
    // to the canvas centre, 0, 0.
    krdraw::BackToDrawing(info, &px, &py);
    krdraw::ZoomToRect(canvas, info, c.x1, c.y1, c.x2, c.y2);
    EXPECT_DOUBLE_EQ(info.d[krdraw::kZoom], c.zoom) << c.what;
    const LPoint centre = up(info, px, py);
    EXPECT_EQ(centre.x, 0) << c.what;
    EXPECT_EQ(centre.y, 0) << c.what;
  }

  bxrShowDrawInfo info = fresh();
  double last = 1;
  for (int i = 0; i < 20; ++i) {
    // Each 80 x 60 rectangle multiplies the zoom by 10. The zoom never decreases, and by the
    // twentieth step it is held at kMaxZoom.
    krdraw::ZoomToRect(canvas, info, -40, -30, 40, 30);  // x 10 each time
    EXPECT_GE(info.d[krdraw::kZoom], last);
    last = info.d[krdraw::kZoom];
  }
  EXPECT_DOUBLE_EQ(last, krdraw::kMaxZoom);
}

TEST(ViewTransform, PanMovesTheClickedPointToTheCentreAndTheWayBackRoundTrips) {
  RecordingCanvas canvas;
  bxrShowDrawInfo info = fresh();
  info.d[krdraw::kCentreX] = -50;
  info.d[krdraw::kCentreY] = -25;
  info.d[krdraw::kFitScale] = 4;
  info.d[krdraw::kZoom] = 2.5;
  // Pixel 300, 40 in logical units. Going back to drawing units and up again lands within 1 unit
  // of it, allowing for rounding.
  const LPoint click = canvas.ToLogical(300, 40);
  double x = click.x, y = click.y;
  krdraw::BackToDrawing(info, &x, &y);
  const LPoint before = up(info, x, y);
  EXPECT_NEAR(before.x, click.x, 1);
  EXPECT_NEAR(before.y, click.y, 1);
  // Panning puts the clicked drawing point at the canvas centre.
  krdraw::PanToPoint(info, click.x, click.y);
  const LPoint after = up(info, x, y);
  EXPECT_EQ(after.x, 0);
  EXPECT_EQ(after.y, 0);

  // Drawing -> logical -> drawing for a few points.
  for (const auto& p : {std::pair{0.0, 0.0}, {123.25, -7.5}, {-1e4, 3e3}}) {
    double a = p.first, b = p.second;
    // transUpPoint and BackToDrawing undo each other to within 1e-9, even at -1e4, 3e3.
    transUpPoint(&info, &a, &b);
    krdraw::BackToDrawing(info, &a, &b);
    EXPECT_NEAR(a, p.first, 1e-9);
    EXPECT_NEAR(b, p.second, 1e-9);
  }
}

TEST(ViewTransform, VisibleRectIsTheCanvasInDrawingUnits) {
  RecordingCanvas canvas;  // -402 .. 398 by -298 .. 302
  bxrShowDrawInfo info = fresh();
  info.d[krdraw::kFitScale] = 2;
  info.d[krdraw::kCentreX] = -10;
  const krdraw::DrawRect r = krdraw::VisibleRect(canvas, info);
  // At scale 2 and zoom 1, x is -402 / 2 = -201 and 398 / 2 = 199, each shifted by minus kCentreX,
  // that is +10.
  EXPECT_DOUBLE_EQ(r.min_x, -201 + 10);
  EXPECT_DOUBLE_EQ(r.max_x, 199 + 10);
  // y has no offset: -298 / 2 = -149 and 302 / 2 = 151, with no flip.
  EXPECT_DOUBLE_EQ(r.min_y, -149);
  EXPECT_DOUBLE_EQ(r.max_y, 151);
}

}  // namespace

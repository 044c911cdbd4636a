// A full redraw of 100 000 mixed elements through a canvas that only counts
// what it is given, beside a plain loop that transforms and clips the same
// defining points (what the renderer costs beyond the arithmetic).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bxrbase/facade.h"
#include "bxrbase/geometry_records.h"
#include "element_renderer.h"
#include "view_transform.h"

namespace {

constexpr int kElements = 100000;

class CountingCanvas : public krdraw::Canvas {
 public:
  krdraw::LRect Bounds() override { return {-1000, 750, 1000, -750}; }
  krdraw::LPoint ToLogical(int px, int py) override { return {px * 2 - 1000, 750 - py * 2}; }
  void FillBackground() override {}
  void BeginPen(int colour, krdraw::PenStyle) override { pens += colour >= 0; }
  void EndPen() override {}
  void SetXor(bool) override {}
  void Polyline(const krdraw::LPoint* p, int n) override {
    points += n;
    sum += p[n - 1].x;
  }
  void Arc(int, int, int, int, int xs, int, int, int) override {
    ++arcs;
    sum += xs;
  }
  void Text(int, int, const char*, int) override {}
  bool BeginFont(int, int) override { return false; }
  void EndFont() override {}
  long long pens = 0, points = 0, arcs = 0, sum = 0;
};

class QuietHost : public krdraw::RenderHost {
 public:
  int CadColourOfLineType(int) override { return 0; }
  bool IsMainView() override { return false; }
  int AttentionDataBase() override { return 0; }
  int ShowMessage(const char*, int) override { return 0; }
  void FormatValue(int, double, char* out, int size) override {
    if (size > 0) out[0] = 0;
  }
};

struct Drawing {
  bxrShowDrawInfo info;
  std::vector<double> ends;  // x1 y1 x2 y2 of every element's defining points
  Drawing() {
    bxr_currentdb_ini(1);
    bxr_NewDrawView(1);
    for (int i = 0; i < kElements; ++i) {
      const double x = (i * 37) % 4000 - 1000, y = (i * 91) % 2400 - 600;
      switch (i % 5) {
        case 0: bxr_addline(7, i % 6, x, y, x + 25, y + 10); break;
        case 1: bxr_addcircle(3, 0, x, y, 6); break;
        case 2: bxr_addarc(1, 2, x, y, 8, 30, 200); break;
        case 3: bxr_addellcir(2, 3, x, y, 9, 4, 30); break;
        default: bxr_addpoint(5, x, y); break;
      }
      ends.insert(ends.end(), {x, y, x + 25, y + 10});
    }
    CountingCanvas canvas;
    bxrShowDrawInfo_ini(&info);
    krdraw::FitDrawView(canvas, info);
    info.d[krdraw::kZoom] = 2;  // half of the drawing lies outside the canvas
  }
  ~Drawing() { bxr_currentdb_free(); }
};

void BM_FullRedraw(benchmark::State& state) {
  Drawing d;
  CountingCanvas canvas;
  QuietHost host;
  for (auto _ : state) {
    krdraw::DrawAllElements(canvas, host, d.info, krdraw::ViewLook{});
    benchmark::DoNotOptimize(canvas.sum);
  }
  state.SetItemsProcessed(state.iterations() * kElements);
  state.counters["points_per_redraw"] =
      static_cast<double>(canvas.points) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

// The same defining points through the view transform and clipped to the
// canvas, in a plain loop over an array.
void BM_TransformAndClipBaseline(benchmark::State& state) {
  Drawing d;
  matrix3x3 up;
  bxrGetBaseMatrix(1, &d.info, &up);
  const krdraw::LRect r = CountingCanvas().Bounds();
  for (auto _ : state) {
    long long sum = 0;
    for (size_t i = 0; i < d.ends.size(); i += 4) {
      double x1 = d.ends[i], y1 = d.ends[i + 1], x2 = d.ends[i + 2], y2 = d.ends[i + 3];
      transformPoint2(&x1, &y1, &up);
      transformPoint2(&x2, &y2, &up);
      x1 = std::clamp(x1, double(r.left), double(r.right));
      y1 = std::clamp(y1, double(r.bottom), double(r.top));
      x2 = std::clamp(x2, double(r.left), double(r.right));
      y2 = std::clamp(y2, double(r.bottom), double(r.top));
      sum += bxrdoubletoint(x1) + bxrdoubletoint(y2);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_TransformAndClipBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

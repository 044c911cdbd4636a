// Registering a drawing of mixed elements in the picking grid (5000 elements,
// and 100000 as an imported drawing may have), beside a baseline that only
// reads every element of the store once; and answering clicks from the
// grid, beside a baseline that measures every element of the store for each
// click (what the grid saves). The goal of registration is at most 1 us an
// element: the per_element column and the ratios printed at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_ratios.h"
#include "bxrcontext.h"
#include "bxrbase/facade.h"
#include "bxrbase/data_records.h"
#include "bxrbase/geometry_isect.h"
#include "bxrbase/picking_records.h"
#include "bxrbase/program_records.h"

namespace {

constexpr int kElements = 5000;
constexpr int kLarge = 100000;

struct Drawing {
  bxrcurrentdb db{};
  std::vector<ShowBlock> grid = std::vector<ShowBlock>(kShowBlockCells, ShowBlock{});
  explicit Drawing(int n = kElements) {
    bxrcurrentdbini(1, &db);
    bxr::set_current_db(&db);
    bxr_NewDrawView(1);
    // 1000 x 600 for 5000 elements; larger drawings keep the density.
    const double scale = std::sqrt(n / static_cast<double>(kElements));
    const int w = static_cast<int>(1000 * scale), h = static_cast<int>(600 * scale);
    for (int i = 0; i < n; ++i) {
      const double x = (i * 37) % w, y = (i * 91) % h;
      switch (i % 4) {
        case 0: bxr_addline(1, 0, x, y, x + 25, y + 10); break;
        case 1: bxr_addcircle(1, 0, x, y, 6); break;
        case 2: bxr_addarc(1, 0, x, y, 8, 30, 200); break;
        default: bxr_addpoint(1, x, y); break;
      }
    }
  }
  ~Drawing() {
    bxrShowBlock_free(grid.data());
    bxrcurrentdbfree(&db);
    bxr::set_current_db(nullptr);
  }
  void build() {
    bxrShowBlock_ini(nullptr, grid.data());
    ShowBlockReg reg{grid.data(), 0, -1, -1, -1};
    bxrRegShowBlock(grid.data(), &reg);
  }
};

void per_element(benchmark::State& state, int n) {
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["per_element"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RegisterDrawing(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Drawing d(n);
  for (auto _ : state) d.build();
  per_element(state, n);
}
BENCHMARK(BM_RegisterDrawing)->Arg(kElements)->Arg(kLarge)->Unit(benchmark::kMillisecond);

// Baseline: reading every element's geometry once, the least a registration
// does.
void BM_BaselineReadElements(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Drawing d(n);
  for (auto _ : state) {
    double sum = 0, a, b, c, e, f, g;
    for (int i = 0; i < n; ++i) {
      switch (bxr_geteledata_type(i)) {
        case BXR_ELE_LINE: bxr_getline(i, &a, &b, &c, &e); sum += a + b + c + e; break;
        case BXR_ELE_CIRCLE: bxr_getcircle(i, &a, &b, &c); sum += a + b + c; break;
        case BXR_ELE_ARC: bxr_getarc(i, &a, &b, &c, &f, &g); sum += a + b + c + f + g; break;
        case BXR_ELE_POINT: bxr_getpoint(i, &a, &b); sum += a + b; break;
        default: break;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  per_element(state, n);
}
BENCHMARK(BM_BaselineReadElements)->Arg(kElements)->Arg(kLarge)->Unit(benchmark::kMillisecond);

void BM_ClickNearestAndSnap(benchmark::State& state) {
  Drawing d;
  d.build();
  int i = 0;
  for (auto _ : state) {
    const double x = (i * 13) % 1000 + 0.3, y = (i * 7) % 600 + 0.4;
    ++i;
    const int cell = BxrGetShowBlockIndex(d.grid.data(), x, y);
    double sx, sy;
    benchmark::DoNotOptimize(bxrGetSearchEleIndex(d.grid.data(), cell, x, y));
    benchmark::DoNotOptimize(bxrSearchEle(d.grid.data(), cell, x, y, &sx, &sy));
  }
}
BENCHMARK(BM_ClickNearestAndSnap);

// Baseline: the nearest line by measuring every element of the store.
void BM_BaselineClickScansStore(benchmark::State& state) {
  Drawing d;
  int i = 0;
  for (auto _ : state) {
    const double x = (i * 13) % 1000 + 0.3, y = (i * 7) % 600 + 0.4;
    ++i;
    double best = 1e6;
    int bestEle = -1;
    for (int e = 0; e < kElements; ++e) {
      double x1, y1, x2, y2;
      if (!bxr_getline(e, &x1, &y1, &x2, &y2)) continue;
      const double dist = BxrMinDistToLine(x1, y1, x2, y2, x, y);
      if (dist <= best) {
        best = dist;
        bestEle = e;
      }
    }
    benchmark::DoNotOptimize(bestEle);
  }
}
BENCHMARK(BM_BaselineClickScansStore);

}  // namespace

int main(int argc, char** argv) {
  return krbench::run_with_ratios(
      argc, argv,
      {{"register 5000 elements / read them", "BM_RegisterDrawing/5000",
        "BM_BaselineReadElements/5000", false, "<= 1 us an element", kElements},
       {"register 100000 elements / read them", "BM_RegisterDrawing/100000",
        "BM_BaselineReadElements/100000", false, "<= 1 us an element", kLarge},
       {"click from the grid / scan the store", "BM_ClickNearestAndSnap",
        "BM_BaselineClickScansStore", false, "< 1"}});
}

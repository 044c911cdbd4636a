// Registering a drawing of 5000 mixed elements in the picking grid and
// answering clicks from it, beside a baseline that measures every element
// of the store for each click (what the grid saves).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bxrcontext.h"
#include "bxrfacade.h"
#include "geometry/bxrisect.h"
#include "geometry/bxrpick.h"

namespace {

constexpr int kElements = 5000;

struct Drawing {
  bxrcurrentdb db{};
  std::vector<ShowBlock> grid = std::vector<ShowBlock>(kShowBlockCells, ShowBlock{});
  Drawing() {
    bxrcurrentdbini(1, &db);
    bxr::set_current_db(&db);
    bxr_NewDrawView(1);
    for (int i = 0; i < kElements; ++i) {
      const double x = (i * 37) % 1000, y = (i * 91) % 600;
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

void BM_RegisterDrawing(benchmark::State& state) {
  Drawing d;
  for (auto _ : state) d.build();
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_RegisterDrawing);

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

// Appending 100 000 mixed elements (lines, arcs, circles, points, texts) to
// an element store, beside the same payloads pushed into a std::vector of
// tagged records as the baseline. Memory is kept between runs (freed memory
// stays with the process and large blocks come from the heap, after a
// warm-up), so that both sides measure their own work rather than how much
// a fresh page costs on the machine.
#include <benchmark/benchmark.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstring>
#include <vector>

#include "bench_ratios.h"
#include "programs/prg_internal.h"

namespace {

constexpr int kElements = 100000;

void BM_EleStoreAddMixed(benchmark::State& state) {
  EleAttr attr{7, 1, 0, 0, 0};
  textEle text{};
  std::strcpy(text.text, "M8");
  for (auto _ : state) {
    EleData store;
    bxrEleDataIni(&store);
    for (int i = 0; i < kElements; ++i) {
      double v = i * 0.5;
      switch (i % 5) {
        case 0: bxraddline(i, BXR_ELE_LINE, attr, lineEle{v, 0, v, 1}, &store); break;
        case 1: bxraddarc(i, BXR_ELE_ARC, attr, arcEle{v, v, 2, 30, 300}, &store); break;
        case 2: bxraddcircle(i, BXR_ELE_CIRCLE, attr, circleEle{v, -v, 3}, &store); break;
        case 3: bxraddpoint(i, BXR_ELE_POINT, attr, pointEle{-v, v}, &store); break;
        default:
          text.x = v;
          bxraddtext(i, BXR_ELE_TEXT, attr, &text, &store);
          break;
      }
    }
    benchmark::DoNotOptimize(store.count);
    bxrEleDataFree(&store);
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_EleStoreAddMixed)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);

// Baseline: one heap payload per element in a growing std::vector.
struct Tagged {
  int type;
  void* payload;
};

void BM_VectorOfPayloadsBaseline(benchmark::State& state) {
  textEle text{};
  std::strcpy(text.text, "M8");
  for (auto _ : state) {
    std::vector<Tagged> v;
    for (int i = 0; i < kElements; ++i) {
      double d = i * 0.5;
      switch (i % 5) {
        case 0: v.push_back({1, new lineEle{d, 0, d, 1}}); break;
        case 1: v.push_back({4, new arcEle{d, d, 2, 30, 300}}); break;
        case 2: v.push_back({3, new circleEle{d, -d, 3}}); break;
        case 3: v.push_back({2, new pointEle{-d, d}}); break;
        default: v.push_back({5, new textEle(text)}); break;
      }
    }
    benchmark::DoNotOptimize(v.data());
    for (Tagged& t : v) {
      switch (t.type) {
        case 1: delete static_cast<lineEle*>(t.payload); break;
        case 4: delete static_cast<arcEle*>(t.payload); break;
        case 3: delete static_cast<circleEle*>(t.payload); break;
        case 2: delete static_cast<pointEle*>(t.payload); break;
        default: delete static_cast<textEle*>(t.payload); break;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_VectorOfPayloadsBaseline)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
#endif
  return krbench::run_with_ratios(argc, argv,
                                  {{"add mixed elements / vector of payloads",
                                    "BM_EleStoreAddMixed/min_warmup_time:0.200",
                                    "BM_VectorOfPayloadsBaseline/min_warmup_time:0.200", false,
                                    "<= 1.2", kElements}});
}

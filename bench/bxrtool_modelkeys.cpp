// The three-file comparison's work on 100 000 generated model numbers:
// keys made, sorted and every key searched in the sorted list, beside
// std::sort and std::binary_search of the same keys as plain strings.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_ratios.h"
#include "kr_port.h"
#include "model_compare.h"

namespace {

constexpr int kCount = 100000;

const std::vector<std::string>& Models() {
  // Built once on first use with the fixed seed 7, so every run and both benchmarks see the same
  // 100 000 models, each "ab-", six random digits, then " x" or "-Y".
  static const std::vector<std::string> models = [] {
    std::vector<std::string> m;
    kr_srand(7);
    for (int i = 0; i < kCount; ++i) {
      std::string s = "ab-";
      for (int k = 0; k < 6; ++k) s += static_cast<char>('0' + kr_rand15() % 10);
      s += kr_rand15() % 2 ? " x" : "-Y";
      m.push_back(s);
    }
    return m;
  }();
  return models;
}

void BM_NormaliseSortSearch(benchmark::State& state) {
  // Set before the loop, so it stays outside the timed work.
  kr_set_mbcp(932);
  for (auto _ : state) {
    // The list is rebuilt every round, so making the keys is timed along with the sort and the
    // searches.
    std::vector<krtool::ModelEntry> list;
    list.reserve(kCount);
    for (const std::string& m : Models()) list.emplace_back(m, "", "");
    krtool::SortModelEntries(&list);
    int found = 0;
    // A search counts as a hit when it returns an index of 0 or more.
    for (const krtool::ModelEntry& e : list) found += krtool::FindModelNumber(list, e.key) >= 0;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_NormaliseSortSearch)->Unit(benchmark::kMillisecond);

void BM_StdSortBinarySearch(benchmark::State& state) {
  for (auto _ : state) {
    // A fresh copy each round, so the sort always starts from the generated order, as the other
    // side's rebuilt list does.
    std::vector<std::string> keys = Models();
    std::sort(keys.begin(), keys.end());
    int found = 0;
    for (const std::string& k : keys) found += std::binary_search(keys.begin(), keys.end(), k);
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_StdSortBinarySearch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return krbench::run_with_ratios(
      argc, argv,
      {{"normalise, sort and search, ours / std::sort + binary_search", "BM_NormaliseSortSearch",
        "BM_StdSortBinarySearch", true, "-"}});
}

// Building the drawing of one size of each sample family from its data file:
// reading the parts data, filling the current values and running the
// program of a view. The baseline reads the parts data alone, so the
// difference is what the values and the program run cost. Time per part.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_ratios.h"
#include "bxrbase/data_records.h"
#include "bxrdrawing.h"
#include "sample_family.h"

namespace {

// Every sample family packed into a data file of its own (once).
const std::vector<std::string>& families() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> out;
    for (const std::string& family : krbench::SampleFamilies())
      out.push_back(krbench::PackedSampleFamily(family));
    return out;
  }();
  return files;
}

void BM_ReadPartsData(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& file : families()) {
      bxrcurrentdb db;
      bxrcurrentdbini(1, &db);
      benchmark::DoNotOptimize(bxrgetdatafromfile(&db, file.c_str(), "BXRDATA", 1));
      bxrcurrentdbfree(&db);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(families().size()));
}
BENCHMARK(BM_ReadPartsData);

void BM_BuildDrawing(benchmark::State& state) {
  const int view = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (const std::string& file : families()) {
      bxrcurrentdb db;
      bxrcurrentdbini(1, &db);
      if (bxrgetdatafromfile(&db, file.c_str(), "BXRDATA", 1)) {
        int row = db.data.rowCount / 2;
        bxrCreateNewDrawData(1000, &db, row, view < 8 ? view : 0);
        benchmark::DoNotOptimize(bxrBuildRowDrawing(&db, nullptr, 1000, row, view, nullptr));
      }
      bxrcurrentdbfree(&db);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(families().size()));
}
BENCHMARK(BM_BuildDrawing)->Arg(0)->Arg(1)->Arg(8);

}  // namespace

int main(int argc, char** argv) {
  return krbench::run_with_ratios(
      argc, argv,
      {{"build view 0 / read the data file", "BM_BuildDrawing/0", "BM_ReadPartsData", false,
        "<= 2"},
       {"build view 1 / read the data file", "BM_BuildDrawing/1", "BM_ReadPartsData", false,
        "<= 2"},
       {"build all views (8) / read the data file", "BM_BuildDrawing/8", "BM_ReadPartsData",
        false, "<= 2"}});
}

// Building the drawing of one size of each sample family from its data file:
// reading the parts data, filling the current values and running the
// program of a view. The baseline reads the parts data alone, so the
// difference is what the values and the program run cost. Time per part.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bxrcode.h"
#include "bxrdata.h"
#include "bxrdrawing.h"

namespace {

namespace fs = std::filesystem;

// Every sample family packed into a data file of its own (once).
const std::vector<std::string>& families() {
  static std::vector<std::string> files = [] {
    std::vector<std::string> out;
    fs::path samples = fs::path(__FILE__).parent_path().parent_path() / "samples";
    fs::path tmp = fs::temp_directory_path() / "kr_bench_drawing";
    fs::create_directories(tmp);
    for (const auto& family : fs::directory_iterator(samples)) {
      if (!family.is_directory()) continue;
      fs::path dat = tmp / (family.path().filename().string() + ".dat");
      fs::remove(dat);
      std::vector<fs::path> texts;
      for (const auto& e : fs::directory_iterator(family.path()))
        if (e.path().extension() == ".txt") texts.push_back(e.path());
      std::sort(texts.begin(), texts.end());
      bool ok = !texts.empty();
      for (const auto& t : texts)
        ok = ok && WriteBxrCpmpressFile(1, t.string().c_str(), dat.string().c_str(),
                                        t.stem().string().c_str()) == 1;
      if (ok) out.push_back(dat.string());
    }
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
BENCHMARK(BM_BuildDrawing)->Arg(0)->Arg(8);

}  // namespace

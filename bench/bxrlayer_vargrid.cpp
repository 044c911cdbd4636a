// Building the variable grid's lines of a part whose stepped variable lists
// 5001 values, through the recording cells, beside computing the same row's
// current values alone (what the lines cost beyond the core's own work).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_temp.h"
#include "bxrbase/facade.h"
#include "var_grid_lines.h"

namespace {

// A stepped length from 0 to 5000 by 1, a computed total and a size entry
// list; one parts row.
constexpr const char* kPart =
    "[DATA]\n[PROPERTY]\nV=4\nS=1\nL=0\nI=\n[PROPERTY_END]\n[VAR]\n"
    "1=L,1,1,0,0.1,,1,,,,0,0,-1,0,'Length'\n"
    "2=d,0,1,0,,,0,,,,0,0,-1,0,'Size'\n"
    "3=k,0,1,0,0.1,,0,,,,0,0,-1,0,'Head'\n"
    "4=T,0,1,0,0.1,,0,,W1+W3,,0,0,-1,0,'Total'\n[VAR_END]\n"
    "[ATTENTIONMSG]\n[ATTENTIONMSG_END]\n"
    "[CUSTOM]\n1=0,5000;1;\n2=,;3;4;5;6;8;10;12;\n[CUSTOM_END]\n"
    "[PARTS_SET]\nP,,,1,,0,\n[PARTS_SET_END]\n"
    "[PARTS_DATA]\nR1\t2500\t8\t5.3\t\t\n[PARTS_DATA_END]\n[DATA_END]\n";

struct Loaded {
  std::string path;
  bool ok = false;
  Loaded() {
    path = krbench::TempPath("vargrid.txt").string();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fputs(kPart, f);
      std::fclose(f);
    }
    bxr_currentdb_ini(1);
    ok = bxr_getdatafromfile(path.c_str(), "BXRDATA", 5) == 1;
    bxr_CurrentPartsIndex(0, 0);
    bxr_NewDrawView(0x77);
    bxr_SetCurrentData(0);
  }
  ~Loaded() {
    bxr_currentdb_free();
    std::remove(path.c_str());
  }
};

void BM_BuildLines(benchmark::State& state) {
  Loaded part;
  if (!part.ok) {
    state.SkipWithError("the part could not be read");
    return;
  }
  krvargrid::BuildOptions options;
  options.tips = {"%s\n%s\n%s", "%s\n%s"};
  for (auto _ : state) {
    krvargrid::MemoryCells cells;
    benchmark::DoNotOptimize(krvargrid::BuildLines(cells, options));
    benchmark::DoNotOptimize(cells.lines.data());
  }
}
BENCHMARK(BM_BuildLines)->Unit(benchmark::kMillisecond);

void BM_CurrentValuesOnly(benchmark::State& state) {
  Loaded part;
  if (!part.ok) {
    state.SkipWithError("the part could not be read");
    return;
  }
  for (auto _ : state) {
    bxr_SetCurrentData(0);
    benchmark::DoNotOptimize(bxr_GetCurrentDataValue(3));
  }
}
BENCHMARK(BM_CurrentValuesOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

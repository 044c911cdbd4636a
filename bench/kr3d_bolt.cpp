// Building the solids of every size of the sample hexagon bolts (reading
// the 3D program, tracing the profiles, extruding the head, revolving the
// shank and joining them), beside running the same sizes' 2D programs of
// both views, the cost of a draw of the 2D view. Time per size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "bxrbase/context.h"
#include "bxrbase/facade.h"
#include "bxrbase/data.h"
#include "kr3d_sink.h"
#include "sample_family.h"
#include "solid_model.h"

namespace {

// The bolt family packed into a data file (once).
const std::string& BoltFile() { return krbench::PackedSampleFamily("iso4017_hexbolt"); }

// Counts what the builder would show.
class CountingDisplay : public kr3d::SolidDisplay {
 public:
  void ClearAll() override {}
  void DisplayShape(const TopoDS_Shape&) override { ++shown; }
  void ShowTrihedron() override {}
  void ResetFit() override {}
  void EnablePicking() override {}
  int shown = 0;
};

void ReadProgram(uint64_t id, int row, int view) {
  bxr_CreateNewDrawData(id, row, view);
  bxrGetPRGData(id, row, view, 0.0, 0, BoltFile().c_str());
}

// The bolt family as the current data context for the run.
struct Family {
  Family() {
    bxrcurrentdbfree(bxrGetCurrentDB());
    bxr_currentdb_ini(1);
    bxr_getdatafromfile(BoltFile().c_str(), "BXRDATA", 4);
    kr3d::CurrentSink().read_program = ReadProgram;
    rows = bxr_getdata_count();
  }
  ~Family() { bxrcurrentdbfree(bxrGetCurrentDB()); }
  int rows = 0;
};

void BM_BoltDrawings2D(benchmark::State& state) {
  Family f;
  for (auto _ : state) {
    for (int row = 0; row < f.rows; ++row) {
      for (int view = 0; view < 2; ++view) ReadProgram(100 + static_cast<uint64_t>(view), row, view);
      benchmark::DoNotOptimize(bxr_geteledata_count());
    }
  }
  state.SetItemsProcessed(state.iterations() * f.rows);
}
BENCHMARK(BM_BoltDrawings2D);

void BM_BoltSolids(benchmark::State& state) {
  Family f;
  CountingDisplay display;
  for (auto _ : state) {
    for (int row = 0; row < f.rows; ++row) {
      bxr_CurrentPartsIndex(0, row);
      kr3d::CreateModel(display);
    }
  }
  if (display.shown != static_cast<int>(state.iterations()) * f.rows)
    state.SkipWithError("a size built no solid");
  state.SetItemsProcessed(state.iterations() * f.rows);
}
BENCHMARK(BM_BoltSolids)->Unit(benchmark::kMillisecond);

}  // namespace

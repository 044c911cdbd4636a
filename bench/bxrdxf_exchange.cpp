// Writing and reading a drawing of 100 000 entities (lines, circles and arcs
// in turn) as DXF, beside ezdxf doing the same in the same run: ezdxf writes
// the same drawing (tests/scripts/ezdxf_bench.py, the same rule for the
// elements) and reads the file our writer made. The ezdxf figures are the
// script's own time, without the interpreter's start.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_temp.h"
#include "bxrcontext.h"
#include "bxrfacade.h"
#include "dxf_reader.h"
#include "dxf_writer.h"
#include "programs/bxrprg.h"

namespace {

constexpr int kCount = 100000;
constexpr uint64_t kDrawID = 0x4000;

std::string temp(const char* name) { return krbench::TempPath(name).string(); }

// Element i, by the rule of the ezdxf script.
void add_element(EleData* s, int i) {
  const double x = (i % 400) * 2.5, y = (i / 400) * 2.5;
  const EleAttr attr{7, 0, 0, 0, 1 + i % 50};
  switch (i % 3) {
    case 0: bxraddline(i, BXR_ELE_LINE, attr, lineEle{x, y, x + 2.0, y + 1.0}, s); break;
    case 1: bxraddcircle(i, BXR_ELE_CIRCLE, attr, circleEle{x + 1.0, y + 1.0, 0.75}, s); break;
    default: bxraddarc(i, BXR_ELE_ARC, attr, arcEle{x + 1.0, y + 1.0, 1.0, 30.0, 240.0}, s); break;
  }
}

void build_drawing() {
  bxr_currentdb_free();
  bxr_currentdb_ini(kDrawID);
  EleData* s = bxrGetCurrentDB()->currentDraw->elements;
  for (int i = 0; i < kCount; ++i) add_element(s, i);
  s->built = 1;
}

const std::string& written_file() {
  static const std::string path = [] {
    const std::string p = temp("kr_bench_dxf_100k.dxf");
    build_drawing();
    krdxf::WriteDrawingDxfByID(p.c_str(), 1, kDrawID);
    return p;
  }();
  return path;
}

// Runs the script and returns the first number it printed (seconds), < 0 on failure.
double run_script(const std::string& args) {
  const std::string command = std::string(KR_EZDXF_PYTHON) + " " + KR_DXF_BENCH_SCRIPT + " " + args;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  double seconds = -1;
  if (std::fscanf(p, "%lf", &seconds) != 1) seconds = -1;
  // The rest of what it prints is read as well: an unbuffered interpreter
  // writes its line in pieces, and a pipe closed early fails its last write.
  while (std::fgetc(p) != EOF) {
  }
  return pclose(p) == 0 ? seconds : -1;
}

void BM_WriteDxf(benchmark::State& state) {
  build_drawing();
  const std::string path = temp("kr_bench_dxf_write.dxf");
  for (auto _ : state) benchmark::DoNotOptimize(krdxf::WriteDrawingDxfByID(path.c_str(), 1, kDrawID));
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_WriteDxf)->Unit(benchmark::kMillisecond);

// Times the script's runs by what it reports.
void time_script(benchmark::State& state, const std::string& args) {
  for (auto _ : state) {
    const double seconds = run_script(args);
    if (seconds < 0) {
      state.SkipWithError("ezdxf did not run");
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_EzdxfWrite(benchmark::State& state) {
  time_script(state, "write " + temp("kr_bench_ezdxf_write.dxf") + " " + std::to_string(kCount));
}
BENCHMARK(BM_EzdxfWrite)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_ReadDxf(benchmark::State& state) {
  const std::string& path = written_file();
  for (auto _ : state) benchmark::DoNotOptimize(bxrDxfIn(path.c_str()));
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ReadDxf)->Unit(benchmark::kMillisecond);

void BM_EzdxfRead(benchmark::State& state) { time_script(state, "read " + written_file()); }
BENCHMARK(BM_EzdxfRead)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

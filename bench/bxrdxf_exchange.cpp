// Writing and reading a drawing of 100 000 entities (lines, circles and arcs
// in turn) as DXF, beside ezdxf doing the same in the same run: ezdxf writes
// the same drawing (tests/scripts/ezdxf_bench.py, the same rule for the
// elements) and reads the file our writer made. The ezdxf figures are the
// script's own time, without the interpreter's start. Writing is also set
// against its byte floor, one fwrite of the very bytes the writer produced,
// and reading against one plain read of the same file, the floor of any
// reader.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_ratios.h"

#include "bench_temp.h"
#include "bxrbase/context.h"
#include "bxrbase/facade.h"
#include "dxf_reader.h"
#include "dxf_writer.h"
#include "bxrbase/program_records.h"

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

// A file of this process in the temporary folder, removed when it goes.
class BenchFile {
 public:
  explicit BenchFile(const std::string& name)
      : path_(temp(("kr_bench_" + name).c_str())) {}
  ~BenchFile() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  BenchFile(const BenchFile&) = delete;
  BenchFile& operator=(const BenchFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void BM_WriteDxf(benchmark::State& state) {
  build_drawing();
  const BenchFile file("write.dxf");
  for (auto _ : state)
    benchmark::DoNotOptimize(krdxf::WriteDrawingDxfByID(file.path().c_str(), 1, kDrawID));
  state.SetItemsProcessed(state.iterations() * kCount);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(file.path())));
}
BENCHMARK(BM_WriteDxf)->Unit(benchmark::kMillisecond);

// The byte floor of writing: the bytes of the writer's file, held in memory,
// put into a new file with one fwrite (open and close included, as in the
// writer).
void BM_WriteDxfFloor(benchmark::State& state) {
  build_drawing();
  const BenchFile source("floor_source.dxf"), target("floor.dxf");
  if (krdxf::WriteDrawingDxfByID(source.path().c_str(), 1, kDrawID) != 1) {
    state.SkipWithError("the writer failed");
    return;
  }
  std::vector<char> bytes(std::filesystem::file_size(source.path()));
  FILE* in = std::fopen(source.path().c_str(), "rb");
  const bool read = in && std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size();
  if (in) std::fclose(in);
  if (!read) {
    state.SkipWithError("the written file cannot be read");
    return;
  }
  for (auto _ : state) {
    FILE* out = std::fopen(target.path().c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
      if (out) std::fclose(out);
      state.SkipWithError("fwrite failed");
      break;
    }
    std::fclose(out);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_WriteDxfFloor)->Unit(benchmark::kMillisecond);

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
  const BenchFile file("ezdxf_write.dxf");
  time_script(state, "write " + file.path() + " " + std::to_string(kCount));
}
BENCHMARK(BM_EzdxfWrite)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_ReadDxf(benchmark::State& state) {
  const std::string& path = written_file();
  // One read first, untimed: each timed read then replaces a drawing of the
  // same file, as reading one file after another does.
  bxrDxfIn(path.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(bxrDxfIn(path.c_str()));
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ReadDxf)->Unit(benchmark::kMillisecond);

void BM_EzdxfRead(benchmark::State& state) { time_script(state, "read " + written_file()); }
BENCHMARK(BM_EzdxfRead)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// The floor of reading: the file's bytes read once into memory.
void BM_ReadFileBytes(benchmark::State& state) {
  const std::string& path = written_file();
  const uintmax_t size = std::filesystem::file_size(path);
  std::unique_ptr<char[]> bytes(new char[size]);
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f || std::fread(bytes.get(), 1, size, f) != size) state.SkipWithError("file not read");
    if (f) std::fclose(f);
    benchmark::DoNotOptimize(bytes.get());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

// 50 000 lines on the last of n layers: the layer of every entity is looked
// up by its name, whatever the number of layers.
const std::string& layered_file(int layers) {
  static std::string paths[2];
  std::string& path = paths[layers == 1 ? 0 : 1];
  if (!path.empty()) return path;
  path = temp(("kr_bench_dxf_layers_" + std::to_string(layers) + ".dxf").c_str());
  std::string text = "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n";
  for (int i = 0; i < layers; ++i)
    text += "  0\nLAYER\n  2\nLAYER" + std::to_string(i) + "\n 62\n" + std::to_string(1 + i % 6) +
            "\n  6\nDASHED\n";
  text += "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
  const std::string last = "LAYER" + std::to_string(layers - 1);
  for (int i = 0; i < 50000; ++i)
    text += "  0\nLINE\n  8\n" + last + "\n 10\n" + std::to_string(i) + "\n 20\n0\n 11\n" +
            std::to_string(i) + "\n 21\n1\n";
  text += "  0\nENDSEC\n  0\nEOF\n";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return path;
}

void BM_ReadDxfLayers(benchmark::State& state) {
  bxr_currentdb_free();
  bxr_currentdb_ini(kDrawID);
  const std::string& path = layered_file(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(bxrDxfIn(path.c_str()));
  state.SetItemsProcessed(state.iterations() * 50000);
}
BENCHMARK(BM_ReadDxfLayers)->Arg(1)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return krbench::run_with_ratios(
      argc, argv,
      {{"writing: our writer vs one fwrite of its bytes", "BM_WriteDxf", "BM_WriteDxfFloor",
        false, "<= 3", kCount},
       {"writing: ezdxf vs our writer", "BM_EzdxfWrite/iterations:2/manual_time", "BM_WriteDxf",
        false, ">= 20"},
       {"read, ours / ezdxf (entities a second)", "BM_ReadDxf",
        "BM_EzdxfRead/iterations:2/manual_time", true, ">= 10", kCount},
       {"read, ours / one plain read (time)", "BM_ReadDxf", "BM_ReadFileBytes", false, "<= 20"},
       {"read 50 000 lines, 20 000 layers / one layer (time)", "BM_ReadDxfLayers/20000",
        "BM_ReadDxfLayers/1", false, "about 1"}});
}

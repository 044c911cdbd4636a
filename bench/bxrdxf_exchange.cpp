// Writing and reading a drawing of 100 000 entities (lines, circles and arcs
// in turn) as DXF, beside ezdxf doing the same in the same run: ezdxf writes
// the same drawing (tests/scripts/ezdxf_bench.py, the same rule for the
// elements) and reads the file our writer made. The ezdxf figures are the
// script's own time, without the interpreter's start. Writing is also set
// against its byte floor, one fwrite of the very bytes the writer produced,
// and reading against one plain read of the same file, the floor of any
// reader. Each floor is timed in turns with our writes or reads, one before
// each (after an untimed one, so that it finds the caches as a floor
// measured alone does): the speed of this machine changes over seconds (other programs, the
// host of the virtual machine), and a floor measured on its own, seconds
// before or after, would meet another machine.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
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

// Runs fn apart from the benchmark's own time; the seconds from the moment
// fn returns (the start of the part it times) to its end.
template <typename Fn>
double seconds_apart(benchmark::State& state, Fn fn) {
  state.PauseTiming();
  const std::chrono::steady_clock::time_point start = fn();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  state.ResumeTiming();
  return took.count();
}

// The byte floor of writing: the bytes of the writer's file, held in memory,
// put into a new file with one fwrite (open and close included, as in the
// writer).
class FwriteFloor {
 public:
  // Writes the current drawing with our writer and keeps the file's bytes;
  // false when either fails.
  bool Load(const std::string& source) {
    if (krdxf::WriteDrawingDxfByID(source.c_str(), 1, kDrawID) != 1) return false;
    bytes_.resize(std::filesystem::file_size(source));
    FILE* in = std::fopen(source.c_str(), "rb");
    const bool read = in && std::fread(bytes_.data(), 1, bytes_.size(), in) == bytes_.size();
    if (in) std::fclose(in);
    return read;
  }
  size_t size() const { return bytes_.size(); }
  // False when the bytes did not all reach the file.
  bool operator()(const std::string& target) const {
    FILE* out = std::fopen(target.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(bytes_.data(), 1, bytes_.size(), out) == bytes_.size();
    return std::fclose(out) == 0 && written;
  }

 private:
  std::vector<char> bytes_;
};

// Each timed write follows two fwrites of its bytes, the second timed apart
// and reported as fwrite_s (seconds a write): the two sides of the writer's
// ratio are measured in the same moments, and the floor, as when measured
// alone, after an fwrite like itself.
void BM_WriteDxf(benchmark::State& state) {
  build_drawing();
  const BenchFile file("write.dxf"), target("floor.dxf");
  FwriteFloor floor;
  if (!floor.Load(file.path())) {
    state.SkipWithError("the writer's file cannot be read");
    return;
  }
  double floor_seconds = 0;
  for (auto _ : state) {
    bool written = false;
    floor_seconds += seconds_apart(state, [&] {
      written = floor(target.path());
      const auto start = std::chrono::steady_clock::now();
      written = floor(target.path()) && written;
      return start;
    });
    if (!written) {
      state.SkipWithError("fwrite failed");
      break;
    }
    benchmark::DoNotOptimize(krdxf::WriteDrawingDxfByID(file.path().c_str(), 1, kDrawID));
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(file.path())));
  state.counters["fwrite_s"] =
      benchmark::Counter(floor_seconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WriteDxf)->Unit(benchmark::kMillisecond);

// Fwrites alone, one after another, for comparison.
void BM_WriteDxfFloor(benchmark::State& state) {
  build_drawing();
  const BenchFile source("floor_source.dxf"), target("floor.dxf");
  FwriteFloor floor;
  if (!floor.Load(source.path())) {
    state.SkipWithError("the writer's file cannot be read");
    return;
  }
  for (auto _ : state)
    if (!floor(target.path())) {
      state.SkipWithError("fwrite failed");
      break;
    }
  state.SetItemsProcessed(state.iterations() * kCount);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(floor.size()));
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

// The floor of reading: the file's bytes read once into memory, with one
// fread into a buffer held for all reads.
class PlainRead {
 public:
  explicit PlainRead(const std::string& path)
      : path_(path), size_(std::filesystem::file_size(path)), bytes_(new char[size_]) {}
  uintmax_t size() const { return size_; }
  // False when the file could not be read whole.
  bool operator()() {
    FILE* f = std::fopen(path_.c_str(), "rb");
    const bool read = f && std::fread(bytes_.get(), 1, size_, f) == size_;
    if (f) std::fclose(f);
    benchmark::DoNotOptimize(bytes_.get());
    return read;
  }

 private:
  std::string path_;
  uintmax_t size_;
  std::unique_ptr<char[]> bytes_;
};

// Each timed read follows two plain reads of the same file, the second
// timed apart and reported as plain_read_s (seconds a read): the two sides
// of the read's ratio are measured in the same moments, and the floor, as
// when measured alone, after a plain read like itself.
void BM_ReadDxf(benchmark::State& state) {
  const std::string& path = written_file();
  PlainRead plain(path);
  // One read first, untimed: each timed read then replaces a drawing of the
  // same file, as reading one file after another does.
  bxrDxfIn(path.c_str());
  double plain_seconds = 0;
  for (auto _ : state) {
    bool read = false;
    plain_seconds += seconds_apart(state, [&] {
      read = plain();
      const auto start = std::chrono::steady_clock::now();
      read = plain() && read;
      return start;
    });
    if (!read) {
      state.SkipWithError("file not read");
      break;
    }
    benchmark::DoNotOptimize(bxrDxfIn(path.c_str()));
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  state.counters["plain_read_s"] =
      benchmark::Counter(plain_seconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReadDxf)->Unit(benchmark::kMillisecond);

void BM_EzdxfRead(benchmark::State& state) { time_script(state, "read " + written_file()); }
BENCHMARK(BM_EzdxfRead)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// Plain reads alone, one after another, for comparison: each finds in the
// caches what the one before left there.
void BM_ReadFileBytes(benchmark::State& state) {
  PlainRead plain(written_file());
  for (auto _ : state)
    if (!plain()) {
      state.SkipWithError("file not read");
      break;
    }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(plain.size()));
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
      {{"writing: our writer vs one fwrite of its bytes", "BM_WriteDxf", "BM_WriteDxf", false,
        "<= 3", kCount, "fwrite_s"},
       {"writing: our writer vs fwrites alone", "BM_WriteDxf", "BM_WriteDxfFloor", false,
        "none, for comparison"},
       {"writing: ezdxf vs our writer", "BM_EzdxfWrite/iterations:2/manual_time", "BM_WriteDxf",
        false, ">= 20"},
       {"read, ours / ezdxf (entities a second)", "BM_ReadDxf",
        "BM_EzdxfRead/iterations:2/manual_time", true, ">= 10", kCount},
       {"read, ours / one plain read (time)", "BM_ReadDxf", "BM_ReadDxf", false, "<= 20", 0,
        "plain_read_s"},
       {"read, ours / plain reads alone (time)", "BM_ReadDxf", "BM_ReadFileBytes", false,
        "none, for comparison"},
       {"read 50 000 lines, 20 000 layers / one layer (time)", "BM_ReadDxfLayers/20000",
        "BM_ReadDxfLayers/1", false, "about 1"}});
}

// Throughput of the block codec on 16 KiB blocks of parts data text, of
// drawing program text and of random bytes, each beside memcpy of the same
// bytes in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "codec.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Appends printf-formatted text (formats of this file only).
template <class... Args>
void add(std::string& s, const char* format, Args... args) {
  char line[256];
  int n = std::snprintf(line, sizeof line, format, args...);
  if (n > 0) s.append(line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1);
}

// Parts data text: variable and size-table lines of a bolt family.
Bytes parts_data_text() {
  std::mt19937 rng(1);
  std::string s = "[BXRDATA]\r\n[VAR]\r\n";
  for (unsigned v = 1; s.size() < bxr::kBlockSize; ++v) {
    add(s, "W%u,d%u,0,%u,\"%%.1f\",0\r\n", v, v, static_cast<unsigned>(rng() % 3));
    if (v % 8 == 0) {
      add(s, "ROW,M%ux%u", v, static_cast<unsigned>(10 + rng() % 90));
      for (int c = 0; c < 12; ++c)
        add(s, ",%u.%u", static_cast<unsigned>(rng() % 200), static_cast<unsigned>(rng() % 10));
      s += "\r\n";
    }
  }
  return Bytes(s.begin(), s.begin() + bxr::kBlockSize);
}

// Drawing program text: commands with coordinates and expressions.
Bytes program_text() {
  std::mt19937 rng(2);
  static const char* cmds[] = {"LINE", "ARC", "CIRCLE", "MOVE", "HATCH", "DIM"};
  std::string s = "[V10]\r\n";
  while (s.size() < bxr::kBlockSize) {
    unsigned r[6];
    for (auto& x : r) x = static_cast<unsigned>(rng());
    add(s, "%s,%u,%u,W%u/2,-W%u,%u.0,0\r\n", cmds[r[0] % 6], r[1] % 8, r[2] % 17, 1 + r[3] % 20,
        1 + r[4] % 20, r[5] % 500);
  }
  return Bytes(s.begin(), s.begin() + bxr::kBlockSize);
}

Bytes random_bytes() {
  std::mt19937 rng(3);
  Bytes b(bxr::kBlockSize);
  for (auto& c : b) c = static_cast<unsigned char>(rng());
  return b;
}

const Bytes& input(int kind) {
  static const Bytes inputs[] = {parts_data_text(), program_text(), random_bytes()};
  return inputs[kind];
}
const char* kind_name(int kind) {
  static const char* names[] = {"parts_data", "program", "random"};
  return names[kind];
}

void BM_Compress(benchmark::State& state) {
  const Bytes& in = input(static_cast<int>(state.range(0)));
  Bytes out(bxr::kMaxCompressed);
  int n = 0;
  for (auto _ : state) {
    n = bxrcompressblock(in.data(), out.data(), static_cast<int>(in.size()));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(std::string(kind_name(static_cast<int>(state.range(0)))) + " ratio " +
                 std::to_string(static_cast<double>(n) / in.size()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}

void BM_Expand(benchmark::State& state) {
  const Bytes& in = input(static_cast<int>(state.range(0)));
  Bytes packed(bxr::kMaxCompressed);
  int n = bxrcompressblock(in.data(), packed.data(), static_cast<int>(in.size()));
  Bytes out(bxr::kBlockSize);
  for (auto _ : state) {
    benchmark::DoNotOptimize(bxrexpandblock(packed.data(), out.data(), n));
    benchmark::ClobberMemory();
  }
  state.SetLabel(kind_name(static_cast<int>(state.range(0))));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}

// Baseline: copying the same 16 KiB.
void BM_Memcpy(benchmark::State& state) {
  const Bytes& in = input(static_cast<int>(state.range(0)));
  Bytes out(in.size());
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(kind_name(static_cast<int>(state.range(0))));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}

BENCHMARK(BM_Compress)->DenseRange(0, 2);
BENCHMARK(BM_Expand)->DenseRange(0, 2);
BENCHMARK(BM_Memcpy)->DenseRange(0, 2);

}  // namespace

// Throughput of the block codec beside zlib on the same 16 KiB blocks in the
// same run: real text (the sample catalog's data, program and catalog texts,
// then English and Japanese technical text) and random bytes. zlib compresses
// at level 6 and inflates, each block on its own through one reused stream;
// memcpy of the same bytes shows the ceiling. The ratios printed at the end
// are the goals: compression at least as fast as zlib level 6, expansion at
// least twice as fast as zlib's inflate.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_ratios.h"
#include "bxrcode_format/codec.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using Blocks = std::vector<Bytes>;

void append_file(Bytes& to, const fs::path& path) {
  FILE* f = std::fopen(path.string().c_str(), "rb");
  if (!f) return;
  unsigned char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) to.insert(to.end(), buf, buf + n);
  std::fclose(f);
}

Blocks split(const Bytes& all) {
  Blocks blocks;
  for (size_t at = 0; at < all.size(); at += bxr::kBlockSize)
    blocks.emplace_back(all.begin() + static_cast<long>(at),
                        all.begin() + static_cast<long>(std::min(all.size(), at + bxr::kBlockSize)));
  return blocks;
}

// The texts of the sample catalog (sections, catalog records, notes) in a
// fixed order, then the technical texts of the codec's tests.
Blocks text_blocks() {
  const fs::path root = KR_SOURCE_DIR;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(root / "samples")) {
    const auto ext = e.path().extension();
    if (e.is_regular_file() && (ext == ".txt" || ext == ".md")) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  files.push_back(root / "container/tests/data/codec/text_en.txt");
  files.push_back(root / "container/tests/data/codec/text_ja.txt");
  Bytes all;
  for (const auto& p : files) append_file(all, p);
  return split(all);
}

Blocks random_blocks() {
  std::mt19937 rng(3);
  Bytes b(2 * bxr::kBlockSize);
  for (auto& c : b) c = static_cast<unsigned char>(rng());
  return split(b);
}

const Blocks& input(int kind) {
  static const Blocks inputs[] = {text_blocks(), random_blocks()};
  return inputs[kind];
}
const char* kind_name(int kind) { return kind == 0 ? "text" : "random"; }

int64_t total_bytes(const Blocks& blocks) {
  int64_t n = 0;
  for (const auto& b : blocks) n += static_cast<int64_t>(b.size());
  return n;
}

void finish(benchmark::State& state, const Blocks& in, int64_t packed) {
  const int64_t total = total_bytes(in);
  state.SetLabel(std::string(kind_name(static_cast<int>(state.range(0)))) + ", " +
                 std::to_string(in.size()) + " blocks, packed to " +
                 std::to_string(total ? 100 * packed / total : 0) + "%");
  state.SetBytesProcessed(state.iterations() * total);
}

Blocks our_packed(const Blocks& in) {
  Blocks out;
  for (const auto& b : in) {
    Bytes p(bxr::kMaxCompressed);
    p.resize(static_cast<size_t>(bxrcompressblock(b.data(), p.data(), static_cast<int>(b.size()))));
    out.push_back(std::move(p));
  }
  return out;
}

int64_t packed_size(const Blocks& blocks) { return total_bytes(blocks); }

void BM_Compress(benchmark::State& state) {
  const Blocks& in = input(static_cast<int>(state.range(0)));
  Bytes out(bxr::kMaxCompressed);
  for (auto _ : state) {
    for (const auto& b : in) {
      benchmark::DoNotOptimize(bxrcompressblock(b.data(), out.data(), static_cast<int>(b.size())));
      benchmark::ClobberMemory();
    }
  }
  finish(state, in, packed_size(our_packed(in)));
}

void BM_Expand(benchmark::State& state) {
  const Blocks& in = input(static_cast<int>(state.range(0)));
  const Blocks packed = our_packed(in);
  Bytes out(bxr::kBlockSize);
  for (auto _ : state) {
    for (const auto& p : packed) {
      benchmark::DoNotOptimize(bxrexpandblock(p.data(), out.data(), static_cast<int>(p.size())));
      benchmark::ClobberMemory();
    }
  }
  finish(state, in, packed_size(packed));
}

// One zlib pass over a block: reset the stream, then run it to the end.
size_t zlib_pass(z_stream& z, int (*reset)(z_streamp), int (*run)(z_streamp, int), const Bytes& in,
                 Bytes& out) {
  reset(&z);
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  run(&z, Z_FINISH);
  return out.size() - z.avail_out;
}

// zlib at level 6, one stream reset for every block.
struct Deflater {
  z_stream z{};
  Deflater() { deflateInit(&z, 6); }
  ~Deflater() { deflateEnd(&z); }
  size_t pack(const Bytes& in, Bytes& out) { return zlib_pass(z, deflateReset, deflate, in, out); }
};

struct Inflater {
  z_stream z{};
  Inflater() { inflateInit(&z); }
  ~Inflater() { inflateEnd(&z); }
  size_t unpack(const Bytes& in, Bytes& out) { return zlib_pass(z, inflateReset, inflate, in, out); }
};

Blocks zlib_packed(const Blocks& in) {
  Deflater d;
  Blocks out;
  for (const auto& b : in) {
    Bytes p(compressBound(static_cast<uLong>(b.size())));
    p.resize(d.pack(b, p));
    out.push_back(std::move(p));
  }
  return out;
}

void BM_ZlibCompress6(benchmark::State& state) {
  const Blocks& in = input(static_cast<int>(state.range(0)));
  Deflater d;
  Bytes out(compressBound(bxr::kBlockSize));
  for (auto _ : state) {
    for (const auto& b : in) {
      benchmark::DoNotOptimize(d.pack(b, out));
      benchmark::ClobberMemory();
    }
  }
  finish(state, in, packed_size(zlib_packed(in)));
}

void BM_ZlibInflate(benchmark::State& state) {
  const Blocks& in = input(static_cast<int>(state.range(0)));
  const Blocks packed = zlib_packed(in);
  Inflater f;
  Bytes out(bxr::kBlockSize);
  for (auto _ : state) {
    for (const auto& p : packed) {
      benchmark::DoNotOptimize(f.unpack(p, out));
      benchmark::ClobberMemory();
    }
  }
  finish(state, in, packed_size(packed));
}

// Ceiling: copying the same blocks.
void BM_Memcpy(benchmark::State& state) {
  const Blocks& in = input(static_cast<int>(state.range(0)));
  Bytes out(bxr::kBlockSize);
  for (auto _ : state) {
    for (const auto& b : in) {
      std::memcpy(out.data(), b.data(), b.size());
      benchmark::ClobberMemory();
    }
  }
  finish(state, in, total_bytes(in));
}

BENCHMARK(BM_Compress)->DenseRange(0, 1);
BENCHMARK(BM_ZlibCompress6)->DenseRange(0, 1);
BENCHMARK(BM_Expand)->DenseRange(0, 1);
BENCHMARK(BM_ZlibInflate)->DenseRange(0, 1);
BENCHMARK(BM_Memcpy)->DenseRange(0, 1);

}  // namespace

int main(int argc, char** argv) {
  return krbench::run_with_ratios(
      argc, argv,
      {{"compress text, ours / zlib level 6", "BM_Compress/0", "BM_ZlibCompress6/0", true, ">= 1"},
       {"expand text, ours / zlib inflate", "BM_Expand/0", "BM_ZlibInflate/0", true, ">= 2"},
       {"compress random, ours / zlib level 6", "BM_Compress/1", "BM_ZlibCompress6/1", true, "-"},
       {"expand random, ours / zlib inflate", "BM_Expand/1", "BM_ZlibInflate/1", true, "-"}});
}

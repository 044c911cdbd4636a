// Catalog database on generated catalogs of about 10 000, 100 000 and
// 1 000 000 records (1, 10 or 100 classes of 100 makers each, 10 groups per
// maker, 9 items per group): a title search over the whole tree and the level
// list of an item, each beside a plain sequential read of the same file as the
// baseline. The title search prints its ratio to one sequential read of the
// whole file, measured in the same run: a repeated search against a repeated
// read, and the first search of a fresh process against the first read of a
// fresh process (the goal is at most 5 for both). The catalogs live in a
// folder of their own under the temporary folder, removed at exit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bxrbase/settings.h"
#include "bxrbase/strings.h"
#include "bxrbase/catalog_records.h"
#include "catalog/catdb_internal.h"
#include "kr_port.h"

namespace {

struct Catalog {
  std::string dir;
  std::string tdm;
  int deep_item = 0;
  int records = 0;
  explicit Catalog(int classes) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kr-bench-catalog-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    dir = tmpl;
    bxrbase_setmbcp(932);
    use();
    tdm = dir + "/bench.tdm";
    BxrCreateNewCatInfoFile("bench", 932);

    std::vector<CatInfo> recs;
    auto add = [&](int parent, const std::string& title, uint32_t attr) {
      CatInfo r;
      std::memset(&r, 0, sizeof r);
      r.BID = BXRCAT_FILE_RECORD_SIZE * static_cast<int32_t>(recs.size() + 1);
      r.ID = static_cast<int32_t>(recs.size() + 1);
      r.ATTR = attr;
      r.CTIME = r.UTIME = 1;
      std::strncpy(r.TITLE, title.c_str(), sizeof r.TITLE - 1);
      if (parent >= 0) {
        CatInfo& p = recs[static_cast<size_t>(parent)];
        r.PID = p.BID;
        if (p.FCID == 0) {
          p.FCID = r.BID;
        } else {
          // Siblings are added in order: the previous one is the last child.
          CatInfo& prev = recs[static_cast<size_t>(p.RSV1)];
          prev.NID = r.BID;
          r.PREID = prev.BID;
        }
        p.RSV1 = static_cast<int32_t>(recs.size());  // remembers the last child
      } else if (!recs.empty()) {
        CatInfo& prev = recs[static_cast<size_t>(last_top)];
        prev.NID = r.BID;
        r.PREID = prev.BID;
      }
      if (parent < 0) last_top = static_cast<int>(recs.size());
      recs.push_back(r);
      return static_cast<int>(recs.size() - 1);
    };
    for (int c = 0; c < classes; ++c) {
      int cls = add(-1, "Class " + std::to_string(c), 3);
      for (int m = 0; m < 100; ++m) {
        int mk = add(cls, "Maker " + std::to_string(c * 100 + m), 0x43);
        for (int g = 0; g < 10; ++g) {
          int grp = add(mk, "Group " + std::to_string(g), 3);
          for (int i = 0; i < 9; ++i) {
            int it = add(grp, "Item M" + std::to_string(g * 10 + i), 3);
            deep_item = it + 1;
          }
        }
      }
    }
    std::vector<uint8_t> bytes(BXRCAT_FILE_RECORD_SIZE * (recs.size() + 1));
    FILE* f = std::fopen(tdm.c_str(), "rb");
    std::fread(bytes.data(), 1, BXRCAT_FILE_RECORD_SIZE, f);
    std::fclose(f);
    for (size_t i = 0; i < recs.size(); ++i) {
      recs[i].RSV1 = 0;
      bxrCatInfoEncode(&recs[i], bytes.data() + BXRCAT_FILE_RECORD_SIZE * (i + 1));
    }
    f = std::fopen(tdm.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    std::vector<uint8_t> idx(8 * (recs.size() + 1));
    kr_put_le32(idx.data(), static_cast<uint32_t>(recs.size()));
    std::memcpy(idx.data() + 4, "BXR1", 4);
    for (size_t i = 0; i < recs.size(); ++i) {
      kr_put_le32(idx.data() + 8 * (i + 1), static_cast<uint32_t>(i + 1));
      kr_put_le32(idx.data() + 8 * (i + 1) + 4, static_cast<uint32_t>(recs[i].BID));
    }
    f = std::fopen((dir + "/bench.tdi").c_str(), "wb");
    std::fwrite(idx.data(), 1, idx.size(), f);
    std::fclose(f);
    records = static_cast<int>(recs.size());
  }
  ~Catalog() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  // Makes this catalog the process's database.
  void use() const {
    bxrSetDataBasePath(dir.c_str());
    bxrSetDataBaseCatfileName("bench.tdm");
    bxrSetDataBaseStatus(0);
  }
  int last_top = 0;
};

// The catalog of a number of classes, made once and used from then on.
Catalog& catalog(int classes = 10) {
  static std::map<int, std::unique_ptr<Catalog>> made;
  std::unique_ptr<Catalog>& c = made[classes];
  if (!c) c = std::make_unique<Catalog>(classes);
  c->use();
  return *c;
}

int count_visit(void* user, CatInfo*, int) {
  ++*static_cast<int*>(user);
  return 1;
}

// The size of the pieces a search of the whole tree reads the file in; the
// baseline reads in pieces of the same size.
constexpr size_t kPiece =
    static_cast<size_t>(BXRCAT_SEARCH_READ_RECORDS) * BXRCAT_FILE_RECORD_SIZE;

// One sequential read of the whole file through the buffer; the bytes read.
size_t read_whole_file(const std::string& path, std::vector<char>& buf) {
  FILE* f = std::fopen(path.c_str(), "rb");
  size_t total = 0, n;
  while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) total += n;
  std::fclose(f);
  return total;
}

double median(std::vector<double> t) {
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// Medians of the seconds of ours() and of baseline(), run in turns so that
// both meet the same load of the machine.
template <typename Ours, typename Baseline>
std::pair<double, double> medians_in_turns(int runs, Ours ours, Baseline baseline) {
  std::vector<double> a, b;
  for (int i = 0; i < runs; ++i) {
    a.push_back(ours());
    b.push_back(baseline());
  }
  return {median(a), median(b)};
}

template <typename Fn>
double seconds_of(Fn fn) {
  auto start = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What a fresh process does once, timed inside it, on the catalog in the
// folder named: the first title search, or the first sequential read of the
// file (its buffer allocated afresh, as the search allocates its own). Its
// seconds are printed. The program runs itself this way.
int fresh_once(const std::string& what, const char* dir) {
  bxrbase_setmbcp(932);
  bxrSetDataBasePath(dir);
  bxrSetDataBaseCatfileName("bench.tdm");
  bxrSetDataBaseStatus(0);
  size_t n = 0;
  double took = seconds_of([&] {
    if (what == "search") {
      int found = 0;
      BxrSearchReadCatInfo(0, 0, "M97", 0, 0, 0, count_visit, &found);
      n = static_cast<size_t>(found);
    } else {
      std::vector<char> buf(kPiece);
      n = read_whole_file(std::string(dir) + "/bench.tdm", buf);
    }
  });
  std::printf("%.9f %zu\n", took, n);
  return n > 0 ? 0 : 1;
}

// Seconds of a fresh process's first search or read ("search", "read").
double fresh_seconds(const Catalog& c, const char* what) {
  std::error_code failed;
  std::string self = std::filesystem::read_symlink("/proc/self/exe", failed).string();
  if (failed) return 0;
  std::string command = "'" + self + "' --first-" + what + " '" + c.dir + "'";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return 0;
  double took = 0;
  size_t n = 0;
  if (std::fscanf(p, "%lf %zu", &took, &n) != 2) took = 0;
  pclose(p);
  return took;
}

// Ratio lines printed after the table, by the number of records (the last
// run of a benchmark, which Google Benchmark may start several times, wins).
std::map<int, std::vector<std::string>>& ratio_lines() {
  static std::map<int, std::vector<std::string>> lines;
  return lines;
}

std::string ratio_line(const std::string& label, double ratio, const char* baseline,
                       const char* goal) {
  char line[256];
  std::snprintf(line, sizeof line, "  %-52s %8.3f x %s   (goal: %s)", label.c_str(), ratio,
                baseline, goal);
  return line;
}

// Argument: the number of classes (1, 10, 100: about 10 k, 100 k, 1 M records).
// The title search of the whole tree against one sequential read of the same
// file, both repeated in this process, and both as the first of a fresh
// process (the search of a program that has just started, against a read of
// a program that has just started). The file is in the system's cache for
// all of them.
void BM_TitleSearchWholeTree(benchmark::State& state) {
  Catalog& c = catalog(static_cast<int>(state.range(0)));
  std::vector<char> buf(kPiece);
  // Measured once for each catalog, however often the benchmark is started.
  static std::map<int, std::pair<double, double>> fresh;
  if (!fresh.count(c.records)) {
    fresh[c.records] = medians_in_turns(
        11, [&] { return fresh_seconds(c, "search"); }, [&] { return fresh_seconds(c, "read"); });
  }
  auto [first, first_read] = fresh[c.records];
  int found = 0;
  for (auto _ : state) {
    found = 0;
    BxrSearchReadCatInfo(0, 0, "M97", 0, 0, 0, count_visit, &found);
    benchmark::DoNotOptimize(found);
  }
  auto [search, read] = medians_in_turns(
      15,
      [&] {
        return seconds_of([&] {
          int n = 0;
          BxrSearchReadCatInfo(0, 0, "M97", 0, 0, 0, count_visit, &n);
          benchmark::DoNotOptimize(n);
        });
      },
      [&] { return seconds_of([&] { benchmark::DoNotOptimize(read_whole_file(c.tdm, buf)); }); });
  state.counters["records"] = c.records;
  state.counters["found"] = found;
  state.counters["seq_read_ms"] = read * 1e3;
  state.counters["first_ms"] = first * 1e3;
  state.counters["first_read_ms"] = first_read * 1e3;
  state.counters["x_seq_read"] = search / read;
  state.counters["x_seq_read_first"] = first / first_read;
  const std::string size = std::to_string(c.records) + " records";
  ratio_lines()[c.records] = {
      ratio_line("title search, first in a process, " + size, first / first_read,
                 "first read in a process", "<= 5"),
      ratio_line("title search, repeated, " + size, search / read, "repeated read", "<= 5"),
      ratio_line("title search, first in a process, " + size, first / read, "repeated read",
                 "none, for comparison"),
  };
}
BENCHMARK(BM_TitleSearchWholeTree)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_LevelListOfDeepItem(benchmark::State& state) {
  Catalog& c = catalog();
  for (auto _ : state) {
    BxrCatInfoList list;
    int n = bxrGetCatInfoListByCatID(0, c.deep_item, &list);
    benchmark::DoNotOptimize(n);
    BxrCatInfoList_Free(&list);
  }
}
BENCHMARK(BM_LevelListOfDeepItem)->Unit(benchmark::kMicrosecond);

// Baseline: reading the whole catalog file sequentially.
void BM_BaselineSequentialRead(benchmark::State& state) {
  Catalog& c = catalog();
  std::vector<char> buf(kPiece);
  for (auto _ : state) benchmark::DoNotOptimize(read_whole_file(c.tdm, buf));
}
BENCHMARK(BM_BaselineSequentialRead)->Unit(benchmark::kMillisecond);

// Baseline: one open, seek and read of a record, as each step of a list does.
void BM_BaselineOneRecordRead(benchmark::State& state) {
  Catalog& c = catalog();
  uint8_t rec[BXRCAT_FILE_RECORD_SIZE];
  for (auto _ : state) {
    FILE* f = std::fopen(c.tdm.c_str(), "rb");
    std::fseek(f, BXRCAT_FILE_RECORD_SIZE * 5000, SEEK_SET);
    benchmark::DoNotOptimize(std::fread(rec, 1, sizeof rec, f));
    std::fclose(f);
  }
}
BENCHMARK(BM_BaselineOneRecordRead)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strncmp(argv[1], "--first-", 8) == 0) {
    return fresh_once(argv[1] + 8, argv[2]);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!ratio_lines().empty()) {
    std::printf("\nRatios (same run):\n");
    for (const auto& [records, lines] : ratio_lines()) {
      for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    }
  }
  return 0;
}

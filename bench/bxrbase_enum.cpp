// Enumerating every size of a family and counting its sizes: the bundled
// sample family (hexagon bolts, 500 sizes) and a generated family of 1 000
// rows with three choice variables (8 000 sizes). The baseline reads the
// parts data of the same file once, so the difference is what the walk
// costs. Items are sizes reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_temp.h"
#include "bxrcode/bxrcode.h"
#include "bxrbase/data_records.h"
#include "bxrbase/enum_records.h"

namespace {

namespace fs = std::filesystem;

// Creates the temporary working folder on the first call only, and shares it between the packed
// data files and the section texts that `pack` writes into it.
fs::path work_dir() {
  static const fs::path dir = [] {
    fs::path d = krbench::TempPath("enum");
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// Removes any earlier data file, then compresses each section into `dat` under its own name, after
// first writing that section to a text file of the same name. It stops at the first write that
// does not return 1 and reports false.
bool pack(const fs::path& dat, const std::vector<std::pair<std::string, std::string>>& sections) {
  fs::remove(dat);
  for (const auto& [name, text] : sections) {
    fs::path src = work_dir() / (name + ".txt");
    std::ofstream(src, std::ios::binary) << text;
    if (WriteBxrCpmpressFile(1, src.string().c_str(), dat.string().c_str(), name.c_str()) != 1)
      return false;
  }
  return true;
}

// Packs every `.txt` file of the sample folder as a section named after the file's stem. The paths
// are sorted so the section order stays fixed from run to run.
const std::string& sample_file() {
  static std::string file = [] {
    fs::path folder =
        fs::path(__FILE__).parent_path().parent_path() / "samples" / "iso4017_hexbolt";
    std::vector<fs::path> texts;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().extension() == ".txt") texts.push_back(e.path());
    std::sort(texts.begin(), texts.end());
    std::vector<std::pair<std::string, std::string>> sections;
    for (const auto& t : texts) {
      std::ifstream in(t, std::ios::binary);
      sections.emplace_back(t.stem().string(), std::string(std::istreambuf_iterator<char>(in), {}));
    }
    fs::path dat = work_dir() / "iso4017.dat";
    // If packing fails, the stored path is empty, and every benchmark then passes that empty path
    // on.
    return pack(dat, sections) ? dat.string() : std::string();
  }();
  return file;
}

// 1 000 rows; three choice variables of two values each, as question data.
const std::string& large_file() {
  static std::string file = [] {
    const int rows = 1000;
    // The `S=` count is built from `rows`, so it matches the number of lines written to both the
    // `PARTS_SET` and the `PARTS_DATA` sections below.
    std::string t = "[DATA]\r\n[PROPERTY]\r\nV=4\r\nS=" + std::to_string(rows) +
                    "\r\nL=0\r\nI=S?A-?B-?C-?D\r\n[PROPERTY_END]\r\n[VAR]\r\n"
                    "1=A,0,1,0,1,,0,,,,0,0,-1,0,'Size'\r\n"
                    "2=B,2,1,1,,,0,,,,0,0,-1,0,'Finish'\r\n"
                    "3=C,2,1,1,,,0,,,,0,0,-1,0,'Material'\r\n"
                    "4=D,2,1,1,,,0,,,,0,0,-1,0,'Grade'\r\n[VAR_END]\r\n[CUSTOM]\r\n"
                    "2=plain;coated;\r\n3=steel;brass;\r\n4=A;B;\r\n[CUSTOM_END]\r\n[PARTS_SET]\r\n";
    // Writes one `PARTS_SET` line for each row, numbered from 1; row 0 gets `,,,1,,0,`.
    for (int i = 0; i < rows; ++i) t += ",,," + std::to_string(i + 1) + ",,0,\r\n";
    t += "[PARTS_SET_END]\r\n[PARTS_DATA]\r\n";
    // Row `i` is named `S<i>`, holds `i` as its value, and takes the first entry of each choice
    // list; for example, `i = 7` gives `S7`, `7`, `plain`, `steel`, `A`.
    for (int i = 0; i < rows; ++i) {
      // Appended piece by piece: a chain of temporaries here trips a false
      // -Wrestrict of GCC 12.
      const std::string n = std::to_string(i);
      t.append("S").append(n).append("\t").append(n).append("\tplain\tsteel\tA\r\n");
    }
    t += "[PARTS_DATA_END]\r\n[DATA_END]\r\n";
    fs::path dat = work_dir() / "large.dat";
    return pack(dat, {{"BXRDATA", t}}) ? dat.string() : std::string();
  }();
  return file;
}

// Argument 0 selects the bundled sample, and any other value selects the generated file.
const std::string& file_of(int which) { return which == 0 ? sample_file() : large_file(); }

// Each call of `count_line` adds one to this counter. `BM_EnumerateSizes` resets it, so it holds
// the number of reports made over all iterations.
int64_t g_lines = 0;
void count_line(int64_t, void*, int64_t) { ++g_lines; }
void ignore(int64_t, void*, int64_t) {}

void BM_ReadPartsData(benchmark::State& state) {
  const std::string& file = file_of(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bxrcurrentdb db;
    bxrcurrentdbini(1000, &db);
    benchmark::DoNotOptimize(bxrgetdatafromfile(&db, file.c_str(), "BXRDATA", 4));
    bxrcurrentdbfree(&db);
  }
}
BENCHMARK(BM_ReadPartsData)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EnumerateSizes(benchmark::State& state) {
  const std::string& file = file_of(static_cast<int>(state.range(0)));
  // One enumeration record is allocated on the heap and reused by every iteration; it is deleted
  // only after timing ends.
  auto* e = new BxrPartsEnumInfo{};
  CatInfo info{};
  info.ID = 4;
  g_lines = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(bxrGetPartsIndexList(&info, file.c_str(), e, count_line, 1));
  // `g_lines` totals every iteration's reports, so the items rate is the number of sizes reported
  // per second.
  state.SetItemsProcessed(g_lines);
  delete e;
}
BENCHMARK(BM_EnumerateSizes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CountSizes(benchmark::State& state) {
  const std::string& file = file_of(static_cast<int>(state.range(0)));
  CatInfo info{};
  info.ID = 4;
  for (auto _ : state) {
    // A fresh zeroed record is made in each iteration, so no count is carried from one call to the
    // next.
    BxrPartsCountInfo c{};
    c.combine = 1;
    benchmark::DoNotOptimize(bxrGetPartsCount(&info, file.c_str(), &c, ignore));
  }
}
BENCHMARK(BM_CountSizes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Opening a list file of 5 000 rows (read, parse, rows into the list) beside
// only reading the same file into memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "kr_port.h"
#include "list_file.h"
#include "list_text_io.h"

namespace {

const std::string& ListPath() {
  static const std::string path = [] {
    krpartslist::PartsList list;
    for (int i = 0; i < 5000; ++i) {
      const std::string model = "M8x" + std::to_string(20 + i);
      krpartslist::AddPartsRow(&list, 0, 1203, "Pellam", "bolt/hex", model.c_str(),
                               "CATID=1205\tROW=3\tVIEW=1", "d=8\nl=20", "https://x", "4", "",
                               "D-100", krpartslist::kMergeNever, 0);
    }
    krpartslist::ListFileOut out;
    const std::string p = std::string(P_tmpdir) + "/bench_partslist_5000.krl";
    krpartslist::WriteTextFileReplacing(p.c_str(), krpartslist::FormatPartsListFile(list, out));
    return p;
  }();
  return path;
}

void BM_ReadFileIntoMemory(benchmark::State& state) {
  const std::string& path = ListPath();
  for (auto _ : state) {
    std::string bytes;
    krpartslist::ReadTextFile(path.c_str(), &bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_ReadFileIntoMemory)->Unit(benchmark::kMillisecond);

void BM_OpenListFile5000Rows(benchmark::State& state) {
  kr_set_mbcp(932);
  const std::string& path = ListPath();
  for (auto _ : state) {
    krpartslist::ListFileContent content;
    krpartslist::ReadPartsListFileContent(path.c_str(), &content);
    krpartslist::PartsList list;
    krpartslist::AddRowsFromRowMap(&list, content.rows);
    benchmark::DoNotOptimize(list.RowCount());
  }
}
BENCHMARK(BM_OpenListFile5000Rows)->Unit(benchmark::kMillisecond);

}  // namespace

// Opening a list file of 5 000 rows (read, parse, rows into the list) and
// importing a CSV file of 100 000 rows (4.8 MB: read, parse, rows into the
// list) beside only reading the same files into memory; releasing the rows
// of that import, as closing the window does, beside the import.
//
// Memory freed by one round is kept for the next (glibc would otherwise hand
// it back and fault fresh pages in every round, which on a loaded machine
// measures the machine rather than the reader). The files get unique names
// in the temporary folder and are removed at the end.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench_ratios.h"
#include "kr_port.h"
#include "list_csv.h"
#include "list_file.h"
#include "list_text_io.h"

namespace {

std::string g_list_path;
std::string g_csv_path;

// A new empty file with a unique name ending in `suffix`; empty on failure.
std::string UniqueTempFile(const char* stem, const char* suffix) {
  std::string name = std::string(P_tmpdir) + "/" + stem + "_XXXXXX" + suffix;
  const int fd = mkstemps(name.data(), static_cast<int>(std::string(suffix).size()));
  if (fd < 0) return "";
  close(fd);
  return name;
}

void WriteListFile() {
  krpartslist::PartsList list;
  for (int i = 0; i < 5000; ++i) {
    const std::string model = "M8x" + std::to_string(20 + i);
    krpartslist::AddPartsRow(&list, 0, 1203, "Pellam", "bolt/hex", model.c_str(),
                             "CATID=1205\tROW=3\tVIEW=1", "d=8\nl=20", "https://x", "4", "",
                             "D-100", krpartslist::kMergeNever, 0);
  }
  krpartslist::ListFileOut out;
  g_list_path = UniqueTempFile("kr_bench_partslist", ".krl");
  krpartslist::WriteTextFileReplacing(g_list_path.c_str(),
                                      krpartslist::FormatPartsListFile(list, out));
}

// 100 000 records of about 48 bytes, as the list writes them.
void WriteCsvFile() {
  std::string bytes = "No,Code,Name,Model,Qty,Maker,Drawing,Remarks\r\n";
  for (int i = 1; i <= 100000; ++i) {
    const std::string n = std::to_string(i);
    bytes += n + ",\"C-" + n + "\",\"bolt\",\"M8x" + std::to_string(20 + i % 80) + "\",\"  " +
             std::to_string(1 + i % 9) + "\",\"Pellam\",\"D-1\",\"\"\r\n";
  }
  g_csv_path = UniqueTempFile("kr_bench_partslist", ".csv");
  krpartslist::WriteTextFileReplacing(g_csv_path.c_str(), bytes);
}

void ReadOnly(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    std::string bytes;
    krpartslist::ReadTextFile(path.c_str(), &bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
}

void BM_ReadListFile(benchmark::State& state) { ReadOnly(state, g_list_path); }
BENCHMARK(BM_ReadListFile)->Unit(benchmark::kMillisecond);

void BM_OpenListFile5000Rows(benchmark::State& state) {
  kr_set_mbcp(932);
  for (auto _ : state) {
    krpartslist::ListFileContent content;
    krpartslist::ReadPartsListFileContent(g_list_path.c_str(), &content);
    krpartslist::PartsList list;
    krpartslist::AddRowsFromTexts(&list, content.text, content.rows);
    benchmark::DoNotOptimize(list.RowCount());
  }
}
BENCHMARK(BM_OpenListFile5000Rows)->Unit(benchmark::kMillisecond);

void BM_ReadCsvFile(benchmark::State& state) { ReadOnly(state, g_csv_path); }
BENCHMARK(BM_ReadCsvFile)->Unit(benchmark::kMillisecond);

// What the CSV input command does between the file dialog and showing the
// rows: read, parse into a row map, rows into the list.
void BM_ImportCsv100000Rows(benchmark::State& state) {
  kr_set_mbcp(932);
  for (auto _ : state) {
    std::string bytes;
    krpartslist::ReadTextFile(g_csv_path.c_str(), &bytes);
    KRCommPartsRowMap* rows = krpartslist::RowMapNew();
    krpartslist::ParsePartsListCsv(bytes, "(text)", rows);
    krpartslist::PartsList list;
    krpartslist::AddRowsFromRowMap(&list, rows);
    krpartslist::RowMapDelete(rows);
    benchmark::DoNotOptimize(list.RowCount());
  }
}
BENCHMARK(BM_ImportCsv100000Rows)->Unit(benchmark::kMillisecond);

// What closing the window does to the rows of that import: every row and its
// record released (the list view holds none). The list is filled outside the
// timing.
void BM_CloseList100000Rows(benchmark::State& state) {
  kr_set_mbcp(932);
  std::string bytes;
  krpartslist::ReadTextFile(g_csv_path.c_str(), &bytes);
  for (auto _ : state) {
    state.PauseTiming();
    auto list = std::make_unique<krpartslist::PartsList>();
    KRCommPartsRowMap* rows = krpartslist::RowMapNew();
    krpartslist::ParsePartsListCsv(bytes, "(text)", rows);
    krpartslist::AddRowsFromRowMap(list.get(), rows);
    krpartslist::RowMapDelete(rows);
    state.ResumeTiming();
    krpartslist::ClearAllRows(list.get());
    list.reset();
  }
}
BENCHMARK(BM_CloseList100000Rows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  WriteListFile();
  WriteCsvFile();
  const int result = krbench::run_with_ratios(
      argc, argv,
      {{"list file, 5 000 rows: open / read", "BM_OpenListFile5000Rows", "BM_ReadListFile", false,
        "<= 10x", 5000},
       {"CSV, 100 000 rows: import / read", "BM_ImportCsv100000Rows", "BM_ReadCsvFile", false,
        "near linear, small constant", 100000},
       {"CSV, 100 000 rows: close / import", "BM_CloseList100000Rows", "BM_ImportCsv100000Rows",
        false, "a small part of the import", 100000}});
  std::remove(g_list_path.c_str());
  std::remove(g_csv_path.c_str());
  return result;
}

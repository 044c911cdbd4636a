// The sample catalog's part families for benchmarks: each family folder's
// section texts packed into one data file (once per family and run, in the
// run's own temporary folder).
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_temp.h"
#include "bxrcode.h"

namespace krbench {

inline std::filesystem::path SamplesFolder() {
  return std::filesystem::path(KR_SOURCE_DIR) / "samples";
}

// The families: the sample folders that hold a parts data section.
inline std::vector<std::string> SampleFamilies() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(SamplesFolder()))
    if (std::filesystem::exists(e.path() / "BXRDATA.txt")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The family's data file, packed from its section texts in name order.
inline const std::string& PackedSampleFamily(const std::string& family) {
  static std::map<std::string, std::string> packed;
  auto it = packed.find(family);
  if (it != packed.end()) return it->second;
  namespace fs = std::filesystem;
  const fs::path dat = TempPath(family + ".dat");
  std::vector<fs::path> texts;
  for (const auto& e : fs::directory_iterator(SamplesFolder() / family))
    if (e.path().extension() == ".txt") texts.push_back(e.path());
  std::sort(texts.begin(), texts.end());
  for (const auto& t : texts)
    WriteBxrCpmpressFile(1, t.string().c_str(), dat.string().c_str(), t.stem().string().c_str());
  return packed.emplace(family, dat.string()).first->second;
}

}  // namespace krbench

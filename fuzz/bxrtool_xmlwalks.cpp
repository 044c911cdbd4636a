// fuzz-runs: 300
// The maintenance tool's walks of XML files that come from elsewhere: the
// model-number comparison and matching over a product's index, a trading
// company's list and the matching list, and the catalog links of the
// parts-info link file. Any three files (the input's parts between NUL
// bytes) are read or refused; every comparison match is a product entry
// found in the sorted partner list, and a matching run counts no more
// matches than entries.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kr_port.h"
#include "model_compare.h"
#include "model_matching.h"
#include "parts_links.h"

namespace {

// A folder of this process for the three files, removed at exit.
std::string g_folder;

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(g_folder, ignored);
}

const std::string& Folder() {
  if (g_folder.empty()) {
    char name[] = "/tmp/kr_fuzz_xmlwalks_XXXXXX";
    if (!mkdtemp(name)) std::abort();
    g_folder = std::string(name) + "/";
    std::atexit(RemoveFolder);
  }
  return g_folder;
}

void Write(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 32768) return 0;
  kr_set_mbcp(932);
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  for (size_t at = 0; parts.size() < 3;) {
    const size_t nul = input.find('\0', at);
    parts.push_back(input.substr(at, nul == std::string::npos ? std::string::npos : nul - at));
    if (nul == std::string::npos) break;
    at = nul + 1;
  }
  parts.resize(3);
  krtool::MatchSettings s;
  s.path1 = Folder() + "file1.xml";
  s.path2 = Folder() + "file2.xml";
  s.path3 = Folder() + "file3.xml";
  Write(s.path1, parts[0]);
  Write(s.path2, parts[1]);
  Write(s.path3, parts[2]);

  std::vector<krtool::ModelEntry> partner;
  krtool::ReadModelNumberList(s.path2, "Row/SYHSCD", std::string(), &partner);
  krtool::SortModelEntries(&partner);
  for (const krtool::ModelEntry& m : krtool::CompareModelNumberFiles(s.path1, s.path2, {}))
    if (krtool::FindModelNumber(partner, krtool::ModelKey(m.model)) < 0) std::abort();

  for (const std::string& path : {s.path1, s.path3}) {
    std::vector<krtool::CatalogLink> links;
    for (long id : {1L, 7L, 98L, 99L}) krtool::ReadCatalogLinks(path, id, &links);
    for (const krtool::CatalogLink& l : links)
      if (l.url.size() > size || l.title.size() > size) std::abort();
  }

  s.condition_tag = "\x83\x81\x81[\x83J\x96\xbc";  // メーカ名
  s.condition_data = "\x83~\x83X\x83~";            // ミスミ
  s.compare_tag = "\x83\x81\x81[\x83J\x95i\x94\xd4";  // メーカ品番
  s.mapping_tag = "\x94\xbc\x8ap\x83T\x83v\x83\x89\x83" "C\x83\x84\x95i\x94\xd4";  // 半角サプライヤ品番
  s.clear_maker_entries = data[0] & 1;
  const krtool::MatchOutcome r =
      krtool::RunModelNumberMatching(s, "2026\x94N12\x8c\x8e" "14\x93\xfa\x81@09:05:00");
  if (r.matched < 0 || r.matched > r.entries) std::abort();
  return 0;
}

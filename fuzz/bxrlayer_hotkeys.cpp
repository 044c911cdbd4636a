// Fuzz target: the parts hot-key file (krhotkey.ini of the sysinfo folder)
// with any bytes: the hot keys of its index with their stored parts, the
// combo lines made of them and the names read back from those lines, and
// the parts ID looked up again under each name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catalog_dialog_rules.h"
#include "fuzz_profile.h"
#include "user_data_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  krfuzz::use_profile(data, size);
  const std::string file = "C:\\u\\sysinfo\\krhotkey.ini";
  std::vector<std::string> lines;
  for (const krbrowser::HotKey& k : krbrowser::ReadHotKeys(file)) {
    lines.push_back(krbrowser::HotKeyComboLine(k.name, k.title, k.model));
    krbrowser::HotKeyPartsID(file, krbrowser::HotKeyNameOfLine(lines.back()));
  }
  krbrowser::HotKeyDropWidth(lines);
  return 0;
}

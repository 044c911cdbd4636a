// Fuzz target: the recent parts file (Recent.ini of the sysinfo folder) with
// any bytes: every entry read back, its menu text, and the place a part of
// the first entry's catalog item and model would be recorded. Every run reads
// some three hundred values, so the bounded pass takes fewer.
// fuzz-runs: 2000
#include <cstddef>
#include <cstdint>

#include "fuzz_profile.h"
#include "user_data_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  krfuzz::use_profile(data, size);
  const std::string file = "C:\\u\\sysinfo\\Recent.ini";
  for (int n = 1; n <= krbrowser::kRecentPartsEntries; ++n) krbrowser::RecentPartText(file, n);
  const krbrowser::RecentPart first = krbrowser::ReadRecentPart(file, 1);
  krbrowser::FindRecentSlot(file, first.title, first.model);
  return 0;
}

// fuzz-runs: 2000
// Catalog search replies from the online service: the input with the
// success marker behind it (or as it stands when its first byte is odd).
// Every entry read has a title of less than 1024 bytes, and no more entries
// than the records the file can hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "parts_search_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size == 0 || (data[0] & 1) == 0) bytes += krbrowser::kSearchReplyMarker;
  const std::string path = krfuzz::scratch("catsearch.tmp");
  if (!krfuzz::put(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) return 0;
  std::vector<krbrowser::CatSearchEntry> entries;
  if (!krbrowser::ReadCatSearchReply(path.c_str(), &entries)) return 0;
  // A record with a title takes at least 9 bytes after the 4-byte lead.
  if (bytes.size() < 12 && !entries.empty()) std::abort();
  if (!entries.empty() && entries.size() > (bytes.size() - 12) / 9) std::abort();
  for (const auto& e : entries)
    if (e.title.size() >= 1024) std::abort();
  return 0;
}

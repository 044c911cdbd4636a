// fuzz-runs: 2000
// Record-form parts search replies from the online service: the input with
// the success marker behind it (or as it stands when its first byte is odd,
// so that files without the marker are tried as well). No more columns than
// the count asks and 101 at most, no text of 1024 bytes or more, every row
// with a non-blank parts ID.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bxrbase/strings.h"
#include "fuzz_files.h"
#include "parts_search_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bxrbase_setmbcp(932);
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size == 0 || (data[0] & 1) == 0) bytes += krbrowser::kSearchReplyMarker;
  if (bytes.compare(0, 8, krbrowser::kTaggedReplyLead) == 0) bytes[0] = 'X';
  const std::string path = krfuzz::scratch("records.tmp");
  if (!krfuzz::put(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) return 0;
  krbrowser::PartsSearchReply reply;
  if (!krbrowser::ReadPartsSearchReply(path.c_str(), &reply)) return 0;
  if (reply.tagged || reply.verno != 0 || reply.sumcount != 0) std::abort();
  int32_t n = 0;
  if (size >= 4) std::memcpy(&n, data, 4);
  if (reply.columns.size() > static_cast<size_t>(krbrowser::kMaxRecordColumns)) std::abort();
  if (!reply.columns.empty() && reply.columns.size() > static_cast<size_t>(n)) std::abort();
  for (const auto& column : reply.columns)
    if (column.title.size() >= krbrowser::kSearchTextSize) std::abort();
  for (const auto& row : reply.rows) {
    if (bxrIsStrNullSpace(row.parts_id.c_str()) || row.parts_id.size() >= krbrowser::kSearchTextSize)
      std::abort();
    for (const auto& cell : row.cells)
      if (cell.size() >= krbrowser::kSearchTextSize) std::abort();
  }
  return 0;
}

// fuzz-runs: 2000
// Tagged parts search replies from the online service: the input becomes the
// elements between the "BXRSP001" lead and the success marker. Every row
// must have a non-blank parts ID and fields that fit their 1024 bytes, and
// the paging figures of any reply must stay in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bxrbase/strings.h"
#include "fuzz_files.h"
#include "parts_search_reply.h"
#include "parts_search_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bxrbase_setmbcp(932);
  std::string bytes = std::string(krbrowser::kTaggedReplyLead) +
                      std::string(reinterpret_cast<const char*>(data), size) +
                      krbrowser::kSearchReplyMarker;
  const std::string path = krfuzz::scratch("tagged.tmp");
  if (!krfuzz::put(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) return 0;
  krbrowser::PartsSearchReply reply;
  if (!krbrowser::ReadPartsSearchReply(path.c_str(), &reply) || !reply.tagged) std::abort();
  for (size_t i = 0; i < reply.rows.size(); ++i) {
    const krbrowser::SearchRow& row = reply.rows[i];
    if (row.number != static_cast<int>(i) || row.cells.empty()) std::abort();
    if (row.parts_id.size() >= krbrowser::kSearchTextSize || bxrIsStrNullSpace(row.parts_id.c_str()))
      std::abort();
    if (row.url.size() >= krbrowser::kSearchTextSize) std::abort();
  }
  const int pages = krbrowser::SearchPageCount(krbrowser::SearchReplyTotal(reply),
                                               krbrowser::SearchReplyPageSize(reply));
  if (pages < 0 || pages > krbrowser::kMaxSearchPages) std::abort();
  krbrowser::SearchRowsShown(pages, krbrowser::SearchReplyPageSize(reply),
                             static_cast<int>(reply.rows.size()));
  return 0;
}

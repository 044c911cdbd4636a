// Fuzz target: the history lists of the model-number text settings, read
// from a stored registry text; at most ten entries, each a number of 0 or
// more, and a list written out reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "parts_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t cut = text.find('\n');
  const std::string stored = text.substr(0, cut).c_str();
  std::vector<std::string> list = hvset::ParseHistory(stored.c_str());
  if (list.size() > static_cast<size_t>(hvset::kHistoryMax)) std::abort();
  for (const std::string& item : list) {
    double v = -1;
    if (!hvset::ReadLeadingNumber(item.c_str(), &v) || !(v >= 0)) std::abort();
  }
  if (cut != std::string::npos) hvset::AddToHistory(&list, text.substr(cut + 1).c_str());
  if (list.size() > static_cast<size_t>(hvset::kHistoryMax)) std::abort();
  if (hvset::ParseHistory(hvset::FormatHistory(list).c_str()) != list) std::abort();
  return 0;
}

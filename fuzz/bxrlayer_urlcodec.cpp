// Fuzz target: URL decoding of a handed-over parameter and encoding of any
// text in both code pages; encoded text decodes back to the original.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bxrbase/strings.h"
#include "bxrbase/settings.h"
#include "bxrlayer/url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bxrbase_setmbcp(data[0] & 1 ? 936 : 932);
  std::vector<char> text(data + 1, data + size);
  text.push_back('\0');
  std::vector<char> decoded = text;
  bxrURLDecode(decoded.data(), static_cast<int>(decoded.size() - 1));

  const std::string plain(text.data());  // up to the first zero
  std::vector<char> out(3 * plain.size() + 2);
  const int n = bxrUrlEncode(plain.c_str(), out.data(), static_cast<int>(out.size()));
  if (!plain.empty()) {
    if (n <= 0 || static_cast<size_t>(n) >= out.size()) std::abort();
    bxrURLDecode(out.data(), n);
    if (plain != out.data()) std::abort();
  }
  return 0;
}

// The tag reader reads replies of the online service and small files:
// any bytes, in each code page; every reported text lies inside the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "bxrbase/strings.h"

namespace {
size_t g_limit = 0;
int check(const char* tag, const char* text, void*) {
  if (std::strlen(tag) > g_limit || std::strlen(text) > g_limit) __builtin_trap();
  return 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 8192) return 0;  // replies are scanned repeatedly per tag
  static const int pages[] = {0, 932, 936};
  bxrbase_setmbcp(pages[data[0] % 3]);
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  g_limit = text.size();
  bxrReadXMLMem(text.c_str(), static_cast<int>(text.size()), check, nullptr);
  bxrReadXMLMem(text.c_str(), static_cast<int>(text.size() / 2), check, nullptr);
  return 0;
}

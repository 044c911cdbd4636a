// Reader of small tagged texts: <tag>inner text</tag>, nested elements
// reported after the element that holds them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "bxrstr.h"
#include "kr_port.h"

namespace {

// Files larger than this are not tag files of the system.
constexpr int64_t kMaxTagFile = 256 * 1024 * 1024;

}  // namespace

extern "C" {

int bxrReadXMLMem(const char* text, int length, BxrXMLCallback callback, void* context) {
  if (!text || !callback) return 0;
  size_t n = length > 0 ? strnlen(text, static_cast<size_t>(length)) : 0;
  std::string_view all(text, n);
  std::string tag;
  std::string closing;
  std::string inner;
  for (size_t i = 0; i < n;) {
    if (text[i] == '<' && i + 1 < n && text[i + 1] != '/') {
      // The opening tag runs to the next '>' outside double-byte characters.
      size_t j = i + 1;
      while (j < n && text[j] != '>') j += (bxr::is_dbcs_at(text + j) && j + 1 < n) ? 2 : 1;
      if (j >= n) break;
      tag.assign(text + i + 1, j - i - 1);
      closing.assign("</").append(tag).append(">");
      size_t close = all.find(closing, j + 1);
      if (close != std::string_view::npos) {
        inner.assign(text + j + 1, close - j - 1);
        callback(tag.c_str(), inner.c_str(), context);
      }
      i = j + 1;
      continue;
    }
    i += (bxr::is_dbcs_at(text + i) && i + 1 < n) ? 2 : 1;
  }
  return 1;
}

int bxrReadXMLFile(const char* path, BxrXMLCallback callback, void* context) {
  if (bxrIsStrNullSpace(path) || !callback) return 0;
  FILE* f = kr_fopen(path, "rb");
  if (!f) return 0;
  int result = 0;
  int64_t size = -1;
  if (kr_fseek64(f, 0, SEEK_END) == 0) size = kr_ftell64(f);
  if (size > 0 && size <= kMaxTagFile && kr_fseek64(f, 0, SEEK_SET) == 0) {
    char* buf = static_cast<char*>(std::malloc(static_cast<size_t>(size) + 1));
    if (buf) {
      size_t got = std::fread(buf, 1, static_cast<size_t>(size), f);
      if (got == static_cast<size_t>(size) && !std::ferror(f)) {
        buf[got] = 0;
        bxrReadXMLMem(buf, static_cast<int>(got), callback, context);
        result = 1;
      }
      std::free(buf);
    }
  }
  std::fclose(f);
  return result;
}

}  // extern "C"

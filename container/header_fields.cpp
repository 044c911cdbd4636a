// Accessors of the container header's fields. The section operations never
// change these; the writers of data files do, through these calls.
#include <cstring>

#include "bxrcode/bxrcode.h"
#include "bxrcode_format/format.h"

using namespace bxr;

namespace {

// Bytes of `text` that fit `limit` bytes without splitting a double-byte character.
size_t fitting_length(const char* text, size_t limit) {
  size_t i = 0;
  while (i < limit && text[i]) {
    size_t step = (kr_is_lead_byte(text[i]) && text[i + 1]) ? 2 : 1;
    if (i + step > limit) break;
    i += step;
  }
  return i;
}

// Reads the header of a container, lets `change` alter it and writes the 208
// bytes back in place.
template <class Change>
int update_header(const char* path, Change&& change) {
  if (bxrIsCompressFile(path) != 1) return 0;
  FILE* f = kr_fopen(path, "r+b");
  if (!f) return 0;
  Header h{};
  bool ok = bxrpeekcompressheader(f, &h);
  if (ok) {
    change(h);
    ok = write_header(f, h);
  }
  if (std::fclose(f) != 0) ok = false;
  return ok ? 1 : 0;
}

int get_field(const char* path, int32_t Header::*field) {
  Header h{};
  return bxrreadcompressheader(path, &h) ? h.*field : 0;
}

int set_field(const char* path, int32_t Header::*field, int value) {
  return update_header(path, [&](Header& h) { h.*field = value; });
}

}  // namespace

extern "C" int BXR_CDECL bxrGetComPressFileTitle(const char* container, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::memset(buffer, 0, static_cast<size_t>(size));
  Header h{};
  if (!bxrreadcompressheader(container, &h)) return 0;
  h.title[kTitleMax] = 0;  // a title always ends inside its field
  size_t n = fitting_length(h.title, static_cast<size_t>(size) - 1);
  std::memcpy(buffer, h.title, n);
  return static_cast<int>(n);
}

extern "C" int BXR_CDECL bxrSetComPressFileTitle(const char* container, const char* title) {
  if (!title) return 0;
  return update_header(container, [&](Header& h) {
    std::memset(h.title, 0, sizeof h.title);
    std::memcpy(h.title, title, fitting_length(title, kTitleMax));
  });
}

extern "C" int BXR_CDECL bxrGetComPressFileID(const char* c) { return get_field(c, &Header::id); }
extern "C" int BXR_CDECL bxrGetComPressFileUpdateID(const char* c) {
  return get_field(c, &Header::update_id);
}
extern "C" int BXR_CDECL bxrGetComPressFileAttr(const char* c) { return get_field(c, &Header::attr); }
extern "C" int BXR_CDECL bxrGetComPressFileVerNo(const char* c) {
  return get_field(c, &Header::version);
}
extern "C" int BXR_CDECL bxrSetComPressFileID(const char* c, int v) {
  return set_field(c, &Header::id, v);
}
extern "C" int BXR_CDECL bxrSetComPressFileUpdateID(const char* c, int v) {
  return set_field(c, &Header::update_id, v);
}
extern "C" int BXR_CDECL bxrSetComPressFileAttr(const char* c, int v) {
  return set_field(c, &Header::attr, v);
}
extern "C" int BXR_CDECL bxrSetComPressFileVerNo(const char* c, int v) {
  return set_field(c, &Header::version, v);
}

// Conversions through the system code page (on Windows the ANSI code page;
// elsewhere the multibyte code page set in the portability layer).
#include "kr_wide_text.h"

#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include "kr_port.h"
#endif

namespace krplug {

namespace {

#ifndef _WIN32
size_t wide_len(const char16_t* text) { return std::char_traits<char16_t>::length(text); }

const char* charset() {
  switch (kr_get_mbcp()) {
    case 932: return "CP932";
    case 936: return "GBK";
    default: return "ISO-8859-1";
  }
}

// Converts `in` bytes into at most `cap` bytes of `out`; -1 when it does not
// fit or the text is not valid in the source set.
long iconv_all(const char* from, const char* to, const char* in, size_t in_bytes, char* out,
               size_t cap) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
  char* src = const_cast<char*>(in);
  char* dst = out;
  size_t left = in_bytes, room = cap;
  const size_t rc = iconv(cd, &src, &left, &dst, &room);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1) || left != 0) return -1;
  return static_cast<long>(cap - room);
}
#endif

}  // namespace

int MbToWide(const char* text, char16_t* out, int size) {
  if (!out || size <= 0) return 0;
  out[0] = 0;
  if (!text) return 0;
#ifdef _WIN32
  const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, reinterpret_cast<wchar_t*>(out), size);
  if (n <= 0) {
    out[0] = 0;
    return 0;
  }
  return n - 1;
#else
  const long bytes = iconv_all(charset(), "UTF-16LE", text, std::strlen(text),
                               reinterpret_cast<char*>(out), static_cast<size_t>(size - 1) * 2);
  if (bytes < 0) {
    out[0] = 0;
    return 0;
  }
  out[bytes / 2] = 0;
  return static_cast<int>(bytes / 2);
#endif
}

int WideToMb(const char16_t* text, char* out, int size) {
  if (!out || size <= 0) return 0;
  out[0] = 0;
  if (!text) return 0;
#ifdef _WIN32
  const int n = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(text), -1, out,
                                    size, nullptr, nullptr);
  if (n <= 0) {
    out[0] = 0;
    return 0;
  }
  return n - 1;
#else
  const long bytes = iconv_all("UTF-16LE", charset(), reinterpret_cast<const char*>(text),
                               wide_len(text) * 2, out, static_cast<size_t>(size - 1));
  if (bytes < 0) {
    out[0] = 0;
    return 0;
  }
  out[bytes] = 0;
  return static_cast<int>(bytes);
#endif
}

}  // namespace krplug

// Without a window system the library has no message boxes, draw views,
// browser or online client: those members stay neutral. Folders are made
// with the POSIX call, the path's backslashes standing for slashes.
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "dxf_host.h"
#include "kr_port.h"

namespace krdxf {
namespace {

bool make_folder(const char* path) {
  if (!path || !*path) return false;
  std::string p;
  for (const char* s = path; *s; ++s) {
    if (kr_is_lead_byte(*s) && s[1]) {
      p += *s++;
      p += *s;
      continue;
    }
    p += *s == '\\' ? '/' : *s;
  }
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return mkdir(p.c_str(), 0777) == 0 || errno == EEXIST;
}

}  // namespace

DxfHost PlatformHost() {
  DxfHost host;
  host.make_folder = make_folder;
  return host;
}

}  // namespace krdxf

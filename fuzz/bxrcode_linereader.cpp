// Line reader on arbitrary files: the input is written to a temporary file
// and read to its end, as a container section and as a plain text file, with
// buffers of several sizes.
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "fuzz_files.h"

namespace {

void read_all(const std::string& path, const char* section, int size) {
  std::vector<char> buf(static_cast<size_t>(size));  // exact size: overruns are caught
  FILE* h = nullptr;
  for (int guard = 0; guard < 200000; ++guard) {
    h = bxrdatafilereadline(path.c_str(), h, section, buf.data(), size);
    if (std::memchr(buf.data(), 0, buf.size()) == nullptr) std::abort();  // always ended
    if (!h) return;
  }
  bxrdatafileclose(h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dat = krfuzz::scratch("fuzz.dat");
  if (!krfuzz::put(dat, data, size)) return 0;
  // The first section's name, when the input is a container.
  char name[56] = "BXRDATA";
  int next = -1;
  bxrsectioniter* it = bxrgetfirstsectionname(dat.c_str(), name, &next);
  bxrclosecompressfile(it);
  for (int size_choice : {1, 7, 16384}) read_all(dat, name, size_choice);
  return 0;
}

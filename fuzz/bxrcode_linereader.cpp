// Line reader on arbitrary files: the input is written to a temporary file
// and read to its end, as a container section and as a plain text file, with
// buffers of several sizes. A container that can be held in memory is read
// from there too, and must give the same lines and the same end.
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "bxrcode_format/section_image.h"
#include "fuzz_files.h"

namespace {

// The lines read (each with whether more followed) and errno at the end.
struct Lines {
  std::vector<std::pair<std::string, bool>> lines;
  int error = -1;
};

Lines read_all(const std::string& path, const char* section, int size) {
  Lines out;
  std::vector<char> buf(static_cast<size_t>(size));  // exact size: overruns are caught
  FILE* h = nullptr;
  for (int guard = 0; guard < 200000; ++guard) {
    h = bxrdatafilereadline(path.c_str(), h, section, buf.data(), size);
    if (std::memchr(buf.data(), 0, buf.size()) == nullptr) std::abort();  // always ended
    out.lines.emplace_back(buf.data(), h != nullptr);
    if (!h) {
      out.error = errno;
      return out;
    }
  }
  bxrdatafileclose(h);
  return out;
}

// The same reading out of the file held in memory; false when not held.
bool read_held(const std::string& path, const char* section, int size, Lines* out) {
  bxr::FileImage image;
  if (!image.load(path.c_str())) return false;
  if (!image.open_section(section)) {
    out->lines.emplace_back("", false);
    out->error = ENOENT;
    return true;
  }
  std::vector<char> buf(static_cast<size_t>(size));
  for (int guard = 0; guard < 200000; ++guard) {
    const bxr::LineStep step = image.next_line(buf.data(), size);
    if (std::memchr(buf.data(), 0, buf.size()) == nullptr) std::abort();
    out->lines.emplace_back(buf.data(), step == bxr::LineStep::kMore);
    if (step == bxr::LineStep::kMore) continue;
    out->error = step == bxr::LineStep::kEnd ? 0 : step == bxr::LineStep::kTooLong ? BXR_LINE_TOO_LONG : EIO;
    return true;
  }
  return false;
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
  for (int size_choice : {1, 7, 16384}) {
    const Lines read = read_all(dat, name, size_choice);
    Lines held;
    if (read_held(dat, name, size_choice, &held) &&
        (held.lines != read.lines || held.error != read.error))
      std::abort();
  }
  return 0;
}

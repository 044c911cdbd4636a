// Reading a drawing program out of a data file: the lines between the start
// and end marker of a program section become commands. The lines come from
// the container's line reader, or from the data file held in memory while a
// part's drawing reads the programs of its views.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bxrcode/bxrcode.h"
#include "bxrcode_format/section_image.h"
#include "bxrdata_internal.h"
#include "bxrstr.h"
#include "programs/prg_internal.h"

namespace {

// The section is named by the start marker without its brackets.
std::string section_of_marker(const char* start) {
  std::string section;
  size_t n = std::strlen(start);
  if (n >= 2) section.assign(start + 1, n - 2);
  return section;
}

// Appends the lines between the markers. next_line(line, &error) reads the
// next line into line (kBxrPrgLineSize bytes) and returns false when the
// reading ended with it, error then telling why (0 for its end).
template <class NextLine>
void read_program(bxrprg* prg, const char* start, const char* end, NextLine&& next_line) {
  // Only the text up to its zero byte is used, so the buffer is not cleared.
  std::unique_ptr<char[]> buffer(new char[kBxrPrgLineSize]);
  char* const line = buffer.get();
  line[0] = 0;
  bool started = false;
  for (;;) {
    int error = 0;
    const bool more = next_line(line, &error);
    if (!more) {
      // A container line longer than the buffer ends the reading; its cut
      // text is no command. An empty line that comes with the end is only
      // the end of the text.
      if (error == BXR_LINE_TOO_LONG || line[0] == 0) break;
    }
    if (!started) {
      if (std::strstr(line, start)) {
        started = true;
        prg->loaded = 1;
      }
    } else if (std::strstr(line, end)) {
      break;
    } else {
      bxrPrgAddLine(prg, line);
    }
    if (!more) break;
  }
}

}  // namespace

extern "C" bxrprg* bxrprgread(bxrprg* prg, const char* path, const char* start,
                              const char* end) {
  if (!prg || bxrIsStrNull(path)) return nullptr;
  if (!start || !end) return prg;
  // A missing file or section ends the reading below at its first line.
  const std::string section = section_of_marker(start);
  void* h = nullptr;
  read_program(prg, start, end, [&](char* line, int* error) {
    h = bxrgetlinefromfile(path, section.c_str(), nullptr, line, kBxrPrgLineSize, h);
    if (!h) *error = errno;
    return h != nullptr;
  });
  // Stopped at the end marker with more text behind it.
  if (h) bxrdatafileclose(static_cast<FILE*>(h));
  return prg;
}

bxrprg* bxrPrgReadHeld(bxrprg* prg, bxr::FileImage& image, const char* start, const char* end) {
  if (!prg) return nullptr;
  if (!start || !end) return prg;
  // The line source's name: upper case, cut as the line source cuts it.
  char name[1024] = {0};
  bxrUpperSectionName(section_of_marker(start).c_str(), name, sizeof name);
  if (!image.open_section(name)) return prg;  // read as a missing section: nothing
  read_program(prg, start, end, [&](char* line, int* error) {
    switch (image.next_line(line, kBxrPrgLineSize)) {
      case bxr::LineStep::kMore: return true;
      case bxr::LineStep::kEnd: *error = 0; break;
      case bxr::LineStep::kTooLong: *error = BXR_LINE_TOO_LONG; break;
      case bxr::LineStep::kBad: *error = EIO; break;
    }
    return false;
  });
  return prg;
}

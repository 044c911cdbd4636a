// Reading a drawing program out of a data file: the lines between the start
// and end marker of a program section become commands.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bxrcode.h"
#include "bxrstr.h"
#include "programs/prg_internal.h"

extern "C" bxrprg* bxrprgread(bxrprg* prg, const char* path, const char* start,
                              const char* end) {
  if (!prg || bxrIsStrNull(path)) return nullptr;
  if (!start || !end) return prg;
  // A missing file or section ends the reading below at its first line.

  // The section is named by the start marker without its brackets.
  std::string section;
  size_t n = std::strlen(start);
  if (n >= 2) section.assign(start + 1, n - 2);

  std::vector<char> line(kBxrPrgLineSize);
  bool started = false;
  void* h = nullptr;
  for (;;) {
    h = bxrgetlinefromfile(path, section.c_str(), nullptr, line.data(), kBxrPrgLineSize, h);
    if (!h) {
      // A container line longer than the buffer ends the reading; its cut
      // text is no command. An empty line that comes with the end is only
      // the end of the text.
      if (errno == BXR_LINE_TOO_LONG || line[0] == 0) break;
    }
    if (!started) {
      if (std::strstr(line.data(), start)) {
        started = true;
        prg->loaded = 1;
      }
    } else if (std::strstr(line.data(), end)) {
      if (h) bxrdatafileclose(static_cast<FILE*>(h));
      break;
    } else {
      bxrPrgAddLine(prg, line.data());
    }
    if (!h) break;
  }
  return prg;
}

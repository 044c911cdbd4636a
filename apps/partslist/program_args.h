// The command lines of the parts list program and the placement program,
// without the platform: the list file to open or the caller's window, and
// the placement program's caller window. Portable.
#pragma once

#include <cstdint>
#include <string>

namespace krpartslist {

struct ListArgument {
  std::string file;     // the list file or folder to open, empty for none
  int64_t caller = 0;   // the caller's window handle, 0 for none
};

// The parts list's command line after the program name: blank means nothing;
// otherwise one quote at each end is dropped and the text (at most 1023
// bytes) is the list to open when `exists` says a file or folder of that
// name exists, else the caller's window handle in decimal.
ListArgument ParseListArgument(const char* line, bool (*exists)(const char* path));

// The placement program's command line: the caller's window handle in
// decimal after leading blanks, read from the first 99 bytes; 0 for none.
uint64_t ParsePlacementCaller(const char* line);

}  // namespace krpartslist

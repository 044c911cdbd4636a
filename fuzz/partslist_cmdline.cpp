// Fuzz target: the command lines of the parts list program and of the
// placement program (any bytes up to the first zero); the first byte says
// whether the named list exists. A list name keeps at most 1023 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "program_args.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
  bool (*exists)(const char*) = data[0] & 1 ? +[](const char*) { return true; }
                                             : +[](const char*) { return false; };
  const krpartslist::ListArgument a = krpartslist::ParseListArgument(line.c_str(), exists);
  if (a.file.size() > 1023 || (!a.file.empty() && a.caller != 0)) std::abort();
  krpartslist::ParsePlacementCaller(line.c_str());
  return 0;
}

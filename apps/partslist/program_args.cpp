// The command lines of the parts list and placement programs (see
// program_args.h).
#include "program_args.h"

#include <cstdlib>
#include <cstring>

#include "bxrbase/strings.h"

namespace krpartslist {

namespace {
constexpr size_t kArgumentLimit = 1023;
constexpr size_t kCallerLimit = 99;
}  // namespace

ListArgument ParseListArgument(const char* line, bool (*exists)(const char* path)) {
  ListArgument a;
  if (!line || bxrIsStrNullSpace(line)) return a;
  std::string argument = line;
  // The trailing quote is dropped before the leading one, each at most once, so a lone `"` becomes
  // empty.
  if (!argument.empty() && argument.back() == '"') argument.pop_back();
  if (!argument.empty() && argument.front() == '"') argument.erase(0, 1);
  // The text is cut after the quotes are dropped.
  if (argument.size() > kArgumentLimit) argument.resize(kArgumentLimit);
  if (exists && exists(argument.c_str())) {
    a.file = argument;
    return a;
  }
  // Text that is not an existing path is read as a decimal handle; text without leading digits
  // gives 0, meaning no caller.
  a.caller = std::strtoll(argument.c_str(), nullptr, 10);
  return a;
}

uint64_t ParsePlacementCaller(const char* line) {
  if (!line) return 0;
  char text[kCallerLimit + 1] = {};
  // The array starts zero-filled, so the copy of at most 99 bytes always ends in a NUL.
  std::strncpy(text, line, kCallerLimit);
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  if (!*p) return 0;
  // Digits after the blanks; text that does not start with digits gives 0.
  return std::strtoull(p, nullptr, 10);
}

}  // namespace krpartslist

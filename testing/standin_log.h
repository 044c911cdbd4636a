// What the stand-in libraries share: reading an environment variable and
// appending one line to the log file that a variable names.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

namespace krstandin {

inline std::string env(const char* name) {
  char value[MAX_PATH * 2] = {};
  const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
  return n > 0 && n < sizeof value ? value : "";
}

// Appends the line to the file named by the variable; nothing when unset.
inline void append_line(const char* log_variable, const std::string& line) {
  const std::string log = env(log_variable);
  if (log.empty()) return;
  FILE* f = std::fopen(log.c_str(), "ab");
  if (!f) return;
  std::fprintf(f, "%s\n", line.c_str());
  std::fclose(f);
}

}  // namespace krstandin

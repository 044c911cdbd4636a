// Stand-in of an outside program the product starts (the Dravon converter
// QVP2DV.EXE, the console helper krout.exe): it appends its command line as
// the system gave it to the log file named by KR_STANDIN_LOG (one line per
// start) and ends with the exit code KR_STANDIN_EXIT (0 without it).
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main() {
  const char* log = std::getenv("KR_STANDIN_LOG");
  if (log && *log) {
    FILE* f = std::fopen(log, "ab");
    if (f) {
      std::fprintf(f, "%s\n", GetCommandLineA());
      std::fclose(f);
    }
  }
  const char* code = std::getenv("KR_STANDIN_EXIT");
  return code && *code ? std::atoi(code) : 0;
}

// Stand-in of the catalog program for the parts list program's tests: writes
// its command line after the program name, byte for byte, into
// "catalog_args.txt" beside itself and ends.
#include <windows.h>

#include <cstdio>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command_line, int) {
  char exe[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, exe, sizeof exe);
  std::string path = exe;
  path = path.substr(0, path.find_last_of('\\') + 1) + "catalog_args.tmp";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 1;
  const std::string args = command_line ? command_line : "";
  std::fwrite(args.data(), 1, args.size(), f);
  std::fclose(f);
  // Renamed when complete, so the test never reads half a file.
  const std::string done = path.substr(0, path.size() - 3) + "txt";
  return MoveFileExA(path.c_str(), done.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}

// A list program stand-in for the command panel tests: writes the arguments
// it was started with into the file named by KR_ARGS_PEER_LOG and then sets
// the event named by KR_ARGS_PEER_EVENT, so the test knows it ran.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  char path[MAX_PATH] = {}, event_name[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableA("KR_ARGS_PEER_LOG", path, sizeof path);
  if (n > 0 && n < sizeof path) {
    if (FILE* f = std::fopen(path, "wb")) {
      for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
      std::fclose(f);
    }
  }
  const DWORD e = GetEnvironmentVariableA("KR_ARGS_PEER_EVENT", event_name, sizeof event_name);
  if (e > 0 && e < sizeof event_name) {
    HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, event_name);
    if (event) {
      SetEvent(event);
      CloseHandle(event);
    }
  }
  return 0;
}

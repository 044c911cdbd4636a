// The second process of the shared parts tests. It loads bxrlayer.dll like any
// other program of the system and, by its first argument:
//   read FILE   writes what it sees into FILE: the maker ID, the message
//               number, the command window and every text of the shared
//               record, then the text of the parts memory (or "-" when there
//               is none), each ended by a NUL byte;
//   write TEXT  stores TEXT as the shared search text.
// Started with the environment variable KR_PEER_ARGS naming a file, it
// instead records its arguments there (their count, then each one, every
// item ended by a NUL byte) and sets the event KrPeerArgsRecorded: it stands
// as a program that others start with arguments.
// The exit code is 0 on success.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bxrlayer/shared.h"

namespace {

using Getter = int (*)(char*, int);

void put(std::string* out, const std::string& text) {
  out->append(text);
  out->push_back('\0');
}

void put_field(std::string* out, Getter get, int size) {
  std::vector<char> buf(static_cast<size_t>(size));
  const int n = get(buf.data(), size);
  put(out, std::string(buf.data(), static_cast<size_t>(n)));
}

int read_all(const char* file) {
  std::string out;
  put(&out, std::to_string(KR_CommPartsData_GetMakerID()));
  put(&out, std::to_string(KRGetKRListMsgID(nullptr)));
  void* window = BxrSetCurhWnd(nullptr);
  BxrSetCurhWnd(window);
  put(&out, std::to_string(reinterpret_cast<unsigned long long>(window)));
  put_field(&out, KR_CommPartsData_GetPartsID, kKRCommTextSize);
  put_field(&out, KR_CommPartsData_GetSearchStr, kKRCommTextSize);
  put_field(&out, KR_CommPartsData_GetSpMakerListInfoID, kKRCommTextSize);
  put_field(&out, KR_CommPartsData_GetMakerInfoLink, kKRCommTextSize);
  put_field(&out, KR_CommPartsData_GetPartsName, kKRCommTextSize);
  put_field(&out, KR_CommPartsData_GetHinnmei, kKRCommTextSize);
  put_field(&out, KR_CommPartsData_GetMakerName, kKRCommTextSize);
  put_field(&out, KR_CommPartsData_GetPartsOptionData, kKRCommOptionSize);

  // The parts memory, read as the list programs read it: opened by name, the
  // text up to its first NUL and never past the mapping's nominal size.
  KRShareDataMapMem reader = {nullptr, nullptr};
  if (KRShareDataMapMem_Open(&reader)) {
    const char* view =
        static_cast<const char*>(MapViewOfFile(reader.hMapMem, FILE_MAP_READ, 0, 0, 0));
    if (view) {
      MEMORY_BASIC_INFORMATION info = {};
      size_t cap = 0;
      if (VirtualQuery(view, &info, sizeof info))
        cap = info.RegionSize < kKRShareDataMapMemSize ? info.RegionSize
                                                        : kKRShareDataMapMemSize;
      const void* nul = std::memchr(view, 0, cap);
      put(&out, std::string(view, nul ? static_cast<const char*>(nul) - view : 0));
      UnmapViewOfFile(view);
    } else {
      put(&out, "-");
    }
    KRShareDataMapMem_Close(&reader);
  } else {
    put(&out, "-");
  }

  FILE* f = std::fopen(file, "wb");
  if (!f) return 2;
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return std::fclose(f) == 0 && ok ? 0 : 2;
}

int record_args(const char* file, int argc, char** argv) {
  std::string out;
  put(&out, std::to_string(argc - 1));
  for (int i = 1; i < argc; ++i) put(&out, argv[i]);
  FILE* f = std::fopen(file, "wb");
  bool ok = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
  ok = f && std::fclose(f) == 0 && ok;
  HANDLE done = OpenEventA(EVENT_MODIFY_STATE, FALSE, "KrPeerArgsRecorded");
  if (done) {
    SetEvent(done);
    CloseHandle(done);
  }
  return ok ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  char args_file[MAX_PATH] = {};
  if (GetEnvironmentVariableA("KR_PEER_ARGS", args_file, sizeof args_file) > 0)
    return record_args(args_file, argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "read") == 0) return read_all(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "write") == 0)
    return KR_CommPartsData_SetSearchStr(argv[2]) > 0 ? 0 : 3;
  return 1;
}

// Temp files with fixed names, existence checks, folders and the shell's
// delete, rename and copy operations.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "../core_api.h"
#include "../layer_utils.h"
#include "../layer_window_utils.h"

namespace {

constexpr int kPathSize = 256;

// The temp files in the order they are deleted.
const char* const kTempFiles[] = {"kestrel01.tmp", "kestrel03.tmp", "kestrel02.tmp",
                                  "kestrel04.tmp", "kestrel05.tmp", "kestrel06.tmp",
                                  "kestrel07.tmp", "kestrel08.tmp", "kestrel09.tmp"};

// The folder part of a path, up to its last backslash outside double-byte
// characters; empty when it has none.
std::string folder_of(const char* path) {
  size_t cut = std::string::npos;
  for (size_t i = 0; path[i]; ++i) {
    if (bxrIsTwoByteChar(static_cast<unsigned char>(path[i])) && path[i + 1]) {
      ++i;
      continue;
    }
    if (path[i] == '\\') cut = i;
  }
  return cut == std::string::npos ? std::string() : std::string(path, cut);
}

// A path list of one path for the shell: the path and two terminators.
std::string shell_path(const char* path) {
  std::string list = path;
  list.push_back('\0');
  list.push_back('\0');
  return list;
}

int shell_operation(HWND owner, UINT op, const char* from, const char* to, int flags) {
  const std::string source = shell_path(from);
  const std::string target = to ? shell_path(to) : std::string();
  SHFILEOPSTRUCTA fo = {};
  fo.hwnd = owner;
  fo.wFunc = op;
  fo.pFrom = source.c_str();
  fo.pTo = to ? target.c_str() : nullptr;
  fo.fFlags = static_cast<FILEOP_FLAGS>(flags);
  const int rc = SHFileOperationA(&fo);
  return rc == 0 && !fo.fAnyOperationsAborted ? 1 : 0;
}

}  // namespace

namespace krlayer {
// The temp file names in their delete order (for tests).
const char* const* TempFileNames(int* count) {
  *count = static_cast<int>(sizeof kTempFiles / sizeof kTempFiles[0]);
  return kTempFiles;
}
}  // namespace krlayer

extern "C" {

int BxrGetTempFileName(char* buf, int size, const char* name) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  char folder[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathA(sizeof folder, folder);
  if (n == 0 || n >= sizeof folder) return 0;
  std::string path = folder;
  if (!krlayer::EndsWithBackslash(path)) path += "\\";
  path += name ? name : "";
  // A path that does not fit is not cut into another file's name.
  if (path.size() >= static_cast<size_t>(size)) return 0;
  bxr_strncpy(buf, path.c_str(), size);
  return 1;
}

int bxrDeleteTempFileByName(const char* name) {
  char path[kPathSize];
  if (!BxrGetTempFileName(path, sizeof path, name)) return 0;
  return DeleteFileA(path) ? 1 : 0;
}

int BxrDeleteTempFile(void) {
  for (const char* name : kTempFiles) bxrDeleteTempFileByName(name);
  return 1;
}

int bxrFileDirIsExist(const char* path) {
  if (bxrIsStrNullSpace(path)) return 0;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(path, &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  FindClose(find);
  return 1;
}

int bxrMakeSubDir(const char* path) {
  if (bxrIsStrNullSpace(path)) return 0;
  const std::string folder = folder_of(path);
  if (folder.empty()) return 0;
  return CreateDirectoryA(folder.c_str(), nullptr) ? 1 : 0;
}

int bxrFileDelete(HWND owner, const char* path, int flags) {
  if (bxrIsStrNullSpace(path)) return 0;
  return shell_operation(owner, FO_DELETE, path, nullptr, flags);
}

int bxrFileRename(HWND owner, const char* from, const char* to, int flags) {
  if (bxrIsStrNullSpace(from) || bxrIsStrNullSpace(to)) return 0;
  return shell_operation(owner, FO_RENAME, from, to, flags);
}

int bxrFileCopy(HWND owner, const char* from, const char* to, int flags) {
  if (bxrIsStrNullSpace(from) || bxrIsStrNullSpace(to) || !bxrFileDirIsExist(from)) return 0;
  return shell_operation(owner, FO_COPY, from, to, flags);
}

int bxrMoveDataFileCallback(const char* existing, const char* target) {
  if (bxrIsStrNullSpace(existing) || bxrIsStrNullSpace(target)) return 0;
  FILE* f = std::fopen(existing, "rb");
  if (!f) return 0;
  std::fclose(f);
  bxrMakeSubDir(target);
  return MoveFileA(existing, target) ? 1 : 0;
}

int bxrGetWindowsRootPath(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  char folder[MAX_PATH] = {};
  const UINT n = GetWindowsDirectoryA(folder, sizeof folder);
  if (n == 0 || n >= sizeof folder) return 0;
  char* mark = std::strchr(folder, '\\');
  if (mark) mark[1] = '\0';
  if (std::strlen(folder) >= static_cast<size_t>(size)) return 0;
  return bxr_strncpy(buf, folder, size);
}

}  // extern "C"

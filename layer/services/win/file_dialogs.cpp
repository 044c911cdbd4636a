// The folder, open and save dialogs of the platform.
#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <cstring>
#include <string>

#include "../core_api.h"
#include "../layer_utils.h"
#include "../layer_window_utils.h"
#include "../system_calls.h"

namespace {

constexpr int kFolderSize = MAX_PATH;  // 260
constexpr int kFilterSize = 256;

int CALLBACK bxrBrowseFolderCallback(HWND dialog, UINT msg, LPARAM lparam, LPARAM data) {
  if (msg == BFFM_INITIALIZED && data) {
    SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, data);
    SendMessageA(dialog, BFFM_SETSTATUSTEXTA, 0, data);
  } else if (msg == BFFM_SELCHANGED) {
    char path[kFolderSize] = {};
    if (SHGetPathFromIDListA(reinterpret_cast<LPCITEMIDLIST>(lparam), path))
      SendMessageA(dialog, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path));
  }
  return 0;
}

int file_dialog(bool save, HWND owner, const char* title, const char* extensions, char* path,
                int size, DWORD flags) {
  if (!path || size <= 0) return 0;
  char filter[kFilterSize] = {};
  bxrMakeFileFilterList(extensions, filter, sizeof filter);
  const std::string def_ext = krlayer::FirstFilterGroup(extensions);
  const std::string initial(path, strnlen(path, static_cast<size_t>(size)));
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = path;
  // The open dialog's path limit is 260, never more than the caller's buffer.
  ofn.nMaxFile = static_cast<DWORD>(save ? size : (size < kFolderSize ? size : kFolderSize));
  ofn.lpstrInitialDir = initial.c_str();
  ofn.lpstrTitle = title;
  ofn.lpstrDefExt = def_ext.empty() ? nullptr : def_ext.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | flags;
  const BOOL ok = krlayer::FileNameDialog(&ofn, save);
  if (!ok || bxrIsStrNullSpace(path)) return 0;
  return static_cast<int>(strnlen(path, static_cast<size_t>(size)));
}

}  // namespace

extern "C" {

int KRGetBrowseForFolder(HWND owner, char* start, const char* title, char* path, int size) {
  if (!path || size < kFolderSize) return 0;
  std::memset(path, 0, static_cast<size_t>(size));
  // The start folder without its final backslash; the platform writes the
  // chosen folder's display name into a buffer of 260 bytes.
  char start_folder[kFolderSize] = {};
  if (start) {
    bxr_strncpy(start_folder, start, sizeof start_folder);
    if (krlayer::EndsWithBackslash(start_folder))
      start_folder[std::strlen(start_folder) - 1] = '\0';
  }
  char display[kFolderSize] = {};
  BROWSEINFOA bi = {};
  bi.hwndOwner = owner;
  bi.pszDisplayName = display;
  bi.lpszTitle = title;
  bi.ulFlags = BIF_STATUSTEXT | BIF_RETURNONLYFSDIRS;
  bi.lpfn = bxrBrowseFolderCallback;
  bi.lParam = reinterpret_cast<LPARAM>(start_folder);
  LPITEMIDLIST chosen = SHBrowseForFolderA(&bi);
  if (start) std::memcpy(start, display, std::strlen(display) + 1);
  if (!chosen) return 0;
  char folder[kFolderSize + 1] = {};
  const BOOL ok = SHGetPathFromIDListA(chosen, folder);
  ILFree(chosen);
  if (!ok || !folder[0]) return 0;
  std::string result = folder;
  if (!krlayer::EndsWithBackslash(result)) result += "\\";
  if (result.size() >= static_cast<size_t>(size)) return 0;
  return bxr_strncpy(path, result.c_str(), size);
}

int KRGetOpenFileName(HWND owner, const char* title, const char* extensions, char* path, int size,
                      DWORD flags) {
  return file_dialog(false, owner, title, extensions, path, size, flags);
}

int KRGetSaveFileName(HWND owner, const char* title, const char* extensions, char* path, int size,
                      DWORD flags) {
  return file_dialog(true, owner, title, extensions, path, size, flags);
}

}  // extern "C"

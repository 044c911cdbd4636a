/*
 * Implements the tool's platform calls with Win32 and the application layer: file tests, listing
 * and directory creation, profile reads and writes, locale-aware name comparison, catalog queries,
 * and the run's feedback in a dialog. The feedback calls Progress and ErrorAdded do nothing when
 * the dialog handle is null, and ShowMessage uses it as the message box owner. Progress also pumps
 * the thread's messages, so a run driven on the dialog's own thread still handles clicks such as
 * Cancel between records.
 */
#include "win_env.h"

#include <cstring>

#include "bxrtool_res.h"
#include "bxrlayer/browser_queries.h"
#include "excel_sheets.h"
#include "kr_port.h"
#include "bxrlayer/window_utils.h"

namespace krtool {

// A null t means now, filled field by field from GetLocalTime with tm_yday and tm_isdst left 0;
// otherwise the 64-bit time goes through _localtime64_s, and its error gives false.
bool WinEnv::LocalTime(const int64_t* t, std::tm* out) {
  if (!t) {
    SYSTEMTIME st;
    GetLocalTime(&st);
    *out = std::tm();
    out->tm_year = st.wYear - 1900;
    out->tm_mon = st.wMonth - 1;
    out->tm_mday = st.wDay;
    out->tm_hour = st.wHour;
    out->tm_min = st.wMinute;
    out->tm_sec = st.wSecond;
    out->tm_wday = st.wDayOfWeek;
    return true;
  }
  const __time64_t v = *t;
  return _localtime64_s(out, &v) == 0;
}

// Succeeds when the directory is created or already exists; an existing file of that name gives
// false.
bool WinEnv::MakeDir(const std::string& path) {
  if (CreateDirectoryA(path.c_str(), nullptr)) return true;
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool WinEnv::RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool WinEnv::FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WinEnv::FileStat(const std::string& path, int64_t* size, int64_t* mtime) {
  const DWORD a = GetFileAttributesA(path.c_str());
  // Missing paths and directories are rejected before kr_file_stat.
  if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY)) return false;
  return kr_file_stat(path.c_str(), size, mtime);
}

std::vector<std::string> WinEnv::ListFiles(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA fd;
  // Not recursive; only file names are returned, directories including "." and ".." are skipped,
  // and a missing folder gives an empty list.
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(fd.cFileName);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return names;
}

bool WinEnv::CopyPath(const std::string& from, const std::string& to, int flags) {
  return bxrFileCopy(dialog_, from.c_str(), to.c_str(), flags) != 0;
}

std::string WinEnv::ReadProfile(const std::string& section, const std::string& key,
                                const std::string& file) {
  // Maker ID lists may pass the 4096 bytes that a fixed buffer would cut.
  std::vector<char> buf(1 << 16);
  for (;;) {
    const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buf.data(),
                                             static_cast<DWORD>(buf.size()), file.c_str());
    // A truncated read returns buf.size() - 1, so n + 1 < size means the value fit. The buffer
    // grows fourfold, 64 KiB, 256 KiB, 1 MiB, 4 MiB, 16 MiB, and at 1 << 24 whatever fit is
    // returned; a missing key gives "".
    if (n + 1 < buf.size() || buf.size() >= (1u << 24)) return std::string(buf.data(), n);
    buf.resize(buf.size() * 4);
  }
}

bool WinEnv::WriteProfile(const std::string& section, const std::string& key,
                          const std::string& value, const std::string& file) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()) != 0;
}

bool WinEnv::SameName(const std::string& a, const std::string& b) {
  // Equal under the thread's locale when case, width, kana type and nonspacing marks are ignored;
  // explicit lengths compare the whole strings.
  return CompareStringA(GetThreadLocale(),
                        NORM_IGNORECASE | NORM_IGNOREWIDTH | NORM_IGNOREKANATYPE |
                            NORM_IGNORENONSPACE,
                        a.c_str(), static_cast<int>(a.size()), b.c_str(),
                        static_cast<int>(b.size())) == CSTR_EQUAL;
}

std::string WinEnv::CatalogURL(const CatInfo& record) {
  char url[1024] = {};
  char program[1024] = {};
  // Only the URL is kept; the program output is discarded.
  bxrGetCurrentCatURLByCatInfo(&record, url, sizeof url, program, sizeof program);
  return url;
}

std::string WinEnv::SelectedTitle() {
  char title[256] = {};
  bxrGetCurrentCatTitle(title, sizeof title);
  return title;
}

std::string WinEnv::LastErrorText() {
  const DWORD code = GetLastError();
  // No pending error gives an empty string; otherwise trailing CR and LF are stripped from the
  // system text.
  if (code == 0) return "";
  char text[512] = {};
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                           0, text, sizeof text, nullptr);
  while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n')) text[--n] = 0;
  return text;
}

void WinEnv::Progress(const std::string& status, bool show) {
  if (!dialog_) return;
  if (show) SetDlgItemTextA(dialog_, IDC_XLS_STATUS, status.c_str());
  // The dialog's pending messages (a click on Cancel among them) are
  // dispatched before the next record.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT is posted again so the outer message loop still sees it, and pumping stops.
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // IsDialogMessage gives the dialog its keyboard handling before normal dispatch.
    if (!IsDialogMessageA(dialog_, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

void WinEnv::ErrorAdded(const std::string& entry) {
  if (!dialog_) return;
  HWND list = GetDlgItem(dialog_, IDC_XLS_ERRLIST);
  SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
  // Wide entries widen the list's horizontal extent, 6 pixels a character.
  const int width = static_cast<int>(entry.size()) * 6;
  if (width > static_cast<int>(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0)))
    SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(width), 0);
}

std::unique_ptr<SheetApp> WinEnv::StartSheets() { return StartExcelSheets(); }

void WinEnv::ShowMessage(const std::string& text) {
  MessageBoxA(dialog_, text.c_str(), "BxrTool", MB_OK | MB_ICONERROR);
}

}  // namespace krtool

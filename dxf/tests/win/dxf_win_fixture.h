// Windows test helpers of the DXF library: an application folder of its own
// (a folder with a copy of a stand-in library whose module the application
// layer takes as its main module) into which stand-in programs are copied;
// the command line of a program split as its C runtime splits it; the
// temporary DXF of the hand-over; waiting for programs started and not
// waited for; a string of the language resource library.
#pragma once

#include <windows.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kr_test_util.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/settings.h"

namespace dxftest {

// The build's stand-ins folder as Wine sees it.
inline std::string StandinsFolder() {
  const char* build = std::getenv("KR_BUILD_DIR");
  return std::string("Z:") + (build ? build : "..") + "\\standins\\";
}

class AppFolder {
 public:
  explicit AppFolder(const std::string& name) : folder_(dir_.file(name)) {
    CreateDirectoryA(folder_.c_str(), nullptr);
    module_ = folder_ + "\\krcad.dll";
    EXPECT_TRUE(CopyFileA((StandinsFolder() + "krcad.dll").c_str(), module_.c_str(), FALSE));
    library_ = LoadLibraryA(module_.c_str());
    EXPECT_NE(library_, nullptr);
    KRSetKRMainModuleFileName(module_.c_str());
  }
  ~AppFolder() {
    KRSetKRMainModuleFileName("bxrlayer.dll");
    if (library_) FreeLibrary(library_);
  }
  AppFolder(const AppFolder&) = delete;
  AppFolder& operator=(const AppFolder&) = delete;

  // Copies a stand-in program into the folder under the given name.
  void Add(const std::string& standin, const std::string& as) {
    EXPECT_TRUE(CopyFileA((StandinsFolder() + standin).c_str(), (folder_ + "\\" + as).c_str(), FALSE));
  }
  const std::string& folder() const { return folder_; }
  // A log file for the stand-ins, beside the folder.
  std::string Log() const { return dir_.file("standin.log"); }

 private:
  krtest::TempDir dir_;
  std::string folder_, module_;
  HMODULE library_ = nullptr;
};

// The arguments of a command line as a program's C runtime splits them.
inline std::vector<std::string> Arguments(const std::string& line) {
  std::wstring wide(line.size() + 1, L'\0');
  wide.resize(static_cast<size_t>(
      MultiByteToWideChar(CP_ACP, 0, line.c_str(), -1, wide.data(), static_cast<int>(wide.size()))));
  int n = 0;
  LPWSTR* args = CommandLineToArgvW(wide.c_str(), &n);
  std::vector<std::string> out;
  for (int i = 0; args && i < n; ++i) {
    char text[4096] = {};
    WideCharToMultiByte(CP_ACP, 0, args[i], -1, text, sizeof text, nullptr, nullptr);
    out.push_back(text);
  }
  LocalFree(args);
  return out;
}

// The text of a string resource of the language resource library.
inline std::string ResourceText(int id) {
  char buf[1024] = {};
  KRResLoadString(id, buf, sizeof buf);
  return buf;
}

// The temporary DXF of the hand-over to krout.
inline std::string TempDxf() {
  char folder[MAX_PATH * 2] = {};
  GetTempPathA(sizeof folder, folder);
  std::string path = folder;
  if (path.back() != '\\') path += '\\';
  return path + "krdxf_temp.dxf";
}

// Waits until no process of this program name runs any more (they were
// started and not waited for).
inline void WaitForPrograms(const char* name) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (lstrcmpiA(entry.szExeFile, name) != 0) continue;
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, entry.th32ProcessID);
    if (!process) continue;
    WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
  }
  CloseHandle(snapshot);
}

// The lines a recording stand-in wrote to its log, which is then removed.
inline std::vector<std::string> TakeLog(const std::string& log) {
  const std::vector<unsigned char> bytes = krtest::read_file(log);
  DeleteFileA(log.c_str());
  std::vector<std::string> lines;
  std::string line;
  for (unsigned char c : bytes) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  return lines;
}

}  // namespace dxftest

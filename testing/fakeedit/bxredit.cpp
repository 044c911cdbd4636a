// Stand-in of the parts data editor bxredit.dll for the browser's run-time
// link. It has the five names the browser binds besides bxrSave3DDataFile,
// which it lacks on purpose. Every call appends one line to the file named
// by KR_FAKEEDIT_LOG, its arguments separated by "|" (windows as numbers,
// null texts as "(null)"), and each load of the library appends "load":
//   bxrCreateDataEditWindow|<owner>|<title>|<data file>|<section>     -> 31
//   bxrCreateDrawEditWindow|<owner>|<title>|<data file>|<section>|<key> -> 32
//   bxrCreateDrawManageWindow|<owner>|<data file>                      -> 33
//   bxrSavePrgEleFile|<owner>|<data file>|<row>|<view>|<parts id>|<new>|<draw id>
//                                                    -> 34, 0 for draw id 0
//   bxrReSaveDataFile|<owner>|<data file>|<row>|<views>|<name>|<parts id>|
//                     <section>|<3D section>|<append>                  -> 35
// KR_FAKEEDIT_RESULT, when set, replaces every result.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../standin_log.h"

namespace {

using krstandin::env;

void record(const std::string& line) { krstandin::append_line("KR_FAKEEDIT_LOG", line); }

std::string num(unsigned long long value) { return std::to_string(value); }
std::string window(HWND w) { return num(reinterpret_cast<uintptr_t>(w)); }
std::string text(const char* t) { return t ? t : "(null)"; }

int result(int own) {
  const std::string forced = env("KR_FAKEEDIT_RESULT");
  return forced.empty() ? own : std::atoi(forced.c_str());
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) record("load");
  return TRUE;
}

extern "C" {

int bxrCreateDataEditWindow(HWND owner, const char* title, const char* data_file, const char* section) {
  record("bxrCreateDataEditWindow|" + window(owner) + "|" + text(title) + "|" + text(data_file) + "|" +
         text(section));
  return result(31);
}

int bxrCreateDrawEditWindow(HWND owner, const char* title, const char* data_file, const char* section,
                            const char* key) {
  record("bxrCreateDrawEditWindow|" + window(owner) + "|" + text(title) + "|" + text(data_file) + "|" +
         text(section) + "|" + text(key));
  return result(32);
}

int bxrCreateDrawManageWindow(HWND owner, const char* data_file) {
  record("bxrCreateDrawManageWindow|" + window(owner) + "|" + text(data_file));
  return result(33);
}

int bxrSavePrgEleFile(HWND owner, const char* data_file, int row, int view, int parts_id, int new_part,
                      uint64_t draw_id, char* name, int* error) {
  (void)name;
  (void)error;
  record("bxrSavePrgEleFile|" + window(owner) + "|" + text(data_file) + "|" + std::to_string(row) + "|" +
         std::to_string(view) + "|" + std::to_string(parts_id) + "|" + std::to_string(new_part) + "|" +
         num(draw_id));
  return draw_id == 0 ? 0 : result(34);
}

int bxrReSaveDataFile(HWND owner, const char* data_file, int row, const char* views, const char* name,
                      int parts_id, const char* section, const char* section_3d, int append) {
  record("bxrReSaveDataFile|" + window(owner) + "|" + text(data_file) + "|" + std::to_string(row) + "|" +
         text(views) + "|" + text(name) + "|" + std::to_string(parts_id) + "|" + text(section) + "|" +
         text(section_3d) + "|" + std::to_string(append));
  return result(35);
}

}  // extern "C"

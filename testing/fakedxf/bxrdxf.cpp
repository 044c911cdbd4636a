// Stand-in of the DXF library bxrdxf.dll for the tests of the CAD output
// library, which loads it by name for each call. Every call appends one line
// to the file named by KR_FAKEDXF_LOG, its arguments separated by "|":
//   bxrDXFOutForHAITI|<path>|<line-end flag>|<title flag>|<CAD type id>
//   bxrSetAttrDlg|<owner>|<CAD type id>
//   bxrSetEleToCadDB|<owner>|<CAD type id>
//   bxrCreateFolderTreeWindow|<owner>|<mode>
// bxrDXFOutForHAITI writes a small DXF (one line from 0,0 to 10,0; CR LF when
// the flag is 1) and returns 1, or with KR_FAKEDXF_FAIL set writes nothing
// and returns 0. The others return numbers of their own (41, 42, 43), so a
// test sees a result come back unchanged. The library is built in three
// forms, by its export lists: with all four names, without bxrSetAttrDlg and
// without bxrDXFOutForHAITI.
// For the browser's DXF link a fourth form exports only
//   bxrDxfIn|<path>            (answers KR_FAKEDXF_DXFIN, 0 when unset)
//   bxrDxfOutbyDlg|<owner>|<CAD type id>   (answers KR_FAKEDXF_OUTBYDLG,
//                                           44 when unset)
// and lacks bxrGetEleFromCadDB. Each load of the library appends "load" to
// the file named by KR_FAKEDXF_LOAD_LOG.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../standin_log.h"

namespace {

using krstandin::env;

void record(const std::string& line) { krstandin::append_line("KR_FAKEDXF_LOG", line); }

std::string window(HWND owner) {
  return std::to_string(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(owner)));
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) krstandin::append_line("KR_FAKEDXF_LOAD_LOG", "load");
  return TRUE;
}

extern "C" {

int bxrDxfIn(const char* path) {
  record(std::string("bxrDxfIn|") + (path ? path : ""));
  return std::atoi(env("KR_FAKEDXF_DXFIN").c_str());
}

int bxrDxfOutbyDlg(HWND owner, int cad_type_id) {
  record("bxrDxfOutbyDlg|" + window(owner) + "|" + std::to_string(cad_type_id));
  const std::string answer = env("KR_FAKEDXF_OUTBYDLG");
  return answer.empty() ? 44 : std::atoi(answer.c_str());
}

int bxrDXFOutForHAITI(const char* path, int crlf, int title, int cad_type_id) {
  record(std::string("bxrDXFOutForHAITI|") + (path ? path : "") + "|" + std::to_string(crlf) +
         "|" + std::to_string(title) + "|" + std::to_string(cad_type_id));
  if (!path || !env("KR_FAKEDXF_FAIL").empty()) return 0;
  FILE* f = std::fopen(path, "wb");
  if (!f) return 0;
  static const char* const kLines[] = {"  0", "SECTION", "  2", "ENTITIES", "  0", "LINE", "  8",
                                       "0",   " 10",     "0.0", " 20",       "0.0", " 30",  "0.0",
                                       " 11", "10.0",    " 21", "0.0",       " 31", "0.0",  "  0",
                                       "ENDSEC", "  0",  "EOF"};
  for (const char* line : kLines) std::fprintf(f, "%s%s", line, crlf == 1 ? "\r\n" : "\n");
  return std::fclose(f) == 0 ? 1 : 0;
}

int bxrSetAttrDlg(HWND owner, int cad_type_id) {
  record("bxrSetAttrDlg|" + window(owner) + "|" + std::to_string(cad_type_id));
  return 41;
}

int bxrSetEleToCadDB(HWND owner, int cad_type_id) {
  record("bxrSetEleToCadDB|" + window(owner) + "|" + std::to_string(cad_type_id));
  return 42;
}

int bxrCreateFolderTreeWindow(HWND owner, int mode) {
  record("bxrCreateFolderTreeWindow|" + window(owner) + "|" + std::to_string(mode));
  return 43;
}

}  // extern "C"

// The Windows host of the DXF library: message boxes and resource strings
// from the language resource library, the online download report, the
// browser's colour by line type and catalog path, the browser's reader of a
// part's drawing, folders, cursors and the embedding host status.
#include <windows.h>

#include <mbctype.h>

#include <cstdint>

#include "bxrlayer/browser_dxf.h"
#include "bxrlayer/drawview.h"
#include "dxf_host.h"
#include "dxf_module.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/dllog.h"
#include "bxrlayer/readdraw.h"

namespace krdxf {
namespace {

constexpr int kAllViews = 8;

void message(int id, const char* arg) {
  KRResBoxMessageByID(nullptr, id, KRRES_S_APP_ERROR_CAPTION, MB_ICONSTOP, arg ? arg : "");
}
void report_output() { bxrWriteOnLineDownloadInfo(1); }
void format_text(char* buf, int size, int id, const char* arg) {
  KRResSprintfByID(buf, size, id, arg ? arg : "");
}
void read_row(uint64_t view, int row, double angle, int mirror) {
  BxrReadEleFromDataBaseEx(reinterpret_cast<HWND>(static_cast<uintptr_t>(view)), row, kAllViews,
                           angle, mirror, 1, 0, 0);
}
bool make_folder(const char* path) {
  return CreateDirectoryA(path, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}
void wait_cursor(bool wait) { SetCursor(LoadCursor(nullptr, wait ? IDC_WAIT : IDC_ARROW)); }
// The core sets the runtime's multibyte code page for the whole process.
int code_page() {
  const int cp = _getmbcp();
  return cp > 0 ? cp : static_cast<int>(GetACP());
}

}  // namespace

HINSTANCE DxfModule() {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&DxfModule), &module);
  return module;
}

DxfHost PlatformHost() {
  DxfHost host;
  host.message = message;
  host.report_output = report_output;
  host.colour_for_line_type = bxrGetKrColorIDByLineType;
  host.maker_parts_name = bxrGetMakerPartsName;
  host.format_text = format_text;
  host.read_row = read_row;
  host.make_folder = make_folder;
  host.wait_cursor = wait_cursor;
  host.embedding_host = KRGetActiveXStatus;
  host.code_page = code_page;
  return host;
}

}  // namespace krdxf

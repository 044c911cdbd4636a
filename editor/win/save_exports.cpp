// The save host over the application services and the three save exports
// that the catalog browser calls.
#include <cstdint>
#include <string>

#include "bxrlayer/browser_queries.h"
#include "bxrlayer/session.h"
#include "bxrbase/context.h"
#include "bxredit/bxredit.h"
#include "editor_win.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/window_utils.h"
#include "bxrlayer/edit.h"
#include "save.h"
#include "win_host.h"
#include "bxrlayer/requests.h"

namespace kredit {

// Adapts the SaveHost interface to the application's online client, catalog browser, file and
// message services, and exports three C entry points for the catalog browser. Each entry point
// builds a host on the owner window and passes it, with the current database, to the matching save
// routine. Any exception becomes a failure result: 0 with *error set to 1 (when error is given)
// for the element and 3D saves, and -1 for the re-save. BeginWait and EndWait nest through a depth
// count, so only the outermost pair captures the mouse and swaps the cursor.
WinSaveHost::WinSaveHost(HWND owner, HWND capture) : owner_(owner), capture_(capture) {}

bool WinSaveHost::Online() { return BxrCheckOnLineStatus() == 1; }

std::string WinSaveHost::UserID() {
  // The buffer starts zeroed, so a service that writes nothing yields an empty ID.
  char id[1024] = {};
  bxrGetKRUserID(id, sizeof id);
  return id;
}

std::string WinSaveHost::TempFolder() {
  char folder[MAX_PATH + 1] = {};
  // GetTempPathA returns the copied length, the needed size when the buffer is too small, or 0 on
  // failure.
  const DWORD n = GetTempPathA(sizeof folder, folder);
  // Only a length that fits the buffer is kept; a failed or oversized result gives an empty
  // string.
  return n > 0 && n < sizeof folder ? std::string(folder, n) : std::string();
}

int WinSaveHost::SelectedCatalogID() { return bxrGetCurPartsFolderID(); }

bool WinSaveHost::FileExists(const std::string& path) { return bxrFileDirIsExist(path.c_str()) != 0; }

void WinSaveHost::MakeFolderOf(const std::string& path) { bxrMakeSubDir(path.c_str()); }

bool WinSaveHost::Upload(const std::string& upload_name, const std::string& path) {
  return bxrWriteOnLineDataFile(upload_name.c_str(), path.c_str()) > 0;
}

int WinSaveHost::StoreSection(const std::string& data_file, const std::string& section,
                              const std::string& upload_name, const std::string& title,
                              int file_id, int check) {
  return bxrOnLineEdit_SaveDataSection(owner_, data_file.c_str(), section.c_str(),
                                       upload_name.c_str(), title.c_str(), file_id, check);
}

bool WinSaveHost::FetchSection(const std::string& data_file, const std::string& section,
                               std::string* local_path) {
  char path[1024] = {};
  // On failure *local_path is left as it was.
  if (!bxrGetOnLineData(data_file.c_str(), section.c_str(), path)) return false;
  *local_path = path;
  return true;
}

void WinSaveHost::UnlockBrowser() { BxrSetWindowLockStatus(1); }

void WinSaveHost::TempFileFailed(const std::string& path) {
  KRResBoxMessageByID(owner_, KRRES_S_ED_TEMP_FAILED, KRRES_S_APP_ERROR_CAPTION, MB_ICONSTOP,
                      path.c_str());
}

void WinSaveHost::BeginWait() {
  // Only the first of nested calls captures the mouse and changes the cursor; later calls only
  // raise the depth.
  if (depth_++ > 0) return;
  if (capture_) SetCapture(capture_);
  previous_cursor_ = SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
}

void WinSaveHost::EndWait() {
  // An EndWait without a matching BeginWait is ignored, and the cursor comes back only when the
  // depth returns to zero.
  if (depth_ <= 0 || --depth_ > 0) return;
  SetCursor(previous_cursor_);
  // The capture is released only while this host's window still holds it, so a capture another
  // window has taken is left alone.
  if (capture_ && GetCapture() == capture_) ReleaseCapture();
}

}  // namespace kredit

extern "C" {

int bxrSavePrgEleFile(HWND owner, const char* data_file, int row, int view, int parts_id,
                      int new_part, uint64_t draw_id, char* name, int* error) {
  try {
    // The owner window also holds the mouse capture during the save.
    kredit::WinSaveHost host(owner, owner);
    return kredit::SavePrgEleFile(host, bxrGetCurrentDB(), data_file, row, view, parts_id,
                                  new_part, draw_id, name, error);
  } catch (...) {
    if (error) *error = 1;
    return 0;
  }
}

int bxrReSaveDataFile(HWND owner, const char* data_file, int row, const char* view_list,
                      const char* parts_text, int parts_id, const char* section,
                      const char* section_3d, int append) {
  try {
    kredit::WinSaveHost host(owner, owner);
    return kredit::ReSaveDataFile(host, bxrGetCurrentDB(), data_file, row, view_list, parts_text,
                                  parts_id, section, section_3d, append);
  } catch (...) {
    // This export reports an exception as -1 and has no error out-parameter.
    return -1;
  }
}

int bxrSave3DDataFile(HWND owner, const char* data_file, const char* file_3d, const char* suffix,
                      int row, int new_part, int parts_id, char* name, int* error) {
  try {
    kredit::WinSaveHost host(owner, owner);
    return kredit::Save3DDataFile(host, bxrGetCurrentDB(), data_file, file_3d, suffix, row,
                                  new_part, parts_id, name, error);
  } catch (...) {
    if (error) *error = 1;
    return 0;
  }
}

}  // extern "C"

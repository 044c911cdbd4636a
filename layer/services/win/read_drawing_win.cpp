// The exported readers of a part's drawing for the browser, the 3D library
// and the DXF library, with the Windows steps of the reading: download into
// the data temp file, repaint, grid rebuild, caption and unlock.
#include <windows.h>

#include <cstdint>

#include "../browser_hooks.h"
#include "../window_holders.h"
#include "bxrlayer/drawview.h"
#include "bxrlayer/browser_queries.h"
#include "bxrbase/facade.h"
#include "layer_window_utils.h"
#include "online_session.h"
#include "read_drawing.h"
#include "bxrlayer/readdraw.h"
#include "bxrlayer/requests.h"

namespace {

// Refuses a null path or one whose buffer is smaller than krlayer::kDataTempPathSize, because
// bxrGetOnLineData is given no size; the download counts as done only when that call returns
// exactly 1.
bool download(const char* data_id, const char* section, char* path, int size) {
  if (!path || size < krlayer::kDataTempPathSize) return false;
  return bxrGetOnLineData(data_id, section, path) == 1;
}

// Builds the path of the data temp file kestrel03.tmp into the caller's buffer; a result of zero
// or less means no path was made, and otherwise the file must also exist on disk.
bool downloaded(char* path, int size) {
  if (BxrGetTempFileName(path, size, "kestrel03.tmp") <= 0) return false;
  return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

void draw(void* view) { krsvc::Browser().views.draw(1, static_cast<HWND>(view)); }
// Rebuilds the grid of the data list window with the value the reader passes on.
void rebuild_grid(int value) {
  krsvc::Browser().grid.rebuild(krbrowser::DataList().GetHandle(), value);
}
// Resets the parts name shown by the view container, passing no text.
void caption() {
  krsvc::Browser().views.set_parts_name(krbrowser::ViewContainer().GetHandle(), nullptr);
}
void unlock() { BxrSetWindowLockStatus(1); }

}  // namespace

namespace krlayer {

// Puts the Windows steps into the host record where nothing else was put.
void EnsureReadHost() {
  // Only empty slots are filled, so a step already set in the record stays in place and repeated
  // calls change nothing.
  krlayer::ReadDrawHost& host = krlayer::ReadHost();
  if (!host.download) host.download = download;
  if (!host.downloaded) host.downloaded = downloaded;
  if (!host.draw) host.draw = draw;
  if (!host.rebuild_grid) host.rebuild_grid = rebuild_grid;
  if (!host.caption) host.caption = caption;
  if (!host.unlock) host.unlock = unlock;
}

}  // namespace krlayer

namespace {

void ensure_host() { krlayer::EnsureReadHost(); }

}  // namespace

extern "C" {

void BxrReadEleFromDataBaseByDataID(HWND view, int row, int view_no, double angle, int mirror,
                                    int new_data, int grid, int grid_value, const char* data_id) {
  // The host steps are filled in before the read starts, so the reader finds this file's Windows
  // steps in every slot nothing else had set.
  ensure_host();
  bxrRegisterDataFileCallback();
  krlayer::ReadElementsByDataID(view, row, view_no, angle, mirror, new_data, grid, grid_value,
                                data_id);
}

void BxrReadEleFromDataBaseEx(HWND view, int row, int view_no, double angle, int mirror,
                              int new_data, int grid, int grid_value) {
  // The id starts zero-filled, so an empty catalog answer passes an empty string on; the name is
  // bounded by the 1024-byte buffer.
  char data_id[1024] = {};
  krsvc::Browser().part.data_file_name(krbrowser::CatalogDialog().GetHandle(), data_id,
                                       sizeof data_id, 1);
  BxrReadEleFromDataBaseByDataID(view, row, view_no, angle, mirror, new_data, grid, grid_value,
                                 data_id);
}

int BxrReadEleFromDataBase(HWND view, int grid, int grid_value, int new_data, double angle,
                           int mirror) {
  // The mouse is captured only for a live window, and the wait cursor shown during the read is
  // replaced by the previous one afterwards.
  if (view && IsWindow(view)) SetCapture(view);
  HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  const int row = bxr_CurrentPartsIndex(1, 0);
  const int view_no = bxr_CurrentDrawView(1, row, 0);
  bxr_ReSetCurVarVisible();
  BxrReadEleFromDataBaseEx(view, row, view_no, angle, mirror, new_data, grid, grid_value);
  SetCursor(previous);
  // Returns 1 only when some window still holds the capture and releasing it succeeds; no capture,
  // or a failed release, gives 0.
  return GetCapture() ? (ReleaseCapture() ? 1 : 0) : 0;
}

}  // extern "C"

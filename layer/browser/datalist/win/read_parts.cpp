// Reading a catalog item's parts data into the core, downloading it first
// when the browser is online, and reading and drawing the current part with
// a word to the host window.
#include <windows.h>

#include "browser_services.h"
#include "bxrbase/facade.h"
#include "catalog_queries.h"
#include "catalog_tree.h"
#include "online_requests.h"
#include "online_session.h"
#include "read_drawing.h"
#include "bxrlayer/readdraw.h"
#include "bxrlayer/requests.h"

extern "C" int bxrLoadOnLine3DDataInfoList(int maker_id, int folder_id);

extern "C" {

int bxrReadDataFromDataBase(const char* data_file, const char* section, int data_id) {
  bxrRegisterDataFileCallback();
  if (BxrCheckOnLineStatus() != 1) return bxr_getdatafromfile(data_file, section, data_id);
  char path[krlayer::kDataTempPathSize] = {};
  if (!bxrGetOnLineData(data_file, section, path)) return 0;
  // The download took the data temp file that a drawing read before used.
  krlayer::ForgetProgramSection();
  const int read = bxr_getdatafromfile(path, section, data_id);
  bxrLoadOnLine3DDataInfoList(bxrGetMakerID(), data_id);
  return read;
}

LRESULT bxrReadEleAndNotifyHost(HWND view, int grid, int answer, int reload, double value,
                                int number) {
  BxrReadEleFromDataBase(view, grid, answer, reload, value, number);
  HWND host = krbrowser::HostWindow().GetHandle();
  return host ? SendMessageA(host, BXRM_PARTS_DRAWN, 0, 0) : 0;
}

}  // extern "C"

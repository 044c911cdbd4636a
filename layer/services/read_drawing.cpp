// Reading a part's drawing from the database or online, the data file name
// by online state, and the data-file callback of the core.
#include "read_drawing.h"

#include <cstring>
#include <string>

#include "bxrbase/facade.h"
#include "bxrbase/strings.h"
#include "online_requests.h"
#include "online_session.h"

namespace krlayer {
namespace {

// The program section read last, with the data file and the draw data it
// was read for: a read of the same section of another part, or into another
// draw data, must read the program anew.
struct ProgramSection {
  bool valid = false;
  std::string section;
  std::string data_id;
  uint64_t draw_id = 0;
};
ProgramSection g_section;

// Copies a text from outside into a std::string of at most size - 1 bytes.
std::string bounded(const char* text, int size) {
  if (!text) return {};
  const size_t n = strnlen(text, static_cast<size_t>(size - 1));
  return std::string(text, n);
}

constexpr int kAllViews = 8;

bool online() { return BxrCheckOnLineStatus() == 1; }

}  // namespace

ReadDrawHost& ReadHost() {
  static ReadDrawHost host;
  return host;
}

void ForgetProgramSection() { g_section = ProgramSection(); }

const char* CurrentProgramSection() { return g_section.section.c_str(); }

void ReadElementsByDataID(void* view, int row, int view_no, double angle, int mirror,
                          int new_data, int grid, int grid_value, const char* data_id) {
  if (!data_id) return;
  const ReadDrawHost& host = ReadHost();
  // The draw view's handle keys its draw data.
  const uint64_t id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(view));
  if (new_data) {
    ForgetProgramSection();
    bxr_CreateNewDrawData(id, row, view_no);
  }
  char start[kProgramSectionSize] = {}, end[kProgramSectionSize] = {};
  bxr_GetSectionNamePair(row, view_no, start, end);
  char section[kProgramSectionSize] = {};
  bxr_getSectionName(section, start);

  const bool is_online = online();
  char path[kProgramSectionSize] = {};
  const std::string key = bounded(data_id, kProgramSectionSize);
  // All views side by side are laid out only by a full read: the layout
  // cannot be evaluated again in place.
  bool fresh = view_no >= kAllViews || !g_section.valid || g_section.section != section || g_section.data_id != key ||
               g_section.draw_id != id || bxrgGetCurrentDrawDataID() != id;
  // Online the section read before must still lie in the data temp file;
  // the temporary files are deleted on every switch online and at logout.
  if (!fresh && is_online &&
      !(host.downloaded && host.downloaded(path, kDataTempPathSize) && path[0] != '\0'))
    fresh = true;

  if (fresh) {
    bxr_CreateNewDrawData(id, row, view_no);
    g_section.valid = true;
    g_section.section = section;
    g_section.data_id = key;
    g_section.draw_id = id;
  } else {
    bxr_SetCurrentData(row);
  }

  if (is_online) {
    if (fresh) {
      std::memset(path, 0, sizeof path);
      if (!host.download || !host.download(data_id, section, path, kDataTempPathSize)) {
        // Nothing was read: the next read must try again, and the browser's
        // windows, locked for the request, are given back to the user.
        ForgetProgramSection();
        if (host.draw) host.draw(view);
        if (host.unlock) host.unlock();
        return;
      }
    }
  } else {
    bxr_GetPrgFileName(path, nullptr);
  }

  if (fresh)
    bxrGetPRGData(id, row, view_no, angle, mirror, path);
  else
    bxr_currentdatasetex(id, row, view_no, angle, mirror, nullptr);

  if (grid) {
    if (host.rebuild_grid) host.rebuild_grid(grid_value);
    bxr_ReSetCurrentEleData();
  }
  if (host.draw) host.draw(view);
  if (host.caption) host.caption();
  if (host.unlock) host.unlock();
}

int FillDataFileRequest(BxrDatFileRequest* request) {
  if (!request) return 0;
  BxrCatInfoList list;
  BxrCatInfoList_Init(&list);
  int cat_id = request->catid;
  if (bxrGetCatInfoListByCatIDOrTitle(0, &cat_id, nullptr, &list) <= 0 || !list.info) {
    BxrCatInfoList_Free(&list);
    return 0;
  }
  const CatInfo* record = nullptr;
  for (int i = 0; i < list.count; ++i)
    if (list.info[i].ID == request->catid) record = &list.info[i];
  if (!record) {
    BxrCatInfoList_Free(&list);
    return 0;
  }
  char title[BXRCAT_TITLE_SIZE + 1] = {};
  std::memcpy(title, record->TITLE, BXRCAT_TITLE_SIZE);  // a record's title may fill its field
  bxr_strncpy(request->product, title, sizeof request->product);
  char maker[BXRCAT_TITLE_SIZE] = {};
  bxrCatInfoList_GetMakerTitle(&list, record->BID, maker, sizeof maker);
  bxr_strncpy(request->maker, maker, sizeof request->maker);
  const int n = bxrGetDatFileNameByStatus(1, request->datfile, sizeof request->datfile, record);
  BxrCatInfoList_Free(&list);
  return n;
}

}  // namespace krlayer

extern "C" {

int bxrGetDatFileNameByStatus(int with_folder, char* buf, int size, const CatInfo* record) {
  if (BxrCheckOnLineStatus() == 1)
    return bxrGetDatFileNameEx(1, 0, record, buf, size);
  return bxrGetDatFileName(with_folder, record, buf, size);
}

int bxrGetPartsInfoByCatID(BxrDatFileRequest* request) {
  if (!request) return 0;
  request->section[sizeof request->section - 1] = '\0';
  if (krlayer::FillDataFileRequest(request) <= 0 || bxrIsStrNullSpace(request->datfile)) return 0;
  if (BxrCheckOnLineStatus() != 1) return 1;
  // Online the path names the data file on the service; the section is
  // downloaded and the temp file replaces the name.
  const krlayer::ReadDrawHost& host = krlayer::ReadHost();
  char path[krlayer::kDataTempPathSize] = {};
  if (!host.download || !host.download(request->datfile, request->section, path, sizeof path)) {
    // The name is the service's, not a local file: the core must not open it.
    std::memset(request->datfile, 0, sizeof request->datfile);
    return 0;
  }
  // The download replaced the data temp file: a drawing read from it
  // before must be downloaded again.
  krlayer::ForgetProgramSection();
  bxr_strncpy(request->datfile, path, sizeof request->datfile);
  return 1;
}

int bxrGetDatFileNameByCatID(int cat_id, const char* section, char* out, int size) {
  if (!out || size <= 0) return 0;
  std::memset(out, 0, static_cast<size_t>(size));
  BxrDatFileRequest request;
  std::memset(&request, 0, sizeof request);
  request.catid = cat_id;
  if (section) bxr_strncpy(request.section, section, sizeof request.section);
  bxrGetPartsInfoByCatID(&request);
  return bxr_strncpy(out, request.datfile, size);
}

int bxrAddChildDataFromDataBaseByCatID(int cat_id) {
  bxrRegisterDataFileCallback();
  return bxr_addchilddataformfilebycatid("BXRDATA", cat_id);
}

void bxrRegisterDataFileCallback(void) { bxrSetGetDatFileNameByCatIDFunc(bxrGetPartsInfoByCatID); }

}  // extern "C"

// The online requests that read raw replies into the fixed temporary files,
// fill list boxes and combos, set the maker icon and start the parts data
// download (Windows).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bxrbase/facade.h"
#include "browser_hooks.h"
#include "window_holders.h"
#include "bxrlayer/parts_search.h"
#include "bxrlayer/browser_queries.h"
#include "core_api.h"
#include "kr_port.h"
#include "krres_ids.h"
#include "layer_edition.h"
#include "layer_resources.h"
#include "layer_window_utils.h"
#include "online_host.h"
#include "online_reply.h"
#include "online_requests.h"
#include "online_session.h"
#include "online_transport.h"
#include "online_wire.h"
#include "bxrlayer/requests.h"
#include "bxrbase/strings.h"

namespace {

constexpr int kRequestPathSize = 256;

void unlock() { BxrSetWindowLockStatus(1); }

class RequestSource : public krlayer::ReplySource {
 public:
  explicit RequestSource(void* request) : request_(request) {}
  bool Read(void* buf, uint32_t size, uint32_t* got) override {
    *got = 0;
    // Bytes read ahead by the caller come first.
    if (!ahead_.empty()) {
      const uint32_t n = static_cast<uint32_t>(ahead_.size()) < size
                             ? static_cast<uint32_t>(ahead_.size())
                             : size;
      std::memcpy(buf, ahead_.data(), n);
      ahead_.erase(0, n);
      *got = n;
      return true;
    }
    DWORD n = 0;
    if (!bxrInternetReadFile(request_, buf, size, &n)) return false;
    *got = n > size ? size : n;
    return true;
  }
  // Reads up to `want` bytes from the start of the reply; they are served
  // again by Read. False when a read fails.
  bool Peek(size_t want, std::string* out) {
    while (ahead_.size() < want) {
      char buf[16];
      DWORD n = 0;
      const DWORD ask = static_cast<DWORD>(want - ahead_.size() < sizeof buf ? want - ahead_.size()
                                                                             : sizeof buf);
      if (!bxrInternetReadFile(request_, buf, ask, &n)) return false;
      if (n == 0) break;
      ahead_.append(buf, n > ask ? ask : n);
    }
    *out = ahead_;
    return true;
  }

 private:
  void* request_;
  std::string ahead_;
};

// Runs a raw request with failure reporting and writes its whole reply into
// the file; the byte count, -1 on failure.
// True when a raw reply written to the file is the service's refusal
// ("bxrikrerr"), which no data file begins with.
bool reply_file_is_refusal(const char* path) {
  static const char kRefusal[] = "bxrikrerr";
  char head[sizeof kRefusal - 1] = {};
  FILE* f = kr_fopen(path, "rb");
  if (!f) return false;
  const size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  return n == sizeof head && std::memcmp(head, kRefusal, sizeof head) == 0;
}

long long raw_to_file(const char* request, const char* path) {
  void* req = bxrRunOnLineRequestEx(request, 1);
  if (!req) {
    bxrCloseInternetSession();
    return -1;
  }
  long long bytes = 0;
  bool ok;
  {
    krlayer::WaitCursor cursor;
    RequestSource src(req);
    int64_t written = 0;
    ok = krlayer::ReplyToFile(src, path, &written);
    bytes = written;
  }
  bxrCloseOnLineRequest(req);
  if (ok && reply_file_is_refusal(path)) {
    // A refusal is no data: the file must not pass for the section.
    kr_remove(path);
    return -1;
  }
  return ok ? bytes : -1;
}

bool temp_path(const char* name, char* path, int size) {
  if (!path || size <= 0) return false;
  std::memset(path, 0, static_cast<size_t>(size));
  return BxrGetTempFileName(path, size, name) > 0 && path[0] != '\0';
}

// A search reply into its result file. A reply that is only the success
// marker carries no result: the previous result file is removed so that it
// is not read as the answer to this search, and the result is 0.
int search_to_file(const char* request, const char* path) {
  void* req = bxrRunOnLineRequestEx(request, 1);
  if (!req) {
    bxrCloseInternetSession();
    return 0;
  }
  int result = 0;
  {
    krlayer::WaitCursor cursor;
    RequestSource src(req);
    std::string first;
    if (src.Peek(8, &first)) {
      if (first.size() == 8 && first == krlayer::kReplyOk) {
        DeleteFileA(path);
      } else {
        int64_t written = 0;
        result = krlayer::ReplyToFile(src, path, &written) ? 1 : 0;
      }
    }
  }
  bxrCloseOnLineRequest(req);
  return result;
}

const char* single_maker_id() { return krlayer::SingleMakerRecord().id.c_str(); }

}  // namespace

extern "C" {

int bxrGetOnLineDataEx(const char* data_id, const char* section, const char* path) {
  if (!path || !*path) return 0;
  char request[krlayer::kRequestSize];
  if (!bxrMakeRequest_GetOnLineData(request, sizeof request, data_id, section)) return 0;
  // The windows stay locked; the reader of the section unlocks them.
  return raw_to_file(request, path) >= 0 ? 1 : 0;
}

int bxrGetOnLineData(const char* data_id, const char* section, char* path) {
  if (!path) return 0;
  BxrDeleteTempFile();
  if (!temp_path("kestrel03.tmp", path, kRequestPathSize)) return 0;
  return bxrGetOnLineDataEx(data_id, section, path);
}

int KRGetOnLineDataSectionInfo(HWND list, const char* data_file, const char* select) {
  if (!data_file || bxrIsStrNullSpace(data_file)) return 0;
  char request[krlayer::kRequestSize];
  if (!bxrMakeRequest_GetSectionListInfo(request, sizeof request, data_file)) return 0;
  int length = 0, status = 0;
  char* payload = bxrGetOnLineReply(request, &length, 1, &status);
  unlock();
  if (!payload) return 0;
  const auto names = krlayer::ParseSectionList(payload, length > 0 ? static_cast<size_t>(length) : 0);
  std::free(payload);
  for (const auto& name : names)
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  if (select && SendMessageA(list, LB_GETCOUNT, 0, 0) > 0) {
    const int at = krlayer::LastIndexOf(names, select);
    if (at >= 0) {
      // The added names follow the items the list already held.
      const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
      const LRESULT index = count - static_cast<LRESULT>(names.size()) + at;
      SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
  }
  return 1;
}

int KRGetOnLineCatInfoURLInfo(int cat_id, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  char request[krlayer::kRequestSize];
  if (!bxrMakeRequest_GetCatInfoURL(request, sizeof request, cat_id)) return 0;
  int length = 0, status = 0;
  char* payload = bxrGetOnLineReply(request, &length, 1, &status);
  unlock();
  if (!payload) return 0;
  const int n = bxr_strncpy(buf, payload, size);
  std::free(payload);
  return n;
}

int bxrFetchOnLine3DDataInfoList(int maker_id, int folder_id, char* path, int size) {
  BxrDeleteTempFile();
  if (!temp_path("kestrel07.tmp", path, size)) return 0;
  char request[krlayer::kRequestSize];
  int ok = 0;
  if (bxrMakeRequest_GetOnLine3DDataInfoList(request, sizeof request, maker_id, folder_id))
    ok = raw_to_file(request, path) >= 0 ? 1 : 0;
  unlock();
  return ok;
}

int bxrLoadOnLine3DDataInfoList(int maker_id, int folder_id) {
  if (!BxrCheckOnLineStatus() || !(bxrGetOnLineProductType() & 0x8000)) return 0;
  char path[kRequestPathSize];
  if (!bxrFetchOnLine3DDataInfoList(maker_id, folder_id, path, sizeof path)) return 0;
  return bxr_get3ddatainfolistfromfile(path);
}

int bxrGetOnLine3DDataFile(const char* base_name, const char* extension, char* path, int size) {
  BxrDeleteTempFile();
  if (!temp_path("kestrel08.tmp", path, size)) return 0;
  char request[krlayer::kRequestSize];
  long long bytes = -1;
  if (bxrMakeRequest_GetOnLine3DDataFile(request, sizeof request, base_name, extension,
                                         krsvc::Browser().part.maker_id(),
                                         krsvc::Browser().part.folder_id()))
    bytes = raw_to_file(request, path);
  unlock();
  return bytes > 0 && bytes <= 0x7fffffff ? static_cast<int>(bytes) : 0;
}

int bxrFetchMakerIcon(char* path, int size) {
  if (!temp_path("kestrel09.tmp", path, size)) return 0;
  DeleteFileA(path);
  char request[krlayer::kRequestSize];
  long long bytes = -1;
  if (bxrMakeRequest_GetMakerIcon(request, sizeof request)) bytes = raw_to_file(request, path);
  unlock();
  return bytes > 0 && bytes <= 0x7fffffff ? static_cast<int>(bytes) : 0;
}

HICON bxrSetMakerIconToWindow(HWND window) {
  char path[kRequestPathSize];
  if (!window || bxrFetchMakerIcon(path, sizeof path) <= 0) return nullptr;
  const int side = GetSystemMetrics(SM_CXICON);
  HICON icon = static_cast<HICON>(LoadImageA(nullptr, path, IMAGE_ICON, side, side, LR_LOADFROMFILE));
  if (!icon) return nullptr;
  HICON old = reinterpret_cast<HICON>(
      SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon)));
  if (old && old != icon) DestroyIcon(old);
  return icon;
}

int KRSetSpecifiedMakerNameToWindowTitlebar(HWND window) {
  const std::string& name = krlayer::SingleMakerRecord().name;
  if (!window || name.empty()) return 0;
  char title[2048] = {};
  if (!KRResSprintfByID(title, sizeof title, KRRES_S_MAKER_TITLE, name.c_str())) return 0;
  SetWindowTextA(window, title);
  bxrSetMakerIconToWindow(window);
  return static_cast<int>(std::strlen(title));
}

HANDLE bxrStartOnLinePartsDataDownload(HWND progress, const char* data_id, char* path, int size) {
  if (!data_id || !path || size <= 0) return nullptr;
  BxrDeleteTempFile();
  if (!temp_path("kestrel05.tmp", path, size)) return nullptr;
  char request[krlayer::kRequestSize];
  if (!bxrMakeRequest_GetOnLinePartsFileAttrInfo(request, sizeof request, data_id)) return nullptr;
  int length = 0, status = 0;
  char* payload = bxrGetOnLineReply(request, &length, 1, &status);
  unlock();
  if (!payload) return nullptr;
  const krlayer::FileAttr attr =
      krlayer::ParseFileAttr(payload, length > 0 ? static_cast<size_t>(length) : 0);
  std::free(payload);
  if (!bxrMakeRequest_GetOnLinePartsDataFile(request, sizeof request, data_id, attr.attr.c_str()))
    return nullptr;
  return bxrStartDownloadThread(progress, request, path, attr.size);
}

int bxrFetchCatSearchResult(int all, int cat_id, const char* text, char* path) {
  (void)cat_id;
  if (!temp_path(all ? "kestrel01.tmp" : "kestrel02.tmp", path, kRequestPathSize)) return 0;
  char request[krlayer::kRequestSize];
  if (!bxrMakeRequest_SearchParts(request, sizeof request, text ? text : "", 0, 0)) return 0;
  return search_to_file(request, path);
}

int bxrFetchPartsCodeSearchResult(int cat_id, const char* text, int mode, int page, int sort_id,
                                  int sort_mode, int sum, int option, char* path) {
  (void)cat_id;
  if (!temp_path("kestrel04.tmp", path, kRequestPathSize)) return 0;
  char request[krlayer::kRequestSize];
  if (!bxrMakeRequest_PartsCodeSearch(request, sizeof request, text ? text : "", mode, page,
                                      sort_id, sort_mode, sum, option, 0, 0))
    return 0;
  return search_to_file(request, path);
}

int bxrSearchCatToComboEx(HWND combo, const char* text) {
  if (BxrCheckOnLineStatus()) {
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    char path[kRequestPathSize];
    if (bxrFetchCatSearchResult(0, 0, text, path))
      krsvc::Browser().search.read_catalog_reply(combo, path);
    unlock();
    SetWindowTextA(combo, text ? text : "");
    return 1;
  }
  if (BxrgAppCode(nullptr) & 0x10) return 0;
  return krsvc::Browser().search.cat_to_combo(combo, text, single_maker_id());
}

int bxrFillCatSearchComboEx(HWND combo) {
  if (SendMessageA(combo, CB_GETCOUNT, 0, 0) > 0) return 0;
  if (!BxrCheckOnLineStatus()) return krsvc::Browser().search.fill_combo(combo, single_maker_id());
  char path[kRequestPathSize];
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  if (bxrFetchCatSearchResult(1, 0, "", path))
    krsvc::Browser().search.read_catalog_reply(combo, path);
  unlock();
  return 1;
}

int bxrOnLinePartsCodeSearch(HWND panel, const char* text, int mode, int page, int sort_id,
                             int sort_mode, int sum, int option) {
  if (!BxrCheckOnLineStatus()) {
    unlock();
    return 0;
  }
  krlayer::WaitCursor cursor;
  try {
    bxrResetPartsCodeSearchPanel(panel, sum);
    bxrSetDlgItemTextByResID(panel, 1138, KRRES_S_SEARCHING);
    krsvc::Browser().search.enable_panel(panel, 0);
    char path[kRequestPathSize];
    if (bxrFetchPartsCodeSearchResult(0, text, mode, page, sort_id, sort_mode, sum, option, path)) {
      unlock();
      krsvc::Browser().search.read_parts_reply(panel, sum, page - 1, path);
    } else {
      bxrSetDlgItemTextByResID(panel, 1138, KRRES_S_SEARCH_EMPTY);
      unlock();
    }
    krsvc::Browser().search.enable_panel(panel, 1);
    return 1;
  } catch (...) {
    bxrSetDlgItemTextByResID(panel, 1138, KRRES_S_SEARCH_EMPTY);
    krsvc::Browser().search.enable_panel(panel, 1);
    unlock();
    bxrErrMsgBox(krbrowser::MainDialog().GetHandle(), "Search");
    return 0;
  }
}

int KRGetOnLineXMLData(void* unused, const char* request, int report,
                       int (*callback)(const char*, const char*, void*), void* data) {
  (void)unused;
  if (!request || !callback) return 0;
  int64_t length = 0;
  char* reply = KRGetOnLineXMLInfoBuffer(request, nullptr, &length, report);
  if (!reply) return 0;
  int result = 0;
  // The reply holds a zero byte after its bytes, so it is searched as text.
  if (length > 0 && length <= 0x7fffffff && std::strstr(reply, "KRXMLSTATUS"))
    result = bxrReadXMLMem(reply, static_cast<int>(length), callback, data);
  std::free(reply);
  return result;
}

}  // extern "C"

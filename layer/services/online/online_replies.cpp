// Readers of the service's replies (section lists, file attributes, maker
// information) and the requests whose framed replies they read: maker
// information of the single-maker edition and catalog lists for the tree.
// Replies are outside input: every line, text and count is bounded.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core_api.h"
#include "online_host.h"
#include "online_requests.h"
#include "online_session.h"
#include "online_wire.h"

namespace krlayer {

namespace {

constexpr int kMaxText = 1023;

std::string strip_cr(std::string text, bool all) {
  while (!text.empty() && text.back() == '\r') {
    text.pop_back();
    if (!all) break;
  }
  return text;
}

void copy_field(char* dst, size_t size, const std::string& text) {
  std::memset(dst, 0, size);
  const size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(dst, text.data(), n);
}

bool equal_no_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return *a == *b;
}

CatInfo* g_last_catalog_list = nullptr;

// Runs a framed request through the host with failure reporting.
char* framed(const char* request, int* length, int report) {
  *length = 0;
  if (!Host().transport.get_reply) return nullptr;
  int status = kReplyStatusOk;
  return Host().transport.get_reply(request, length, report, &status);
}

}  // namespace

bool ParseDecimal(const std::string& text, int* value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long v = 0;
  size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    v = v * 10 + (text[i] - '0');
    if (v > 2147483648ll) return false;
  }
  if (digits == 0) return false;
  if (negative) v = -v;
  if (v > 2147483647ll) return false;
  *value = static_cast<int>(v);
  return true;
}

std::vector<std::string> ParseSectionList(const char* payload, size_t count) {
  std::vector<std::string> names;
  ForEachEndedLine(payload, count, [&](const std::string& line) {
    if (!StartsWithNoCase(line.c_str(), "SECNAME=")) return;
    std::string name = strip_cr(line.substr(8), false);
    if (name.size() > static_cast<size_t>(kMaxText)) name.resize(kMaxText);
    // A name stops at a zero byte, as a list box would keep it.
    name.resize(std::strlen(name.c_str()));
    names.push_back(name);
  });
  return names;
}

int LastIndexOf(const std::vector<std::string>& names, const char* name) {
  if (!name) return -1;
  for (size_t i = names.size(); i-- > 0;)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

FileAttr ParseFileAttr(const char* payload, size_t count) {
  FileAttr out;
  ForEachEndedLine(payload, count, [&](const std::string& line) {
    if (StartsWithNoCase(line.c_str(), "ATTRINFO=")) {
      out.attr = strip_cr(line.substr(9), false);
      out.attr.resize(std::strlen(out.attr.c_str()));
      if (out.attr.size() > static_cast<size_t>(kMaxText)) out.attr.resize(kMaxText);
    } else if (StartsWithNoCase(line.c_str(), "FSI=")) {
      int size = 0;
      out.size = ParseDecimal(line.substr(4), &size) && size > 0 ? size : 0;
    }
  });
  return out;
}

bool ParseMakerInfo(const char* payload, size_t count, MakerInfo* out) {
  std::memset(out, 0, sizeof *out);
  if (!payload) return false;
  static const char kLead[] = "<MAKERINFOFILE>";
  size_t pos = 0;
  if (count >= sizeof kLead - 1 && std::memcmp(payload, kLead, sizeof kLead - 1) == 0)
    pos = sizeof kLead - 1;
  bool seen = false;
  size_t lines = 0;
  while (pos < count && lines < kMaxReplyLines) {
    const void* nl = std::memchr(payload + pos, '\n', count - pos);
    const size_t end = nl ? static_cast<size_t>(static_cast<const char*>(nl) - payload) : count;
    std::string line(payload + pos, end - pos);
    pos = end + 1;
    ++lines;
    line.resize(std::strlen(line.c_str()));
    if (line.empty()) continue;
    if (StartsWithNoCase(line.c_str(), "MAKERIDLIST=")) {
      copy_field(out->maker_id_list, sizeof out->maker_id_list, strip_cr(line.substr(12), false));
      seen = true;
    } else if (StartsWithNoCase(line.c_str(), "NOLOGINS=")) {
      int v = 0;
      out->no_logins = ParseDecimal(line.substr(9), &v) ? v : 0;
      seen = true;
    } else if (StartsWithNoCase(line.c_str(), "HIDEMAKERSTATUS=")) {
      int v = 0;
      out->hide_maker_status = ParseDecimal(line.substr(16), &v) ? v : 0;
      seen = true;
    } else if (StartsWithNoCase(line.c_str(), "MAKERNAME=")) {
      copy_field(out->maker_name, sizeof out->maker_name, strip_cr(line.substr(10), true));
      seen = true;
    }
  }
  return seen;
}

int CatIDByTitle(const BxrCatInfoList& list, const char* title, int fallback) {
  if (!title || !list.info || list.count <= 0) return fallback;
  int found = fallback;
  for (int i = 0; i < list.count; ++i) {
    const CatInfo& r = list.info[i];
    char t[BXRCAT_TITLE_SIZE];
    std::memcpy(t, r.TITLE, sizeof t);
    t[sizeof t - 1] = '\0';
    if (equal_no_case(t, title)) found = r.ID;
  }
  return found;
}

int MakerTitleOf(const BxrCatInfoList& list, int position, char* out, int size) {
  if (!out || size <= 0) return 0;
  std::memset(out, 0, static_cast<size_t>(size));
  if (!list.info || list.count <= 0) return 0;
  // Each step moves to the parent; a list of n records has no chain longer
  // than n, so a cycle ends here.
  for (int step = 0; step < list.count; ++step) {
    const CatInfo* record = nullptr;
    for (int i = 0; i < list.count && !record; ++i)
      if (list.info[i].BID == position) record = &list.info[i];
    if (!record) return 0;
    if (record->ATTR & BXRCAT_ATTR_MAKER) {
      const size_t limit = static_cast<size_t>(size - 1) < 179 ? static_cast<size_t>(size - 1) : 179;
      const size_t n = strnlen(record->TITLE, limit);
      std::memcpy(out, record->TITLE, n);
      return static_cast<int>(n);
    }
    position = record->PID;
  }
  return 0;
}

}  // namespace krlayer

extern "C" {

int bxrGetOnLineMakerInfo(const char* maker_id, krlayer::MakerInfo* info) {
  if (!info) return 0;
  std::memset(info, 0, sizeof *info);
  char request[krlayer::kRequestSize];
  if (!bxrMakeRequest_GetMakerInfo(request, sizeof request, maker_id)) return 0;
  krlayer::OnlineHost& h = krlayer::Host();
  // The title of the window may be asked for before the client is online.
  const int bound = h.transport.bind_internet ? h.transport.bind_internet() : 0;
  int length = 0, status = krlayer::kReplyStatusOk;
  char* payload = h.transport.get_reply ? h.transport.get_reply(request, &length, 0, &status) : nullptr;
  if (h.windows.lock_windows) h.windows.lock_windows(1);
  if (bound && h.transport.unbind_internet) h.transport.unbind_internet();
  if (!payload) return 0;
  const bool seen = krlayer::ParseMakerInfo(payload, length > 0 ? static_cast<size_t>(length) : 0,
                                            info);
  std::free(payload);
  if (info->maker_name[0]) bxrSetSpecifiedMakerName(info->maker_name);
  return seen ? 1 : 0;
}

int bxrGetMakerNoLoginsFromServer(const char* maker_id) {
  krlayer::MakerInfo info;
  bxrGetOnLineMakerInfo(maker_id, &info);
  return info.no_logins;
}

int bxrGetMakerNameFromServer(const char* maker_id) {
  krlayer::MakerInfo info;
  bxrGetOnLineMakerInfo(maker_id, &info);
  return static_cast<int>(std::strlen(info.maker_name));
}

int KRGetSpecifiedMakerNameFromServer(void) {
  krlayer::SingleMaker& m = krlayer::SingleMakerRecord();
  m.name.clear();
  if (m.id.empty()) return 0;
  bxrGetMakerNameFromServer(m.id.c_str());
  return static_cast<int>(m.name.size());
}

int bxrLoadSpecifiedMakerNoLogins(void) {
  krlayer::SingleMaker& m = krlayer::SingleMakerRecord();
  if (!m.id.empty()) m.no_logins = bxrGetMakerNoLoginsFromServer(m.id.c_str());
  return m.no_logins;
}

char* bxrGetOnLineCatInfoReply(int sbid, int cat_id, void* unused, int* length) {
  (void)unused;
  int ignored = 0;
  if (!length) length = &ignored;
  *length = 0;
  char request[krlayer::kRequestSize];
  if (!bxrMakeRequest_GetOnLineCatInfo(request, sizeof request, sbid, cat_id)) return nullptr;
  return krlayer::framed(request, length, 1);
}

char* bxrGetOnLineCatInfoByTitleReply(int sbid, const char* title, void* unused, int* length) {
  (void)unused;
  int ignored = 0;
  if (!length) length = &ignored;
  *length = 0;
  char request[krlayer::kRequestSize];
  if (!bxrMakeRequest_GetOnLineCatInfoByCatTitle(request, sizeof request, sbid, title))
    return nullptr;
  return krlayer::framed(request, length, 1);
}

char* bxrGetOnLineSearchByIDReply(int sbid, int cat_id, void* unused, int* length) {
  (void)unused;
  int ignored = 0;
  if (!length) length = &ignored;
  *length = 0;
  char request[krlayer::kRequestSize];
  if (!bxrMakeRequest_OnLineSearchPartsByID(request, sizeof request, sbid, cat_id)) return nullptr;
  return krlayer::framed(request, length, 1);
}

int bxrGetCatInfoListByCatIDOrTitle(int sbid, int* cat_id, const char* title, BxrCatInfoList* list) {
  if (!list || !cat_id) return 0;
  const bool titled = title && !bxrIsStrNullSpace(title);
  if (krlayer::Session().online) {
    int length = 0;
    char* payload = titled ? bxrGetOnLineCatInfoByTitleReply(sbid, title, nullptr, &length)
                           : bxrGetOnLineCatInfoReply(sbid, *cat_id, nullptr, &length);
    if (!payload) return 0;
    const int n = BxrSetMemToCatInfoBuf(list, payload, length);
    std::free(payload);
    krlayer::g_last_catalog_list = list->info;
    if (titled) *cat_id = krlayer::CatIDByTitle(*list, title, *cat_id);
    return n;
  }
  char maker_file[1024] = {};
  const bool single = !krlayer::SingleMakerRecord().id.empty() &&
                      bxrGetSpecifiedMakerCatFileName(maker_file, sizeof maker_file) > 0;
  if (!titled) {
    return single ? krGetCatInfoListByCatIDForSpecifiedMaker(sbid, *cat_id, list, maker_file)
                  : bxrGetCatInfoListByCatID(sbid, *cat_id, list);
  }
  *cat_id = krGetCatInfoListByCatTitleForSpecifiedMaker(
      0, 0, title, BxrgAppType(nullptr), BxrgPartsAccessRight(nullptr),
      krlayer::Session().local_product_type, list, single ? maker_file : nullptr);
  return list->count;
}

int bxrGetParentCatInfoListByCatIDEx(int sbid, int cat_id, BxrCatInfoList* list) {
  if (!list) return 0;
  if (!krlayer::Session().online) return bxrGetParentCatInfoListByCatID(sbid, cat_id, list);
  int length = 0;
  char* payload = bxrGetOnLineSearchByIDReply(sbid, cat_id, nullptr, &length);
  if (!payload) return 0;
  const int n = BxrSetMemToCatInfoBuf(list, payload, length);
  std::free(payload);
  krlayer::g_last_catalog_list = list->info;
  return n;
}

CatInfo* bxrGetOnLineCatInfoBuf(void) { return krlayer::g_last_catalog_list; }
void bxrSetLastCatInfoBuf(CatInfo* records) { krlayer::g_last_catalog_list = records; }
void bxrClearLastCatInfoBuf(void) { krlayer::g_last_catalog_list = nullptr; }

int bxrCatInfoList_GetMakerTitle(const BxrCatInfoList* list, int position, char* maker_name,
                                 int size) {
  if (!list) return 0;
  return krlayer::MakerTitleOf(*list, position, maker_name, size);
}

}  // extern "C"

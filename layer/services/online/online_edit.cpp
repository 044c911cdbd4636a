// Online edits: the edit right check, the edit requests, their replies and
// the access key they carry, and the multipart body of an upload.
#include "online_edit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core_api.h"
#include "online_host.h"
#include "online_requests.h"
#include "online_session.h"
#include "online_wire.h"

namespace krlayer {

namespace {

// Resource IDs passed to the host's dialogs. The first is the caption of each message box shown
// here. The other two are the texts shown when the edit right key grants nothing and when the
// selection lies outside the catalogs the key names.
constexpr int kCaptionApp = 10;
constexpr int kMsgNoRight = 243;
constexpr int kMsgNotMaker = 244;
// MakeUploadBody starts from this boundary and tries "-1", "-2" and so on after it when the data
// contains it.
constexpr const char kBoundary[] = "----KestrelDataUpLoader";

// Set from each edit reply that carries ACCKEY and appended as "&ACCKEY=" to every edit request
// that edit_request builds. Only ClearAccessKey empties it, so it survives from one edit to the
// next.
std::string g_access_key;


// Keeps the first max bytes of a longer text and returns shorter texts unchanged.
std::string bounded(const std::string& text, size_t max) {
  return text.size() > max ? text.substr(0, max) : text;
}

// The leading decimal number of a text, its sign kept; 0 without digits.
long long leading_number(const char* text, const char** end) {
  const char* p = text;
  while (*p == ' ') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  long long v = 0;
  bool digits = false;
  for (; *p >= '0' && *p <= '9'; ++p) {
    digits = true;
    // Once v reaches 10^10 further digits are read but not added, so at most 11 digits count. For
    // example, "123456789012" gives 12345678901. Callers range-check the result themselves.
    if (v < 10000000000ll) v = v * 10 + (*p - '0');
  }
  // end points at the first non-digit even when no digit was found, for example just past a lone
  // "-".
  if (end) *end = p;
  if (!digits) return 0;
  return negative ? -v : v;
}

// An edit request: the common request with "KRDBEDIT", the function and its
// parameters (at most 1023 bytes together), then the access key. Returns the
// length, 0 when it cannot be built.
int edit_request(const char* function, const RequestParams& params, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  // Zeroing first means every failure below leaves an empty string in buf.
  std::memset(buf, 0, static_cast<size_t>(size));
  RequestParams all;
  all.Text("&FUNCN=", function);
  if (!all.ok() || !params.ok()) return 0;
  const std::string text = all.text() + params.text();
  // The 1023-byte limit covers only the function and its encoded parameters. The common part and
  // the access key appended below do not count toward it.
  if (text.size() > static_cast<size_t>(kMaxEditParams)) return 0;
  RequestParams tail;
  tail.Text("&ACCKEY=", g_access_key.c_str());
  if (!tail.ok()) return 0;
  const OnlineSession& s = Session();
  // The common part is built in scratch space so that buf is written only once the whole request
  // is known to fit.
  std::vector<char> common(static_cast<size_t>(size), '\0');
  if (!bxrMakeOnLineRequestURL(nullptr, s.user_id.c_str(), s.login_key, kStepEdit, common.data(),
                               size))
    return 0;
  const std::string request = std::string(common.data()) + text + tail.text();
  // ">=" keeps one byte for the terminator, which the earlier memset already supplies. For
  // example, with size 4096 a request of 4096 bytes is refused and 0 is returned.
  if (request.size() >= static_cast<size_t>(size)) return 0;
  std::memcpy(buf, request.data(), request.size());
  return static_cast<int>(request.size());
}

// Writes one reply pair into the record. "Title" is copied as text, and every other known key is
// stored as a 32-bit number at its offset. Returns false for a key that is not a field, so the
// caller can treat it as a reply key.
bool set_field(const std::string& key, const std::string& value, CatInfo* r) {
  struct Field {
    const char* key;
    size_t offset;
  };
  // Each entry is written with exactly four bytes at its offset, whatever the member's declared
  // type.
  static const Field kFields[] = {
      {"BaseID", offsetof(CatInfo, BID)},         {"ChildId", offsetof(CatInfo, FCID)},
      {"ParentId", offsetof(CatInfo, PID)},       {"NextId", offsetof(CatInfo, NID)},
      {"PreviousID", offsetof(CatInfo, PREID)},   {"Attr", offsetof(CatInfo, ATTR)},
      {"CreateTimeLo", offsetof(CatInfo, CTIME)}, {"UpDateTimeLo", offsetof(CatInfo, UTIME)},
      {"CreateTimeHi", offsetof(CatInfo, HICTIME)},
      {"UpDateTimeHi", offsetof(CatInfo, HIUTIME)},
      {"DMId_label", offsetof(CatInfo, DL)},      {"IndexID", offsetof(CatInfo, ID)},
      {"AccessRight", offsetof(CatInfo, ACR)},    {"InternetLinkCount", offsetof(CatInfo, LSUM)},
      {"expand3", offsetof(CatInfo, RSV1)},       {"expand4", offsetof(CatInfo, RSV2)},
      {"SubDirID", offsetof(CatInfo, SDID)},
  };
  if (ReplyKeyIs(key, "Title")) {
    std::memset(r->TITLE, 0, sizeof r->TITLE);
    const std::string t = bounded(value, sizeof r->TITLE - 1);
    // Copying strlen bytes stops at an embedded NUL. Because the text is bounded to one byte less
    // than the array, the last byte stays zero.
    std::memcpy(r->TITLE, t.data(), std::strlen(t.c_str()));
    return true;
  }
  for (const Field& f : kFields) {
    if (!ReplyKeyIs(key, f.key)) continue;
    // Unsigned fields (attributes, times, rights) take the bits as sent.
    const long long v = leading_number(value.c_str(), nullptr);
    // The number is truncated to its low 32 bits. "-1" becomes 4294967295 and "4294967296" becomes
    // 0, so signed and unsigned fields both receive the bits as sent.
    const uint32_t bits = static_cast<uint32_t>(v);
    std::memcpy(reinterpret_cast<char*>(r) + f.offset, &bits, sizeof bits);
    return true;
  }
  return false;
}

bool occurs(const std::string& boundary, const std::string& text) {
  return text.find(boundary) != std::string::npos;
}

// Searches raw bytes, not a C string, because file data may hold zero bytes. memchr jumps straight
// to each candidate first byte. Data shorter than the boundary can never contain it.
bool occurs(const std::string& boundary, const char* data, size_t size) {
  if (boundary.size() > size) return false;
  const char* end = data + size;
  for (const char* p = data; p + boundary.size() <= end;) {
    const void* hit = std::memchr(p, boundary[0], static_cast<size_t>(end - p));
    if (!hit) return false;
    p = static_cast<const char*>(hit);
    // A candidate too close to the end cannot hold the whole boundary, and no later one can
    // either.
    if (p + boundary.size() > end) return false;
    if (std::memcmp(p, boundary.data(), boundary.size()) == 0) return true;
    // Steps one byte past a failed candidate so overlapping occurrences are still found.
    ++p;
  }
  return false;
}

}  // namespace

void ParseEditReply(const char* payload, size_t count, EditReply* out, CatInfo* record) {
  *out = EditReply();
  if (!payload) return;
  ForEachReplyPair(payload, count, [&](const std::string& key, const std::string& value) {
    // When a record is given, a key that names a record field is consumed there and never checked
    // as a reply key below. When a pair repeats, the later one overwrites the earlier.
    if (record && set_field(key, value, record)) return;
    if (ReplyKeyIs(key, "reval")) {
      int v = 0;
      // has_reval is set only when ParseDecimal succeeds. A value it rejects leaves reval at 0.
      out->has_reval = ParseDecimal(value, &v);
      out->reval = out->has_reval ? v : 0;
    } else if (ReplyKeyIs(key, "ACCKEY")) {
      // has_acckey is set even for an empty value, so bxrOnLineEdit_Send then stores an empty key.
      out->has_acckey = true;
      out->acckey = bounded(value, 1023);
      // Cutting at the first NUL keeps the string's size equal to its C-string length.
      out->acckey.resize(std::strlen(out->acckey.c_str()));
    } else if (ReplyKeyIs(key, "ERRMSG")) {
      out->errmsg = bounded(value, 1023);
      out->errmsg.resize(std::strlen(out->errmsg.c_str()));
    }
  });
}

void ClearAccessKey() { g_access_key.clear(); }

bool UploadNameFits(const char* upload_name) {
  return upload_name && std::strlen(upload_name) < 1024 && !std::strpbrk(upload_name, "\"\r\n");
}

bool MakeUploadBody(const std::string& user_id, const char* upload_name, const char* data,
                    size_t size, UploadBody* out) {
  *out = UploadBody();
  // The name goes into the part's header as it is: the service stores the
  // file under it, and the edit that follows names the file the same way.
  if (!UploadNameFits(upload_name)) return false;
  const std::string name = upload_name;
  // A boundary that none of the data contains; the numbered forms are tried
  // in turn (a file cannot contain all of them).
  std::string boundary = kBoundary;
  // The first pass tests the plain boundary. Each failed pass replaces it with the next numbered
  // form, so a data file that contains the base text is tried with "----KestrelDataUpLoader-1"
  // next.
  for (int n = 1;; ++n) {
    if (!occurs(boundary, user_id) && !occurs(boundary, name) &&
        !(data && occurs(boundary, data, size)))
      break;
    // Gives up after the plain boundary and 100000 numbered forms have all occurred in the data.
    if (n > 100000) return false;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%d", n);
    boundary = std::string(kBoundary) + "-" + suffix;
  }
  out->boundary = boundary;
  // The header names the boundary without the leading dashes, while each delimiter in the body
  // adds "--" before it.
  out->header = "Content-Type:multipart/form-data;boundary=" + boundary + "\r\n";
  // The head holds the KrUserID field, then the file part's headers ending in a blank line. The
  // file bytes go between head and tail.
  out->head = "--" + boundary + "\r\nContent-Disposition:form-data;name=\"KrUserID\";\r\n\r\n" +
              user_id + "\r\n--" + boundary +
              "\r\nContent-Disposition:form-data;name=\"upfile\";filename=\"" + name +
              "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
  // The leading CRLF ends the file bytes, and the trailing "--" marks the closing delimiter.
  out->tail = "\r\n--" + boundary + "--";
  return true;
}

}  // namespace krlayer

using krlayer::RequestParams;

extern "C" {

// Reads the session's edit right key. A leading 0 (or no digits, so an empty key too) grants
// nothing, and 1 or -1 grants everything. Otherwise the key is a list of catalog IDs split by ';'
// or ','. For example, with "12;34" the right holds when catalog 12 or 34 lies on the selected
// path.
int bxrOnLineEdit_CheckEditRight(void* owner, int show_messages, int from_parent) {
  (void)owner;
  krlayer::OnlineHost& h = krlayer::Host();
  const std::string key = krlayer::Session().edit_right_key;
  const char* rest = nullptr;
  const long long lead = krlayer::leading_number(key.c_str(), &rest);
  if (lead == 0) {
    if (show_messages && h.dialogs.message) h.dialogs.message(krlayer::kMsgNoRight, krlayer::kCaptionApp, 1);
    return 0;
  }
  // Signs are ignored here and in the loop, so -1 grants the same as 1.
  if (lead == 1 || lead == -1) return 1;
  // The loop starts at the key's beginning, so the leading number is checked as the first ID.
  const char* p = key.c_str();
  while (*p) {
    const long long id = krlayer::leading_number(p, nullptr);
    const long long plain = id < 0 ? -id : id;
    // IDs above the int range are skipped, which can happen because leading_number keeps up to 11
    // digits. An entry without digits gives 0 and is skipped. Without the host callback no ID
    // matches.
    if (plain > 0 && plain <= 0x7fffffff && h.catalog.cat_on_selected_path &&
        h.catalog.cat_on_selected_path(static_cast<int>(plain), from_parent))
      return 1;
    const char* next = std::strpbrk(p, ";,");
    if (!next) break;
    p = next + 1;
  }
  if (show_messages) {
    // Zero-initialised so the message gets an empty maker name when the host has no maker_name
    // entry.
    char maker[300] = {};
    if (h.catalog.maker_name) h.catalog.maker_name(maker, sizeof maker);
    if (h.dialogs.message_arg) h.dialogs.message_arg(krlayer::kMsgNotMaker, krlayer::kCaptionApp, 1, maker);
  }
  return 0;
}

int bxrIsEditEnabled(int from_parent) {
  // Offline, editing is always enabled. Online, the right is checked without messages.
  if (!krlayer::Session().online) return 1;
  return bxrOnLineEdit_CheckEditRight(nullptr, 0, from_parent);
}

int bxrOnLineEdit_GetAccessKey(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  // Needs room for the longest key ParseEditReply keeps (1023 characters) plus its terminator. A
  // smaller buffer gets an empty string and 0.
  if (size < 1024) return 0;
  return bxr_strncpy(buf, krlayer::g_access_key.c_str(), size);
}

// Returns how many pairs were written into the record, title included. A key repeated in the
// payload is counted each time.
int bxrParseOnLineCatRecord(const char* payload, int count, CatInfo* record) {
  if (!payload || count <= 0 || !record) return 0;
  int fields = 0;
  krlayer::ForEachReplyPair(payload, static_cast<size_t>(count),
                            [&](const std::string& key, const std::string& value) {
                              if (krlayer::set_field(key, value, record)) ++fields;
                            });
  return fields;
}

// Each builder below returns 0 without building when a required text is blank or a required ID is
// 0, and otherwise returns the request length from edit_request.
int bxrMakeEditRequest_DelSection(char* buf, int size, const char* data_file, const char* section) {
  if (IsBlankText(data_file) || IsBlankText(section)) return 0;
  RequestParams p;
  p.Text("&SectionName=", section).Text("&DatFileName=", data_file);
  return krlayer::edit_request("DelSection", p, buf, size);
}

int bxrMakeEditRequest_EditSection(char* buf, int size, const char* data_file, const char* old_name,
                                   const char* new_name, int edit_mode) {
  if (IsBlankText(data_file) || IsBlankText(old_name) || IsBlankText(new_name)) return 0;
  RequestParams p;
  p.Text("&OldSectionName=", old_name).Text("&NewSectionName=", new_name);
  p.Text("&DatFileName=", data_file).Number("&EditMode=", edit_mode);
  return krlayer::edit_request("EditSection", p, buf, size);
}

int bxrMakeEditRequest_ImportSection(char* buf, int size, const char* data_file,
                                     const char* upload_name) {
  // upload_name is the name MakeUploadBody wrote into the file part, so the service can find the
  // uploaded file.
  if (IsBlankText(data_file) || IsBlankText(upload_name)) return 0;
  RequestParams p;
  p.Text("&ImportDataPrgFileName=", upload_name).Text("&DatFileName=", data_file);
  return krlayer::edit_request("ImportSection", p, buf, size);
}

int bxrMakeEditRequest_SaveSection(char* buf, int size, const char* data_file, const char* section,
                                   const char* upload_name, int file_id, const char* title,
                                   int check) {
  if (IsBlankText(data_file) || IsBlankText(section)) return 0;
  RequestParams p;
  // The upload name and the title are optional; a null one is sent as an empty value.
  p.Text("&SaveDataPrgFileName=", upload_name ? upload_name : "");
  p.Text("&SaveDataSectionName=", section).Text("&DatFileName=", data_file);
  p.Text("&DataTitle=", title ? title : "").Number("&FileID=", file_id);
  p.Number("&CheckDTSEC=", check);
  return krlayer::edit_request("SaveSection", p, buf, size);
}

int bxrMakeEditRequest_WriteCatInfoAttr(char* buf, int size, int cat_id, int attr, int attr3d) {
  if (cat_id == 0) return 0;
  RequestParams p;
  p.Number("&CatID=", cat_id).Number("&CatInfoAttr=", attr).Number("&Parts3DAttr=", attr3d);
  return krlayer::edit_request("WriteCatInfoAttr", p, buf, size);
}

int bxrMakeEditRequest_WriteCatInfoURL(char* buf, int size, int cat_id, const char* url, int count) {
  if (cat_id == 0) return 0;
  RequestParams p;
  // The URL is given a larger limit than the other texts, yet the whole parameter text must still
  // stay within kMaxEditParams, or edit_request returns 0.
  p.Number("&CurID=", cat_id).Text("&URL=", url ? url : "", 4096).Number("&Count=", count);
  return krlayer::edit_request("WriteCatInfoURL", p, buf, size);
}

int bxrMakeEditRequest_WriteCatInfoTitle(char* buf, int size, int cat_id, const char* title,
                                         int attr) {
  if (cat_id == 0 || IsBlankText(title)) return 0;
  RequestParams p;
  p.Number("&CatID=", cat_id).Text("&CatTitle=", title).Number("&CatInfoAttr=", attr);
  return krlayer::edit_request("WriteCatInfoTitle", p, buf, size);
}

int bxrMakeEditRequest_MoveCatInfo(char* buf, int size, int cat_id, int next_id, int move_flag) {
  if (cat_id == 0 || next_id == 0) return 0;
  RequestParams p;
  p.Number("&CurCatID=", cat_id).Number("&NextCatID=", next_id).Number("&MoveFlg=", move_flag);
  return krlayer::edit_request("MoveCatInfo", p, buf, size);
}

int bxrMakeEditRequest_DelCatInfo(char* buf, int size, int cat_id) {
  if (cat_id == 0) return 0;
  RequestParams p;
  p.Number("&CatID=", cat_id);
  return krlayer::edit_request("DelCatInfo", p, buf, size);
}

int bxrMakeEditRequest_AddCatInfo(char* buf, int size, int cat_id, const char* title, int attr,
                                  int subdir_cat_id, int add_mode) {
  // Only the title is required; cat_id may be 0 here.
  if (IsBlankText(title)) return 0;
  RequestParams p;
  p.Number("&CurCatID=", cat_id).Text("&CatTitle=", title).Number("&CatInfoAttr=", attr);
  p.Number("&CatIDForSubDirID=", subdir_cat_id).Number("&AddMode=", add_mode);
  return krlayer::edit_request("AddCatInfo", p, buf, size);
}

int bxrMakeEditRequest_PasteCatInfoCut(char* buf, int size, int source_id, int target_id,
                                       int old_parent_id, int paste_mode) {
  if (source_id == 0 || target_id == 0) return 0;
  RequestParams p;
  p.Number("&ResCatID=", source_id).Number("&CurCatID=", target_id);
  p.Number("&OldParentID=", old_parent_id).Number("&PasteMode=", paste_mode);
  return krlayer::edit_request("PasteCatInfoCut", p, buf, size);
}

int bxrMakeEditRequest_PasteCatInfoCopy(char* buf, int size, int source_id, int target_id,
                                        int paste_mode) {
  if (source_id == 0 || target_id == 0) return 0;
  RequestParams p;
  p.Number("&ResCatID=", source_id).Number("&CurCatID=", target_id).Number("&PasteMode=", paste_mode);
  return krlayer::edit_request("PasteCatInfoCopy", p, buf, size);
}

int bxrMakeEditRequest_ClearData(char* buf, int size, int cat_id) {
  if (cat_id == 0) return 0;
  RequestParams p;
  p.Number("&CatID=", cat_id);
  return krlayer::edit_request("ClearData", p, buf, size);
}

// Sends a built edit request and returns the reply's reval. Failures return 0, which matches a
// reply whose reval is 0 or missing.
int bxrOnLineEdit_Send(void* owner, const char* request, CatInfo* record, int from_parent) {
  if (IsBlankText(request)) return 0;
  // No edit request leaves the client without the right for it.
  if (!bxrOnLineEdit_CheckEditRight(owner, 1, from_parent)) return 0;
  krlayer::OnlineHost& h = krlayer::Host();
  int length = 0, status = krlayer::kReplyStatusOk;
  char* payload = h.transport.get_reply ? h.transport.get_reply(request, &length, 1, &status) : nullptr;
  // Windows are unlocked before the payload is checked, so a failed request also closes the busy
  // popup.
  if (h.windows.lock_windows) h.windows.lock_windows(1);
  if (!payload) return 0;
  krlayer::EditReply reply;
  krlayer::ParseEditReply(payload, length > 0 ? static_cast<size_t>(length) : 0, &reply, record);
  std::free(payload);
  // A reply without ACCKEY keeps the previous key for the next request.
  if (reply.has_acckey) krlayer::g_access_key = reply.acckey;
  // A non-blank ERRMSG from the service is shown as it stands.
  if (!IsBlankText(reply.errmsg.c_str()) && h.dialogs.message_text)
    h.dialogs.message_text(reply.errmsg.c_str(), krlayer::kCaptionApp);
  return reply.reval;
}

// Body of each edit operation below. It builds into a stack buffer of kRequestSize, returns 0 when
// the builder returned length 0, and otherwise sends. It uses the enclosing function's parameter
// named owner.
#define KR_EDIT_OP(build_call, record, from_parent)                         \
  char request[krlayer::kRequestSize];                                      \
  if (!(build_call)) return 0;                                              \
  return bxrOnLineEdit_Send(owner, request, record, from_parent)

int bxrOnLineEdit_DelDataSection(void* owner, const char* data_file, const char* section) {
  KR_EDIT_OP(bxrMakeEditRequest_DelSection(request, sizeof request, data_file, section), nullptr, 0);
}

int bxrOnLineEdit_EditDataSection(void* owner, const char* data_file, const char* old_name,
                                  const char* new_name, int edit_mode) {
  KR_EDIT_OP(bxrMakeEditRequest_EditSection(request, sizeof request, data_file, old_name, new_name,
                                            edit_mode),
             nullptr, 0);
}

int bxrOnLineEdit_ImportDataSection(void* owner, const char* data_file, const char* upload_name) {
  KR_EDIT_OP(bxrMakeEditRequest_ImportSection(request, sizeof request, data_file, upload_name),
             nullptr, 0);
}

int bxrOnLineEdit_SaveDataSection(void* owner, const char* data_file, const char* section,
                                  const char* upload_name, const char* title, int file_id,
                                  int check) {
  KR_EDIT_OP(bxrMakeEditRequest_SaveSection(request, sizeof request, data_file, section,
                                            upload_name, file_id, title, check),
             nullptr, 0);
}

int bxrOnlineEdit_WriteCatItemAttr(void* owner, int cat_id, int attr, int attr3d) {
  KR_EDIT_OP(bxrMakeEditRequest_WriteCatInfoAttr(request, sizeof request, cat_id, attr, attr3d),
             nullptr, 0);
}

int bxrOnlineEdit_WriteCatItemURL(void* owner, int cat_id, const char* url, int count) {
  KR_EDIT_OP(bxrMakeEditRequest_WriteCatInfoURL(request, sizeof request, cat_id, url, count),
             nullptr, 0);
}

int bxrOnlineEdit_WriteCatItemTitle(void* owner, int cat_id, const char* title, int attr) {
  KR_EDIT_OP(bxrMakeEditRequest_WriteCatInfoTitle(request, sizeof request, cat_id, title, attr),
             nullptr, 0);
}

int bxrOnlineEdit_MoveCatItem(void* owner, int cat_id, int next_id, int move_flag) {
  KR_EDIT_OP(bxrMakeEditRequest_MoveCatInfo(request, sizeof request, cat_id, next_id, move_flag),
             nullptr, 0);
}

int bxrOnlineEdit_DelCatItem(void* owner, int cat_id) {
  KR_EDIT_OP(bxrMakeEditRequest_DelCatInfo(request, sizeof request, cat_id), nullptr, 0);
}

int bxrOnlineEdit_PasteCatItemCut(void* owner, int source_id, int target_id, int old_parent_id,
                                  int paste_mode) {
  KR_EDIT_OP(bxrMakeEditRequest_PasteCatInfoCut(request, sizeof request, source_id, target_id,
                                                old_parent_id, paste_mode),
             nullptr, 0);
}

int bxrOnlineEdit_PasteCatItemCopy(void* owner, int source_id, int target_id, int paste_mode) {
  KR_EDIT_OP(bxrMakeEditRequest_PasteCatInfoCopy(request, sizeof request, source_id, target_id,
                                                 paste_mode),
             nullptr, 0);
}

int bxrOnlineEdit_ClearCatItemData(void* owner, int cat_id) {
  KR_EDIT_OP(bxrMakeEditRequest_ClearData(request, sizeof request, cat_id), nullptr, 0);
}

int bxrOnlineEdit_AddCatItem(void* owner, int cat_id, const char* title, int attr,
                             int subdir_cat_id, int add_mode, CatInfo* record) {
  // The only operation that passes a record, so the reply's fields fill the caller's CatInfo.
  // from_parent is 0 when add_mode is 3 and 1 for any other mode.
  KR_EDIT_OP(bxrMakeEditRequest_AddCatInfo(request, sizeof request, cat_id, title, attr,
                                           subdir_cat_id, add_mode),
             record, add_mode == 3 ? 0 : 1);
}

#undef KR_EDIT_OP

}  // extern "C"

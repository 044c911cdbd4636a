// The requests of the online client: the function requests with their
// parameters, the request texts handed to other programs, the single-maker
// record, and the readers of the replies (section lists, file attributes,
// maker information, catalog lists).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bxrbase/catalog_records.h"
#include "bxrlayer/requests.h"

namespace krlayer {

constexpr int kRequestSize = 1024;       // request buffers unless stated otherwise
constexpr int kLongRequestSize = 4096;   // the download log
constexpr size_t kMaxReplyLines = 100000;  // lines read from one reply

// Step statuses.
constexpr const char kStepDbAccess[] = "DBACCESS";
constexpr const char kStep3D[] = "DB_3D_ACCESS";
constexpr const char kStepEdit[] = "KRDBEDIT";

// Parameters appended to a request: "&name=value", values percent-encoded.
// Once a value cannot be encoded the text is marked failed and nothing more
// is added.
class RequestParams {
 public:
  RequestParams& Text(const char* name, const char* value, int max_encoded = 1024);
  RequestParams& Number(const char* name, long long value);
  // A parameter name and its encoded value joined as they stand ("%s=%s").
  bool ok() const { return ok_; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  bool ok_ = true;
};

// The common request on the login address (or on the 3D base address),
// followed by "&FUNCN=" and the function name, then the parameters. Returns
// 1 and fills buf when the whole text fits; otherwise 0 with buf empty.
int MakeFunctionRequest(bool for_3d, const char* user_id, int login_key, const char* step,
                        const char* function, const RequestParams& params, char* buf, int size);

// The single-maker record.
struct SingleMaker {
  std::string id;    // set by the host, at most 1023 characters
  std::string name;  // from the maker information
  int no_logins = 0;
};
SingleMaker& SingleMakerRecord();

// Maker information (bxrGetOnLineMakerInfo's record).
struct MakerInfo {
  char maker_name[1024];
  char maker_id_list[1024];
  char reserved[1024];
  int32_t no_logins;
  int32_t hide_maker_status;
};

// Calls `visit` for each line of the payload that is ended by "\n" (the
// line without it); a last line without "\n" is not visited. At most
// kMaxReplyLines lines.
template <typename Visit>
void ForEachEndedLine(const char* payload, size_t count, Visit visit) {
  if (!payload) return;
  size_t start = 0, lines = 0;
  for (size_t i = 0; i < count && lines < kMaxReplyLines; ++i) {
    if (payload[i] == '\n') {
      visit(std::string(payload + start, i - start));
      start = i + 1;
      ++lines;
    }
  }
}

// Names of a section list reply: the lines beginning (case ignored) with
// "SECNAME=", each without the key and a final "\r".
std::vector<std::string> ParseSectionList(const char* payload, size_t count);
// The index of the last name equal to `name`, -1 when none.
int LastIndexOf(const std::vector<std::string>& names, const char* name);

// The attribute reply of a parts data file: "ATTRINFO=" (at most 1023
// characters, final "\r" removed) and "FSI=" (decimal file size, 0 when
// missing or not a number in range).
struct FileAttr {
  std::string attr;
  int size = 0;
};
FileAttr ParseFileAttr(const char* payload, size_t count);

// The maker information reply; true when a known key was seen. A leading
// "<MAKERINFOFILE>" is skipped; lines are split at "\n", empty ones skipped.
bool ParseMakerInfo(const char* payload, size_t count, MakerInfo* out);

// The catalog ID of the last record whose title equals `title` (case
// ignored), or `fallback` when none does.
int CatIDByTitle(const BxrCatInfoList& list, const char* title, int fallback);

// The maker title of the record at `position`, walking up the parent chain
// for at most as many steps as the list has records. The length copied
// (at most 179 characters into out, which holds 180 bytes or more), 0 when
// there is none.
int MakerTitleOf(const BxrCatInfoList& list, int position, char* out, int size);

// A decimal number of a reply value: leading blanks and a sign allowed;
// false when there is no digit or the number does not fit 32 bits.
bool ParseDecimal(const std::string& text, int* value);

}  // namespace krlayer

extern "C" {
// Function request builders: each fills buf (of size bytes) and returns 1, 0
// on bad arguments or when the text could not be built.
int bxrMakeRequest_GetOnLineCatInfo(char* buf, int size, int sbid, int cat_id);
int bxrMakeRequest_GetOnLineCatInfoByCatTitle(char* buf, int size, int sbid, const char* title);
int bxrMakeRequest_GetOnLineData(char* buf, int size, const char* data_id, const char* section);
int bxrMakeRequest_GetSectionListInfo(char* buf, int size, const char* data_file);
int bxrMakeRequest_GetCatInfoURL(char* buf, int size, int cat_id);
int bxrMakeRequest_GetOnLine3DDataInfoList(char* buf, int size, int maker_id, int folder_id);
int bxrMakeRequest_GetMakerIcon(char* buf, int size);
int bxrMakeRequest_GetOnLine3DDataFile(char* buf, int size, const char* base_name,
                                       const char* extension, int maker_id, int folder_id);
int bxrMakeRequest_GetOnLinePartsFileAttrInfo(char* buf, int size, const char* data_id);
int bxrMakeRequest_GetOnLinePartsDataFile(char* buf, int size, const char* data_id,
                                          const char* attr);
int bxrMakeRequest_GetMakerInfo(char* buf, int size, const char* maker_id);
int bxrMakeRequest_SearchParts(char* buf, int size, const char* text, int cat_id, int maker_value);
int bxrMakeRequest_PartsCodeSearch(char* buf, int size, const char* text, int mode, int page,
                                   int sort_id, int sort_mode, int sum, int option, int cat_id,
                                   int maker_value);
int bxrMakeRequest_OnLineSearchPartsByID(char* buf, int size, int sbid, int cat_id);

int bxrGetSpecifiedMakerID(char* buf, int size);
int bxrGetSpecifiedMakerName(char* buf, int size);
int bxrSetSpecifiedMakerName(const char* name);
int bxrGetSpecifiedMakerNoLogins(void);
int bxrGetSpecifiedMakerCatFileName(char* buf, int size);

// Maker information (framed reply, read without failure reporting).
int bxrGetOnLineMakerInfo(const char* maker_id, krlayer::MakerInfo* info);
int bxrGetMakerNoLoginsFromServer(const char* maker_id);
int bxrGetMakerNameFromServer(const char* maker_id);
int bxrLoadSpecifiedMakerNoLogins(void);

// Catalog lists from the service or the local database.
char* bxrGetOnLineCatInfoReply(int sbid, int cat_id, void* unused, int* length);
char* bxrGetOnLineCatInfoByTitleReply(int sbid, const char* title, void* unused, int* length);
char* bxrGetOnLineSearchByIDReply(int sbid, int cat_id, void* unused, int* length);
int bxrGetCatInfoListByCatIDOrTitle(int sbid, int* cat_id, const char* title, BxrCatInfoList* list);
int bxrGetParentCatInfoListByCatIDEx(int sbid, int cat_id, BxrCatInfoList* list);
CatInfo* bxrGetOnLineCatInfoBuf(void);
void bxrSetLastCatInfoBuf(CatInfo* records);
void bxrClearLastCatInfoBuf(void);
// Parts-information record of a caller: its maker name field.
int bxrCatInfoList_GetMakerTitle(const BxrCatInfoList* list, int position, char* maker_name,
                                 int size);
}

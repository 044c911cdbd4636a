// Function requests of the online client and the request texts handed to
// other programs. Every text value is percent-encoded, numbers are written in
// decimal, and a request that does not fit its buffer is not built.
#include "online_requests.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core_api.h"
#include "online_session.h"

namespace krlayer {

namespace {

void clear(char* buf, int size) {
  if (buf && size > 0) std::memset(buf, 0, static_cast<size_t>(size));
}


// Adds the single-maker parameter when a maker ID is set.
void add_single_maker(RequestParams& p) {
  const std::string& id = SingleMakerRecord().id;
  if (!IsBlankText(id.c_str())) p.Text("&MAKERID=", id.c_str());
}

int app_type() { return BxrgAppType(nullptr); }
int access_right() { return BxrgPartsAccessRight(nullptr); }

// A function request with the session's user ID and login key.
int session_request(bool for_3d, const char* step, const char* function, const RequestParams& p,
                    char* buf, int size) {
  const OnlineSession& s = Session();
  return MakeFunctionRequest(for_3d, s.user_id.c_str(), s.login_key, step, function, p, buf, size);
}

SingleMaker g_single_maker;

}  // namespace

RequestParams& RequestParams::Text(const char* name, const char* value, int max_encoded) {
  if (!ok_) return *this;
  std::string encoded;
  if (!EncodeRequestValue(value ? value : "", &encoded, max_encoded)) {
    ok_ = false;
    return *this;
  }
  text_ += name;
  text_ += encoded;
  return *this;
}

RequestParams& RequestParams::Number(const char* name, long long value) {
  if (!ok_) return *this;
  char digits[32];
  std::snprintf(digits, sizeof digits, "%lld", value);
  text_ += name;
  text_ += digits;
  return *this;
}

int MakeFunctionRequest(bool for_3d, const char* user_id, int login_key, const char* step,
                        const char* function, const RequestParams& params, char* buf, int size) {
  clear(buf, size);
  if (!buf || size <= 0 || !function || !params.ok()) return 0;
  std::vector<char> common(static_cast<size_t>(size), '\0');
  const char* base = for_3d ? Session().url_3d.c_str() : nullptr;
  if (!bxrMakeOnLineRequestURL(base, user_id ? user_id : "", login_key, step ? step : "",
                               common.data(), size))
    return 0;
  std::string text = common.data();
  RequestParams func;
  func.Text("&FUNCN=", function);
  if (!func.ok()) return 0;
  text += func.text();
  text += params.text();
  if (text.size() >= static_cast<size_t>(size)) return 0;
  std::memcpy(buf, text.data(), text.size());
  return 1;
}

SingleMaker& SingleMakerRecord() { return g_single_maker; }

}  // namespace krlayer

using krlayer::RequestParams;

extern "C" {

int bxrMakeRequest_GetOnLineCatInfo(char* buf, int size, int sbid, int cat_id) {
  RequestParams p;
  p.Number("&SBID=", sbid).Number("&CATID=", cat_id).Number("&ATYPE=", krlayer::app_type());
  p.Number("&ACRight=", krlayer::access_right()).Number("&CATINFOVER=", 1);
  krlayer::add_single_maker(p);
  return krlayer::session_request(false, krlayer::kStepDbAccess, "GetOnLineCatInfo", p, buf, size);
}

int bxrMakeRequest_GetOnLineCatInfoByCatTitle(char* buf, int size, int sbid, const char* title) {
  krlayer::clear(buf, size);
  if (!title) return 0;
  RequestParams p;
  p.Number("&SBID=", sbid).Text("&CATTITLE=", title).Number("&ATYPE=", krlayer::app_type());
  p.Number("&ACRight=", krlayer::access_right()).Number("&CATINFOVER=", 1);
  krlayer::add_single_maker(p);
  return krlayer::session_request(false, krlayer::kStepDbAccess, "GetOnLineCatInfoByCatTitle", p,
                                  buf, size);
}

int bxrMakeRequest_GetOnLineData(char* buf, int size, const char* data_id, const char* section) {
  krlayer::clear(buf, size);
  if (!data_id || !section) return 0;
  RequestParams p;
  p.Text("&dataid=", data_id).Text("&section=", section);
  return krlayer::session_request(false, krlayer::kStepDbAccess, "GetOnLineData", p, buf, size);
}

int bxrMakeRequest_GetSectionListInfo(char* buf, int size, const char* data_file) {
  krlayer::clear(buf, size);
  if (!data_file) return 0;
  RequestParams p;
  p.Text("&DTFILENAME=", data_file);
  return krlayer::session_request(false, krlayer::kStepDbAccess, "GetSectionListInfo", p, buf, size);
}

int bxrMakeRequest_GetCatInfoURL(char* buf, int size, int cat_id) {
  RequestParams p;
  p.Number("&CurID=", cat_id);
  return krlayer::session_request(false, krlayer::kStepDbAccess, "GetCatInfoURL", p, buf, size);
}

int bxrMakeRequest_GetOnLine3DDataInfoList(char* buf, int size, int maker_id, int folder_id) {
  RequestParams p;
  p.Number("&makerid=", maker_id).Number("&FolderID=", folder_id);
  return krlayer::session_request(true, krlayer::kStep3D, "GetOnLine3DDataInfoList", p, buf, size);
}

int bxrMakeRequest_GetMakerIcon(char* buf, int size) {
  RequestParams p;
  p.Text("&MAKERID=", krlayer::SingleMakerRecord().id.c_str());
  return krlayer::session_request(false, krlayer::kStepDbAccess, "GetMakerIcon", p, buf, size);
}

int bxrMakeRequest_GetOnLine3DDataFile(char* buf, int size, const char* base_name,
                                       const char* extension, int maker_id, int folder_id) {
  krlayer::clear(buf, size);
  if (!base_name || !extension) return 0;
  RequestParams p;
  p.Text("&BASEFILENAME=", base_name).Text("&EXTENSION=", extension);
  p.Number("&MakerID=", maker_id).Number("&FolderID=", folder_id);
  return krlayer::session_request(true, krlayer::kStep3D, "GetOnLine3DDataFile", p, buf, size);
}

int bxrMakeRequest_GetOnLinePartsFileAttrInfo(char* buf, int size, const char* data_id) {
  RequestParams p;
  if (data_id) p.Text("&dataid=", data_id);
  return krlayer::session_request(false, krlayer::kStepDbAccess, "GetOnLinePartsFileAttrInfo", p,
                                  buf, size);
}

int bxrMakeRequest_GetOnLinePartsDataFile(char* buf, int size, const char* data_id,
                                          const char* attr) {
  RequestParams p;
  // The data ID is sent only together with the attribute text.
  if (attr && data_id) p.Text("&dataid=", data_id).Text("&AttrInfo=", attr);
  return krlayer::session_request(false, krlayer::kStepDbAccess, "GetOnLinePartsDataFile", p, buf,
                                  size);
}

int bxrMakeRequest_GetMakerInfo(char* buf, int size, const char* maker_id) {
  RequestParams p;
  if (maker_id) p.Text("&MAKERID=", maker_id);
  return krlayer::MakeFunctionRequest(false, "", krlayer::Session().login_key,
                                      krlayer::kStepDbAccess, "GetMakerInfo", p, buf, size);
}

int bxrMakeRequest_SearchParts(char* buf, int size, const char* text, int cat_id, int maker_value) {
  RequestParams p;
  p.Text("&SStr=", text ? text : "").Number("&CATID=", cat_id).Number("&KRM=", maker_value);
  p.Number("&ATYPE=", krlayer::app_type()).Number("&ACRight=", krlayer::access_right());
  krlayer::add_single_maker(p);
  return krlayer::session_request(false, krlayer::kStepDbAccess, "SearchParts", p, buf, size);
}

int bxrMakeRequest_PartsCodeSearch(char* buf, int size, const char* text, int mode, int page,
                                   int sort_id, int sort_mode, int sum, int option, int cat_id,
                                   int maker_value) {
  RequestParams p;
  p.Text("&SStr=", text ? text : "").Number("&CATID=", cat_id).Number("&KRM=", maker_value);
  p.Number("&ATYPE=", krlayer::app_type()).Number("&ACRight=", krlayer::access_right());
  p.Number("&SMode=", mode).Number("&CPNo=", page).Number("&SortID=", sort_id);
  p.Number("&SortMode=", sort_mode).Number("&PageUnit=", 500).Number("&SSum=", sum);
  p.Number("&Op1=", option).Number("&VerNo=", 1);
  return krlayer::session_request(false, krlayer::kStepDbAccess, "PartsCodeSearch", p, buf, size);
}

int bxrMakeRequest_OnLineSearchPartsByID(char* buf, int size, int sbid, int cat_id) {
  RequestParams p;
  p.Number("&SBID=", sbid).Number("&CATID=", cat_id).Number("&CATINFOVER=", 1);
  return krlayer::session_request(false, krlayer::kStepDbAccess, "OnLineSearchPartsByID", p, buf,
                                  size);
}

int KRGetOnLineCommandLine(const char* step, char* buf, int size) {
  krlayer::clear(buf, size);
  if (!buf || size <= 0) return 0;
  char user[krlayer::kSessionText] = {};
  bxrGetUserIDofOnLineSetting(user, sizeof user);
  return bxrMakeOnLineRequestURL(nullptr, user, krlayer::Session().login_key, step ? step : "", buf,
                                 size);
}

int KRGetOnLineAnkenPriceInfoCommandLine(const char* step, char* buf, int size,
                                         const char* order_no) {
  if (!KRGetOnLineCommandLine(step, buf, size)) return 0;
  RequestParams p;
  p.Text("&JuchNo=", order_no ? order_no : "");
  const size_t used = std::strlen(buf);
  if (!p.ok() || used + p.text().size() >= static_cast<size_t>(size)) {
    krlayer::clear(buf, size);
    return 0;
  }
  std::memcpy(buf + used, p.text().data(), p.text().size());
  return 1;
}

int KRsetSpecifiedMakerFileName(const char* maker_id) {
  std::string& id = krlayer::SingleMakerRecord().id;
  id.clear();
  if (!IsBlankText(maker_id)) {
    id = maker_id;
    if (id.size() > 1023) id.resize(1023);
  }
  return static_cast<int>(id.size());
}

int bxrGetSpecifiedMakerID(char* buf, int size) {
  krlayer::clear(buf, size);
  if (!buf || size <= 0) return 0;
  return bxr_strncpy(buf, krlayer::SingleMakerRecord().id.c_str(), size);
}

int bxrGetSpecifiedMakerName(char* buf, int size) {
  krlayer::clear(buf, size);
  if (!buf || size <= 0) return 0;
  return bxr_strncpy(buf, krlayer::SingleMakerRecord().name.c_str(), size);
}

int bxrSetSpecifiedMakerName(const char* name) {
  std::string& stored = krlayer::SingleMakerRecord().name;
  stored = name ? name : "";
  if (stored.size() > 1023) stored.resize(1023);
  return static_cast<int>(stored.size());
}

int bxrGetSpecifiedMakerNoLogins(void) { return krlayer::SingleMakerRecord().no_logins; }

int bxrGetSpecifiedMakerCatFileName(char* buf, int size) {
  krlayer::clear(buf, size);
  if (!buf || size <= 0) return 0;
  char folder[1024] = {};
  bxrGetDataBasePath(folder);
  folder[sizeof folder - 1] = '\0';
  if (IsBlankText(folder)) return 0;
  const std::string name = std::string(folder) + krlayer::SingleMakerRecord().id + ".mif";
  if (name.size() >= static_cast<size_t>(size)) return 0;
  std::memcpy(buf, name.data(), name.size());
  return static_cast<int>(name.size());
}

}  // extern "C"

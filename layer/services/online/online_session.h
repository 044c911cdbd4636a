// The online session of the application layer: online state, the login
// session filled from the login reply, the online settings and the common
// request text that every request of the client starts with.
#pragma once

#include <cstdint>
#include <string>
#include "bxrlayer/session.h"
#include "bxrlayer/session_license.h"

namespace krlayer {

constexpr int kSessionText = 1024;  // every text of the session: 1023 characters

// The module-wide session record (bxrOnLineSession).
struct OnlineSession {
  int online = 0;
  int switching = 0;
  std::string user_id;
  int login_key = 0;
  int login_status = 0;
  int product_type = 0;        // server product type
  int server_type = 0;
  int pcss = 0;                // parts-code-search switch
  int download_report = 1;     // WPartsDLS, kept across logouts
  int app_setting = 0;
  int no_login = 0;            // 1: the session of a single-maker service without login
  std::string manual_url, siryou_url, url_3d, write_data_url, info_link_db_url;
  std::string access_id, edit_right_key;
  std::string msg_text, msg_url;
  int msg_link_shown = 0;
  int local_product_type = 0;
  int server_kind = 0;
  void* dialog_module = nullptr;

  // Clears every text, the server message and the numbers a logout clears.
  void ClearLogin();
};

OnlineSession& Session();
// Back to the state of a fresh process (tests).
void ResetSession();

// What a session reply set, before it is applied.
struct SessionReply {
  bool has_login_status = false, has_login_key = false;
  int login_status = 0, login_key = 0;
  std::string msg_text, msg_url;
};
// Applies the pairs of a session reply payload to the session (the keys of
// the login reply), collecting the values that go to the caller.
void ApplySessionReply(const char* payload, size_t count, SessionReply* out);

// Percent-encodes one request value through the host's encoder; values that
// need no encoding pass without one. False when the value cannot be encoded
// into `size` bytes; then the request must not be sent.
bool EncodeRequestValue(const char* value, std::string* out, int size);

}  // namespace krlayer

extern "C" {
// The common request: base address (blank: the login address), then
// "?KrUserID=", "&StepStatus=", "&AccessID=", "&PODBPATHM=", "&CADType=",
// "&LoginKey=", "&OLDTVER=", "&APPVER=", each value percent-encoded. Returns 1
// when built; 0 on bad arguments, without a base address or when the text
// does not fit the buffer (which is then left empty).
int bxrMakeOnLineRequestURL(const char* base, const char* user_id, int login_key,
                            const char* step_status, char* buf, int size);

int bxrReadOnLineStatusSetting(void);
int bxrWriteOnLineStatusSetting(int state);
int bxrGoOnLine(int no_dialog, int show_messages);
int bxrOnLineSessionRequest(const char* base, const char* user_id, int* login_key,
                            const char* step_status, int report, int* login_status);
int bxrOnLineLoginByAddress(const char* address, const char* user_id, int* login_key);
int bxrOnLineLogout(void);
int bxrToggleOnLineStatus(void);

int bxrGetOnLineLoginAddress(char* buf, int size);
int bxrWriteOnLineLoginAddress(const char* address);
int bxrGetUserRegAddress(char* buf, int size);
int bxrHasUserRegAddress(void);
int bxrWriteUserIDofOnLineSetting(const char* user_id);
int bxrReadOnLineLoginKeySetting(void);
int bxrWriteOnLineLoginKeySetting(int login_key);
int bxrGetShowURLSetting(void);
int bxrReadOnLineSiryouURLSetting(char* buf, int size);
int bxrWriteOnLineSiryouURLSetting(const char* text);
int bxrGetOnLinePODBPathMark(char* buf, int size);

int bxrIsOnLineSwitching(void);
int bxrGetOnLineLoginKey(void);
int bxrGetOnLineLoginStatus(void);
int bxrGetOnLineServerType(void);
int bxrGetOnLineProductType(void);
int bxrSetProductType(int product_type);
int bxrSetOnLineServerKind(int kind);
int bxrGetCurProductCode(void);
int KRCAD_IsCADVar8FromOnlineProductType(void);
int bxrGetOnLineManualURL(char* buf, int size);
int bxrGetOnLineInfoLinkDBURL(char* buf, int size);
int bxrGetOnLineAccessID(char* buf, int size);
int bxrGetOnLineWriteDataURL(char* buf, int size);
int bxrGetOnLineEditRightKey(char* buf, int size);
int bxrGetOnLine3DURL(char* buf, int size);
int bxrGetOnLineDownloadReportSwitch(void);
int bxrMakeOnLineUserURL(const char* address, char* buf, int size, int use_stored);
int bxrGetOnLineSiryouUserURL(char* buf, int size);
const char* bxrGetOnLineMsgText(void);
const char* bxrGetOnLineMsgURL(void);
int bxrSetOnLineMsg(const char* text, const char* link);
void bxrClearOnLineMsg(void);
int bxrIsOnLineMsgLinkShown(void);
int bxrSetOnLineMsgLinkShown(int value);
int bxrGetOnLineOldDataVer(char* buf, int size);
}

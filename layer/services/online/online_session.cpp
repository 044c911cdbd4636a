// The login session: online state, settings of the online client, the
// session request and its reply pairs, login, logout, unload and switch.
#include "online_session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core_api.h"
#include "layer_edition.h"
#include "layer_settings.h"
#include "online_edit.h"
#include "online_host.h"
#include "online_wire.h"
#include "bxrlayer/session.h"
#include "bxrbase/settings.h"

namespace krlayer {

namespace {

OnlineSession g_session;

// Settings section for the online status, login address, SIRYOU address and older copies of the
// user ID and login key; kLoginSet is the section that is read first for the user ID and login
// key.
constexpr const char* kOnlineSet = "ONLINESET";
constexpr const char* kLoginSet = "OLLOGIN";
// Caption text IDs passed to the host's message hook along with the message text ID.
constexpr int kCaptionApp = 10;
constexpr int kCaptionLogin = 25;
// Toolbar button IDs passed to the host's show_button and check_button hooks.
constexpr int kButtonOnline = 16902;
constexpr int kButtonPartsCode = 16906;
constexpr int kButtonEditMode = 16909;

// Caps a text at kSessionText - 1 characters, so every stored session text still fits a
// kSessionText buffer with its terminator when it is copied out.
std::string bounded(const std::string& text) {
  return text.size() > kSessionText - 1 ? text.substr(0, kSessionText - 1) : text;
}

// Returns 0 for a null buffer or a size of zero or less without calling bxr_strncpy; otherwise
// returns whatever bxr_strncpy returns.
int copy_out(char* buf, int size, const std::string& text) {
  if (!buf || size <= 0) return 0;
  return bxr_strncpy(buf, text.c_str(), size);
}

// Each wrapper below calls its host hook only when the hook is set, so a host that leaves one
// unset simply skips that step.
void message(int text_id, int caption_id, int icon) {
  if (Host().dialogs.message) Host().dialogs.message(text_id, caption_id, icon);
}
// Passes 1 to the host's lock_windows hook; bxrOnLineSessionRequest runs it on every return path,
// and bxrOnLineLogout runs it after its request.
void unlock() {
  if (Host().windows.lock_windows) Host().windows.lock_windows(1);
}
void show_button(int id, int shown) {
  if (Host().toolbar.show_button) Host().toolbar.show_button(id, shown);
}
void check_button(int id, int checked) {
  if (Host().toolbar.check_button) Host().toolbar.check_button(id, checked);
}
void forget_catalog_list() {
  if (Host().catalog.forget_last_catalog_list) Host().catalog.forget_last_catalog_list();
}
void close_session() {
  if (Host().transport.close_session) Host().transport.close_session();
}
// Reports online and switching together, so callers update g_session before calling this, as
// bxrGoOnLine does with online.
void state_changed() {
  if (Host().state.state_changed) Host().state.state_changed(g_session.online, g_session.switching);
}
void delete_temp_files() {
  if (Host().transport.delete_temp_files) Host().transport.delete_temp_files();
}

// The buffer is zero-filled and its last byte forced to zero, so the result is terminated even
// when the reader fills the buffer or writes nothing; a missing key reads as empty.
std::string read_str(const char* section, const char* key) {
  std::vector<char> buf(kSessionText, '\0');
  bxrReadSettingofStr(section, key, buf.data(), kSessionText);
  buf[kSessionText - 1] = '\0';
  return buf.data();
}

std::string ini_str(const char* key) {
  std::vector<char> buf(kSessionText, '\0');
  bxrGetPrivateInifileString(kOnlineSet, key, buf.data(), kSessionText);
  buf[kSessionText - 1] = '\0';
  return buf.data();
}

// Stores the value as four little-endian bytes whatever the machine's byte order; read_int puts
// them back together in the same order. Example: 258 is stored as 02 01 00 00.
int write_int(const char* section, const char* key, int value) {
  unsigned char bytes[4];
  const uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(v >> (8 * i));
  return bxrWriteSettingofBinary(section, key, bytes, 4);
}

// Reads the 4-byte value of a key; false when missing.
bool read_int(const char* section, const char* key, int* value) {
  // Any length other than exactly four counts as missing, and *value is then left untouched.
  unsigned char bytes[4] = {};
  if (bxrReadSettingofBinary(section, key, bytes, 4) != 4) return false;
  *value = static_cast<int>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                            (static_cast<uint32_t>(bytes[2]) << 16) |
                            (static_cast<uint32_t>(bytes[3]) << 24));
  return true;
}

// The login key is kept sealed with the platform's per-user protection. A
// value of exactly four bytes is a key stored in the clear by an older
// version; it is read once and stored sealed.
constexpr int kSealedMax = 2048;
// Reads up to kSealedMax bytes; zero or fewer bytes means no key is stored.
bool read_key(const char* section, int* key, bool* was_clear) {
  std::vector<unsigned char> buf(kSealedMax);
  const int n = bxrReadSettingofBinary(section, "RELIKV", buf.data(), kSealedMax);
  *was_clear = false;
  if (n <= 0) return false;
  std::vector<unsigned char> clear;
  // A four-byte value is taken as a key in the clear, and was_clear tells the caller to store it
  // again sealed.
  if (n == 4) {
    clear.assign(buf.begin(), buf.begin() + 4);
    *was_clear = true;
  } else {
    // The buffer is cut to the bytes actually read before unsealing; a missing or failing
    // unprotect hook, or a result that is not four bytes, counts as no key.
    buf.resize(static_cast<size_t>(n));
    if (!Host().secrets.unprotect || !Host().secrets.unprotect(buf, &clear) || clear.size() != 4) return false;
  }
  *key = static_cast<int>(static_cast<uint32_t>(clear[0]) | (static_cast<uint32_t>(clear[1]) << 8) |
                          (static_cast<uint32_t>(clear[2]) << 16) |
                          (static_cast<uint32_t>(clear[3]) << 24));
  return true;
}

// The key is split into bytes in the same little-endian order that read_key reassembles.
bool write_key(const char* section, int key) {
  std::vector<unsigned char> clear(4);
  for (int i = 0; i < 4; ++i) clear[i] = static_cast<unsigned char>(static_cast<uint32_t>(key) >> (8 * i));
  std::vector<unsigned char> sealed;
  // Without the platform's protection the key is not stored at all.
  if (!Host().secrets.protect || !Host().secrets.protect(clear, &sealed) || sealed.size() <= 4 ||
      sealed.size() > static_cast<size_t>(kSealedMax))
    return false;
  // Sealed values of four bytes or fewer were rejected above, so a sealed key can never be
  // mistaken by read_key for the four-byte clear form.
  return bxrWriteSettingofBinary(section, "RELIKV", sealed.data(), static_cast<int>(sealed.size())) != 0;
}

// Only these characters are sent as they stand; if a value holds any other byte, such as a space,
// '&', '=' or a non-ASCII byte, the whole value goes through the host's url_encode hook.
bool safe_char(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '@' ||
         c == '*' || c == '-' || c == '.' || c == '_';
}

// The name is appended unencoded and a null value counts as empty, giving just the name. On an
// encoding failure nothing is appended and false is returned, which makes the caller give up on
// the whole request.
bool append_param(std::string* out, const char* name, const char* value) {
  std::string encoded;
  if (!EncodeRequestValue(value ? value : "", &encoded, kSessionText)) return false;
  out->append(name);
  out->append(encoded);
  return true;
}

}  // namespace

// Resets the data of one login. It leaves login_key, online, switching, download_report,
// local_product_type, server_kind, dialog_module and msg_link_shown alone; bxrOnLineLogout zeroes
// login_key itself.
void OnlineSession::ClearLogin() {
  user_id.clear();
  manual_url.clear();
  siryou_url.clear();
  url_3d.clear();
  write_data_url.clear();
  info_link_db_url.clear();
  access_id.clear();
  edit_right_key.clear();
  msg_text.clear();
  msg_url.clear();
  app_setting = 0;
  no_login = 0;
  login_status = 0;
  product_type = 0;
  pcss = 0;
  server_type = 0;
}

OnlineSession& Session() { return g_session; }
// Replaces the whole session with a default-constructed one and also calls ClearAccessKey.
void ResetSession() {
  g_session = OnlineSession();
  ClearAccessKey();
}

// A null or empty value gives true with an empty result. A value made only of safe characters is
// copied as it stands if it is shorter than size: with size 8, a 7-character value passes and an
// 8-character one fails. Any other value needs the url_encode hook.
bool EncodeRequestValue(const char* value, std::string* out, int size) {
  out->clear();
  if (!value || !*value) return true;
  const size_t len = std::strlen(value);
  bool plain = true;
  for (size_t i = 0; i < len; ++i) plain = plain && safe_char(static_cast<unsigned char>(value[i]));
  if (plain) {
    if (len >= static_cast<size_t>(size)) return false;
    *out = value;
    return true;
  }
  if (!Host().transport.url_encode) return false;
  // Room for every byte to grow threefold plus two bytes; the value is refused if that room
  // exceeds size. Example: "a b" needs 11, so size must be at least 11.
  const size_t need = 3 * len + 2;
  if (need > static_cast<size_t>(size)) return false;
  std::vector<char> buf(need, '\0');
  const int n = Host().transport.url_encode(value, buf.data(), static_cast<int>(need));
  // Only the n bytes the hook reports are taken; zero or a negative count fails the value.
  if (n <= 0) return false;
  out->assign(buf.data(), static_cast<size_t>(n));
  return true;
}

// Session-wide values go straight into g_session. The login status, login key and message go into
// out, where the has_ flags let the caller tell a missing key from a zero value. A repeated key
// overwrites the earlier value.
void ApplySessionReply(const char* payload, size_t count, SessionReply* out) {
  OnlineSession& s = g_session;
  ForEachReplyPair(payload, count, [&](const std::string& key, const std::string& value) {
    if (ReplyKeyIs(key, "KRManualUrl")) {
      s.manual_url = bounded(value);
    } else if (ReplyKeyIs(key, "SiryouUrl")) {
      s.siryou_url = bounded(value);
      // The SIRYOU address is also saved to the settings, so bxrReadOnLineSiryouURLSetting still
      // finds it after the session ends.
      bxrWriteOnLineSiryouURLSetting(s.siryou_url.c_str());
    } else if (ReplyKeyIs(key, "LoginStatus")) {
      out->has_login_status = true;
      out->login_status = ReplyNumber(value);
    } else if (ReplyKeyIs(key, "URLFOR3D")) {
      s.url_3d = bounded(value);
    } else if (ReplyKeyIs(key, "URLForWriteData")) {
      s.write_data_url = bounded(value);
    } else if (ReplyKeyIs(key, "ProductType")) {
      s.product_type = ReplyNumber(value);
    } else if (ReplyKeyIs(key, "PCSS")) {
      s.pcss = ReplyNumber(value);
    } else if (ReplyKeyIs(key, "LoginKey")) {
      out->has_login_key = true;
      out->login_key = ReplyNumber(value);
    } else if (ReplyKeyIs(key, "WPartsDLS")) {
      s.download_report = ReplyNumber(value);
    } else if (ReplyKeyIs(key, "ServerType")) {
      s.server_type = ReplyNumber(value);
    } else if (ReplyKeyIs(key, "KRMsgText")) {
      out->msg_text = bounded(value);
    } else if (ReplyKeyIs(key, "KRMsgUrl")) {
      out->msg_url = bounded(value);
    } else if (ReplyKeyIs(key, "InfoLinkDBURL")) {
      s.info_link_db_url = bounded(value);
    } else if (ReplyKeyIs(key, "EditRightKey")) {
      // Cleared first, so the key stays empty when the edit function is off even if the service
      // sent one; the edit-mode button is shown here only for a non-blank key and is hidden again
      // by login and logout.
      s.edit_right_key.clear();
      if (bxrIsFuncEdit()) {
        s.edit_right_key = bounded(value);
        if (!IsBlankText(s.edit_right_key)) {
          show_button(kButtonEditMode, 1);
          if (Host().toolbar.load_edit_mode_button) Host().toolbar.load_edit_mode_button();
        }
      }
    } else if (ReplyKeyIs(key, "AppSetting")) {
      s.app_setting = ReplyNumber(value);
    } else if (ReplyKeyIs(key, "AccessID")) {
      s.access_id = bounded(value);
    }
    // AppVersion1, UpdateMsg, UpdateUrl and unknown keys have no effect.
  });
}

}  // namespace krlayer

using krlayer::Host;
using krlayer::Session;

extern "C" {

// buf is zeroed first, so every failure leaves an empty string. The base is the given address when
// non-blank, else the stored login address. The eight parameters are appended in a fixed order,
// each value encoded. The function returns 1, not the length.
int bxrMakeOnLineRequestURL(const char* base, const char* user_id, int login_key,
                            const char* step_status, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  std::string text;
  if (base && !IsBlankText(base)) {
    text = base;
  } else {
    std::vector<char> addr(krlayer::kSessionText, '\0');
    bxrGetOnLineLoginAddress(addr.data(), krlayer::kSessionText);
    text = addr.data();
  }
  if (IsBlankText(text)) return 0;
  const krlayer::OnlineSession& s = Session();
  char podb[krlayer::kSessionText] = {};
  bxrGetOnLinePODBPathMark(podb, sizeof podb);
  char cad[16], key[16], oldver[16] = {};
  // product_type stays 0 until a reply sets it (ClearLogin zeroes it), so the first request of a
  // login sends the local product type.
  std::snprintf(cad, sizeof cad, "%d", s.product_type ? s.product_type : s.local_product_type);
  std::snprintf(key, sizeof key, "%d", login_key);
  // When bxrGetOnLineOldDataVer copies nothing, the version sent is "1".
  if (bxrGetOnLineOldDataVer(oldver, sizeof oldver) == 0) std::snprintf(oldver, sizeof oldver, "1");
  char title[krlayer::kSessionText] = {};
  BxrGetAppTitle(BxrgAppCode(nullptr), title, sizeof title);
  const std::string appver = std::string(title) + "  2.0  (2.19.01)";
  if (!krlayer::append_param(&text, "?KrUserID=", user_id) ||
      !krlayer::append_param(&text, "&StepStatus=", step_status) ||
      !krlayer::append_param(&text, "&AccessID=", s.access_id.c_str()) ||
      !krlayer::append_param(&text, "&PODBPATHM=", podb) ||
      !krlayer::append_param(&text, "&CADType=", cad) ||
      !krlayer::append_param(&text, "&LoginKey=", key) ||
      !krlayer::append_param(&text, "&OLDTVER=", oldver) ||
      !krlayer::append_param(&text, "&APPVER=", appver.c_str()))
    return 0;
  // Using >= keeps one byte of the zeroed buffer for the terminator.
  if (text.size() >= static_cast<size_t>(size)) return 0;
  std::memcpy(buf, text.c_str(), text.size());
  return 1;
}

// Returns the previous dialog module so the caller can put it back; a host without a main_module
// hook leaves it null.
void* bxrOnLineInit(int server_kind, int local_product_type) {
  krlayer::OnlineSession& s = Session();
  void* previous = s.dialog_module;
  s.dialog_module = Host().windows.main_module ? Host().windows.main_module() : nullptr;
  s.server_kind = server_kind;
  s.local_product_type = local_product_type;
  return previous;
}

// Returns 0 when the online function is off. When bit 0x10 of the app code is set it returns 1
// without reading the setting. Otherwise a stored STATUS of exactly 1 gives 1, and any other or
// missing value gives 0.
int bxrReadOnLineStatusSetting(void) {
  if (!bxrIsFuncOnLine()) return 0;
  if (BxrgAppCode(nullptr) & 0x10) return 1;
  int value = 0;
  if (!krlayer::read_int(krlayer::kOnlineSet, "STATUS", &value)) return 0;
  return value == 1 ? 1 : 0;
}

// Only 0 or 1 is stored: state 2, for example, is written as 0.
int bxrWriteOnLineStatusSetting(int state) {
  return krlayer::write_int(krlayer::kOnlineSet, "STATUS", state == 1 ? 1 : 0);
}

// Returns the reply status, not the login status. The login status and login key outputs change
// only when the reply carried them, and login_key works both ways: it is sent in the request and
// then updated.
int bxrOnLineSessionRequest(const char* base, const char* user_id, int* login_key,
                            const char* step_status, int report, int* login_status) {
  if (login_status) *login_status = 0;
  char request[krlayer::kSessionText];
  int status = krlayer::kReplyStatusNoFrame;
  // A request that cannot be built, or a host without a get_reply hook, gives kReplyStatusNoFrame
  // without sending anything.
  if (!bxrMakeOnLineRequestURL(base, user_id ? user_id : "", login_key ? *login_key : 0,
                               step_status ? step_status : "", request, sizeof request) ||
      !Host().transport.get_reply) {
    krlayer::unlock();
    return status;
  }
  status = krlayer::kReplyStatusOk;
  int length = 0;
  // The payload is released with std::free, so get_reply must return memory from malloc.
  char* payload = Host().transport.get_reply(request, &length, report, &status);
  krlayer::SessionReply reply;
  if (payload) {
    // A negative length is treated as an empty reply.
    krlayer::ApplySessionReply(payload, length > 0 ? static_cast<size_t>(length) : 0, &reply);
    std::free(payload);
  } else if (status == krlayer::kReplyStatusOk) {
    // A reply that brought no payload but kept the Ok status is reported as kReplyStatusNoFrame,
    // so callers never see Ok without a reply.
    status = krlayer::kReplyStatusNoFrame;
  }
  if (reply.has_login_status && login_status) *login_status = reply.login_status;
  if (reply.has_login_key && login_key) *login_key = reply.login_key;
  krlayer::OnlineSession& s = Session();
  // A write-data address is kept only alongside a non-blank edit right key.
  if (IsBlankText(s.edit_right_key)) s.write_data_url.clear();
  // bxrSetOnLineMsg ignores a blank text or link, so an earlier message remains when the reply
  // carries none.
  bxrSetOnLineMsg(reply.msg_text.c_str(), reply.msg_url.c_str());
  krlayer::unlock();
  return status;
}

// Returns 1 when the dialog is cancelled or the request fails, 0 on the no-login single-maker
// path, and the login status otherwise. With local bit 0x200 it fetches the single maker's name,
// then logs in without a dialog.
int bxrOnLineLogin(void* owner, int no_dialog, int show_messages) {
  (void)owner;
  krlayer::OnlineSession& s = Session();
  krlayer::OnlineHost& h = Host();
  s.no_login = 0;
  if (s.local_product_type & 0x200) {
    if (h.catalog.single_maker_mode_fetch_name) h.catalog.single_maker_mode_fetch_name();
  } else if (h.catalog.single_maker_id_set && h.catalog.single_maker_id_set()) {
    const int no_logins = h.catalog.load_single_maker_no_logins ? h.catalog.load_single_maker_no_logins() : 0;
    if (no_logins == 1) {
      // The single maker's service needs no login: the session request
      // only announces the client, and a service that answered it serves
      // this session.
      int key = 0, status = 0;
      // The key is discarded and nothing is saved; the ClearLogin and login-key steps below are
      // skipped on this path.
      s.no_login = bxrOnLineSessionRequest(nullptr, s.user_id.c_str(), &key, "", 0, &status) ==
                           krlayer::kReplyStatusOk
                       ? 1
                       : 0;
      return 0;
    }
  }
  if (h.catalog.set_single_maker_title) h.catalog.set_single_maker_title();
  s.ClearLogin();
  krlayer::show_button(krlayer::kButtonEditMode, 0);
  // The stored key is loaded before the dialog and sent with the request.
  s.login_key = bxrReadOnLineLoginKeySetting();
  if (!no_dialog && !(s.local_product_type & 0x200)) {
    // A cancelled dialog leaves the client offline.
    if (!h.dialogs.login_dialog || h.dialogs.login_dialog() == 0) return 1;
  }
  char user[krlayer::kSessionText] = {};
  bxrGetUserIDofOnLineSetting(user, sizeof user);
  s.user_id = user;
  int key = s.login_key, status = 0;
  const int reply = bxrOnLineSessionRequest(nullptr, s.user_id.c_str(), &key, "", 0, &status);
  // A request failure shows its message only when show_messages is set, and returns 1 so
  // bxrGoOnLine stays offline.
  if (reply != krlayer::kReplyStatusOk) {
    if (show_messages)
      krlayer::message(krlayer::ReplyStatusMessage(reply), krlayer::kCaptionApp, 1);
    return 1;
  }
  s.login_status = status;
  if (s.pcss == 1) krlayer::show_button(krlayer::kButtonPartsCode, 1);
  if (show_messages) {
    int text = 0;
    // The checks run in order: bit 0x01, then 0x80, then a missing 0x02, then a missing 0x08.
    // Statuses 26 (0x1A) and 30 (0x1E) have 0x02 and 0x08 set and neither 0x01 nor 0x80, so they
    // show no message.
    if (status & 0x01) text = 27;
    else if (status & 0x80) text = 28;
    else if (!(status & 0x02)) text = 29;
    else if (!(status & 0x08)) text = 30;
    if (text) krlayer::message(text, krlayer::kCaptionLogin, 1);
  }
  // Only statuses 26 and 30 adopt and store the key from the reply; for any other status
  // s.login_key keeps the stored value.
  if (status != 26 && status != 30) return status;
  s.login_key = key;
  bxrWriteOnLineLoginKeySetting(key);
  return status;
}

// The catalog list is forgotten first. The state is 0 when the online function is off or the
// connect hook is missing or fails. Whatever the outcome, online is set before state_changed is
// reported, and the session is closed and temp files are deleted.
int bxrGoOnLine(int no_dialog, int show_messages) {
  krlayer::forget_catalog_list();
  int state = 0;
  if (bxrIsFuncOnLine() && Host().transport.attempt_connect && Host().transport.attempt_connect()) {
    // Only a login the service accepted, or the session of a single-maker
    // service without login, opens the session; a refused, cancelled or
    // unreadable login keeps the client offline.
    const int login = bxrOnLineLogin(nullptr, no_dialog, show_messages);
    state = (login == 26 || login == 30 || (login == 0 && Session().no_login)) ? 1 : 0;
  }
  Session().online = state;
  krlayer::state_changed();
  krlayer::check_button(krlayer::kButtonOnline, state);
  krlayer::close_session();
  krlayer::delete_temp_files();
  return state;
}

// Sends step "Certify". Unlike bxrOnLineLogin, this checks bit 0x80 before 0x01: status 0x81 shows
// message 28. The user ID and address are saved only for 26 or 30; the updated login key is
// returned through login_key but not stored.
int bxrOnLineLoginByAddress(const char* address, const char* user_id, int* login_key) {
  int status = 0;
  const int reply = bxrOnLineSessionRequest(address, user_id, login_key, "Certify", 0, &status);
  if (reply != krlayer::kReplyStatusOk) {
    krlayer::message(krlayer::ReplyStatusMessage(reply), krlayer::kCaptionLogin, 1);
    return 0;
  }
  if (status & 0x80) {
    krlayer::message(28, krlayer::kCaptionLogin, 1);
  } else if (status & 0x01) {
    krlayer::message(31, krlayer::kCaptionLogin, 1);
  } else if (!(status & 0x02)) {
    krlayer::message(29, krlayer::kCaptionLogin, 1);
  } else if (!(status & 0x08)) {
    krlayer::message(30, krlayer::kCaptionLogin, 1);
  } else if (status == 26 || status == 30) {
    bxrWriteUserIDofOnLineSetting(user_id ? user_id : "");
    bxrWriteOnLineLoginAddress(address ? address : "");
    krlayer::OnlineSession& s = Session();
    s.login_status = status;
    s.user_id = krlayer::bounded(user_id ? user_id : "");
    if (status == 30) krlayer::message(33, krlayer::kCaptionLogin, 0);
  } else {
    krlayer::message(31, krlayer::kCaptionLogin, 1);
  }
  return status;
}

// The Logout request is sent only while online. Whether or not it got a reply, the login data is
// cleared and login_key zeroed afterwards.
int bxrOnLineLogout(void) {
  krlayer::OnlineSession& s = Session();
  if (s.online) {
    char request[krlayer::kSessionText];
    if (bxrMakeOnLineRequestURL(nullptr, s.user_id.c_str(), s.login_key, "Logout", request,
                                sizeof request) &&
        Host().transport.get_reply) {
      int length = 0, status = 0;
      char* payload = Host().transport.get_reply(request, &length, 0, &status);
      if (payload) s.login_key = 0;
      std::free(payload);
    }
    krlayer::unlock();
  }
  s.ClearLogin();
  s.login_key = 0;
  // The access key of the edits outlives the session: the next login edits
  // with the key the service issued last.
  if (Host().toolbar.save_edit_mode_button) Host().toolbar.save_edit_mode_button();
  krlayer::check_button(krlayer::kButtonEditMode, 0);
  krlayer::show_button(krlayer::kButtonEditMode, 0);
  return 1;
}

// Logout runs while online is still set, so its request is actually sent; online is cleared only
// after that.
int BxrOnLine_UnLoad(void) {
  bxrOnLineLogout();
  krlayer::close_session();
  Session().online = 0;
  krlayer::state_changed();
  krlayer::delete_temp_files();
  krlayer::show_button(krlayer::kButtonPartsCode, 0);
  krlayer::check_button(krlayer::kButtonOnline, 0);
  krlayer::forget_catalog_list();
  return 1;
}

// For state 1, the database status is set to 0 and switching is raised (and reported) for the
// duration; a failed bxrGoOnLine unloads the client and restores the database status from the host
// hook, or 0 without one. Other states only run the refresh hook. Always returns null.
void* bxrSetOnLineStatusByStatusAndMsgMode(int state, int no_dialog, int show_messages) {
  krlayer::OnlineHost& h = Host();
  const auto restore_db = [&] {
    bxrSetDataBaseStatus(h.state.read_database_status ? h.state.read_database_status() : 0);
  };
  if (state == 1) {
    bxrSetDataBaseStatus(0);
    Session().switching = 1;
    krlayer::state_changed();
    if (!bxrGoOnLine(no_dialog, show_messages)) {
      BxrOnLine_UnLoad();
      restore_db();
    }
    Session().switching = 0;
    krlayer::state_changed();
  } else if (state == 0) {
    BxrOnLine_UnLoad();
    restore_db();
  }
  if (h.catalog.refresh_after_switch) h.catalog.refresh_after_switch();
  return nullptr;
}

void* bxrSetOnLineStatusByStatusEx(int state, int no_dialog) {
  return bxrSetOnLineStatusByStatusAndMsgMode(state, no_dialog, 1);
}

void* bxrSetOnLineStatusByStatus(int state) { return bxrSetOnLineStatusByStatusEx(state, 0); }

int bxrToggleOnLineStatus(void) {
  bxrSetOnLineStatusByStatus(Session().online ? 0 : 1);
  // Returns the reselect hook's result, or 0 without the hook.
  return Host().catalog.reselect_cur_parts ? Host().catalog.reselect_cur_parts() : 0;
}

// Goes offline first and stores that status. A dialog returning 0, or no dialog hook, ends here
// with the client offline; otherwise the client switches on with no_dialog set, since the dialog
// was already shown, and the resulting online state is stored.
int bxrSetOnLinePropertyWithResetStatus(int reset) {
  krlayer::OnlineHost& h = Host();
  if (Session().online) {
    bxrSetOnLineStatusByStatus(0);
    bxrWriteOnLineStatusSetting(Session().online);
    if (reset && h.catalog.reselect_cur_parts) h.catalog.reselect_cur_parts();
  }
  const int result = h.dialogs.login_dialog ? h.dialogs.login_dialog() : 0;
  // A cancelled dialog leaves the client offline.
  if (result == 0) return 0;
  bxrSetOnLineStatusByStatusAndMsgMode(1, 1, 1);
  bxrWriteOnLineStatusSetting(Session().online);
  if (reset && h.catalog.reselect_cur_parts) h.catalog.reselect_cur_parts();
  return result;
}

int bxrSetOnLineProperty(void) { return bxrSetOnLinePropertyWithResetStatus(1); }

// A raised ONLINESET/LOGINADDR_UPDATE of the main ini pushes the ini's
// login address into the registry once; 1 when it did.
int bxrSyncOnLineLoginSetting(void) {
  // The update value is also written back under its own key in binary form.
  const std::string ini = krlayer::ini_str("LOGINADDR");
  const int update = bxrGetChangedIniIntSetting(krlayer::kOnlineSet, "LOGINADDR_UPDATE");
  if (update == 0 || ini.empty()) return 0;
  bxrWriteSettingofStr(krlayer::kOnlineSet, "LOGINADDR", ini.c_str());
  krlayer::write_int(krlayer::kOnlineSet, "LOGINADDR_UPDATE", update);
  return 1;
}

// The settings value wins, and the ini value is used only when the settings have none; the sync
// runs first, so a raised update flag replaces the settings value before it is read.
int bxrGetOnLineLoginAddress(char* buf, int size) {
  if (buf && size > 0) std::memset(buf, 0, static_cast<size_t>(size));
  const std::string ini = krlayer::ini_str("LOGINADDR");
  bxrSyncOnLineLoginSetting();
  std::string address = krlayer::read_str(krlayer::kOnlineSet, "LOGINADDR");
  if (address.empty()) address = ini;
  return krlayer::copy_out(buf, size, address);
}

int bxrWriteOnLineLoginAddress(const char* address) {
  if (!address) return 0;
  return bxrWriteSettingofStr(krlayer::kOnlineSet, "LOGINADDR", address);
}

int bxrGetUserRegAddress(char* buf, int size) {
  return krlayer::copy_out(buf, size, krlayer::ini_str("USERREGADDR"));
}

int bxrHasUserRegAddress(void) { return krlayer::ini_str("USERREGADDR").empty() ? 0 : 1; }

// A user ID is taken from OLLOGIN when its reader returns a positive count; otherwise the
// ONLINESET value is used and copied into OLLOGIN, but only when it is non-empty.
int bxrGetUserIDofOnLineSetting(char* buf, int size) {
  if (buf && size > 0) std::memset(buf, 0, static_cast<size_t>(size));
  bool found = false;
  {
    std::vector<char> probe(krlayer::kSessionText, '\x01');
    found = bxrReadSettingofStr(krlayer::kLoginSet, "USERID", probe.data(), krlayer::kSessionText) > 0;
  }
  std::string user;
  if (found) {
    user = krlayer::read_str(krlayer::kLoginSet, "USERID");
  } else {
    user = krlayer::read_str(krlayer::kOnlineSet, "USERID");
    if (!user.empty()) bxrWriteSettingofStr(krlayer::kLoginSet, "USERID", user.c_str());
  }
  return krlayer::copy_out(buf, size, user);
}

int bxrWriteUserIDofOnLineSetting(const char* user_id) {
  if (!user_id) return 0;
  return bxrWriteSettingofStr(krlayer::kLoginSet, "USERID", user_id);
}

namespace krlayer {
namespace {
// The stored login key: OLLOGIN first, else the older place in ONLINESET,
// which is then copied (sealed) into OLLOGIN. A key found in the clear is
// sealed where it was found. False when neither place holds one.
bool stored_login_key(int* key) {
  bool was_clear = false;
  if (read_key(kLoginSet, key, &was_clear)) {
    if (was_clear) write_key(kLoginSet, *key);
    return true;
  }
  if (read_key(kOnlineSet, key, &was_clear)) {
    // The copy into OLLOGIN can fail when the platform's protection is unavailable; the key found
    // is still returned.
    write_key(kLoginSet, *key);
    // The older place keeps no key in the clear either.
    if (was_clear) write_key(kOnlineSet, *key);
    return true;
  }
  *key = 0;
  return false;
}
}  // namespace
}  // namespace krlayer

// 0 when no key is stored or unsealing fails.
int bxrReadOnLineLoginKeySetting(void) {
  int key = 0;
  krlayer::stored_login_key(&key);
  return key;
}

// The stored login key as decimal text, for the plug-ins that send it in
// their own form bodies. It is a secret: it goes only into the caller's
// buffer, never into a log, and the scratch text is wiped. Empty and 0 when
// no key is stored or the text does not fit whole.
int bxrGetLicenseKeyofOnLineSetting(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  int key = 0;
  if (!krlayer::stored_login_key(&key)) return 0;
  char text[16] = {};
  const int n = std::snprintf(text, sizeof text, "%d", key);
  int result = 0;
  // n < size leaves room for the terminator in the zeroed buffer: key 123456 needs a size of at
  // least 7.
  if (n > 0 && n < size) {
    std::memcpy(buf, text, static_cast<size_t>(n));
    result = n;
  }
  // Writing through a volatile pointer keeps these clearing stores from being removed as dead
  // writes.
  volatile char* wipe = text;
  for (size_t i = 0; i < sizeof text; ++i) wipe[i] = 0;
  key = 0;
  return result;
}

// 0 when the protection hook is missing or fails; nothing is stored then.
int bxrWriteOnLineLoginKeySetting(int login_key) {
  return krlayer::write_key(krlayer::kLoginSet, login_key) ? 1 : 0;
}

int bxrGetShowURLSetting(void) { return bxratoi(krlayer::ini_str("ShowURL").c_str()); }

int bxrReadOnLineSiryouURLSetting(char* buf, int size) {
  return krlayer::copy_out(buf, size, krlayer::read_str(krlayer::kOnlineSet, "SIRYOU"));
}

int bxrWriteOnLineSiryouURLSetting(const char* text) {
  if (!text) return 0;
  return bxrWriteSettingofStr(krlayer::kOnlineSet, "SIRYOU", text);
}

// Sent as PODBPATHM in every session request: the edit right key when it is non-blank, else the
// ini's PODBPATHMARK.
int bxrGetOnLinePODBPathMark(char* buf, int size) {
  const std::string& key = Session().edit_right_key;
  return krlayer::copy_out(buf, size, IsBlankText(key) ? krlayer::ini_str("PODBPATHMARK") : key);
}

int BxrCheckOnLineStatus(void) { return Session().online; }
int bxrIsOnLineSwitching(void) { return Session().switching; }
int bxrGetKRUserID(char* buf, int size) { return krlayer::copy_out(buf, size, Session().user_id); }
int bxrGetOnLineLoginKey(void) { return Session().login_key; }
int bxrGetOnLineLoginStatus(void) { return Session().login_status; }
int bxrGetOnLineServerType(void) { return Session().server_type; }
int bxrGetOnLineProductType(void) { return Session().product_type; }
int bxrGetProductType(void) { return Session().local_product_type; }
int bxrSetProductType(int product_type) {
  const int old = Session().local_product_type;
  Session().local_product_type = product_type;
  return old;
}
int bxrSetOnLineServerKind(int kind) {
  const int old = Session().server_kind;
  Session().server_kind = kind;
  return old;
}
// The service's product type while online, the app code otherwise.
int bxrGetCurProductCode(void) {
  return Session().online ? Session().product_type : BxrgAppCode(nullptr);
}
int KRCAD_IsDxfVarFromOnlineProductType(void) {
  return Session().online && (Session().product_type & 1) ? 1 : 0;
}
int KRCAD_IsCADVarFromOnlineProductType(void) {
  const krlayer::OnlineSession& s = Session();
  // Needs the online flag, a non-zero byte in bits 16..23 of the service product type and bit 0x02
  // of the local one. Example: product type 0x00080000 gives byte 8, which also satisfies the Var8
  // test below.
  return s.online && ((s.product_type >> 16) & 0xFF) != 0 && (s.local_product_type & 2) ? 1 : 0;
}
int KRCAD_IsCADVar8FromOnlineProductType(void) {
  return KRCAD_IsCADVarFromOnlineProductType() && ((Session().product_type >> 16) & 0xFF) == 8 ? 1 : 0;
}
int bxrGetOnLineManualURL(char* buf, int size) { return krlayer::copy_out(buf, size, Session().manual_url); }
int bxrGetOnLineInfoLinkDBURL(char* buf, int size) {
  return krlayer::copy_out(buf, size, Session().info_link_db_url);
}
int bxrGetOnLineAccessID(char* buf, int size) { return krlayer::copy_out(buf, size, Session().access_id); }
int bxrGetOnLineWriteDataURL(char* buf, int size) {
  return krlayer::copy_out(buf, size, Session().write_data_url);
}
int bxrGetOnLineEditRightKey(char* buf, int size) {
  return krlayer::copy_out(buf, size, Session().edit_right_key);
}
int bxrGetOnLine3DURL(char* buf, int size) { return krlayer::copy_out(buf, size, Session().url_3d); }
int bxrGetOnLineDownloadReportSwitch(void) { return Session().download_report; }

// The address must be non-blank and is used as it stands; only the user ID is encoded. The user is
// the session's, or the stored one when use_stored is set and the session's is blank. Returns the
// length, or 0 with buf left empty when the text does not fit.
int bxrMakeOnLineUserURL(const char* address, char* buf, int size, int use_stored) {
  if (buf && size > 0) std::memset(buf, 0, static_cast<size_t>(size));
  if (!address || bxrIsStrNullSpace(address) || !buf || size <= 0) return 0;
  std::string user = Session().user_id;
  if (use_stored && IsBlankText(user)) {
    char stored[krlayer::kSessionText] = {};
    bxrGetUserIDofOnLineSetting(stored, sizeof stored);
    user = stored;
  }
  std::string encoded;
  if (!krlayer::EncodeRequestValue(user.c_str(), &encoded, krlayer::kSessionText)) return 0;
  const std::string text = std::string(address) + "&UserID=" + encoded + "&AppType=1";
  if (text.size() >= static_cast<size_t>(size)) return 0;
  std::memcpy(buf, text.c_str(), text.size());
  return static_cast<int>(text.size());
}

int bxrGetOnLineSiryouUserURL(char* buf, int size) {
  return bxrMakeOnLineUserURL(Session().siryou_url.c_str(), buf, size, 0);
}

const char* bxrGetOnLineMsgText(void) { return Session().msg_text.c_str(); }
const char* bxrGetOnLineMsgURL(void) { return Session().msg_url.c_str(); }

// Both texts must be non-blank; otherwise 0 is returned and the current message stays.
int bxrSetOnLineMsg(const char* text, const char* link) {
  if (!text || !link || bxrIsStrNullSpace(text) || bxrIsStrNullSpace(link)) return 0;
  Session().msg_text = krlayer::bounded(text);
  Session().msg_url = krlayer::bounded(link);
  return 1;
}

void bxrClearOnLineMsg(void) {
  Session().msg_text.clear();
  Session().msg_url.clear();
}

int bxrIsOnLineMsgLinkShown(void) { return Session().msg_link_shown; }
int bxrSetOnLineMsgLinkShown(int value) {
  const int old = Session().msg_link_shown;
  Session().msg_link_shown = value;
  return old;
}

// When bits 16..23 of the local product type equal 1, the data version number is used if positive,
// else "2"; any other product gives "1". Example: local 0x00010000 with version 5 gives "5".
int bxrGetOnLineOldDataVer(char* buf, int size) {
  char text[16];
  if (((Session().local_product_type >> 16) & 0xFF) == 1) {
    const int ver = KRGetDataVerNo();
    if (ver > 0) std::snprintf(text, sizeof text, "%d", ver);
    else std::snprintf(text, sizeof text, "2");
  } else {
    std::snprintf(text, sizeof text, "1");
  }
  return krlayer::copy_out(buf, size, text);
}

}  // extern "C"

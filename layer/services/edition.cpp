// Edition configuration: titles, keywords, names and the feature switches of
// section FUNC in the main ini file. Every reader opens the file anew.
#include <cstring>
#include <string>

#include "core_api.h"
#include "layer_edition.h"
#include "online_session.h"
#include "krlayer_settings/settings_store.h"
#include "bxrbase/catalog.h"
#include "bxrbase/strings.h"

namespace {

std::string main_ini(const char* section, const char* key, int size = krlayer::kNameSize) {
  return krlayer::MainIniText(krlayer::CurrentContext(), section, key, size);
}

// Clears the buffer and copies the key's text; its length, 0 when empty.
int read_key(const char* section, const char* key, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  return bxr_strncpy(buf, main_ini(section, key).c_str(), size);
}

// A switch is on when its text is not empty and its decimal value not 0.
int func_switch(const char* key) {
  const std::string text = main_ini("FUNC", key, 100);
  return !text.empty() && bxratoi(text.c_str()) != 0 ? 1 : 0;
}

constexpr int kTitleSize = 1024;  // the window title: 1023 bytes and the terminator

// Appends `text` to `title` as far as the title's room allows, never
// splitting a double-byte character.
void append_bounded(std::string* title, const std::string& text) {
  const int room = kTitleSize - static_cast<int>(title->size());
  if (room <= 1) return;
  std::string part(static_cast<size_t>(room), '\0');
  const int n = bxr_strncpy(part.data(), text.c_str(), room);
  title->append(part.data(), static_cast<size_t>(n > 0 ? n : 0));
}

int g_data_ver_first = 0;
int g_data_ver_second = 0;

}  // namespace

namespace krlayer {

std::string AppWindowTitle() {
  std::string title;
  append_bounded(&title, main_ini("SET", "TITLE"));
  if (title.empty()) return title;
  if (bxrGetShowURLSetting() != 0 && BxrCheckOnLineStatus() == 1) {
    char address[kTitleSize] = {};
    bxrGetOnLineLoginAddress(address, sizeof address);
    append_bounded(&title, " ");
    append_bounded(&title, address);
  }
  return title;
}

}  // namespace krlayer

extern "C" {

int BxrGetAppTitle(int, char* buf, int size) { return read_key("SET", "TITLE", buf, size); }

int BxrGetAppKeyWord(int, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  return bxr_strncpy(buf, krlayer::AppKeyword(krlayer::CurrentContext()).c_str(), size) > 0 ? 1 : 0;
}

int BxrGetCmdTitle(int, char* buf, int size) { return read_key("SET", "CMDTITLE", buf, size); }

int bxrGetUnRegisterURLInfo(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::string text = main_ini("SET", "PARTSINFO_BLANK");
  if (text.empty()) text = "about:blank";
  return bxr_strncpy(buf, text.c_str(), size);
}

int bxrGetPartsInfoLinkDBM(char* buf, int size) {
  return read_key("SET", "PARTSINFOLINKDBM", buf, size);
}

int bxrGetDataBaseSubFolder(char* buf, int size) {
  return read_key("SET", "DBSUBFOLDER", buf, size);
}

int bxrGetHaitiVerNo(char* buf, int size) { return read_key("SET", "haitiVerNo", buf, size); }

int bxrGetPartsInfoXMLFileName(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  char name[krlayer::kNameSize] = {};
  if (bxrGetCatInfoFileName(0, name, sizeof name) <= 0) return 0;
  char xml[krlayer::kNameSize] = {};
  if (!bxrGetNewFileNameByNewExpand(name, xml, sizeof xml, ".xml") || xml[0] == '\0') return 0;
  // A name cut short by its buffer would name another file.
  if (std::strlen(xml) + 1 >= sizeof xml) return 0;
  char folder[krlayer::kNameSize + 2] = {};
  bxr_strncpy(folder, main_ini("SET", "PARTSINFO").c_str(), krlayer::kNameSize);
  // A blank folder means none: the name alone, not a name behind blanks.
  if (bxrIsStrNullSpace(folder)) folder[0] = '\0';
  else if (!bxrAddDirMark(folder, sizeof folder)) return 0;
  const std::string full = std::string(folder) + xml;
  // Never written in part: a cut path names another file.
  if (full.size() + 1 > static_cast<size_t>(size)) return 0;
  std::memcpy(buf, full.data(), full.size());
  return static_cast<int>(full.size());
}

int bxrGetHelpFileName(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::string text = main_ini("SET", "HELPFN");
  if (bxrIsStrNullSpace(text.c_str())) text = "help\\krmanual.chm";
  return bxr_strncpy(buf, text.c_str(), size);
}

int KRGetExCmd3DDllFileName(char* buf, int size) { return read_key("EXCMD_3D", "0", buf, size); }

int bxrGetFuncOLPInfo(void) { return bxratoi(main_ini("FUNC", "OLPINFO", 256).c_str()); }

int bxrGetFuncSPWS(void) { return bxratoi(main_ini("FUNC", "SPWS", 10).c_str()); }

int bxrIsFuncKestrelInfo(void) { return func_switch("KESTREL_INFO"); }
int bxrIsFuncOnLine(void) { return func_switch("ONLINE"); }
int bxrIsFuncIgesEx(void) { return func_switch("IGES_EX"); }
int bxrIsFuncStepEx(void) { return func_switch("STEP_EX"); }
int bxrIsFuncDxfIm(void) { return func_switch("DXF_IM"); }
int bxrIsFuncKestrelEx(void) { return func_switch("KESTREL_EX"); }
int bxrIsFuncKestrelIm(void) { return func_switch("KESTREL_IM"); }
int bxrIsFuncCadDataIn(void) { return func_switch("CADDATAIN"); }
int bxrIsFuncPartsURL(void) { return func_switch("PARTSURL"); }

int bxrIsFuncDxfEx(void) {
  if (BxrgEditRight(nullptr) & 0x2) return 0;
  return func_switch("DXF_EX");
}

int bxrIsFuncEdit(void) {
  if (BxrgEditRight(nullptr) & 0x1) return 0;
  return func_switch("EDIT");
}

void KRSetDataVerNo(int first, int second) {
  g_data_ver_first = first;
  g_data_ver_second = second;
}

int KRGetDataVerNo(void) { return g_data_ver_second; }

}  // extern "C"

// Edition configuration: titles, keywords, names and the feature switches of
// section FUNC in the main ini file. Every reader opens the file anew.
#include <cstring>
#include <string>

#include "core_api.h"
#include "layer_edition.h"
#include "settings_store.h"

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

int g_data_ver_first = 0;
int g_data_ver_second = 0;

}  // namespace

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

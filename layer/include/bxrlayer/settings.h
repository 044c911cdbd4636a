// Process-wide settings and the database location.
#pragma once

extern "C" {

// Registry values below the product key.
int bxrReadSettingofStr(const char* section, const char* name, char* buf, int size);
int bxrReadSettingofBinary(const char* section, const char* name, void* buf, int size);
int bxrWriteSettingofStr(const char* section, const char* name, const char* text);
int bxrWriteSettingofBinary(const char* section, const char* name, const void* data, int size);
int bxrReadSetting(const char* section, const char* name, void* buf, int size);
int bxrReadSettingEx(void* root, const char* section, const char* name, void* buf, int size);
int KRRegkeyIsExist(const char* section);
int bxrCanWriteMachineSetting(const char* section);
int bxrWriteSettingEx(void* root, const char* section, const char* name, const void* data, int size,
                      int kind);

// The main ini file, language redirect applied.
int bxrGetPrivateInifileString(const char* section, const char* key, char* buf, int size);
int bxrWritePrivateInifileString(const char* section, const char* key, const char* text);
int bxrGetPrivateInifileStringByIntKey(const char* section, int key, char* buf, int size);
int bxrWritePrivateInifileStringByIntKey(const char* section, int key, const char* text);
int bxrGetMainIniFileName(char* buf, int size);
int bxrGetLangIniFileName(char* buf, int size, const char* main_ini);
int KRSetMainIniFileName(const char* name);

// Other ini files.
int bxrGetPrivateInifileStringByFullFileName(const char* section, const char* key, char* buf,
                                             int size, const char* file);
int bxrWritePrivateInifileStringByFullFileName(const char* section, const char* key,
                                               const char* text, const char* file);
int bxrGetPrivateInifileStringByFileName(const char* section, const char* key, char* buf, int size,
                                         const char* file);
int bxrWritePrivateInifileStringByFileName(const char* section, const char* key, const char* text,
                                           const char* file);
int bxrGetPrivateInifileStringByIntKeyByFileName(const char* section, int key, char* buf, int size,
                                                 const char* file);
int bxrWritePrivateInifileStringByIntKeyByFileName(const char* section, int key, const char* text,
                                                   const char* file);
int bxrGetPrivateInifileStructByFileName(const char* section, const char* key, void* data, int size,
                                         const char* file);
int bxrWritePrivateInifileStructByFileName(const char* section, const char* key, const void* data,
                                           int size, const char* file);
int bxrGetPrivateInifileStructByIntKeyByFileName(const char* section, int key, void* data, int size,
                                                 const char* file);
int bxrWritePrivateInifileStructByIntKeyByFileName(const char* section, int key, const void* data,
                                                   int size, const char* file);
int bxrGetStringFromCommonFile(void* owner, const char* section, const char* key, char* buf,
                               int size, const char* file);
int bxrWriteStringFromCommonFile(void* owner, const char* section, const char* key,
                                 const char* text, const char* file);
int KRCommDataIsExist(void* owner, const char* section, const char* file);
int bxrMakeCommonFileName(char* buf, int size, const char* file);
int bxrGetChangedIniIntSetting(const char* section, const char* key);

// Folders and names.
int BxrGetCurrentAppPath(char* buf, int size);
int bxrMakeAppPathFileName(char* buf, int size, const char* file);
int KRSetKRMainModuleFileName(const char* name);
void* KRGetMainModuleHandle(void);
int KRGetUserDataPathName(char* buf, int size);
int KRGetSysInfoPathName(char* buf, int size);

}  // extern "C"

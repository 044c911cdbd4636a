// The online session: start, login, status and properties.
#pragma once

extern "C" {

void* bxrOnLineInit(int server_kind, int local_product_type);

int bxrOnLineLogin(void* owner, int no_dialog, int show_messages);

int BxrOnLine_UnLoad(void);
void* bxrSetOnLineStatusByStatusAndMsgMode(int state, int no_dialog, int show_messages);
void* bxrSetOnLineStatusByStatusEx(int state, int no_dialog);
void* bxrSetOnLineStatusByStatus(int state);

int bxrSetOnLineProperty(void);

int bxrSyncOnLineLoginSetting(void);

int bxrGetUserIDofOnLineSetting(char* buf, int size);

int BxrCheckOnLineStatus(void);

int bxrGetKRUserID(char* buf, int size);

int bxrGetProductType(void);

int KRCAD_IsDxfVarFromOnlineProductType(void);
int KRCAD_IsCADVarFromOnlineProductType(void);

int bxrSetOnLinePropertyWithResetStatus(int reset);

}  // extern "C"

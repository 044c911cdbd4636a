// Exported readers of the edition's configuration in the main ini file.
#pragma once

#include <string>

namespace krlayer {
// The application title for the host's window: SET/TITLE, followed by a blank
// and the login address while online when ONLINESET/ShowURL is on; at most
// 1023 bytes. Empty when there is no title.
std::string AppWindowTitle();
}  // namespace krlayer

extern "C" {
int BxrGetAppTitle(int app_code, char* buf, int size);
int BxrGetAppKeyWord(int app_code, char* buf, int size);
int BxrGetCmdTitle(int app_code, char* buf, int size);
int bxrGetUnRegisterURLInfo(char* buf, int size);
int bxrGetPartsInfoLinkDBM(char* buf, int size);
int bxrGetDataBaseSubFolder(char* buf, int size);
int bxrGetHaitiVerNo(char* buf, int size);
int bxrGetHelpFileName(char* buf, int size);
int bxrGetPartsInfoXMLFileName(char* buf, int size);
// Sets the host window's title (a window handle); 1 when the application
// title was set, 0 otherwise. Windows only.
int bxrSetAppWindowTitle(void* window);
int KRGetExCmd3DDllFileName(char* buf, int size);
int bxrGetFuncOLPInfo(void);
int bxrGetFuncSPWS(void);
int bxrIsFuncKestrelInfo(void);
int bxrIsFuncOnLine(void);
int bxrIsFuncIgesEx(void);
int bxrIsFuncStepEx(void);
int bxrIsFuncDxfEx(void);
int bxrIsFuncDxfIm(void);
int bxrIsFuncKestrelEx(void);
int bxrIsFuncKestrelIm(void);
int bxrIsFuncCadDataIn(void);
int bxrIsFuncEdit(void);
int bxrIsFuncPartsURL(void);
void KRSetDataVerNo(int first, int second);
int KRGetDataVerNo(void);
}

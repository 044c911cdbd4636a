// The edition of the running program, its application code and its rights.
#pragma once

extern "C" {

// Each text getter takes the application code first, then the destination buffer and its size.
int BxrGetAppTitle(int app_code, char* buf, int size);
int BxrGetAppKeyWord(int app_code, char* buf, int size);
int BxrGetCmdTitle(int app_code, char* buf, int size);
int bxrGetUnRegisterURLInfo(char* buf, int size);
int bxrGetPartsInfoLinkDBM(char* buf, int size);
int bxrGetDataBaseSubFolder(char* buf, int size);
int bxrGetHaitiVerNo(char* buf, int size);
int bxrGetHelpFileName(char* buf, int size);

int KRGetExCmd3DDllFileName(char* buf, int size);
// These queries take no arguments, so each answers for the running program without any context
// passed in.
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
// The setter takes two ints while the getter returns only one.
void KRSetDataVerNo(int first, int second);
int KRGetDataVerNo(void);

}  // extern "C"

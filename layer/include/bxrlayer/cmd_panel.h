// The command panel's texts and hide switches set by a host.
#pragma once

extern "C" {

int KRSetExportCmdText(const char* text);
int KRSetImportCmdText(const char* text);
int KRSetExitCmdText(const char* text);
void KRSetExportCmdHideStatus(int hide);
void KRSetImportCmdHideStatus(int hide);

}  // extern "C"

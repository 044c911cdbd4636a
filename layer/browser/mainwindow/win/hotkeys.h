// Parts hot keys: names under which the user stores parts, kept in
// krhotkey.ini of the sysinfo folder (index section KESTRELINFO, one section
// per hot key), listed in combo 1163 of the catalog dialog and edited in the
// hot-key dialog.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "user_data_files.h"

namespace krbrowser {

// The stored hot keys of krhotkey.ini in index order, up to the first blank
// index entry; empty without the file.
std::vector<HotKey> ReadHotKeys();

}  // namespace krbrowser

extern "C" {
int bxrGetHotKeyIniFileName(char* buf, int size);
// The hot-key dialog (template 184): 1 saved, 0 cancelled.
INT_PTR bxrShowHotKeyDlg(HWND owner, int lang_id);
}

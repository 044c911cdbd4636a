// Parts hot keys: names under which the user stores parts, kept in
// krhotkey.ini of the sysinfo folder (index section KESTRELINFO, one section
// per hot key), listed in combo 1163 of the catalog dialog and edited in the
// hot-key dialog.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Buffer sizes of a hot key's stored texts: its section name, title and
// model, and parts ID.
constexpr int kHotKeyNameSize = 256;
constexpr int kHotKeyTextSize = 300;
constexpr int kHotKeyPartsIDSize = 1024;

namespace krbrowser {

struct HotKey {
  std::string name, title, model, partsid;
};
// The stored hot keys in index order, up to the first blank index entry;
// empty without the file.
std::vector<HotKey> ReadHotKeys();

}  // namespace krbrowser

extern "C" {
int bxrGetHotKeyIniFileName(char* buf, int size);
// The hot-key dialog (template 184): 1 saved, 0 cancelled.
INT_PTR bxrShowHotKeyDlg(HWND owner, int lang_id);
}

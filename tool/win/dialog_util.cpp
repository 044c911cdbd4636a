// Helpers of the tool's dialogs.
#include "dialog_util.h"

#include <commdlg.h>

#include <cstring>
#include <vector>

#include "bxrlayer/browser_queries.h"
#include "bxrlayer/parts_select.h"
#include "bxrlayer/settings.h"
#include "bxrbase/settings.h"
#include "tool_text.h"
#include "tool_texts.h"

namespace krtool {

void ReadSettingInt(const char* key, int* value) {
  int v = 0;
  // The value is taken only when exactly sizeof(int) bytes come back, so an absent or differently
  // sized entry leaves *value as it is.
  if (bxrReadSettingofBinary(kToolSection, key, &v, sizeof v) == static_cast<int>(sizeof v)) *value = v;
}

void WriteSettingInt(const char* key, int value) {
  bxrWriteSettingofBinary(kToolSection, key, &value, sizeof value);
}

void ReadSettingText(const char* key, std::string* value, int size) {
  // The extra byte keeps the buffer terminated. A read of 0 or fewer bytes leaves *value
  // untouched.
  std::vector<char> buf(static_cast<size_t>(size) + 1);
  if (bxrReadSettingofStr(kToolSection, key, buf.data(), size) > 0) *value = buf.data();
}

void WriteSettingText(const char* key, const std::string& value) {
  bxrWriteSettingofStr(kToolSection, key, value.c_str());
}

std::string ItemText(HWND dialog, int id, int size) {
  std::vector<char> buf(static_cast<size_t>(size) + 1);
  GetDlgItemTextA(dialog, id, buf.data(), size);
  return buf.data();
}

bool ChooseFile(HWND dialog, int edit, const char* ext) {
  // "%s files(*.%s)" NUL "*.%s" NUL NUL
  std::string filter = Format("%s files(*.%s)", ext, ext);
  // The filter needs a NUL after each part plus a final double NUL. std::string keeps the embedded
  // NULs, and c_str supplies the last one.
  filter += '\0';
  filter += Format("*.%s", ext);
  filter += '\0';
  char path[MAX_PATH + 1] = {};
  const std::string current = ItemText(dialog, edit, MAX_PATH);
  // The edit's current text, cut to MAX_PATH, seeds the dialog's file name.
  lstrcpynA(path, current.c_str(), MAX_PATH);
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = dialog;
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = path;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrDefExt = ext;
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  if (!GetOpenFileNameA(&ofn)) return false;
  SetDlgItemTextA(dialog, edit, path);
  return true;
}

void ErrorBox(HWND owner, const char* text) {
  MessageBoxA(owner, text, kErrorCaption, MB_OK | MB_ICONERROR);
}

bool SelectedCatalog(CatInfo* record) {
  const CatInfo* r = BxrGetCurCatInfoByItem(bxrGetCatDlgWindowHandle());
  if (!r) return false;
  *record = *r;
  return true;
}

}  // namespace krtool

// What the tool's dialogs share: the settings of the section BXRTOOL, the
// text of a control, the file chooser of the "参照" buttons, the error box
// and the catalog record selected in the browser.
#pragma once

#include <windows.h>

#include <string>

#include "bxrbase/catalog_records.h"

namespace krtool {

// The tool's own section of the settings.
constexpr char kToolSection[] = "BXRTOOL";

// Settings of the section BXRTOOL; an absent value leaves the default.
void ReadSettingInt(const char* key, int* value);
void WriteSettingInt(const char* key, int value);
void ReadSettingText(const char* key, std::string* value, int size);
void WriteSettingText(const char* key, const std::string& value);

std::string ItemText(HWND dialog, int id, int size = 1024);

// The file-open dialog of a "参照" button: filter "%s files(*.%s)" and
// "*.%s" with the extension, the file must exist. A chosen path replaces the
// edit's text; false when nothing was chosen.
bool ChooseFile(HWND dialog, int edit, const char* ext);

// "エラー" with the error icon.
void ErrorBox(HWND owner, const char* text);

// The record of the catalog selected in the browser's tree; false without one.
bool SelectedCatalog(CatInfo* record);

}  // namespace krtool

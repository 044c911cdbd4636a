// The CAD type selector: a combo box of the browser's command panel (or of
// the selection dialog) whose items carry the CAD type id as item data.
#include <windows.h>

#include <cstdint>
#include <string>

#include "bxrbase/strings.h"
#include "cad_platform.h"
#include "cad_types.h"
#include "krcad/krcad.h"
#include "krcad_state.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/settings.h"

namespace {

using krcad::CadTypeAt;

constexpr const char* kConverterKey = "\\HKEY_ROOTKEY\\Software\\Pellam\\Kestrel";
constexpr const char* kConverterValue = "APL01";
constexpr int kDroppedWidth = 150;

// The Dravon CAD's name as its converter registered it; blank when none.
std::string read_registered_name() {
  char name[260 + 1] = {};
  bxrReadSettingEx(HKEY_CURRENT_USER, kConverterKey, kConverterValue, name, 260);
  return name;
}

// Runs the converter's name registration and waits until it ends. Its path
// is quoted: a blank in the application folder must not start another
// program.
void run_registration(const std::string& converter) {
  std::string command = krcad::RegistrationCommandLine(converter);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(converter.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process))
    return;
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

// The shown name of the Dravon row: the registered name, registering it
// first when the converter is there and nothing is registered yet.
std::string dravon_name() {
  std::string name = read_registered_name();
  if (!bxrIsStrNullSpace(name.c_str())) return name;
  const std::string converter = krcad::AppFile(krcad::kConverterName);
  const DWORD attributes = converter.empty() ? INVALID_FILE_ATTRIBUTES
                                             : GetFileAttributesA(converter.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return name;
  run_registration(converter);
  return read_registered_name();
}

int find_item(HWND combo, int id) {
  const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i)
    if (static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == id)
      return static_cast<int>(i);
  return -1;
}

// Appends a name with the id as item data; the new index or the combo's
// error value.
int append_item(HWND combo, const char* name, int id) {
  const LRESULT item =
      SendMessageA(combo, CB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
  if (item >= 0) SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), id);
  return static_cast<int>(item);
}

// The stored current id ("KRCAD" / "CADTYPEID", 4 bytes); false when none.
bool read_stored_id(int* id) {
  unsigned char stored[4] = {};
  if (bxrReadSettingofBinary("KRCAD", "CADTYPEID", stored, sizeof stored) != sizeof stored)
    return false;
  *id = static_cast<int>(static_cast<uint32_t>(stored[0]) | (static_cast<uint32_t>(stored[1]) << 8) |
                         (static_cast<uint32_t>(stored[2]) << 16) |
                         (static_cast<uint32_t>(stored[3]) << 24));
  return true;
}

INT_PTR CALLBACK KRCADSettingDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  try {
    if (msg == WM_INITDIALOG) {
      KRCADSettingAddCADType(GetDlgItem(dialog, KRRES_C_CAD_TYPE_COMBO));
    } else if (msg == WM_COMMAND && LOWORD(wparam) == IDOK) {
      KRCADSettingSetCADTypeID(GetDlgItem(dialog, KRRES_C_CAD_TYPE_COMBO));
      EndDialog(dialog, 1);
    } else if (msg == WM_COMMAND && LOWORD(wparam) == IDCANCEL) {
      EndDialog(dialog, 0);
    }
  } catch (...) {
    EndDialog(dialog, 0);
  }
  return 0;
}

}  // namespace

extern "C" {

int KRCADSettingAddCADType(HWND combo) {
  if (!combo) return 0;
  try {
    int stored = 0;
    if (read_stored_id(&stored)) krcad::SetCurrentId(stored);
    int added = 0;
    for (int i = 0; i < krcad::kCadTypeCount; ++i) {
      const krcad::CadTypeRow& row = CadTypeAt(i);
      const std::string name = row.id == krcad::kDravonId ? dravon_name() : row.name;
      if (bxrIsStrNullSpace(name.c_str())) continue;
      const int item = append_item(combo, name.c_str(), row.id);
      if (item < 0) continue;
      if (row.id == krcad::CurrentId()) SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
      ++added;
    }
    if (SendMessageA(combo, CB_GETCURSEL, 0, 0) == CB_ERR) {
      SendMessageA(combo, CB_SETCURSEL, 0, 0);
      KRCADSettingSetCADTypeID(combo);
    }
    SendMessageA(combo, CB_SETDROPPEDWIDTH, kDroppedWidth, 0);
    return added;
  } catch (...) {
    return 0;
  }
}

int KRCADSettingSetCADTypeID(HWND combo) {
  if (!combo) return 0;
  const LRESULT item = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (item == CB_ERR) return 0;
  krcad::SetCurrentId(
      static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0)));
  return 1;
}

int KRCAD_ResetCADTypeStatus(HWND combo, int add, int cad_type_id) {
  if (!combo) return -1;
  try {
    const int found = find_item(combo, cad_type_id);
    int index = -1;
    if (add) {
      const int row = KRCAD_FindCADType(cad_type_id);
      // The DXF row (and an id in no row, which maps to it) is never added.
      if (found >= 0)
        index = found;
      else if (row >= 1)
        index = append_item(combo, CadTypeAt(row).name, CadTypeAt(row).id);
    } else if (found >= 0) {
      const bool selected = SendMessageA(combo, CB_GETCURSEL, 0, 0) == found;
      SendMessageA(combo, CB_DELETESTRING, static_cast<WPARAM>(found), 0);
      if (selected) SendMessageA(combo, CB_SETCURSEL, 0, 0);
      index = found;
    }
    KRCADSettingSetCADTypeID(combo);
    return index;
  } catch (...) {
    return -1;
  }
}

int KRCADSetting(HWND owner) {
  try {
    return bxrBoxDialogWithParam(krcad::Module(), KRRES_D_CAD_TYPE, owner, KRCADSettingDlgProc, 0) ==
                   1
               ? 1
               : 0;
  } catch (...) {
    return 0;
  }
}

}  // extern "C"

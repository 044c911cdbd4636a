// The DXF output settings dialog (template 103): the colour table with
// swatches of the program colours and of the DXF colours, the line-type
// names, the file-name option and, for the Dravon CAD, the converter's own
// options. Changes stay in memory until Save; Cancel puts back what the
// dialog started with.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bxrdxf/bxrdxf.h"
#include "dxf_guard.h"
#include "dxf_module.h"
#include "dxf_presets.h"
#include "dxf_settings.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/settings.h"
#include "bxrlayer/colors.h"
#include "bxrlayer/window_utils.h"

namespace krdxf {

// Declared before the anonymous namespace because command calls it, while its definition with
// external linkage comes later.
int RunConverterOptions();

namespace {

constexpr int kColourRangeMessage = KRRES_S_DXF_COLOUR_RANGE;
// The converter's file name, joined to the application folder to find and start it.
constexpr const char* kConverter = "QVP2DV.EXE";

// One combo box for each line-type slot; the array index is the slot in lineTypes.
const int kLineTypeCombos[kLineTypeSlots] = {KRRES_C_DXF_LTYPE_0, KRRES_C_DXF_LTYPE_1,
                                             KRRES_C_DXF_LTYPE_2, KRRES_C_DXF_LTYPE_3,
                                             KRRES_C_DXF_LTYPE_4, KRRES_C_DXF_LTYPE_5};
const char* const kLineTypeChoices[] = {
    "CONTINUOUS", "CENTER",  "CENTER2", "CENTERX2", "DASHED",   "DASHED2", "DASHEDX2", "HIDDEN",
    "HIDDEN2",    "HIDDENX2", "DIVIDE", "DIVIDE2",  "DIVIDEX2", "PHANTOM", "PHANTOM2", "PHANTOMX2"};

// Copy of the settings taken at WM_INITDIALOG; Cancel and the close box put it back.
DxfOutputSettings g_backup;

// Control of colour slot 1..15: its edit box and its DXF colour swatch.
int edit_of(int slot) {
  // Slots 1..7 count up from KRRES_C_DXF_ACI_1 and slots 8..15 from KRRES_C_DXF_ACI_8; slot 9
  // gives KRRES_C_DXF_ACI_8 + 1.
  return slot <= 7 ? KRRES_C_DXF_ACI_1 + slot - 1 : KRRES_C_DXF_ACI_8 + slot - 8;
}
int swatch_of(int slot) {
  // Slot 1 has its own id and slots 2..15 count up from KRRES_C_DXF_SWATCH_2; slot 5 gives
  // KRRES_C_DXF_SWATCH_2 + 3.
  return slot == 1 ? KRRES_C_DXF_SWATCH_1 : KRRES_C_DXF_SWATCH_2 + slot - 2;
}
// Slot of an edit box or swatch, 0 when the control is neither.
int slot_of_edit(int id) {
  // The reverse of edit_of: KRRES_C_DXF_ACI_1 + 6 gives 7, and KRRES_C_DXF_ACI_8 + 7 gives 15.
  if (id >= KRRES_C_DXF_ACI_1 && id < KRRES_C_DXF_ACI_1 + 7) return id - KRRES_C_DXF_ACI_1 + 1;
  if (id >= KRRES_C_DXF_ACI_8 && id < KRRES_C_DXF_ACI_8 + 8) return id - KRRES_C_DXF_ACI_8 + 8;
  return 0;
}
int slot_of_swatch(int id) {
  if (id == KRRES_C_DXF_SWATCH_1) return 1;
  // KRRES_C_DXF_SWATCH_2 + 13 gives slot 15, the last one.
  if (id >= KRRES_C_DXF_SWATCH_2 && id < KRRES_C_DXF_SWATCH_2 + 14)
    return id - KRRES_C_DXF_SWATCH_2 + 2;
  return 0;
}
// Returns -1 when the id is not a line-type combo box, and command uses that test to route
// notifications.
int line_type_slot_of(int id) {
  for (int slot = 0; slot < kLineTypeSlots; ++slot)
    if (kLineTypeCombos[slot] == id) return slot;
  return -1;
}

// CAD types 101..199 are the ones that show the converter button.
bool is_converter_type(int cad_type) { return cad_type >= 101 && cad_type <= 199; }

// The label drawn on a DXF swatch: a name for 0..7 and 256, otherwise the number itself, so 42
// gives "42".
std::string aci_name(int aci) {
  switch (aci) {
    case 0: return "ByBlock";
    case 1: return "Red";
    case 2: return "Yellow";
    case 3: return "Green";
    case 4: return "Cyan";
    case 5: return "Blue";
    case 6: return "Magenta";
    case 7: return "White";
    case 256: return "ByLayer";
    default: return std::to_string(aci);
  }
}

void fill_controls(HWND dialog) {
  const DxfOutputSettings& s = Settings();
  char text[16];
  // Slot 0 has no control, so the loop starts at 1.
  for (int slot = 1; slot < kColourSlots; ++slot) {
    std::snprintf(text, sizeof text, "%d", s.colours[slot]);
    SetDlgItemTextA(dialog, edit_of(slot), text);
  }
  for (int slot = 0; slot < kLineTypeSlots; ++slot) {
    HWND combo = GetDlgItem(dialog, kLineTypeCombos[slot]);
    // The list is emptied before the choices are added, so filling again after Defaults does not
    // add them twice. The stored name is put in the edit part even when it is not one of the
    // choices.
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    SetWindowTextA(combo, s.lineTypes[slot]);
    for (const char* name : kLineTypeChoices)
      SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  }
  CheckDlgButton(dialog, KRRES_C_DXF_NAME_OPTION, (s.fileNameOption & 1) ? BST_CHECKED : BST_UNCHECKED);
}

void show(HWND dialog, int id, bool visible) {
  ShowWindow(GetDlgItem(dialog, id), visible ? SW_SHOWNA : SW_HIDE);
}

void set_visibility(HWND dialog) {
  const int cad_type = CurrentCadType();
  // The file-name option and its note show only for the general CAD type 1.
  const bool general = cad_type == 1;
  show(dialog, KRRES_C_DXF_NAME_OPTION, general);
  show(dialog, KRRES_C_DXF_NAME_NOTE, general);
  show(dialog, KRRES_C_DXF_CONVERTER, is_converter_type(cad_type));
  if (is_converter_type(cad_type)) {
    char folder[1024] = {};
    // The converter button is enabled only when the converter file is found in the application
    // folder.
    const bool present = BxrGetCurrentAppPath(folder, sizeof folder) > 0 &&
                         bxrFileDirIsExist((std::string(folder) + kConverter).c_str()) != 0;
    EnableWindow(GetDlgItem(dialog, KRRES_C_DXF_CONVERTER), present ? TRUE : FALSE);
  }
}

// A colour edit box changed: the leading decimal integer of its text (at
// most 9 characters) becomes the slot's ACI when it lies in 0..256.
void colour_text_changed(HWND dialog, int slot) {
  char text[10] = {};
  GetDlgItemTextA(dialog, edit_of(slot), text, sizeof text);
  // An empty box is ignored, so clearing it keeps the slot's last value.
  if (text[0] == '\0') return;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  long value = 0;
  // Digits are read until the first other character: " -3x" gives -3 and "12a" gives 12. The
  // 10-byte buffer holds at most 9 characters, so the value cannot grow past 999999999.
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + (*p - '0');
  if (negative) value = -value;
  // A rejected value shows the range message and leaves the stored colour as it was.
  if (!DxfAciIsValid(static_cast<int32_t>(value))) {
    KRResBoxMessageByID(dialog, kColourRangeMessage, KRRES_S_APP_ERROR_CAPTION, MB_ICONSTOP);
    return;
  }
  Settings().colours[slot] = static_cast<int32_t>(value);
  HWND swatch = GetDlgItem(dialog, swatch_of(slot));
  // The swatch is repainted at once, so it shows the new colour while the user types.
  InvalidateRect(swatch, nullptr, TRUE);
  UpdateWindow(swatch);
}

void line_type_changed(HWND dialog, int id, int code) {
  const int slot = line_type_slot_of(id);
  HWND combo = GetDlgItem(dialog, id);
  char name[kLineTypeNameSize] = {};
  // While CBN_SELCHANGE is handled, the edit part still holds the old text, so the name is taken
  // from the selected list item. Its length must fit the buffer with its terminating zero.
  if (code == CBN_SELCHANGE) {
    const LRESULT item = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (item == CB_ERR) return;
    const LRESULT len = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0);
    if (len <= 0 || len >= kLineTypeNameSize) return;
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(name));
  } else {
    GetWindowTextA(combo, name, sizeof name);
  }
  // A name the check rejects leaves the slot's stored name as it was.
  if (!DxfLineTypeNameIsValid(name)) return;
  // The whole buffer is copied, so the bytes after the name are zeros.
  std::memcpy(Settings().lineTypes[slot], name, sizeof name);
}

void draw_item(const DRAWITEMSTRUCT* item) {
  const int id = static_cast<int>(item->CtlID);
  COLORREF fill;
  std::string name;
  // Program colour swatches 1..15 are filled with the system colour of their index. DXF swatches
  // use their slot's ACI mapped through ColourForAci and get a label.
  if (id >= KRRES_C_DXF_COLOUR_1 && id < KRRES_C_DXF_COLOUR_1 + 15) {
    fill = static_cast<COLORREF>(BxrGetSysColor(id - KRRES_C_DXF_COLOUR_1 + 1));
  } else if (const int slot = slot_of_swatch(id)) {
    const int aci = Settings().colours[slot];
    fill = static_cast<COLORREF>(BxrGetSysColor(ColourForAci(aci)));
    name = aci_name(aci);
  } else {
    return;
  }
  HBRUSH brush = CreateSolidBrush(fill);
  FillRect(item->hDC, &item->rcItem, brush);
  DeleteObject(brush);
  // Only the DXF swatches carry a label; it is drawn in system colour 0 on the swatch's own
  // colour.
  if (!name.empty()) {
    RECT r = item->rcItem;
    r.top += 2;
    SetTextColor(item->hDC, static_cast<COLORREF>(BxrGetSysColor(0)));
    SetBkColor(item->hDC, fill);
    DrawTextA(item->hDC, name.c_str(), -1, &r, DT_CENTER | DT_NOPREFIX | DT_NOCLIP);
  }
}

void command(HWND dialog, int id, int code) {
  switch (id) {
    case KRRES_C_DXF_NAME_OPTION:
      Settings().fileNameOption = IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
      return;
    // Colours, line types and options are saved, then the dialog closes; the dialog result is 0
    // here as on Cancel.
    case KRRES_C_DXF_SAVE:
      SaveDxfColours();
      SaveDxfLineTypes();
      SaveDxfOptions();
      EndDialog(dialog, 0);
      return;
    case KRRES_C_DXF_CANCEL:
    case IDCANCEL:  // the close box and Esc cancel as the button does
      Settings() = g_backup;
      EndDialog(dialog, 0);
      return;
    case KRRES_C_DXF_DEFAULTS:
      // The defaults replace only the in-memory settings and the controls; they are stored only by
      // Save.
      LoadDxfDefaults();
      fill_controls(dialog);
      return;
    case KRRES_C_DXF_CONVERTER:
      if (is_converter_type(CurrentCadType())) RunConverterOptions();
      return;
    default:
      break;
  }
  // Ids not handled above are line-type combo changes or colour edit changes, and each is passed
  // on only for its own notification code.
  if (line_type_slot_of(id) >= 0 && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)) {
    line_type_changed(dialog, id, code);
  } else if (const int slot = slot_of_edit(id); slot && code == EN_CHANGE) {
    colour_text_changed(dialog, slot);
  }
}

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  try {
    switch (msg) {
      case WM_INITDIALOG:
        // The backup is taken before anything is changed, so Cancel restores the state the dialog
        // started with.
        g_backup = Settings();
        // The colour table is loaded before the first WM_DRAWITEM, which reads it for every
        // swatch.
        BxrLoadSysColorTable();
        fill_controls(dialog);
        set_visibility(dialog);
        return TRUE;
      case WM_DRAWITEM:
        draw_item(reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
        return TRUE;
      case WM_COMMAND:
        command(dialog, LOWORD(wparam), HIWORD(wparam));
        return TRUE;
      default:
        return FALSE;
    }
  } catch (...) {
    bxrErrMsgBox(dialog, "DxfSetting");
    return FALSE;
  }
}

}  // namespace

// Starts the converter with its options switch and waits for it: its exit
// code, 0 when it could not be started. The program is named by its full,
// quoted path, so a blank in the application folder cannot make another
// program run.
int RunConverterOptions() {
  char folder[1024] = {};
  if (BxrGetCurrentAppPath(folder, sizeof folder) <= 0) return 0;
  const std::string program = std::string(folder) + kConverter;
  // The command line repeats the quoted program path as its first argument, followed by the
  // options switch.
  std::string command_line = "\"" + program + "\" /O";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process))
    return 0;
  // Waits with no time limit, so the settings dialog gets no messages until the converter exits.
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  // When the exit code cannot be read, 0 is returned, the same value as a failed start.
  if (!GetExitCodeProcess(process.hProcess, &code)) code = 0;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

}  // namespace krdxf

extern "C" {

int bxrDxfOutSetting(HWND owner, int cad_type) {
  return krdxf::Guarded([&] {
    // The CAD type and its preset are set before the dialog opens, so fill_controls and
    // set_visibility read them at WM_INITDIALOG.
    krdxf::SetCurrentCadType(cad_type);
    krdxf::LoadDxfPreset(cad_type);
    return static_cast<int>(bxrBoxDialogWithParam(krdxf::DxfModule(), KRRES_D_DXF_SETTINGS, owner,
                                                  krdxf::SettingsDialogProc, 0));
  });
}

// Another entry name for the same settings dialog.
int bxrSetAttrDlg(HWND owner, int cad_type) { return bxrDxfOutSetting(owner, cad_type); }

}  // extern "C"

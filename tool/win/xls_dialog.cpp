// The parts-list output dialog "部品リスト出力".
#include "xls_dialog.h"

#include <objbase.h>

#include <cstring>

#include "bxrbase/settings.h"
#include "bxrbase/strings.h"
#include "bxrtool_res.h"
#include "dialog_util.h"
#include "bxrlayer/browser_queries.h"
#include "catalog_rights.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/settings.h"
#include "bxrlayer/window_utils.h"
#include "bxrlayer/session.h"
#include "tool_texts.h"
#include "win_env.h"

namespace krtool {

namespace {

// The mode radios in the order of the modes.
constexpr int kModeRadios[] = {IDC_XLS_MODE_CHECK, IDC_XLS_MODE_SHEET, IDC_XLS_MODE_INDEX,
                               IDC_XLS_MODE_SQL,   IDC_XLS_MODE_COPY,  IDC_XLS_MODE_MAKERS,
                               IDC_XLS_MODE_MEDIA};


// The folder key of a mode.
const char* FolderKey(int mode) {
  // Copy mode remembers its folder under COPYDATAPATH, media mode under INSTALLERPATH, and all
  // other modes share XLSSAVEFILE.
  return mode == kModeCopy ? "COPYDATAPATH" : mode == kModeMedia ? "INSTALLERPATH" : "XLSSAVEFILE";
}


}  // namespace

XlsDialog::XlsDialog(HINSTANCE module) : Dialog(module, IDD_BXRXLS, "CBxrXls") {
  OnCommand(IDC_XLS_INCLUDE, BN_CLICKED, [this] { ApplyAccessRule(); });
  OnCommand(IDC_XLS_ALL, BN_CLICKED, [this] { ApplyRangeRule(); });
  OnCommand(IDC_XLS_SELECTED, BN_CLICKED, [this] { ApplyRangeRule(); });
  // Any mode radio recomputes which option boxes are enabled.
  for (int id : kModeRadios) OnCommand(id, BN_CLICKED, [this] { ApplyModeRule(); });
  OnCommand(IDC_XLS_CANCEL, BN_CLICKED, [this] {
    // run_ is set only while RunOutput runs, so Cancel has an effect only during a run.
    if (run_) run_->Cancel();
  });
  OnCommand(IDC_XLS_CLOSE, BN_CLICKED, [this] {
    if (!run_) End(0);
  });
  // Closing by the frame works only while "終了" does, not during a run.
  OnCommand(IDCANCEL, BN_CLICKED, [this] {
    if (!run_ && IsWindowEnabled(Item(IDC_XLS_CLOSE))) End(0);
  });
  OnCommand(IDOK, BN_CLICKED, [] {});
  OnCommand(IDC_XLS_RUN, BN_CLICKED, [this] {
    if (!run_) RunOutput();
  });
  // Controls are read back into the fields before saving; without TakeControls the values shown at
  // close would not be stored.
  OnMessage(WM_DESTROY, [this](WPARAM, LPARAM) -> INT_PTR {
    TakeControls();
    SaveSettings();
    return 0;
  });
}

BOOL XlsDialog::OnInitDialog() {
  // Defaults before LoadSettings: include and partition on, the other options off, mode 0.
  data_out_mode_ = 0;
  include_ = 1;
  mode_ = 0;
  garbage_ = custom_ = unit_ = matching_ = msi_init_ = 0;
  partition_ = 1;
  access_index_ = 0;
  root_.clear();
  partition_ids_.clear();
  LoadSettings();
  HWND list = Item(IDC_XLS_ACCESS);
  for (const Edition& e : Editions()) {
    const LRESULT at = SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.name));
    // Each edition's bit is kept as its item data, which RunOutput reads back.
    SendMessageA(list, CB_SETITEMDATA, static_cast<WPARAM>(at), e.bit);
  }
  SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(access_index_), 0);
  // Values are shown first, because the rules below enable controls from those checked states.
  ShowValues();
  ApplyAccessRule();
  ApplyRangeRule();
  ApplyModeRule();
  return TRUE;
}

void XlsDialog::LoadSettings() {
  ReadSettingInt("DATAOUTMODE", &data_out_mode_);
  ReadSettingInt("NORELEASEOUTSTATUS", &include_);
  ReadSettingInt("OUTPUTMODE", &mode_);
  ReadSettingInt("CHECKGARBAGEDATA", &garbage_);
  ReadSettingInt("CUSTOMDATA_SUM", &custom_);
  ReadSettingInt("OUTFORUNITDATASTATUS", &unit_);
  ReadSettingInt("OUTPUTFORMATCHING", &matching_);
  ReadSettingInt("MSIINFOINITSTATUS", &msi_init_);
  ReadSettingInt("PARTITIONSTATUS", &partition_);
  ReadSettingInt("ACCESSRIGHTCODE", &access_index_);
  ReadSettingText("RootFolderName", &root_, 260);
  ReadSettingText("PartitionID", &partition_ids_, 180);
  // Only modes 0 to 6 have a radio; anything else falls back to 0.
  if (mode_ < 0 || mode_ > 6) mode_ = 0;
}

void XlsDialog::SaveSettings() {
  WriteSettingInt("DATAOUTMODE", data_out_mode_);
  WriteSettingInt("NORELEASEOUTSTATUS", include_);
  WriteSettingInt("OUTPUTMODE", mode_);
  WriteSettingInt("CHECKGARBAGEDATA", garbage_);
  WriteSettingInt("CUSTOMDATA_SUM", custom_);
  WriteSettingInt("OUTFORUNITDATASTATUS", unit_);
  WriteSettingInt("OUTPUTFORMATCHING", matching_);
  WriteSettingInt("MSIINFOINITSTATUS", msi_init_);
  WriteSettingInt("PARTITIONSTATUS", partition_);
  WriteSettingInt("ACCESSRIGHTCODE", access_index_);
  // The strings go straight to kToolSection; the integers go through WriteSettingInt.
  bxrWriteSettingofStr(kToolSection, "RootFolderName", root_.c_str());
  bxrWriteSettingofStr(kToolSection, "PartitionID", partition_ids_.c_str());
}

void XlsDialog::ShowValues() {
  // data_out_mode_ 1 selects the selected-range radio; any other value selects all.
  CheckRadioButton(hwnd(), IDC_XLS_ALL, IDC_XLS_SELECTED,
                   data_out_mode_ == 1 ? IDC_XLS_SELECTED : IDC_XLS_ALL);
  for (int m = 0; m < 7; ++m)
    CheckDlgButton(hwnd(), kModeRadios[m], m == mode_ ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(hwnd(), IDC_XLS_INCLUDE, include_ ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(hwnd(), IDC_XLS_GARBAGE, garbage_ ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(hwnd(), IDC_XLS_CUSTOM, custom_ ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(hwnd(), IDC_XLS_UNIT, unit_ ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(hwnd(), IDC_XLS_MATCHING, matching_ ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(hwnd(), IDC_XLS_MSIINIT, msi_init_ ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(hwnd(), IDC_XLS_PARTITION, partition_ ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemTextA(hwnd(), IDC_XLS_ROOT, root_.c_str());
  SetDlgItemTextA(hwnd(), IDC_XLS_PARTITIONID, partition_ids_.c_str());
}

int XlsDialog::ModeFromRadios() const {
  for (int m = 0; m < 7; ++m)
    if (IsDlgButtonChecked(hwnd(), kModeRadios[m]) == BST_CHECKED) return m;
  // With no radio checked the mode is 0.
  return 0;
}

void XlsDialog::TakeControls() {
  // Without a window there are no controls to read, and the fields keep their values.
  if (!hwnd()) return;
  data_out_mode_ = IsDlgButtonChecked(hwnd(), IDC_XLS_SELECTED) == BST_CHECKED ? 1 : 0;
  include_ = IsDlgButtonChecked(hwnd(), IDC_XLS_INCLUDE) == BST_CHECKED;
  mode_ = ModeFromRadios();
  garbage_ = IsDlgButtonChecked(hwnd(), IDC_XLS_GARBAGE) == BST_CHECKED;
  custom_ = IsDlgButtonChecked(hwnd(), IDC_XLS_CUSTOM) == BST_CHECKED;
  unit_ = IsDlgButtonChecked(hwnd(), IDC_XLS_UNIT) == BST_CHECKED;
  matching_ = IsDlgButtonChecked(hwnd(), IDC_XLS_MATCHING) == BST_CHECKED;
  msi_init_ = IsDlgButtonChecked(hwnd(), IDC_XLS_MSIINIT) == BST_CHECKED;
  partition_ = IsDlgButtonChecked(hwnd(), IDC_XLS_PARTITION) == BST_CHECKED;
  const LRESULT sel = SendMessageA(Item(IDC_XLS_ACCESS), CB_GETCURSEL, 0, 0);
  access_index_ = sel == CB_ERR ? 0 : static_cast<int>(sel);
  // Cut to 259 and 179 characters, within the 260 and 180 limits used in LoadSettings.
  root_ = ItemText(hwnd(), IDC_XLS_ROOT).substr(0, 259);
  partition_ids_ = ItemText(hwnd(), IDC_XLS_PARTITIONID).substr(0, 179);
}

void XlsDialog::ApplyAccessRule() {
  // The access list is usable only when the include box is unchecked.
  EnableWindow(Item(IDC_XLS_ACCESS), IsDlgButtonChecked(hwnd(), IDC_XLS_INCLUDE) != BST_CHECKED);
}

void XlsDialog::ApplyRangeRule() {
  const bool selected = IsDlgButtonChecked(hwnd(), IDC_XLS_SELECTED) == BST_CHECKED;
  // For selected-range output the MSI init box is enabled and restored from its setting, falling
  // back to msi_init_; for all-range output it is forced checked and disabled.
  EnableWindow(Item(IDC_XLS_MSIINIT), selected);
  if (selected) {
    int v = msi_init_;
    ReadSettingInt("MSIINFOINITSTATUS", &v);
    CheckDlgButton(hwnd(), IDC_XLS_MSIINIT, v ? BST_CHECKED : BST_UNCHECKED);
  } else {
    CheckDlgButton(hwnd(), IDC_XLS_MSIINIT, BST_CHECKED);
  }
}

void XlsDialog::ApplyModeRule() {
  // All four option boxes are disabled, then re-enabled per mode: check gives garbage and custom,
  // sheet gives custom, index gives unit and matching, and other modes none. Checked states are
  // left as they are.
  for (int id : {IDC_XLS_GARBAGE, IDC_XLS_CUSTOM, IDC_XLS_UNIT, IDC_XLS_MATCHING})
    EnableWindow(Item(id), FALSE);
  switch (ModeFromRadios()) {
    case kModeCheck:
      EnableWindow(Item(IDC_XLS_GARBAGE), TRUE);
      EnableWindow(Item(IDC_XLS_CUSTOM), TRUE);
      break;
    case kModeSheet:
      EnableWindow(Item(IDC_XLS_CUSTOM), TRUE);
      break;
    case kModeIndex:
      EnableWindow(Item(IDC_XLS_UNIT), TRUE);
      EnableWindow(Item(IDC_XLS_MATCHING), TRUE);
      break;
    default:
      break;
  }
}

void XlsDialog::SetRunning(bool running) {
  static const int kControls[] = {
      IDC_XLS_RUN, IDC_XLS_CLOSE, IDC_XLS_ALL, IDC_XLS_SELECTED, IDC_XLS_INCLUDE,
      IDC_XLS_ACCESS, IDC_XLS_GARBAGE, IDC_XLS_CUSTOM, IDC_XLS_UNIT, IDC_XLS_MATCHING,
      IDC_XLS_MSIINIT, IDC_XLS_PARTITION, IDC_XLS_ROOT, IDC_XLS_PARTITIONID,
      IDC_XLS_MODE_CHECK, IDC_XLS_MODE_SHEET, IDC_XLS_MODE_INDEX, IDC_XLS_MODE_SQL,
      IDC_XLS_MODE_COPY, IDC_XLS_MODE_MAKERS, IDC_XLS_MODE_MEDIA};
  // Running disables every input but Cancel; stopping re-enables them all, which is why the three
  // rules run again afterwards.
  for (int id : kControls) EnableWindow(Item(id), !running);
  EnableWindow(Item(IDC_XLS_CANCEL), running);
  if (running) {
    // During a run the host window is minimized, the dialog restored, and the mouse captured by
    // the dialog.
    if (host_) ShowWindow(host_, SW_MINIMIZE);
    ShowWindow(hwnd(), SW_RESTORE);
    SetFocus(Item(IDC_XLS_ERRLIST));
    SetCapture(hwnd());
    SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
  } else {
    ApplyAccessRule();
    ApplyRangeRule();
    ApplyModeRule();
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    ReleaseCapture();
    if (host_) ShowWindow(host_, SW_RESTORE);
    ShowWindow(hwnd(), SW_SHOWNORMAL);
  }
}

void XlsDialog::RunOutput() {
  // Each run starts with an empty error list.
  SendMessageA(Item(IDC_XLS_ERRLIST), LB_RESETCONTENT, 0, 0);
  // Taking the controls first makes RunOptions and the saved settings match what is shown.
  TakeControls();
  RunOptions o;
  o.mode = mode_;
  o.data_out_mode = data_out_mode_;
  o.include_unpublished = include_;
  o.check_garbage = garbage_;
  o.custom_sum = custom_;
  o.out_for_unit = unit_;
  o.for_matching = matching_;
  o.partition = partition_;
  o.root_folder = root_;
  o.partition_ids = partition_ids_;
  HWND list = Item(IDC_XLS_ACCESS);
  const LRESULT sel = SendMessageA(list, CB_GETCURSEL, 0, 0);
  const LRESULT bit = sel == CB_ERR ? -1 : SendMessageA(list, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0);
  // With no selection, or a negative bit, the access right comes from
  // BxrgPartsAccessRight(nullptr).
  o.access_right = bit < 0 ? BxrgPartsAccessRight(nullptr) : static_cast<int>(bit);
  if (sel != CB_ERR) {
    char text[256] = {};
    SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
    o.access_text = text;
  }
  // The start catalog is set only for selected-range output and is 0 otherwise.
  o.start_catid = data_out_mode_ == 1 ? bxrGetCurSelectedCatID() : 0;
  o.online = BxrCheckOnLineStatus();

  // The output folder, offered from the last one of this kind of output.
  char start[MAX_PATH + 1] = {};
  bxrReadSettingofStr(kToolSection, FolderKey(mode_), start, MAX_PATH);
  char chosen[MAX_PATH + 1] = {};
  // A cancelled or blank folder choice ends without running; the folder is remembered only when
  // accepted.
  if (KRGetBrowseForFolder(hwnd(), start, kChooseFolder, chosen, sizeof chosen) <= 0 ||
      bxrIsStrNullSpace(chosen))
    return;
  bxrWriteSettingofStr(kToolSection, FolderKey(mode_), chosen);

  // CoUninitialize is called only when CoInitialize succeeded, which includes S_FALSE, so the
  // calls stay balanced.
  const HRESULT com = CoInitialize(nullptr);
  WinEnv env(hwnd());
  RunContext run(env, o);
  // run_ points to this stack RunContext only during the synchronous Run; Progress pumps messages,
  // so Cancel reaches it. It is cleared before SetRunning(false), so Close works again.
  run_ = &run;
  SetRunning(true);
  const bool ok = run.Run(chosen);
  run_ = nullptr;
  SetRunning(false);
  // On failure a general error box is shown only when an output folder was set and it is not the
  // spreadsheet-start case.
  if (ok) {
    SetDlgItemTextA(hwnd(), IDC_XLS_STATUS, kRunDone);
  } else if (!run.folder().empty() && !(mode_ == kModeSheet && run.start_failed())) {
    // The spreadsheet report that cannot start has said so already.
    bxrErrMsgBox(hwnd(), "BxrTool");
  }
  if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace krtool

// The model-number matching and comparison dialogs.
#include "matching_dialogs.h"

#include <ctime>
#include <functional>
#include <string>

#include "bxrtool_res.h"
#include "dialog_util.h"
#include "model_compare.h"
#include "model_matching.h"
#include "tool_text.h"
#include "tool_texts.h"

namespace krtool {

namespace {

// Caption of the tool's information boxes.
constexpr char kAppTitle[] = "bxrtool";

// The matching dialog's edits, paired by index with kIndexKeys: edit i is loaded from and saved
// under key i. The first three are file paths (255 characters) and the rest are tag and data
// fields (1024). Run fills MatchSettings in this same order, so the two arrays and the fields list
// must change together.
constexpr int kIndexEdits[] = {IDC_CMP_FILE1, IDC_CMP_FILE2, IDC_CMP_FILE3, IDC_CMP_CONDTAG,
                               IDC_CMP_CONDDATA, IDC_CMP_COMPTAG, IDC_CMP_MAPTAG};
// Setting keys in the order of kIndexEdits; reordering one array without the other would load and
// save fields under the wrong keys.
constexpr const char* kIndexKeys[] = {"COMPFILE1", "COMPFILE2", "COMPFILE3", "CONDITIONTAGNAME",
                                      "CONDITIONTAGDATA", "COMPTAGNAME", "MAPPINGTAGDATANAME"};

// True when the control holds no text; used to decide whether the run buttons are enabled.
bool Empty(HWND dialog, int id) { return GetWindowTextLengthA(GetDlgItem(dialog, id)) == 0; }

// The three "参照" buttons choose the XML file of their edit; then `after`
// runs.
void AddXmlBrowsers(krdlg::Dialog* d, std::function<void()> after) {
  // Each pair is a browse button and the edit whose path it fills.
  const std::pair<int, int> browse[] = {{IDC_CMP_BROWSE1, IDC_CMP_FILE1},
                                        {IDC_CMP_BROWSE2, IDC_CMP_FILE2},
                                        {IDC_CMP_BROWSE3, IDC_CMP_FILE3}};
  for (const auto& b : browse) {
    const int edit = b.second;
    // edit and after are captured by value because the loop variable and the parameter end when
    // AddXmlBrowsers returns.
    d->OnCommand(b.first, BN_CLICKED, [d, edit, after] {
      ChooseFile(d->hwnd(), edit, "xml");
      // after runs whether or not a file was chosen, so the button state is rechecked either way.
      after();
    });
  }
}

}  // namespace

IndexCompDialog::IndexCompDialog(HINSTANCE module) : Dialog(module, IDD_INDEXCOMP, "PartsIndexCompDlg") {
  // Run depends on the three files plus the compare and mapping tags; the condition tag and data
  // do not gate it.
  for (int id : {IDC_CMP_FILE1, IDC_CMP_FILE2, IDC_CMP_FILE3, IDC_CMP_COMPTAG, IDC_CMP_MAPTAG})
    OnCommand(id, EN_CHANGE, [this] { UpdateRun(); });
  // The condition data only changes the maker-clear checkbox label, not whether Run is enabled.
  OnCommand(IDC_CMP_CONDDATA, EN_CHANGE, [this] { UpdateClearText(); });
  AddXmlBrowsers(this, [this] { UpdateRun(); });
  OnCommand(IDC_CMP_RUN, BN_CLICKED, [this] { Run(); });
  OnCommand(IDC_CMP_DONE, BN_CLICKED, [this] {
    // Settings are written here, before the dialog ends, so the fields come back on the next
    // opening.
    SaveSettings();
    End(IDOK);
  });
  // An empty handler for IDOK, so pressing Enter does nothing.
  OnCommand(IDOK, BN_CLICKED, [] {});
}

BOOL IndexCompDialog::OnInitDialog() {
  // Each value starts at its default (empty paths; condition, compare and mapping tags from their
  // constants) before its setting is read into it.
  std::string values[7] = {"", "", "", kMakerConditionDefault, "", kCompareTagDefault, kMappingTagDefault};
  for (int i = 0; i < 7; ++i) {
    // Paths are read up to 256 bytes and the edit is limited to 255; the other fields use 1024 for
    // both.
    ReadSettingText(kIndexKeys[i], &values[i], i < 3 ? 256 : 1024);
    SendMessageA(Item(kIndexEdits[i]), EM_LIMITTEXT, i < 3 ? 255 : 1024, 0);
    SetDlgItemTextA(hwnd(), kIndexEdits[i], values[i].c_str());
  }
  // Both checkboxes start at 1, so they are checked when no setting is stored.
  int clear_code = 1, clear_maker = 1;
  ReadSettingInt("SUPPLIERCODECLEARCHECK", &clear_code);
  ReadSettingInt("SUPPLIERMAKERCLEARCHECK", &clear_maker);
  CheckDlgButton(hwnd(), IDC_CMP_CLEARCODE, clear_code ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(hwnd(), IDC_CMP_CLEARMAKER, clear_maker ? BST_CHECKED : BST_UNCHECKED);
  // Derived only after every field is filled, so the label and the Run state match the loaded
  // values.
  UpdateClearText();
  UpdateRun();
  return TRUE;
}

// Any empty required edit turns ok false: for example, with FILE3 blank, Run is disabled.
void IndexCompDialog::UpdateRun() {
  bool ok = true;
  for (int id : {IDC_CMP_FILE1, IDC_CMP_FILE2, IDC_CMP_FILE3, IDC_CMP_COMPTAG, IDC_CMP_MAPTAG})
    ok = ok && !Empty(hwnd(), id);
  EnableWindow(Item(IDC_CMP_RUN), ok);
}

void IndexCompDialog::UpdateClearText() {
  // The label is kClearMakerCheck1, then the condition data, then kClearMakerCheck2.
  const std::string text =
      std::string(kClearMakerCheck1) + ItemText(hwnd(), IDC_CMP_CONDDATA) + kClearMakerCheck2;
  SetDlgItemTextA(hwnd(), IDC_CMP_CLEARMAKER, text.c_str());
}

void IndexCompDialog::Run() {
  MatchSettings s;
  std::string* fields[] = {&s.path1, &s.path2, &s.path3, &s.condition_tag,
                           &s.condition_data, &s.compare_tag, &s.mapping_tag};
  // Uses the same 255 and 1024 caps as OnInitDialog.
  for (int i = 0; i < 7; ++i) *fields[i] = ItemText(hwnd(), kIndexEdits[i], i < 3 ? 255 : 1024);
  s.clear_supplier_code = IsDlgButtonChecked(hwnd(), IDC_CMP_CLEARCODE) == BST_CHECKED;
  s.clear_maker_entries = IsDlgButtonChecked(hwnd(), IDC_CMP_CLEARMAKER) == BST_CHECKED;
  // The local time is taken once and handed to the matching as text.
  const time_t now = time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  // The matching runs synchronously on the dialog's thread, so a wait cursor is shown and the old
  // one restored afterwards.
  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  const MatchOutcome r = RunModelNumberMatching(s, MatchTimeText(local));
  SetCursor(old);
  // Only three statuses raise an error box; every other status falls through silently.
  switch (r.status) {
    case MatchStatus::kSameFile: ErrorBox(hwnd(), kSameFileMessage); break;
    case MatchStatus::kInitFailed: ErrorBox(hwnd(), kInitFailedMessage); break;
    case MatchStatus::kStopped:
      // kStopped also names the file that failed.
      ErrorBox(hwnd(), Format(kMatchStoppedMessage, r.failed_file.c_str()).c_str());
      break;
    default: break;
  }
  // The completion box is shown after every run, including one that just reported an error.
  MessageBoxA(hwnd(), kRunDone, kAppTitle, MB_OK);
}

void IndexCompDialog::SaveSettings() {
  for (int i = 0; i < 7; ++i) WriteSettingText(kIndexKeys[i], ItemText(hwnd(), kIndexEdits[i]));
  // Checkbox states are stored as 1 or 0.
  WriteSettingInt("SUPPLIERCODECLEARCHECK", IsDlgButtonChecked(hwnd(), IDC_CMP_CLEARCODE) == BST_CHECKED);
  WriteSettingInt("SUPPLIERMAKERCLEARCHECK", IsDlgButtonChecked(hwnd(), IDC_CMP_CLEARMAKER) == BST_CHECKED);
}

namespace {
// The comparison dialog uses the same edit IDs as the matching dialog but saves them under its own
// COMPXML keys.
constexpr int kXmlEdits[] = {IDC_CMP_FILE1, IDC_CMP_FILE2, IDC_CMP_FILE3};
constexpr const char* kXmlKeys[] = {"COMPXMLFILE1", "COMPXMLFILE2", "COMPXMLFILE3"};
}  // namespace

XmlMappingDialog::XmlMappingDialog(HINSTANCE module) : Dialog(module, IDD_KRXML, "krxml") {
  // Start needs all three paths filled, although Compare reads only the first two.
  for (int id : kXmlEdits) OnCommand(id, EN_CHANGE, [this] { UpdateStart(); });
  AddXmlBrowsers(this, [this] { UpdateStart(); });
  OnCommand(IDC_CMP_RUN, BN_CLICKED, [this] { Start(); });
  // Enter starts the comparison just as the Run button does.
  OnCommand(IDOK, BN_CLICKED, [this] { Start(); });
  OnCommand(IDCANCEL, BN_CLICKED, [this] { Close(); });
}

// The dialog closes only once the worker has ended, so the handle is all
// that is left.
XmlMappingDialog::~XmlMappingDialog() {
  if (thread_) CloseHandle(thread_);
}

BOOL XmlMappingDialog::OnInitDialog() {
  for (int i = 0; i < 3; ++i) {
    std::string path;
    ReadSettingText(kXmlKeys[i], &path, 256);
    SendMessageA(Item(kXmlEdits[i]), EM_LIMITTEXT, 255, 0);
    SetDlgItemTextA(hwnd(), kXmlEdits[i], path.c_str());
  }
  UpdateStart();
  return TRUE;
}

// Running only while a handle exists and its exit code is STILL_ACTIVE; a failed GetExitCodeThread
// counts as not running.
bool XmlMappingDialog::Running() const {
  DWORD code = 0;
  return thread_ && GetExitCodeThread(thread_, &code) && code == STILL_ACTIVE;
}

void XmlMappingDialog::UpdateStart() {
  bool ok = true;
  for (int id : kXmlEdits) ok = ok && !Empty(hwnd(), id);
  EnableWindow(Item(IDC_CMP_RUN), ok);
}

void XmlMappingDialog::Start() {
  // Checked here because Enter also calls Start and would bypass a disabled Run button.
  if (!IsWindowEnabled(Item(IDC_CMP_RUN))) return;
  // One worker at a time: while one is active the user only gets the wait message.
  if (Running()) {
    MessageBoxA(hwnd(), kWaitMessage, kAppTitle, MB_OK);
    return;
  }
  // The previous, finished worker's handle is closed before thread_ is replaced.
  if (thread_) CloseHandle(thread_);
  // Each comparison starts from clear counters.
  SetDlgItemTextA(hwnd(), IDC_CMP_PROGRESS, Format(kCompareProgress, 0, 0, "").c_str());
  SetDlgItemTextA(hwnd(), IDC_CMP_MATCHES, Format(kCompareMatches, 0, "").c_str());
  // The worker receives this, so the dialog must outlive it; Close refuses to end the dialog while
  // Running.
  thread_ = CreateThread(nullptr, 0, Worker, this, 0, nullptr);
}

void XmlMappingDialog::Close() {
  // Closing is refused during a run; otherwise the paths are saved and the dialog ends.
  if (Running()) {
    MessageBoxA(hwnd(), kWaitMessage, kAppTitle, MB_OK);
    return;
  }
  for (int i = 0; i < 3; ++i) WriteSettingText(kXmlKeys[i], ItemText(hwnd(), kXmlEdits[i], 256));
  End(IDCANCEL);
}

// Thread entry; any exception from Compare is swallowed so none leaves the thread, and the exit
// code is always 0.
DWORD WINAPI XmlMappingDialog::Worker(LPVOID self) {
  try {
    static_cast<XmlMappingDialog*>(self)->Compare();
  } catch (...) {
  }
  return 0;
}

// Runs on the worker thread: the paths are read once at the start, then the callbacks set the
// counter texts from this thread.
void XmlMappingDialog::Compare() {
  const std::string product = ItemText(hwnd(), IDC_CMP_FILE1, 256);
  const std::string partner = ItemText(hwnd(), IDC_CMP_FILE2, 256);
  // The callbacks capture only the window handle, not the dialog object.
  HWND dialog = hwnd();
  CompareProgress p;
  // entry shows position i of n with the current key; match shows the match count with the
  // matching key.
  p.entry = [dialog](int i, int n, const std::string& key) {
    SetDlgItemTextA(dialog, IDC_CMP_PROGRESS, Format(kCompareProgress, i, n, key.c_str()).c_str());
  };
  p.match = [dialog](int n, const std::string& key) {
    SetDlgItemTextA(dialog, IDC_CMP_MATCHES, Format(kCompareMatches, n, key.c_str()).c_str());
  };
  CompareModelNumberFiles(product, partner, p);
  // The completion box is owned by the dialog but shown from the worker thread.
  MessageBoxA(dialog, kRunDone, kAppTitle, MB_OK);
}

}  // namespace krtool

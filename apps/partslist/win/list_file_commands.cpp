// The File menu's operations on the list dialog.
#include "list_file_commands.h"

#include <commdlg.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bxrbase/settings.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/settings.h"
#include "bxrlayer/window_utils.h"
#include "list_csv.h"
#include "list_dialog.h"
#include "list_file.h"
#include "list_text_io.h"
#include "recent_files.h"
#include "bxrbase/strings.h"

namespace krpartslist {

namespace {

constexpr char kSection[] = "PARTSLIST";
constexpr int kPathSize = 1024;

std::string Setting(const char* name) {
  char text[kPathSize] = {};
  bxrReadSettingofStr(kSection, name, text, sizeof text - 1);
  return text;
}

void StoreSetting(const char* name, const std::string& value) {
  bxrWriteSettingofStr(kSection, name, value.c_str());
}

std::string RecentName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "%s%d", "KRLFN", i);
  return name;
}

void ReadRecent(std::string entries[kRecentFileCount]) {
  for (int i = 0; i < kRecentFileCount; ++i) entries[i] = Setting(RecentName(i + 1).c_str());
}

HWND MainOf(HWND dialog) { return GetParent(dialog); }

// The in-house code format a new or loaded list starts with.
std::string SettingsCodeFormat(PartsList* list) {
  list->settings_code_format = Setting("CPCF");
  return list->settings_code_format;
}

std::string TitleText(HWND dialog) {
  char text[kListLineLimit + 1] = {};
  GetDlgItemTextA(dialog, KRRES_C_PL_TITLE, text, sizeof text);
  return text;
}

// The wait cursor while a file is read into the list and its rows are shown.
class ListWaitCursor {
 public:
  ListWaitCursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~ListWaitCursor() { SetCursor(previous_); }
  ListWaitCursor(const ListWaitCursor&) = delete;
  ListWaitCursor& operator=(const ListWaitCursor&) = delete;

 private:
  HCURSOR previous_;
};

// Set while a CSV import checks the queue between two batches of rows.
bool g_checking_queue = false;
std::function<void()> g_batch_observer;

// Keeps the program's windows painted while a CSV file is read into the
// list: between batches of rows the paint messages waiting for this thread
// are handled, and nothing else. The user's input stays queued and runs once
// the import has ended, so no other command starts meanwhile. Checking the
// queue also handles what other threads send; the windows post such
// commands again (PostAgainAfterImport).
void PaintBetweenBatches() {
  // Bounded, so that a window that never validates itself cannot hold the
  // import up.
  constexpr int kMostPaints = 64;
  g_checking_queue = true;
  MSG msg;
  for (int i = 0; i < kMostPaints && PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE);
       ++i)
    DispatchMessageA(&msg);
  g_checking_queue = false;
  if (g_batch_observer) g_batch_observer();
}

void ShowPathError(HWND dialog, int message, const char* path) {
  KRResBoxMessageByID(MainOf(dialog), message, KRRES_S_APP_ERROR_CAPTION, MB_OK | MB_ICONSTOP,
                      path);
}

// Asks for a file name in the save dialog, starting from `proposal`.
bool AskSavePath(HWND dialog, const char* extension, const std::string& proposal,
                 std::string* path) {
  char buf[kPathSize] = {};
  bxr_strncpy(buf, proposal.c_str(), sizeof buf);
  if (KRGetSaveFileName(MainOf(dialog), nullptr, extension, buf, sizeof buf,
                        OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST) <= 0 ||
      bxrIsStrNullSpace(buf))
    return false;
  *path = buf;
  return true;
}

bool AskOpenPath(HWND dialog, const char* extension, const std::string& proposal,
                 std::string* path) {
  char buf[kPathSize] = {};
  bxr_strncpy(buf, proposal.c_str(), sizeof buf);
  if (KRGetOpenFileName(MainOf(dialog), nullptr, extension, buf, sizeof buf, OFN_FILEMUSTEXIST) <=
          0 ||
      bxrIsStrNullSpace(buf))
    return false;
  *path = buf;
  return true;
}

std::string FirstSet(const std::string& a, const std::string& b, const char* fallback) {
  if (!bxrIsStrNullSpace(a.c_str())) return a;
  if (!bxrIsStrNullSpace(b.c_str())) return b;
  return fallback;
}

}  // namespace

bool PostAgainAfterImport(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!g_checking_queue) return false;
  PostMessageA(window, msg, wparam, lparam);
  return true;
}

void SetListImportBatchObserver(std::function<void()> observer) {
  g_batch_observer = std::move(observer);
}

int ConfirmSaveChanges(HWND dialog) {
  const PartsListHeadData* head = GetListHeadData(dialog);
  if (!head || !head->modified) return 1;
  switch (KRResBoxMessageByID(MainOf(dialog), KRRES_S_PL_SAVE_ASK, KRRES_S_ED_QUESTION,
                              MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
      return 0;
    case IDYES:
      return SavePartsList(dialog, false) ? 1 : 0;
    default:
      return 1;
  }
}

void NewPartsList(HWND dialog) {
  PartsList* list = GetPartsList(dialog);
  if (!list || !ConfirmSaveChanges(dialog)) return;
  ClearAllRows(list);
  list->Head().StartNew(SettingsCodeFormat(list));
  SetDlgItemTextA(dialog, KRRES_C_PL_TITLE, "");
  RebuildRecentFileMenu(MainOf(dialog), "");
  ShowListRows(dialog);
  list->Head().modified = 0;
}

int OpenPartsListByDialog(HWND dialog) {
  if (!ConfirmSaveChanges(dialog)) return 0;
  std::string path;
  if (!AskOpenPath(dialog, "krl", Setting("INPUTKRL"), &path)) return 0;
  return OpenPartsList(dialog, path.c_str());
}

int OpenRecentPartsList(HWND dialog, int index) {
  if (index < 1 || index > kRecentFileCount || !ConfirmSaveChanges(dialog)) return 0;
  return OpenPartsList(dialog, Setting(RecentName(index).c_str()).c_str());
}

int OpenPartsList(HWND dialog, const char* path) {
  if (bxrIsStrNullSpace(path) || !ReadPartsListFile(dialog, path)) return 0;
  const std::string opened = path;  // path may be a settings buffer rewritten below
  if (PartsListHeadData* head = GetListHeadData(dialog)) head->modified = 0;
  AddRecentFile(opened.c_str());
  RebuildRecentFileMenu(MainOf(dialog), opened.c_str());
  StoreSetting("INPUTKRL", opened);
  return 1;
}

int SavePartsList(HWND dialog, bool save_as) {
  PartsList* list = GetPartsList(dialog);
  if (!list) return 0;
  PartsListHeadData& head = list->Head();
  std::string path = head.list_path;
  if (bxrIsStrNullSpace(path.c_str()) || save_as) {
    if (!AskSavePath(dialog, "krl", FirstSet(path, Setting("OUTKRL"), "partslist.krl"), &path))
      return 0;
  }
  if (!WritePartsListFile(dialog, path.c_str())) return 0;
  StoreSetting("OUTKRL", path);
  head.Saved(path);
  AddRecentFile(path.c_str());
  RebuildRecentFileMenu(MainOf(dialog), path.c_str());
  return 1;
}

int WritePartsListFile(HWND dialog, const char* path) {
  PartsList* list = GetPartsList(dialog);
  if (!list || !path) return 0;
  const PartsListHeadData& head = list->Head();
  ListFileOut out;
  out.code_format = head.code_format;
  out.title = TitleText(dialog);
  out.estimate_number = head.estimate_number;
  out.direct_order_number = head.direct_order_number;
  for (int c = 0; c < kColumnCount; ++c) out.widths[c] = GetListColumnWidth(dialog, ListColumnKey(c));
  if (!WriteTextFileReplacing(path, FormatPartsListFile(*list, out))) {
    ShowPathError(dialog, KRRES_S_PL_WRITE_FAILED, path);
    return 0;
  }
  return 1;
}

int ReadPartsListFile(HWND dialog, const char* path) {
  PartsList* list = GetPartsList(dialog);
  if (!list || !path) return 0;
  ListWaitCursor wait;
  ListFileContent content;
  switch (ReadPartsListFileContent(path, &content)) {
    case kListFileOpenFailed:
      return 0;
    case kListFileNotList:
      ShowPathError(dialog, KRRES_S_PL_NOT_LIST_FILE, path);
      return 0;
    case kListFileOk:
      break;
  }
  const std::string opened = path;
  PartsListHeadData& head = list->Head();
  head.Loaded(opened, SettingsCodeFormat(list));
  if (content.head.code_format) head.code_format = *content.head.code_format;
  if (content.head.title) SetDlgItemTextA(dialog, KRRES_C_PL_TITLE, content.head.title->c_str());
  if (content.head.estimate_number) head.estimate_number = *content.head.estimate_number;
  if (content.head.direct_order_number)
    head.direct_order_number = *content.head.direct_order_number;
  for (const auto& [key, width] : content.widths) SetListColumnWidth(dialog, key.c_str(), width);
  ClearAllRows(list);
  AddRowsFromTexts(list, content.text, content.rows);
  ShowListRows(dialog);
  // A file cut short or damaged: the rows read are shown, and the user told.
  if (!content.complete) ShowPathError(dialog, KRRES_S_PL_LIST_DAMAGED, opened.c_str());
  return 1;
}

int ExportPartsListCsv(HWND dialog) {
  PartsList* list = GetPartsList(dialog);
  if (!list) return 0;
  std::string proposal;
  char csv_name[kPathSize] = {};
  if (!bxrIsStrNullSpace(list->Head().list_path.c_str()) &&
      bxrGetNewFileNameByNewExpand(list->Head().list_path.c_str(), csv_name, sizeof csv_name,
                                   ".csv"))
    proposal = csv_name;
  else
    proposal = FirstSet(Setting("OUTCSV"), "", "partslist.csv");
  std::string path;
  if (!AskSavePath(dialog, "csv", proposal, &path)) return 0;
  std::string titles[kColumnCount];
  for (int c = 0; c < kColumnCount; ++c) titles[c] = GetListColumnTitle(dialog, ListColumnKey(c));
  if (!WriteTextFileReplacing(path.c_str(), FormatPartsListCsv(*list, titles))) {
    ShowPathError(dialog, KRRES_S_PL_WRITE_FAILED, path.c_str());
    return 0;
  }
  StoreSetting("OUTCSV", path);
  return 1;
}

int ImportPartsListCsv(HWND dialog) {
  if (!GetPartsList(dialog) || !ConfirmSaveChanges(dialog)) return 0;
  std::string path;
  if (!AskOpenPath(dialog, "csv", FirstSet(Setting("INCSV"), "", "partslist.csv"), &path))
    return 0;
  return ImportPartsListCsvFile(dialog, path.c_str());
}

int ImportPartsListCsvFile(HWND dialog, const char* path) {
  PartsList* list = GetPartsList(dialog);
  if (!list || !path) return 0;
  ListWaitCursor wait;
  PaintBetweenBatches();  // what the file dialog covered
  // The file is read before the list is cleared: one that cannot be read
  // leaves the rows as they were.
  std::string bytes;
  if (!ReadTextFile(path, &bytes)) return 0;
  KRCommPartsRowMap* rows = RowMapNew();
  if (!rows) return 0;
  char label[256] = {};
  KRResLoadString(KRRES_S_PL_TEXT_LINE, label, sizeof label);
  ParsePartsListCsv(bytes, label, rows, PaintBetweenBatches);
  ClearAllRows(list);
  // The list view is painted while the rows go in: it shows none until all
  // are there.
  ShowListRows(dialog);
  list->Head().CsvImported(SettingsCodeFormat(list));
  AddRowsFromRowMap(list, rows, PaintBetweenBatches);
  RowMapDelete(rows);
  ShowListRows(dialog);
  list->Head().modified = 0;
  StoreSetting("INCSV", path);
  return 1;
}

void AddRecentFile(const char* path) {
  if (bxrIsStrNullSpace(path)) return;
  std::string entries[kRecentFileCount];
  ReadRecent(entries);
  AddRecentPath(entries, path);
  for (int i = 0; i < kRecentFileCount; ++i)
    if (!entries[i].empty()) StoreSetting(RecentName(i + 1).c_str(), entries[i]);
}

void RebuildRecentFileMenu(HWND main, const char* current) {
  HMENU bar = main ? GetMenu(main) : nullptr;
  HMENU file = bar ? GetSubMenu(bar, 0) : nullptr;
  if (!file) return;
  DeleteMenu(file, kCmdRecentSeparator, MF_BYCOMMAND);
  InsertMenuA(file, kCmdExit, MF_BYCOMMAND | MF_SEPARATOR, kCmdRecentSeparator, nullptr);
  for (int i = 1; i <= kRecentFileCount; ++i)
    DeleteMenu(file, kCmdRecentSeparator + i, MF_BYCOMMAND);
  std::string entries[kRecentFileCount];
  ReadRecent(entries);
  const std::vector<RecentMenuItem> items = RecentMenuItems(entries, current ? current : "");
  for (const RecentMenuItem& item : items)
    InsertMenuA(file, kCmdRecentSeparator,
                MF_BYCOMMAND | MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED),
                static_cast<UINT_PTR>(item.command), item.text.c_str());
  // The separator closes the recent files; without any it would double the
  // menu's own separator in front of Exit.
  if (items.empty()) DeleteMenu(file, kCmdRecentSeparator, MF_BYCOMMAND);
  if (main) DrawMenuBar(main);
}

}  // namespace krpartslist

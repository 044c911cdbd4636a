// The installer database SQL dialog over the Windows Installer database
// functions.
#include "setup_dialog.h"

#include <msi.h>
#include <msiquery.h>

#include <string>
#include <vector>

#include "bxrtool_res.h"
#include "dialog_util.h"
#include "installer_sql.h"
#include "bxrlayer/settings.h"
#include "tool_text.h"

namespace krtool {

namespace {

// The database of one run; closes only the handles it opened.
class MsiDatabase : public InstallerDatabase {
 public:
  // Closing in the destructor releases the database even when the caller never calls Close.
  ~MsiDatabase() override { Close(); }
  // Opened in direct mode; success needs both ERROR_SUCCESS and a nonzero handle.
  bool Open(const std::string& path) override {
    return MsiOpenDatabaseA(path.c_str(), MSIDBOPEN_DIRECT, &db_) == ERROR_SUCCESS && db_;
  }
  // Each statement gets its own view, which is opened, executed without parameters, closed and
  // freed. Returns kCannotOpen when the view cannot be made, kFailed when execution fails, kDone
  // otherwise.
  LineResult Execute(const std::string& sql) override {
    MSIHANDLE view = 0;
    if (MsiDatabaseOpenViewA(db_, sql.c_str(), &view) != ERROR_SUCCESS || !view) return kCannotOpen;
    const UINT r = MsiViewExecute(view, 0);
    MsiViewClose(view);
    MsiCloseHandle(view);
    return r == ERROR_SUCCESS ? kDone : kFailed;
  }
  bool Commit() override { return MsiDatabaseCommit(db_) == ERROR_SUCCESS; }
  // Resetting db_ to 0 makes a second Close, such as the destructor's, do nothing.
  void Close() override {
    if (db_) MsiCloseHandle(db_);
    db_ = 0;
  }

 private:
  MSIHANDLE db_ = 0;
};

}  // namespace

SetupInfoDialog::SetupInfoDialog(HINSTANCE module) : Dialog(module, IDD_SETUPINFO, "KRUpdateSetupInfo") {
  OnCommand(IDC_MSI_BROWSE, BN_CLICKED, [this] { Browse(); });
  OnCommand(IDC_MSI_RUN, BN_CLICKED, [this] { Run(); });
  OnCommand(IDOK, BN_CLICKED, [] {});  // Enter makes a new line in the command edit
  OnCommand(IDCANCEL, BN_CLICKED, [this] { End(0); });
}

BOOL SetupInfoDialog::OnInitDialog() {
  std::string path;
  ReadSettingText("updateinstaller", &path, 255);
  SetDlgItemTextA(hwnd(), IDC_MSI_PATH, path.c_str());
  std::vector<std::string> values;
  // Reads SQLCmdInfo keys 1, 2, 3… from msiinfo.ini until a value is empty or only blanks; that
  // final blank value is still pushed onto values.
  for (int n = 1;; ++n) {
    char value[4097] = {};
    bxrGetPrivateInifileStringByFileName("SQLCmdInfo", std::to_string(n).c_str(), value, 4096,
                                         "msiinfo.ini");
    values.push_back(value);
    if (!value[0] || std::string(value).find_first_not_of(" \t") == std::string::npos) break;
  }
  std::string text = PrefilledCommands(values);
  // The prefilled text is capped at 16384 characters.
  if (text.size() > 16384) text.resize(16384);
  SetDlgItemTextA(hwnd(), IDC_MSI_COMMANDS, text.c_str());
  return TRUE;
}

void SetupInfoDialog::Browse() {
  const std::string before = ItemText(hwnd(), IDC_MSI_PATH, MAX_PATH);
  // An empty path is prefilled with "*.msi" for the chooser; on cancel the previous text is
  // restored, and the path is saved only when a file was chosen.
  if (before.find_first_not_of(" \t") == std::string::npos) SetDlgItemTextA(hwnd(), IDC_MSI_PATH, "*.msi");
  if (ChooseFile(hwnd(), IDC_MSI_PATH, "msi"))
    WriteSettingText("updateinstaller", ItemText(hwnd(), IDC_MSI_PATH, MAX_PATH));
  else
    SetDlgItemTextA(hwnd(), IDC_MSI_PATH, before.c_str());
}

void SetupInfoDialog::Run() {
  SetDlgItemTextA(hwnd(), IDC_MSI_RESULT, "");
  const std::string path = ItemText(hwnd(), IDC_MSI_PATH, 259);
  HWND edit = Item(IDC_MSI_COMMANDS);
  // Sized to the edit's text length plus the terminator.
  std::vector<char> buf(static_cast<size_t>(GetWindowTextLengthA(edit)) + 1);
  GetWindowTextA(edit, buf.data(), static_cast<int>(buf.size()));
  MsiDatabase db;
  std::string result;
  // Result lines are joined with CRLF for the multi-line edit; db is closed by its destructor when
  // Run returns.
  for (const std::string& line : RunInstallerCommands(db, path, buf.data())) result += line + "\r\n";
  SetDlgItemTextA(hwnd(), IDC_MSI_RESULT, result.c_str());
}

}  // namespace krtool

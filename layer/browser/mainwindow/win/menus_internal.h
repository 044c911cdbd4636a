// The host menu's trimming and states, the user menu commands, help and
// documents, the information and version boxes, the desktop shortcut and the
// calculator.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "main_menu_rules.h"
#include "user_menu_rules.h"
#include "bxrlayer/help.h"
#include "bxrlayer/menus.h"
#include "bxrlayer/parts_view.h"

extern "C" {
// Main menu (the first four are in browser_parts.h too).
int bxrInitMainMenu(HWND host);
int bxrSetMainMenuStatus(HMENU menu, int online);
int bxrSetEditMenuStatus(HMENU menu, int state, int import_state);
int bxrSetHelpMenuItems(HMENU menu, int online);
int bxrSetUserDataBaseMenu(HWND host);
int bxrDeleteDoubleSeparators(HMENU menu, int position);

// User menu commands of the process-wide table.
int bxrLoadUserMenuCmdTable(void);
int bxrInsertUserMenuCmd(void);
int bxrSetUserMenuCmdStatus(int edit_state, int online);
int bxrCopyUserMenuCmdToMenu(HMENU target, HMENU host_menu);
int bxrDoUserMenuCmd(WPARAM command);
int bxrFreeUserMenuCmdTable(void);

int bxrOnHelpCommand(HWND main_dialog);
int bxrOpenHelpManual(HWND window);
int bxrOpenSiryou(HWND window);
int bxrIsHelpAvailable(int online);
int bxrIsSiryouAvailable(int online);
int bxrShowInfoDlg(HWND owner);
int bxrShowVersionBox(HWND owner);

// Calculator.
INT_PTR bxrShowCalcDlg(HINSTANCE module, HWND owner);
int bxrCalcExpression(HWND dialog, int typed);
}

namespace krbrowser {

// The host menu bar seen through the rules' menu interface.
class HostMenuBar : public menu::MenuBar {
 public:
  explicit HostMenuBar(HMENU bar) : bar_(bar) {}
  int TopCount() const override;
  int TopOf(int id) const override;
  bool Remove(int id) override;
  void RemoveTop(int pos) override;
  int ItemCount(int pos) const override;
  bool IsSeparator(int pos, int index) const override;
  void RemoveAt(int pos, int index) override;
  bool Text(int id, std::string* text) const override;
  bool InsertBefore(int before, int id, const std::string& text) override;
  void InsertTop(int pos, int id, unsigned type, const std::string& title) override;
  bool InsertItem(int pos, int index, int id, unsigned type, const std::string& title) override;
  void SetState(int id, int state) override;
  // Called with each popup that InsertTop creates.
  std::function<void(HMENU)> on_popup;

 private:
  HMENU bar_;
};

// Every shell opening of these commands goes through here: verb, file,
// working folder (null for none); returns the shell's result. Tests replace
// it to see what would open.
using ShellOpener = INT_PTR (*)(HWND owner, const char* verb, const char* file,
                                const char* folder);
INT_PTR ShellOpen(HWND owner, const char* verb, const char* file, const char* folder);
void SetShellOpener(ShellOpener opener);

// The user command with that id (low 16 bits compared, first in table
// order), null when none; and running one: see the user menu.
usermenu::UserMenuCmd* FindUserMenuCmd(int id);
int RunUserMenuCmd(HWND window, usermenu::UserMenuCmd* command);
// The popups made for kind-0 commands and still kept.
size_t UserMenuPopupCount();

// The main dialog's commands of these windows; false for any other command.
bool RunHelpMenuCommand(HWND main, int id);

}  // namespace krbrowser

// A thin dialog layer for the plug-ins and the maintenance tool: dialogs
// made from templates of a module, modal or modeless (also as child pages
// of another dialog), with a table of handlers for commands, notifications
// and window messages (registered ones included). The dialog procedure
// catches every exception of a handler and shows an error box whose caption
// names the dialog.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace krdlg {

class Dialog {
 public:
  using Handler = std::function<void()>;
  using NotifyHandler = std::function<LRESULT(NMHDR*)>;
  using MessageHandler = std::function<INT_PTR(WPARAM, LPARAM)>;

  // name: how error boxes name the dialog.
  Dialog(HINSTANCE module, int template_id, std::string name);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Runs the dialog modally; returns what EndDialog was given, -1 when it
  // could not be made.
  INT_PTR DoModal(HWND owner);
  // Makes the dialog modeless (a child page when the template says so);
  // false when it could not be made.
  bool Create(HWND parent);
  void Destroy();
  void End(INT_PTR result);

  HWND hwnd() const { return hwnd_; }
  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
  const std::string& name() const { return name_; }

  // Handler tables: a command of a control (code BN_CLICKED etc.), a
  // notification of a control, a window message. A later entry replaces an
  // earlier one with the same key.
  void OnCommand(int id, int code, Handler h) { commands_[{id, code}] = std::move(h); }
  void OnNotify(int id, int code, NotifyHandler h) { notifies_[{id, code}] = std::move(h); }
  void OnMessage(UINT msg, MessageHandler h) { messages_[msg] = std::move(h); }

 protected:
  // Called once the controls exist; return FALSE when the focus was set.
  virtual BOOL OnInitDialog() { return TRUE; }
  // OK and Cancel without a handler of their own end the dialog with IDOK or
  // IDCANCEL; a page that must not close gives them handlers that do nothing.

 private:
  static INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM lparam, bool* handled);

  HINSTANCE module_;
  int template_id_;
  std::string name_;
  HWND hwnd_ = nullptr;
  bool modal_ = false;
  std::map<std::pair<int, int>, Handler> commands_;
  std::map<std::pair<int, int>, NotifyHandler> notifies_;
  std::map<UINT, MessageHandler> messages_;
};

// Shows an error box owned by a window with the dialog's name as caption.
void ShowErrorBox(HWND owner, const std::string& caption, const char* what);

}  // namespace krdlg

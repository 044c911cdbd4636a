// The dialog layer's dialog procedure and handler dispatch.
#include "kr_dialog.h"

#include <exception>

namespace krdlg {

// The window handle is set later, by Proc when WM_INITDIALOG arrives.
Dialog::Dialog(HINSTANCE module, int template_id, std::string name)
    : module_(module), template_id_(template_id), name_(std::move(name)) {}

// Destroys only a modeless window; a modal one has been ended and its handle cleared by the time
// DoModal returns.
Dialog::~Dialog() { Destroy(); }

// modal_ is set before the dialog runs so that End uses EndDialog; the result is the value passed
// to End, such as IDOK or IDCANCEL.
INT_PTR Dialog::DoModal(HWND owner) {
  modal_ = true;
  const INT_PTR result = DialogBoxParamW(module_, MAKEINTRESOURCEW(template_id_), owner, Proc,
                                         reinterpret_cast<LPARAM>(this));
  hwnd_ = nullptr;
  return result;
}

// True once the window exists; hwnd_ was already set in Proc during WM_INITDIALOG inside this
// call.
bool Dialog::Create(HWND parent) {
  modal_ = false;
  return CreateDialogParamW(module_, MAKEINTRESOURCEW(template_id_), parent, Proc,
                            reinterpret_cast<LPARAM>(this)) != nullptr;
}

void Dialog::Destroy() {
  if (hwnd_ && !modal_) DestroyWindow(hwnd_);
}

void Dialog::End(INT_PTR result) {
  if (!hwnd_) return;
  if (modal_)
    EndDialog(hwnd_, result);
  else
    DestroyWindow(hwnd_);
}

// Order of dispatch: a registered command handler wins, then OK and Cancel clicks end the dialog
// with their id, and only then does the messages_ map see the message.
INT_PTR Dialog::Handle(UINT msg, WPARAM wparam, LPARAM lparam, bool* handled) {
  *handled = true;
  switch (msg) {
    case WM_INITDIALOG: return OnInitDialog();
    case WM_COMMAND: {
      auto it = commands_.find({LOWORD(wparam), HIWORD(wparam)});
      if (it != commands_.end()) {
        it->second();
        return TRUE;
      }
      if (HIWORD(wparam) == BN_CLICKED && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
        End(LOWORD(wparam));
        return TRUE;
      }
      break;
    }
    case WM_NOTIFY: {
      NMHDR* hdr = reinterpret_cast<NMHDR*>(lparam);
      auto it = notifies_.find({static_cast<int>(hdr->idFrom), static_cast<int>(hdr->code)});
      if (it != notifies_.end()) {
        // A dialog procedure's return only says whether the message was handled, so the notify
        // handler's result goes through DWLP_MSGRESULT.
        SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, it->second(hdr));
        return TRUE;
      }
      break;
    }
    default: break;
  }
  auto it = messages_.find(msg);
  if (it != messages_.end()) return it->second(wparam, lparam);
  *handled = false;
  return FALSE;
}

// The object pointer arrives as the creation parameter with WM_INITDIALOG and is kept in
// DWLP_USER; messages sent before that find null and go to the default handling.
INT_PTR CALLBACK Dialog::Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Dialog* self = nullptr;
  if (msg == WM_INITDIALOG) {
    self = reinterpret_cast<Dialog*>(lparam);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, DWLP_USER, lparam);
  } else {
    self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  }
  if (!self) return FALSE;
  INT_PTR result = FALSE;
  bool handled = false;
  // Exceptions must not cross the window procedure back into the system, so they are shown in a
  // message box and the message counts as handled.
  try {
    result = self->Handle(msg, wparam, lparam, &handled);
  } catch (const std::exception& e) {
    ShowErrorBox(hwnd, self->name_, e.what());
    handled = true;
  } catch (...) {
    ShowErrorBox(hwnd, self->name_, "unexpected error");
    handled = true;
  }
  // Clearing the pointer and the handle on the last message makes a later End or Destroy on this
  // object do nothing.
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, DWLP_USER, 0);
    self->hwnd_ = nullptr;
  }
  return handled ? result : FALSE;
}

void ShowErrorBox(HWND owner, const std::string& caption, const char* what) {
  // A null text shows an empty message rather than passing null to MessageBoxA.
  MessageBoxA(owner, what ? what : "", caption.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace krdlg

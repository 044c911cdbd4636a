// The usage agreement (dialog 116): the edition's welcome notes in a
// read-only box, "同意します" stores the box "do not show again".
#include <string>

#include "hv_dialogs.h"
#include "hvparts_res.h"
#include "kr_dialog.h"
#include "parts_settings.h"

namespace hvdlg {

namespace {

// The notes (UTF-8 text resource 122), with CR LF line ends for the box.
std::wstring welcome_text(HINSTANCE module) {
  // A missing resource, or a failed load or lock, gives an empty text, shown as an empty box.
  HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(IDR_HV_WELCOME), MAKEINTRESOURCEA(23));
  HGLOBAL data = res ? LoadResource(module, res) : nullptr;
  const char* bytes = data ? static_cast<const char*>(LockResource(data)) : nullptr;
  if (!bytes) return {};
  std::string text(bytes, SizeofResource(module, res));
  std::string crlf;
  for (char c : text) {
    // A '\n' gets a '\r' only when the output does not already end in one, so existing pairs are
    // not doubled. For example, "a\nb\r\n" becomes "a\r\nb\r\n".
    if (c == '\n' && (crlf.empty() || crlf.back() != '\r')) crlf += '\r';
    crlf += c;
  }
  // The first call measures the wide length and the second converts into a buffer of that size.
  const int n = MultiByteToWideChar(CP_UTF8, 0, crlf.data(), static_cast<int>(crlf.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, crlf.data(), static_cast<int>(crlf.size()), wide.data(), n);
  return wide;
}

class AgreementDialog : public krdlg::Dialog {
 public:
  AgreementDialog(HINSTANCE module, int stored)
      : Dialog(module, IDD_HV_AGREEMENT, "MORVIK"), module_(module), stored_(stored) {
    OnCommand(IDOK, BN_CLICKED, [this] {
      // OK stores the box state, so an unticked box means the agreement appears again.
      hvset::SaveShowWelcome(IsDlgButtonChecked(hwnd(), IDC_HV_AGREE_CHECK) == BST_CHECKED ? 1 : 0);
      End(1);
    });
    OnCommand(IDCANCEL, BN_CLICKED, [this] {
      // Cancel clears the stored flag whatever the box shows.
      hvset::SaveShowWelcome(0);
      End(0);
    });
  }

 protected:
  BOOL OnInitDialog() override {
    SetDlgItemTextW(hwnd(), IDC_HV_AGREE_TEXT, welcome_text(module_).c_str());
    CheckDlgButton(hwnd(), IDC_HV_AGREE_CHECK, stored_ ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
  }

 private:
  HINSTANCE module_;
  int stored_;
};

}  // namespace

// Returns 1 at once when the flag is stored and always is false. Otherwise it shows the dialog and
// returns 1 only for OK.
int UsageAgreement(HINSTANCE module, HWND owner, bool always) {
  const int stored = hvset::LoadShowWelcome();
  if (stored && !always) return 1;
  AgreementDialog dialog(module, stored);
  const INT_PTR r = dialog.DoModal(owner);
  // A negative result means the dialog could not be shown, so the user gets an error box and the
  // caller gets 0.
  if (r < 0) {
    // "MORVIK機械パーツ　使用同意書を表示できませんでした。" / "エラー"
    MessageBoxW(owner,
                L"MORVIK\u6a5f\u68b0\u30d1\u30fc\u30c4\u3000\u4f7f\u7528\u540c\u610f\u66f8\u3092"
                L"\u8868\u793a\u3067\u304d\u307e\u305b\u3093\u3067\u3057\u305f\u3002",
                L"\u30a8\u30e9\u30fc", MB_OK | MB_ICONERROR);
    return 0;
  }
  return r == 1 ? 1 : 0;
}

}  // namespace hvdlg

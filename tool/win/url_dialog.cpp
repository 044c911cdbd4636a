// The catalog URL link editor.
#include "url_dialog.h"

#include <vector>

#include "bxrtool_res.h"
#include "bxrlayer/browser_queries.h"
#include "bxrbase/catalog_records.h"
#include "dialog_util.h"
#include "bxrlayer/main_window.h"
#include "bxrlayer/edit.h"
#include "bxrlayer/session.h"
#include "tool_text.h"
#include "tool_texts.h"
#include "bxrlayer/requests.h"

namespace krtool {

namespace {

// Size of the online reply buffer, also the limit handed to BuildOnlineLinks.
constexpr size_t kOnlineTextSize = 4096;

// One list line's link, owned by the line.
struct UrlInfo {
  // Each list line's item data points to a heap UrlInfo made in InsertLink and freed in DeleteLink
  // or Closed.
  virtual ~UrlInfo() = default;
  std::string url, title;
};

// An invalid position gives LB_ERR, returned as null.
UrlInfo* InfoOf(HWND list, int pos) {
  const LRESULT data = SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(pos), 0);
  return data == LB_ERR ? nullptr : reinterpret_cast<UrlInfo*>(data);
}

// The displayed text of a line, or empty for an invalid position.
std::string LineText(HWND list, int pos) {
  const LRESULT n = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(pos), 0);
  if (n == LB_ERR) return "";
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(pos), reinterpret_cast<LPARAM>(buf.data()));
  return buf.data();
}

}  // namespace

HANDLE LockLinkFile(const std::string& xml_path) {
  const std::string lock = xml_path + ".tmp$$$";
  // CREATE_NEW with no sharing fails when the lock file already exists, so a second editor of the
  // same link file gets INVALID_HANDLE_VALUE; delete-on-close removes the file when the handle
  // closes.
  return CreateFileA(lock.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                     FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

UrlEditDialog::UrlEditDialog(HINSTANCE module) : Dialog(module, IDD_URLEDIT, "bxrCatInfoURLEditDlg") {
  // Selecting a line copies its URL and title into the edits and focuses the URL for overwriting.
  OnCommand(IDC_URL_LIST, LBN_SELCHANGE, [this] {
    const int sel = static_cast<int>(SendMessageA(Item(IDC_URL_LIST), LB_GETCURSEL, 0, 0));
    if (sel >= 0) {
      const CatalogLink l = LinkAt(sel);
      SetDlgItemTextA(hwnd(), IDC_URL_URL, l.url.c_str());
      SetDlgItemTextA(hwnd(), IDC_URL_TITLE, l.title.c_str());
      FocusEdit(IDC_URL_URL);
    }
    UpdateButtons();
  });
  OnCommand(IDC_URL_URL, EN_CHANGE, [this] { UpdateButtons(); });
  // Add appends at the end; an empty URL is ignored by InsertLink.
  OnCommand(IDC_URL_ADD, BN_CLICKED, [this] {
    InsertLink(-1, ItemText(hwnd(), IDC_URL_URL, 4096), ItemText(hwnd(), IDC_URL_TITLE, 4096));
    UpdateButtons();
    FocusEdit(IDC_URL_URL);
  });
  // Edit replaces the selected line by deleting it and inserting at the same index; with the URL
  // edit empty, InsertLink skips the insert and the line is only removed.
  OnCommand(IDC_URL_EDIT, BN_CLICKED, [this] {
    HWND list = Item(IDC_URL_LIST);
    const int sel = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
    if (sel < 0 || sel >= static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0))) return;
    DeleteLink(sel);
    InsertLink(sel, ItemText(hwnd(), IDC_URL_URL, 4096), ItemText(hwnd(), IDC_URL_TITLE, 4096));
    Select(sel);
    FocusEdit(IDC_URL_URL);
  });
  // After a delete, the selection keeps its index or moves to the new last line; in an emptied
  // list count - 1 is -1, which clears the selection.
  OnCommand(IDC_URL_DELETE, BN_CLICKED, [this] {
    HWND list = Item(IDC_URL_LIST);
    const int sel = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
    if (sel < 0) return;
    DeleteLink(sel);
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    Select(sel < count ? sel : count - 1);
  });
  for (int step : {-1, 1}) {
    OnCommand(step < 0 ? IDC_URL_UP : IDC_URL_DOWN, BN_CLICKED, [this, step] {
      HWND list = Item(IDC_URL_LIST);
      const int sel = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
      const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
      // Moving past either end of the list does nothing.
      if (sel < 0 || sel + step < 0 || sel + step >= count) return;
      const CatalogLink l = LinkAt(sel);
      DeleteLink(sel);
      InsertLink(sel + step, l.url, l.title);
      Select(sel + step);
    });
  }
  // Enter moves between the two edits instead of closing.
  OnCommand(IDOK, BN_CLICKED, [this] {
    FocusEdit(GetFocus() == Item(IDC_URL_URL) ? IDC_URL_TITLE : IDC_URL_URL);
  });
  OnCommand(IDC_URL_OK, BN_CLICKED, [this] { Store(); });
  OnCommand(IDCANCEL, BN_CLICKED, [this] { End(IDCANCEL); });
  // Item data and the lock are freed on WM_DESTROY however the dialog ended.
  OnMessage(WM_DESTROY, [this](WPARAM, LPARAM) -> INT_PTR {
    Closed();
    return 0;
  });
}

BOOL UrlEditDialog::OnInitDialog() {
  // State is reset on each opening.
  modified_ = false;
  xml_path_.clear();
  record_ = BxrGetCurCatInfoByItem(bxrGetCatDlgWindowHandle());
  online_ = BxrCheckOnLineStatus() == 1;
  // Without a record nothing is loaded, and Store writes nothing.
  if (!record_) {
    UpdateButtons();
    return TRUE;
  }
  if (online_) {
    std::vector<char> reply(kOnlineTextSize + 1);
    // The reply is capped at kOnlineTextSize; the extra zeroed byte keeps it terminated.
    KRGetOnLineCatInfoURLInfo(record_->ID, reply.data(), static_cast<int>(kOnlineTextSize));
    for (const CatalogLink& l : ParseOnlineLinks(reply.data())) InsertLink(-1, l.url, l.title);
  } else {
    char path[1024] = {};
    bxrGetPartsInfoLinkDBXMLFileName(path, sizeof path);
    xml_path_ = path;
    if (!xml_path_.empty()) {
      InitPartsInfoXmlFile(xml_path_);  // a file that cannot be made fails the reading below
      // The lock is taken before reading and held until Closed; failing to get it ends the dialog.
      lock_ = LockLinkFile(xml_path_);
      if (lock_ == INVALID_HANDLE_VALUE) {
        ErrorBox(hwnd(), kLockMessage);
        End(IDCANCEL);
        return TRUE;
      }
      std::vector<CatalogLink> links;
      if (!ReadCatalogLinks(xml_path_, record_->ID, &links)) {
        ErrorBox(hwnd(), kReadFailedMessage);
        End(IDCANCEL);
        return TRUE;
      }
      for (const CatalogLink& l : links) InsertLink(-1, l.url, l.title);
    }
  }
  UpdateButtons();
  // Reset because InsertLink marked the dialog modified for every loaded link.
  modified_ = false;
  return TRUE;
}

void UrlEditDialog::InsertLink(int pos, const std::string& url, const std::string& title) {
  if (url.empty()) return;
  HWND list = Item(IDC_URL_LIST);
  const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  // A negative or out-of-range pos becomes -1, which LB_INSERTSTRING treats as the end: pos 5 in a
  // list of 3 appends.
  const int at = pos >= 0 && pos < count ? pos : -1;
  const LRESULT line =
      SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(url.c_str()));
  // Negative results are LB_ERR or LB_ERRSPACE, and no UrlInfo is allocated then.
  if (line < 0) return;
  auto* info = new UrlInfo;
  info->url = url;
  info->title = title;
  SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(info));
  modified_ = true;
}

void UrlEditDialog::DeleteLink(int pos) {
  HWND list = Item(IDC_URL_LIST);
  if (pos < 0 || pos >= static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0))) return;
  // The info is freed while the line and its item data still exist.
  delete InfoOf(list, pos);
  SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(pos), 0);
  modified_ = true;
}

CatalogLink UrlEditDialog::LinkAt(int pos) const {
  HWND list = Item(IDC_URL_LIST);
  const UrlInfo* info = InfoOf(list, pos);
  CatalogLink l;
  // The URL comes from the item data unless it is missing or empty, falling back to the line's
  // text.
  l.url = info && !info->url.empty() ? info->url : LineText(list, pos);
  if (info) l.title = info->title;
  return l;
}

void UrlEditDialog::UpdateButtons() {
  HWND list = Item(IDC_URL_LIST);
  // LB_GETCURSEL gives -1 when nothing is selected.
  const LinkButtons b = LinkButtonState(static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)),
                                        static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)),
                                        GetWindowTextLengthA(Item(IDC_URL_URL)) == 0);
  EnableWindow(Item(IDC_URL_ADD), b.add);
  EnableWindow(Item(IDC_URL_EDIT), b.edit);
  EnableWindow(Item(IDC_URL_DELETE), b.remove);
  EnableWindow(Item(IDC_URL_UP), b.up);
  EnableWindow(Item(IDC_URL_DOWN), b.down);
}

void UrlEditDialog::Select(int pos) {
  SendMessageA(Item(IDC_URL_LIST), LB_SETCURSEL, static_cast<WPARAM>(pos), 0);
  UpdateButtons();
}

void UrlEditDialog::FocusEdit(int id) {
  HWND edit = Item(id);
  SetFocus(edit);
  // Selects all text and scrolls the caret into view, so typing replaces the field.
  SendMessageA(edit, EM_SETSEL, 0, -1);
  SendMessageA(edit, EM_SCROLLCARET, 0, 0);
}

void UrlEditDialog::Store() {
  // Nothing is written unless something changed and a record exists; in that case the dialog still
  // ends with IDOK.
  if (modified_ && record_) {
    HWND list = Item(IDC_URL_LIST);
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    std::vector<CatalogLink> links;
    for (int i = 0; i < count; ++i) {
      CatalogLink l;
      // The URL is the line's text and the title comes from its item data.
      l.url = LineText(list, i);
      if (const UrlInfo* info = InfoOf(list, i)) l.title = info->title;
      links.push_back(l);
    }
    if (online_) {
      int sent = 0;
      // sent receives a count from BuildOnlineLinks that is passed on to the write.
      const std::string text = BuildOnlineLinks(links, kOnlineTextSize, &sent);
      if (!bxrOnlineEdit_WriteCatItemURL(hwnd(), record_->ID, text.c_str(), sent)) {
        ErrorBox(hwnd(), kOnlineStoreFailed);
        // On a failed write the dialog stays open so the user can retry or cancel.
        return;
      }
    } else if (!xml_path_.empty()) {
      // LSUM is compared before and after the store to decide whether the tree view needs a
      // refresh.
      const int32_t old_count = record_->LSUM;
      const int stored = StoreCatalogLinks(xml_path_, record_, links);
      // Result 1 keeps the dialog open; result 2 reports an error but still refreshes the tree and
      // closes.
      if (stored == 1) {
        ErrorBox(hwnd(), kWriteFailedMessage);
        return;
      }
      if (stored == 2) ErrorBox(hwnd(), kErrorOccurred);
      if (record_->LSUM != old_count || stored == 2) BxrRefreshTreeView(bxrGetCatDlgWindowHandle());
    }
  }
  End(IDOK);
}

void UrlEditDialog::Closed() {
  HWND list = Item(IDC_URL_LIST);
  const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) delete InfoOf(list, i);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  // Closing the lock handle also deletes the lock file, because it was opened delete-on-close.
  if (lock_ != INVALID_HANDLE_VALUE) CloseHandle(lock_);
  lock_ = INVALID_HANDLE_VALUE;
  modified_ = false;
  record_ = nullptr;
}

}  // namespace krtool

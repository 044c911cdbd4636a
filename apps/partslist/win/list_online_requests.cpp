// Estimate request, direct order, project list and price list.
#include "list_online_requests.h"

#include <windows.h>
#include <commctrl.h>
#include <wininet.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bxrbase/strings.h"
#include "bxrbase/settings.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/settings.h"
#include "list_dialog.h"
#include "bxrlayer/list_view.h"
#include "bxrlayer/session_license.h"
#include "bxrlayer/online.h"
#include "web_post.h"
#include "list_item_text.h"
#include "bxrlayer/requests.h"
#include "bxrlayer/session.h"

namespace krpartslist {

namespace {

// Size of the buffer that receives the post address read from the ini section ONLINESET.
constexpr int kAddressSize = 4096;
// Each InternetReadFile call asks for at most this many bytes, and fewer once the reply is close
// to kReplyMax.
constexpr int kPieceSize = 2047;
constexpr int kNoReplyMessage = KRRES_S_PL_NO_POST_REPLY;
constexpr int kRequestSize = 4096;

// Set through SetOpenPriceOutputWindow. While it is null, ChooseProject never looks for an open
// price-output window and always runs the project dialog.
HWND (*g_price_output_window)() = nullptr;

// Loads from the program's own module (GetModuleHandleA(nullptr)), unlike the KRRes* calls.
// Because the buffer starts zeroed, a missing id yields "", and a text is cut at 1023 characters.
std::string ProgramString(int id) {
  char text[1024] = {};
  LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(id), text, sizeof text);
  return text;
}

// Fills a zeroed buffer through the given getter, so a getter that writes nothing gives "".
std::string Stored(int (*get)(char*, int)) {
  char text[1024] = {};
  get(text, sizeof text);
  return text;
}

void ShowError(HWND owner, const std::string& text) {
  KRBoxMessageByCaptionResID(owner, text.c_str(), KRRES_S_APP_ERROR_CAPTION, MB_ICONSTOP);
}

// Sends the form to the address's path (its scheme and port kept, its query
// left out); the reply or "" on any failure.
std::string SendPost(const char* address, const std::string& body) {
  krlayer::WebTarget target;
  // A bad address returns "" before any WinINet handle is opened.
  if (!krlayer::CrackWebTarget(address, std::strlen(address), &target, nullptr)) return "";
  HINTERNET session =
      InternetOpenA("InternetKestrel", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!session) return "";
  krlayer::PostHandles post;
  if (!krlayer::OpenFormPost(session, target, target.path, 0, &post, nullptr))
    return "";
  std::string reply;
  if (krlayer::SendFormPost(post.request, body, nullptr)) {
    std::vector<char> piece(kPieceSize);
    // The loop ends when the server sends nothing more (got == 0), when a read fails, or when the
    // cap is reached. `want` is clamped so the total never passes kReplyMax: with 1000 bytes left
    // under the cap, it asks for 1000 rather than 2047.
    while (reply.size() < static_cast<size_t>(kReplyMax)) {
      const DWORD want =
          static_cast<DWORD>(std::min<size_t>(kPieceSize, kReplyMax - reply.size()));
      DWORD got = 0;
      if (!InternetReadFile(post.request, piece.data(), want, &got) || got == 0) break;
      reply.append(piece.data(), got);
    }
  }
  // Runs whether or not the send succeeded, so a failed send releases the request handles and
  // returns the still-empty reply.
  krlayer::ClosePost(&post);
  return reply;
}

// Disables the mode's button while the blocking post runs so that it cannot be pressed again. At
// the end the button gets back its earlier enabled state rather than being simply enabled.
void SendPostCommand(HWND dialog, int mode) {
  const int button_id = mode == kFormDirectOrder ? KRRES_C_PL_DIRECT_ORDER : KRRES_C_PL_ESTIMATE;
  HWND button = GetDlgItem(dialog, button_id);
  const BOOL was_enabled = IsWindowEnabled(button);
  EnableWindow(button, FALSE);
  char address[kAddressSize] = {};
  bxrGetPrivateInifileString("ONLINESET", mode == kFormDirectOrder ? "DORDERURL" : "ESTIMATEURL",
                             address, sizeof address);
  // An empty address ends the command silently. When an address is set but the stored user ID or
  // license key is blank, the online settings dialog is shown, and a zero result cancels the post.
  bool go = !bxrIsStrNullSpace(address);
  if (go && (bxrIsStrNullSpace(Stored(bxrGetUserIDofOnLineSetting).c_str()) ||
             bxrIsStrNullSpace(Stored(bxrGetLicenseKeyofOnLineSetting).c_str())))
    go = bxrSetOnLinePropertyWithResetStatus(0) != 0;
  if (go) {
    const std::string text = PostOnlineForm(dialog, mode, address);
    const PostReply reply = ParsePostReply(text.c_str(), static_cast<int>(text.size()));
    PartsListHeadData* head = GetListHeadData(dialog);
    // The workbook entry is written on its own whenever it has a key. After that only one thing is
    // shown: the open address wins over the message, and the no-reply box appears only when both
    // are empty.
    const PostOutcome outcome = ApplyPostReply(mode, reply, head);
    if (!outcome.workbook_key.empty())
      bxrWriteSettingofStr(kJuchNoSection, outcome.workbook_key.c_str(), outcome.workbook.c_str());
    if (!outcome.open_address.empty())
      bxrOpenHTTPURLEx(dialog, outcome.open_address.c_str(), nullptr);
    else if (!outcome.message.empty())
      ShowError(dialog, outcome.message);
    else
      KRResBoxMessageByID(dialog, kNoReplyMessage, KRRES_S_APP_ERROR_CAPTION, MB_ICONSTOP);
  }
  EnableWindow(button, was_enabled);
}

// The project dialog's state.
struct ProjectChoice {
  // Written by TakeChoice through the pointer kept in DWLP_USER, and read by ChooseProject after
  // the dialog ends.
  std::string value;
};

HWND ProjectListView(HWND dialog) { return GetDlgItem(dialog, kProjectList); }

// OK is enabled only while a row is selected. It is called at init and on each LVN_ITEMCHANGED.
void UpdateOpenButton(HWND dialog) {
  const int selected = static_cast<int>(
      SendMessageA(ProjectListView(dialog), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  EnableWindow(GetDlgItem(dialog, IDOK), selected >= 0);
}

// True when a row was chosen (the dialog then ends with 1).
bool TakeChoice(HWND dialog) {
  HWND list = ProjectListView(dialog);
  // Starting from -1 finds the first selected row; -1 means none is selected.
  const int row = static_cast<int>(
      SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (row < 0) return false;
  auto* choice = reinterpret_cast<ProjectChoice*>(GetWindowLongPtrA(dialog, DWLP_USER));
  ProjectRow picked;
  // Column 1 holds the number and column 3 the kind text that RequestProjectList wrote. The
  // direct-order flag is recovered by comparing that text with the direct-order string.
  picked.number = krbrowser::ListItemText(list, row, 1);
  picked.direct_order = krbrowser::ListItemText(list, row, 3) == ProgramString(kStrDirectOrder);
  if (choice) choice->value = ProjectChoiceValue(picked);
  EndDialog(dialog, 1);
  return true;
}

void InitProjectDialog(HWND dialog) {
  HWND list = ProjectListView(dialog);
  // Single selection plus full-row select, so a click anywhere on a row picks that one row.
  bxrListView_SetOneLineSelectType(list);
  const DWORD extra = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extra, extra);
  const struct {
    int id, width;
  } columns[] = {{kStrProjectTitle, 400},
                 {kStrProjectNumber, 100},
                 {kStrProjectStatus, 150},
                 {kStrProjectKind, 150}};
  int index = 0;
  // A column whose title string is missing is skipped, and `index` counts only the columns
  // actually inserted.
  for (const auto& c : columns) {
    const std::string title = ProgramString(c.id);
    if (title.empty()) continue;
    bxrListView_InsertColumn(list, title.c_str(), c.width, index++);
  }
  // The request runs synchronously inside WM_INITDIALOG, so the dialog appears only after the list
  // has been fetched.
  RequestProjectList(dialog);
  UpdateOpenButton(dialog);
}

INT_PTR CALLBACK ProjectDlgProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_INITDIALOG:
      // lparam is the ProjectChoice that ChooseProject passes; TakeChoice reads it back from here.
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      InitProjectDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        // OK with nothing selected ends the dialog with 0, the same as Cancel.
        if (!TakeChoice(dialog)) EndDialog(dialog, 0);
        return TRUE;
      }
      if (LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<NMHDR*>(lparam);
      if (!header || header->idFrom != static_cast<UINT_PTR>(kProjectList)) return FALSE;
      if (header->code == LVN_ITEMCHANGED) UpdateOpenButton(dialog);
      // A double-click takes the row just as OK does; with no selection nothing happens.
      if (header->code == NM_DBLCLK) TakeChoice(dialog);
      return FALSE;
    }
    case WM_DESTROY:
      SendMessageA(ProjectListView(dialog), LVM_DELETEALLITEMS, 0, 0);
      return FALSE;
    default:
      return FALSE;
  }
}

// error_number -1 means no reply and shows the fixed message, while a positive number shows the
// service's text; 0 shows nothing. The window is shown with SW_SHOWNA, which does not activate it,
// before the box appears.
void ShowListError(HWND window, HWND owner, int error_number, const std::string& error_text) {
  if (error_number == -1) {
    if (window) ShowWindow(window, SW_SHOWNA);
    KRResBoxMessageByID(owner, KRRES_S_REPLY_NONE, KRRES_S_APP_ERROR_CAPTION, MB_ICONSTOP);
  } else if (error_number > 0) {
    if (window) ShowWindow(window, SW_SHOWNA);
    ShowError(owner, error_text);
  }
}

}  // namespace

// Gathers the stored login, the mode, the title field (cut to fit kReplyTextSize) and the dialog's
// parts list into the form body.
std::string BuildOnlineForm(HWND dialog, int mode) {
  OnlineFormInput input;
  input.user_id = Stored(bxrGetUserIDofOnLineSetting);
  input.login_key = Stored(bxrGetLicenseKeyofOnLineSetting);
  input.mode = mode;
  char title[kReplyTextSize] = {};
  GetDlgItemTextA(dialog, KRRES_C_PL_TITLE, title, sizeof title);
  input.title = title;
  input.list = GetPartsList(dialog);
  return BuildOnlineFormBody(input);
}

std::string PostOnlineForm(HWND dialog, int mode, const char* address) {
  const std::string body = BuildOnlineForm(dialog, mode);
  // The form is built before the address is checked, so a blank address still builds a body and
  // then returns "".
  if (!address || bxrIsStrNullSpace(address)) return "";
  return SendPost(address, body);
}

void SendEstimateRequest(HWND dialog) { SendPostCommand(dialog, kFormEstimate); }
void SendDirectOrder(HWND dialog) { SendPostCommand(dialog, kFormDirectOrder); }

void SetOpenPriceOutputWindow(HWND (*get)()) { g_price_output_window = get; }

int ChooseProject(HWND dialog, std::string* number) {
  if (number) number->clear();
  // When a price-output window is already open, it is brought forward instead of running the
  // dialog, and 0 is returned with `number` left cleared.
  if (HWND open = g_price_output_window ? g_price_output_window() : nullptr) {
    SetWindowPos(open, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
    return 0;
  }
  ProjectChoice choice;
  const INT_PTR result =
      DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kProjectDialog), dialog,
                      ProjectDlgProc, reinterpret_cast<LPARAM>(&choice));
  // Only TakeChoice ends the dialog with 1. Cancel gives 0, and a failed DialogBoxParamA (-1) is
  // also reported as 0.
  if (result == 1 && number) *number = choice.value;
  return result == 1 ? 1 : 0;
}

void RequestProjectList(HWND project_dialog) {
  ProjectListReader reader;
  char request[kRequestSize] = {};
  // When the command line cannot be built, no request is made and the reader keeps no rows.
  if (KRGetOnLineCommandLine("GetAnkenList", request, sizeof request))
    KRGetOnLineXMLData(nullptr, request, 1, ReadProjectElement, &reader);
  HWND list = ProjectListView(project_dialog);
  const std::string direct = ProgramString(kStrDirectOrder);
  const std::string estimate = ProgramString(kStrEstimate);
  for (const ProjectRow& row : reader.rows) {
    // Each row is appended at the current end of the list. Its title goes in column 0, and the
    // number, status and kind go in sub-items 1 to 3.
    const int index = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    bxrListView_InsertItem(list, row.title.c_str(), index, 0, 0, 0, 0, 0);
    const std::string* texts[] = {&row.number, &row.status_text,
                                  row.direct_order ? &direct : &estimate};
    for (int c = 0; c < 3; ++c) {
      LVITEMA item = {};
      item.iSubItem = c + 1;
      item.pszText = const_cast<char*>(texts[c]->c_str());
      SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&item));
    }
  }
  // The project dialog itself owns the error box, so it is shown before the box appears.
  ShowListError(project_dialog, project_dialog, reader.error_number, reader.error_text);
}

void RequestPriceInfoList(HWND window, HWND owner, const char* number, PriceInfoList* list) {
  (void)window;
  if (!list) return;
  // The list is reset to the number before any request, so a failed request leaves no earlier
  // prices behind.
  list->Reset(number);
  char request[kRequestSize] = {};
  if (KRGetOnLineAnkenPriceInfoCommandLine("GetAnkenPriceInfoList", request, sizeof request,
                                           number ? number : ""))
    KRGetOnLineXMLData(nullptr, request, 1, ReadPriceElement, list);
  // No window is passed for showing, so only the box, owned by `owner`, appears.
  ShowListError(nullptr, owner, list->error_number, list->error_text);
}

}  // namespace krpartslist

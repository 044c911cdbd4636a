// The online requests of the parts list: the estimate request and the direct
// order posted with WinINet, and the project and price lists fetched through
// the layer's online client; the project dialog (template 112 of the
// program's own resources).
#pragma once

#include <windows.h>

#include <string>

#include "online_forms.h"
#include "online_lists.h"

namespace krpartslist {

// Resources of the program's own module.
constexpr int kProjectDialog = 112;
constexpr int kProjectList = 1001;
constexpr int kStrProjectTitle = 113;     // "案件名"
constexpr int kStrProjectNumber = 114;    // "処理番号"
constexpr int kStrProjectStatus = 115;    // "処理状態"
constexpr int kStrProjectKind = 116;      // "状態"
constexpr int kStrDirectOrder = 117;      // "直発注"
constexpr int kStrEstimate = 118;         // "見積り"

// The form body of the list dialog's list, title and the stored login.
std::string BuildOnlineForm(HWND dialog, int mode);
// Posts the form to the address; the reply (at most 20479 bytes, empty on
// any failure). The address's scheme, port and query are used as given;
// https checks certificates and never follows a redirect to http.
std::string PostOnlineForm(HWND dialog, int mode, const char* address);

void SendEstimateRequest(HWND dialog);
void SendDirectOrder(HWND dialog);

// Runs the project dialog; 1 with the chosen processing number, else 0.
int ChooseProject(HWND dialog, std::string* number);
// Fills the project dialog's list from "GetAnkenList".
void RequestProjectList(HWND project_dialog);
// Fetches "GetAnkenPriceInfoList" for the number into `list`; failures are
// reported in boxes owned by `owner`.
void RequestPriceInfoList(HWND window, HWND owner, const char* number, PriceInfoList* list);

// The price-output dialog, when open, is brought forward by ChooseProject.
void SetOpenPriceOutputWindow(HWND (*get)());

}  // namespace krpartslist

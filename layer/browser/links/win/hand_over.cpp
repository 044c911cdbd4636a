// The browser's side of the hand-over between processes: the current part as
// the layer publishes it, the main dialog's reply to a window that asks for
// parts (wParam 4 of the registered message), and the modal shell's answer
// to a part or search stored by the parts list program (wParam 2).
#include <windows.h>

#include <cstring>

#include "browser_parts.h"
#include "browser_services.h"
#include "bxrbase/modelname.h"
#include "catalog_queries.h"
#include "catalog_tree.h"
#include "grid_window_internal.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_window_utils.h"
#include "online_requests.h"
#include "shared_parts.h"

namespace {

constexpr WPARAM kPartReady = 1;

// The publisher object of the last reply; the mapping it made stays while
// this process lives.
KRShareDataMapMem* g_publisher = nullptr;

template <class Getter>
std::string text_of(Getter get, int size) {
  std::string buf(static_cast<size_t>(size), '\0');
  get(buf.data(), size);
  buf.resize(std::strlen(buf.c_str()));
  return buf;
}

// The selected catalog part with the values chosen in the panes.
void read_current_part(krlayer::CurrentPartTexts* out) {
  out->maker_id = bxrGetMakerID();
  out->maker_name = text_of(bxrGetMakerName, kKRCommTextSize);
  out->hinnmei = text_of(
      [](char* b, int n) { return bxrGetMakerPartsNameEx(b, n, "/", 1, 0); }, kKRCommTextSize);
  out->parts_name = text_of(bxrGetPartsModelName, kKRCommTextSize);
  out->parts_id = text_of(bxrGetCurPartsID, kKRCommTextSize);
  out->option_data = text_of(
      [](char* b, int n) { return bxrGetCurPartsOptionDataStr(b, n, "\r\n", 0); },
      kKRCommOptionSize);
  out->maker_info_link = text_of(
      [](char* b, int n) { return bxrGetCurrentCatURL(b, n, nullptr, 0); }, kKRCommTextSize);
  out->sp_maker_list_id = text_of(bxrGetSpecifiedMakerID, kKRCommTextSize);
}

const krlayer::CurrentPartSource kCurrentPart = {read_current_part, KRWriteCurPartsCodePartsID};

}  // namespace

namespace krbrowser {

void RegisterCurrentPart() { krlayer::SetCurrentPartSource(&kCurrentPart); }

void ReleaseHandOver() {
  if (!g_publisher) return;
  KRShareDataMapMem_Destroy(g_publisher);
  delete g_publisher;
  g_publisher = nullptr;
}

int ShowSharedPart(HWND shell) {
  char partsid[kKRCommTextSize] = {}, search[kKRCommTextSize] = {};
  KR_CommPartsData_GetPartsID(partsid, sizeof partsid);
  KR_CommPartsData_GetSearchStr(search, sizeof search);
  ShowWindow(shell, SW_SHOWNORMAL);
  constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE;
  SetWindowPos(shell, HWND_TOPMOST, 0, 0, 0, 0, kKeep);
  SetWindowPos(shell, HWND_NOTOPMOST, 0, 0, 0, 0, kKeep);
  SetWindowPos(shell, HWND_TOP, 0, 0, 0, 0, kKeep);
  if (search[0]) {
    const int shown = KRSetPartsToCtlWithSetDataBaseStatus(partsid, search);
    KR_CommPartsData_SetSearchStr("");
    return shown;
  }
  return KRSetPartsToCtlWithSetDataBaseStatus(partsid, nullptr);
}

}  // namespace krbrowser

extern "C" {

int bxrSendCurPartToWindow(HWND window) {
  // Only a live window gets an answer: the handle comes from another process.
  if (!window || !IsWindow(window)) return 0;
  HWND main = krbrowser::MainDialog().GetHandle();
  const UINT msg = KRGetKRListMsgID(nullptr);
  g_publisher = KR_CommPartsData_Publish(g_publisher);
  if (msg == 0) {
    KRResBoxMessageByID(main, KRRES_S_NO_LIST_MESSAGE, KRRES_S_APP_ERROR_CAPTION,
                        MB_OK | MB_ICONERROR);
    return 0;
  }
  return PostMessageA(window, msg, kPartReady, reinterpret_cast<LPARAM>(main)) ? 1 : 0;
}

}  // extern "C"

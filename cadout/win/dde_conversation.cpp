// DDE client conversation and the DDE error box (see dde_conversation.h).
#include "dde_conversation.h"

#include "bxrbase/strings.h"
#include "handover_text.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"

namespace krcad {

namespace {

// A client only: no transaction is ever answered.
HDDEDATA CALLBACK NoCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
  return nullptr;
}

}  // namespace

bool DdeConversation::Initialize() {
  if (instance_) return true;
  DWORD instance = 0;
  if (DdeInitializeA(&instance, NoCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) return false;
  instance_ = instance;
  return true;
}

bool DdeConversation::Connect(const char* service, const char* topic) {
  if (!instance_ || conversation_) return open();
  if (bxrIsStrNullSpace(service) || bxrIsStrNullSpace(topic)) return false;
  service_ = DdeCreateStringHandleA(instance_, service, CP_WINANSI);
  topic_ = DdeCreateStringHandleA(instance_, topic, CP_WINANSI);
  // A name the library refused would make the connection a wildcard.
  if (!service_ || !topic_) return false;
  HCONV conversation = DdeConnect(instance_, service_, topic_, nullptr);
  if (DdeGetLastError(instance_) != DMLERR_NO_ERROR) conversation = nullptr;
  conversation_ = conversation;
  return open();
}

bool DdeConversation::Execute(const std::string& bytes) {
  if (!open()) return false;
  DWORD transaction = 0;
  // An asynchronous transaction answers TRUE, not a data handle: there is
  // nothing to free.
  HDDEDATA result =
      DdeClientTransaction(reinterpret_cast<LPBYTE>(const_cast<char*>(bytes.data())),
                           static_cast<DWORD>(bytes.size()), conversation_, nullptr, 0,
                           XTYP_EXECUTE, TIMEOUT_ASYNC, &transaction);
  return result != nullptr || DdeGetLastError(instance_) == DMLERR_NO_ERROR;
}

void DdeConversation::Release() {
  if (service_) DdeFreeStringHandle(instance_, service_);
  service_ = nullptr;
  if (topic_) DdeFreeStringHandle(instance_, topic_);
  topic_ = nullptr;
  if (conversation_) DdeDisconnect(conversation_);
  conversation_ = nullptr;
  if (instance_) DdeUninitialize(instance_);
  instance_ = 0;
}

void ShowDDEError(HWND owner, const char* service, const char* topic) {
  char text[1024] = {};
  KRResLoadString(KRRES_S_DDE_NOT_CONNECTED, text, sizeof text);
  if (!text[0]) return;
  const std::string box = DDEErrorText(text, service, topic);
  KRBoxMessageByCaptionResID(owner, box.c_str(), KRRES_S_APP_ERROR_CAPTION, MB_OK | MB_ICONERROR);
}

}  // namespace krcad

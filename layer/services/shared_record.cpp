// The shared data section of the layer: one copy of the command window record
// and of the common parts data record for every process that loads the same
// library file, with their accessors.
//
// Every process may write these records, so what is read from them is taken
// as outside input: a field is copied out of the section before it is used,
// and never read past its own end, terminated or not.
#include <cstring>

#include "core_api.h"
#include "shared_parts.h"

#ifdef _WIN32
// One data section named BXR_KEST, marked shared, readable and writable.
#define KR_SHARED_SECTION __attribute__((section("BXR_KEST"), shared))
#else
#define KR_SHARED_SECTION
#endif

namespace {

KR_CmdWndData g_cmd_wnd KR_SHARED_SECTION = {nullptr, 0};
KR_CommPartsData g_comm_parts KR_SHARED_SECTION = {};

const krlayer::CurrentPartSource* g_source = nullptr;

// Copies a field of N bytes out of the shared record into the caller's
// buffer: at most N - 1 bytes of it, whatever the field holds after them.
template <size_t N>
int copy_field_out(const char (&field)[N], char* buf, int size) {
  if (!buf || size <= 0) return 0;
  char local[N];
  std::memcpy(local, field, N);
  local[N - 1] = 0;
  return bxr_strncpy(buf, local, size);
}

// Stores a text in a field of N bytes: cleared, at most N - 1 bytes, never
// half of a double-byte character.
template <size_t N>
int store_field(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  if (!text) return 0;
  return bxr_strncpy(field, text, static_cast<int>(N));
}

}  // namespace

namespace krlayer {

KR_CmdWndData& SharedCmdWnd() { return g_cmd_wnd; }
KR_CommPartsData& SharedPartsRecord() { return g_comm_parts; }

void SetCurrentPartSource(const CurrentPartSource* source) { g_source = source; }
const CurrentPartSource* GetCurrentPartSource() { return g_source; }

void FillSharedRecord(const CurrentPartTexts& part) {
  KR_CommPartsData& r = g_comm_parts;
  r.MakerID = part.maker_id;
  std::memset(r.reserved, 0, sizeof r.reserved);
  store_field(r.MakerName, part.maker_name.c_str());
  store_field(r.Hinnmei, part.hinnmei.c_str());
  store_field(r.PartsName, part.parts_name.c_str());
  store_field(r.PartsID, part.parts_id.c_str());
  store_field(r.PartsOptionData, part.option_data.c_str());
  store_field(r.MakerInfoLink, part.maker_info_link.c_str());
  store_field(r.SpMakerListInfoID, part.sp_maker_list_id.c_str());
  std::memset(r.SearchStr, 0, sizeof r.SearchStr);
}

}  // namespace krlayer

extern "C" {

int KR_CommPartsData_GetMakerID(void) {
  int32_t id;
  std::memcpy(&id, &g_comm_parts.MakerID, sizeof id);
  return id;
}

int KR_CommPartsData_GetPartsID(char* buf, int size) {
  return copy_field_out(g_comm_parts.PartsID, buf, size);
}
int KR_CommPartsData_GetSearchStr(char* buf, int size) {
  return copy_field_out(g_comm_parts.SearchStr, buf, size);
}
int KR_CommPartsData_GetSpMakerListInfoID(char* buf, int size) {
  return copy_field_out(g_comm_parts.SpMakerListInfoID, buf, size);
}
int KR_CommPartsData_GetMakerInfoLink(char* buf, int size) {
  return copy_field_out(g_comm_parts.MakerInfoLink, buf, size);
}
int KR_CommPartsData_GetPartsName(char* buf, int size) {
  return copy_field_out(g_comm_parts.PartsName, buf, size);
}
int KR_CommPartsData_GetHinnmei(char* buf, int size) {
  return copy_field_out(g_comm_parts.Hinnmei, buf, size);
}
int KR_CommPartsData_GetMakerName(char* buf, int size) {
  return copy_field_out(g_comm_parts.MakerName, buf, size);
}
int KR_CommPartsData_GetPartsOptionData(char* buf, int size) {
  return copy_field_out(g_comm_parts.PartsOptionData, buf, size);
}

int KR_CommPartsData_SetPartsID(const char* text) {
  return store_field(g_comm_parts.PartsID, text);
}
int KR_CommPartsData_SetSearchStr(const char* text) {
  return store_field(g_comm_parts.SearchStr, text);
}
int KR_CommPartsData_SetSpMakerListInfoID(const char* text) {
  return store_field(g_comm_parts.SpMakerListInfoID, text);
}

unsigned int KRGetKRListMsgID(void* /*any*/) { return g_cmd_wnd.uKRListMsgID; }

void* BxrSetCurhWnd(void* window) {
  void* previous = g_cmd_wnd.hCurCmdWnd;
  g_cmd_wnd.hCurCmdWnd = window;
  return previous;
}

}  // extern "C"

#undef KR_SHARED_SECTION

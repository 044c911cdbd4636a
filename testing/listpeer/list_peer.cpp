// A parts list program of ours for the hand-over tests: it loads bxrlayer.dll
// like the real list programs and speaks the registered message
// "KESTREL_MESSAGE_TABLE" as they do. What it saw goes into the file named by
// the environment variable KR_LIST_PEER_OUT, one "name=value" item after
// another, each ended by a NUL byte (values may hold line breaks); the last
// item is "end=1".
//
// Arguments:
//   <number>           started by the catalog browser with its window: post
//                      wParam 4 with a window of our own to that window, wait
//                      for wParam 1 and record the message numbers, the
//                      reply, the shared parts record and the parts memory;
//   show <id>          store a parts ID in the shared record and broadcast
//                      wParam 2 to every top-level window, as the list
//                      program asks the catalog program to show a part;
//   search <text>      the same with a search text in place of the parts ID,
//                      as a second start of the catalog program hands on a
//                      search;
//   showup             call BxrShowUpCmd and record the window it gives.
// The exit code is 0 on success, 2 when the output could not be written, 3
// when no reply came.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kr_peer_record.h"
#include "bxrlayer/shared.h"

extern "C" HWND BxrShowUpCmd(void);

namespace {

constexpr WPARAM kPartReady = 1;
constexpr WPARAM kShowPart = 2;
constexpr WPARAM kWantParts = 4;
constexpr UINT kReplyWait = 60000;  // ms; a bound for a broken browser only
constexpr UINT_PTR kGiveUpTimer = 1;

UINT g_msg = 0;
bool g_replied = false;
LPARAM g_reply_from = 0;

krtest::PeerRecord g_out;

void put(const char* name, const std::string& value) { g_out.Put(name, value); }
void put_number(const char* name, unsigned long long value) { g_out.PutNumber(name, value); }

using Getter = int (*)(char*, int);
void put_field(const char* name, Getter get, int size) {
  std::vector<char> buf(static_cast<size_t>(size));
  get(buf.data(), size);
  put(name, std::string(buf.data(), strnlen(buf.data(), buf.size())));
}

int write_out() {
  put("end", "1");  // the record is whole
  char file[MAX_PATH] = {};
  if (GetEnvironmentVariableA("KR_LIST_PEER_OUT", file, sizeof file) == 0) return 2;
  return g_out.Write(file) ? 0 : 2;
}

// The text of the parts memory, read as the list programs read it.
std::string memory_text() {
  KRShareDataMapMem reader = {nullptr, nullptr};
  if (!KRShareDataMapMem_Open(&reader)) return "-";
  std::string text = "-";
  const char* view =
      static_cast<const char*>(MapViewOfFile(reader.hMapMem, FILE_MAP_READ, 0, 0, 0));
  if (view) {
    text.assign(view, strnlen(view, kKRShareDataMapMemSize));
    UnmapViewOfFile(view);
  }
  KRShareDataMapMem_Close(&reader);
  return text;
}

LRESULT CALLBACK peer_proc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg != 0 && msg == g_msg && wparam == kPartReady) {
    g_replied = true;
    g_reply_from = lparam;
    PostQuitMessage(0);
    return 0;
  }
  if (msg == WM_TIMER && wparam == kGiveUpTimer) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, msg, wparam, lparam);
}

HWND create_window() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = peer_proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "KrListPeer";
  RegisterClassA(&wc);
  return CreateWindowA("KrListPeer", "list peer", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                       wc.hInstance, nullptr);
}

// The application layer file this program loaded: processes share the
// layer's data section only when they load the same file.
std::string layer_file() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(GetModuleHandleA("bxrlayer.dll"), path, sizeof path);
  return path;
}

int take_parts(HWND caller) {
  put("layer_file", layer_file());
  put_number("layer_msg", KRGetKRListMsgID(nullptr));
  put_number("own_msg", g_msg);
  HWND window = create_window();
  put_number("window", reinterpret_cast<uintptr_t>(window));
  PostMessageA(caller, g_msg, kWantParts, reinterpret_cast<LPARAM>(window));
  SetTimer(window, kGiveUpTimer, kReplyWait, nullptr);
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  put_number("replied", g_replied ? 1 : 0);
  put_number("reply_from", static_cast<unsigned long long>(g_reply_from));
  put_number("maker_id", static_cast<unsigned long long>(KR_CommPartsData_GetMakerID()));
  put_field("parts_id", KR_CommPartsData_GetPartsID, kKRCommTextSize);
  put_field("parts_name", KR_CommPartsData_GetPartsName, kKRCommTextSize);
  put_field("maker_name", KR_CommPartsData_GetMakerName, kKRCommTextSize);
  put_field("hinnmei", KR_CommPartsData_GetHinnmei, kKRCommTextSize);
  put_field("option", KR_CommPartsData_GetPartsOptionData, kKRCommOptionSize);
  put("memory", memory_text());
  DestroyWindow(window);
  const int written = write_out();
  return written != 0 ? written : (g_replied ? 0 : 3);
}

int show_part(const char* partsid, const char* search) {
  if (partsid) KR_CommPartsData_SetPartsID(partsid);
  if (search) KR_CommPartsData_SetSearchStr(search);
  HWND window = create_window();
  PostMessageA(HWND_BROADCAST, g_msg, kShowPart, reinterpret_cast<LPARAM>(window));
  DestroyWindow(window);
  put_number("sent", 1);
  return write_out();
}

int show_up() {
  put_number("shown", reinterpret_cast<uintptr_t>(BxrShowUpCmd()));
  return write_out();
}

}  // namespace

int main(int argc, char** argv) {
  g_msg = RegisterWindowMessageA(KESTREL_MESSAGE_TABLE);
  if (argc == 3 && std::strcmp(argv[1], "show") == 0) return show_part(argv[2], nullptr);
  if (argc == 3 && std::strcmp(argv[1], "search") == 0) return show_part(nullptr, argv[2]);
  if (argc == 2 && std::strcmp(argv[1], "showup") == 0) return show_up();
  if (argc == 2) {
    char* end = nullptr;
    const long long handle = std::strtoll(argv[1], &end, 10);
    if (end && *end == 0 && handle != 0)
      return take_parts(reinterpret_cast<HWND>(static_cast<intptr_t>(handle)));
  }
  return 1;
}

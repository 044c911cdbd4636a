// Stand-in of a CAD that takes commands by DDE (AutoCAD, ZWCAD): a DDEML
// server of the service and topic given on its command line that appends the
// bytes of every execute transaction, exactly as received, to a log file.
//
//   ddecad.exe <service> <topic> <log file> <event name>
//
// The test creates the events "<event name>_signal" (auto-reset) and
// "<event name>_quit" (manual reset). The stand-in sets the signal event once
// its service is registered and again after each execute it has logged, and
// ends when the quit event is set.
#include <windows.h>
#include <ddeml.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

DWORD g_instance = 0;
HSZ g_service = nullptr;
HSZ g_topic = nullptr;
std::string g_log;
HANDLE g_signal = nullptr;

void log_execute(HDDEDATA data) {
  const DWORD size = DdeGetData(data, nullptr, 0, 0);
  std::vector<unsigned char> bytes(size);
  if (size) DdeGetData(data, bytes.data(), size, 0);
  FILE* f = std::fopen(g_log.c_str(), "ab");
  if (f) {
    if (size) std::fwrite(bytes.data(), 1, size, f);
    std::fclose(f);
  }
  SetEvent(g_signal);
}

HDDEDATA CALLBACK Callback(UINT type, UINT, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR,
                           ULONG_PTR) {
  switch (type) {
    case XTYP_CONNECT:
      return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(
          DdeCmpStringHandles(hsz1, g_topic) == 0 && DdeCmpStringHandles(hsz2, g_service) == 0));
    case XTYP_EXECUTE:
      log_execute(data);
      return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(DDE_FACK));
    default:
      return nullptr;
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc < 5) return 2;
  g_log = __argv[3];
  const std::string events = __argv[4];
  g_signal = OpenEventA(EVENT_MODIFY_STATE, FALSE, (events + "_signal").c_str());
  HANDLE quit = OpenEventA(SYNCHRONIZE, FALSE, (events + "_quit").c_str());
  if (!g_signal || !quit) return 3;
  if (DdeInitializeA(&g_instance, Callback,
                     APPCLASS_STANDARD | CBF_FAIL_ADVISES | CBF_FAIL_POKES | CBF_FAIL_REQUESTS |
                         CBF_SKIP_REGISTRATIONS | CBF_SKIP_UNREGISTRATIONS,
                     0) != DMLERR_NO_ERROR)
    return 4;
  g_service = DdeCreateStringHandleA(g_instance, __argv[1], CP_WINANSI);
  g_topic = DdeCreateStringHandleA(g_instance, __argv[2], CP_WINANSI);
  if (!g_service || !g_topic || !DdeNameService(g_instance, g_service, nullptr, DNS_REGISTER))
    return 5;
  SetEvent(g_signal);
  for (;;) {
    const DWORD woke = MsgWaitForMultipleObjects(1, &quit, FALSE, INFINITE, QS_ALLINPUT);
    if (woke == WAIT_OBJECT_0) break;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  DdeNameService(g_instance, g_service, nullptr, DNS_UNREGISTER);
  DdeFreeStringHandle(g_instance, g_service);
  DdeFreeStringHandle(g_instance, g_topic);
  DdeUninitialize(g_instance);
  return 0;
}

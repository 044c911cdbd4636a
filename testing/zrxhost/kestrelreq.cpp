// kestrelreq: a small program that asks for parts the way the spreadsheet
// placement program and the parts list program do, for the tests of the
// ZWCAD plug-in's parts list. Started with a window handle in decimal (as
// the plug-in starts them), it sends the registered message
// "KESTREL_MESSAGE_TABLE" with wParam 4 and its own window, waits for the
// reply with wParam 3 and writes what it saw into "handover.txt" in the
// current folder: the answer, the reply's lParam (whether it is a list view)
// and the text of the shared parts memory "KR_SHAREDATA_MAPMEM". Every start
// is recorded in "started.txt" of the current folder (the folder the plug-in
// starts its programs in); a copy lying in another folder only records its
// start, so a program the plug-in must not start shows in that file.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

UINT g_message = 0;
constexpr UINT kDone = WM_APP + 1;
bool g_replied = false;
LPARAM g_reply_lparam = 0;

LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == g_message && wparam == 3) {
    g_replied = true;
    g_reply_lparam = lparam;
    return 0;
  }
  if (msg == kDone) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

std::string shared_text() {
  HANDLE map = OpenFileMappingA(FILE_MAP_READ, FALSE, "KR_SHAREDATA_MAPMEM");
  if (!map) return "<no mapping>";
  const char* view = static_cast<const char*>(MapViewOfFile(map, FILE_MAP_READ, 0, 0, 0));
  std::string text = view ? std::string(view, strnlen(view, 409600)) : "<no view>";
  if (view) UnmapViewOfFile(view);
  CloseHandle(map);
  return text;
}

// Appends "started NAME" to started.txt, with " from another folder" when
// this program does not lie in the current folder; true when it does.
bool record_start() {
  char exe[MAX_PATH] = {}, full[MAX_PATH] = {}, cwd[MAX_PATH] = {};
  char* name = nullptr;
  if (!GetModuleFileNameA(nullptr, exe, MAX_PATH) || !GetFullPathNameA(exe, MAX_PATH, full, &name) ||
      !name || !GetCurrentDirectoryA(MAX_PATH, cwd))
    return false;
  const std::string folder(full, static_cast<size_t>(name - full));
  std::string current = cwd;
  if (current.empty() || current.back() != '\\') current += '\\';
  const bool here = lstrcmpiA(folder.c_str(), current.c_str()) == 0;
  FILE* f = std::fopen("started.txt", "ab");
  if (!f) return false;
  std::fprintf(f, "started %s%s\n", name, here ? "" : " from another folder");
  std::fclose(f);
  return here;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (!record_start()) return 3;
  HWND target = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(argv[1], nullptr, 10)));
  g_message = RegisterWindowMessageA("KESTREL_MESSAGE_TABLE");
  WNDCLASSA wc = {};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "KestrelRequester";
  RegisterClassA(&wc);
  HWND self = CreateWindowA("KestrelRequester", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  if (!self) return 1;
  const LRESULT answer = SendMessageA(target, g_message, 4, reinterpret_cast<LPARAM>(self));
  // The reply is posted before the answer returns: it is queued ahead of
  // this marker.
  PostMessageA(self, kDone, 0, 0);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  std::string out = "answer " + std::to_string(answer) + "\n";
  if (g_replied) {
    char cls[64] = {};
    GetClassNameA(reinterpret_cast<HWND>(g_reply_lparam), cls, sizeof cls);
    out += std::string("reply 3 lparam ") + cls + "\n" + shared_text();
  } else {
    out += "no reply\n";
  }
  FILE* f = std::fopen("handover.tmp", "wb");
  if (!f) return 1;
  std::fwrite(out.data(), 1, out.size(), f);
  std::fclose(f);
  // Renamed when complete, so that a waiting reader never sees half of it.
  return MoveFileA("handover.tmp", "handover.txt") ? 0 : 1;
}

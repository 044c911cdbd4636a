// The Windows transport: the host program's exports, SendMessageA.
#include <windows.h>

#include "hvhost_call.h"

namespace hvhost {

namespace {

void* find_export(const char* name) {
  // GetModuleHandleA(nullptr) is the running program's own module, so exports are looked up in the
  // host program. The result is null when the name is absent.
  return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(nullptr), name));
}

intptr_t send(void* window, unsigned msg, uintptr_t wparam, intptr_t lparam) {
  return SendMessageA(static_cast<HWND>(window), msg, wparam, lparam);
}

int post(void* window, unsigned msg, uintptr_t wparam, intptr_t lparam) {
  // The BOOL result is turned into 1 or 0.
  return PostMessageA(static_cast<HWND>(window), msg, wparam, lparam) ? 1 : 0;
}

// Lives for the whole program, so the pointer PlatformTransport returns stays valid.
const Transport kPlatform = {find_export, send, post};

}  // namespace

const Transport* PlatformTransport() { return &kPlatform; }

}  // namespace hvhost

// How the Halvex plug-ins reach their host. Every operation has two paths:
// when the host's kFuncdCall_GetMode export returns 1 the named export of the
// host program is called, otherwise the numbered message is sent to the host
// window. Both take the same wParam and lParam (a record by address).
#pragma once

#include <cstdint>

#include "hvhost_records.h"

namespace hvhost {

using ExportFn = intptr_t (*)(uintptr_t wparam, intptr_t lparam);
using GetModeFn = int (*)();

// The platform under the two paths: an export of the host program by name,
// a message sent (or posted) to a window. Windows gives its own; tests and
// native builds install one.
struct Transport {
  void* (*find_export)(const char* name);
  intptr_t (*send)(void* window, unsigned msg, uintptr_t wparam, intptr_t lparam);
  int (*post)(void* window, unsigned msg, uintptr_t wparam, intptr_t lparam);
};
// Null restores the platform's (none natively).
void SetTransport(const Transport* transport);

// The host window of the running command; setting it asks the call mode anew.
void SetHostWindow(void* window);
void* HostWindow();
// 1 when the host's exports are called, else 0.
int CallMode();

// One operation: the export when the mode is 1 and the operation has one,
// else the message to the host window. 0 when neither can be reached.
intptr_t Call(unsigned message, uintptr_t wparam = 0, intptr_t lparam = 0);
// A message to another window (a panel or its control).
intptr_t SendTo(void* window, unsigned message, uintptr_t wparam = 0, intptr_t lparam = 0);
int PostTo(void* window, unsigned message, uintptr_t wparam = 0, intptr_t lparam = 0);

template <typename T>
intptr_t CallWith(unsigned message, uintptr_t wparam, T* record) {
  return Call(message, wparam, reinterpret_cast<intptr_t>(record));
}

}  // namespace hvhost

// The two paths to the host.
#include "hvhost_call.h"

namespace hvhost {

namespace {

// The transport installed by SetTransport; while it is null, transport() falls back to the
// platform's.
const Transport* g_transport = nullptr;
void* g_window = nullptr;
// The cached call mode: -1 means not yet asked. SetTransport and SetHostWindow both put it back to
// -1, so the next CallMode asks the host again on the new path.
int g_mode = -1;

const Transport* transport();

}  // namespace

// The platform's transport (hvhost_platform_win.cpp), null natively.
const Transport* PlatformTransport();

namespace {
const Transport* transport() { return g_transport ? g_transport : PlatformTransport(); }
}  // namespace

void SetTransport(const Transport* t) {
  g_transport = t;
  g_mode = -1;
}

void SetHostWindow(void* window) {
  g_window = window;
  g_mode = -1;
}

void* HostWindow() { return g_window; }

// The host is asked once and the answer is kept. The mode stays 0 when there is no transport, no
// find_export, or no kGetModeExport export. Any answer other than 1 also counts as 0.
int CallMode() {
  if (g_mode < 0) {
    g_mode = 0;
    const Transport* t = transport();
    if (t && t->find_export)
      if (void* fn = t->find_export(kGetModeExport))
        g_mode = reinterpret_cast<GetModeFn>(fn)() == 1 ? 1 : 0;
  }
  return g_mode;
}

// In mode 1, only messages listed in kExports go to an export. If that export cannot be found, the
// result is 0 and the call does not fall back to the message. Every other message goes to the host
// window set by SetHostWindow.
intptr_t Call(unsigned message, uintptr_t wparam, intptr_t lparam) {
  const Transport* t = transport();
  if (!t) return 0;
  if (CallMode() == 1) {
    if (const char* name = ExportOf(message)) {
      void* fn = t->find_export ? t->find_export(name) : nullptr;
      return fn ? reinterpret_cast<ExportFn>(fn)(wparam, lparam) : 0;
    }
  }
  return t->send ? t->send(g_window, message, wparam, lparam) : 0;
}

// Unlike Call, this never uses an export or the host window. A null window gives 0 without
// reaching the transport.
intptr_t SendTo(void* window, unsigned message, uintptr_t wparam, intptr_t lparam) {
  const Transport* t = transport();
  return t && t->send && window ? t->send(window, message, wparam, lparam) : 0;
}

int PostTo(void* window, unsigned message, uintptr_t wparam, intptr_t lparam) {
  const Transport* t = transport();
  return t && t->post && window ? t->post(window, message, wparam, lparam) : 0;
}

}  // namespace hvhost

// The library's entry: remembers the module (its dialog template), fills the
// sink with the layer's and the browser's functions and installs the Open
// CASCADE viewer as the viewer of new view windows. Built only into
// kr3d.dll, with an Open CASCADE for Windows.
#include <WNT_Window.hxx>

#include <memory>

#include "kr3d_window.h"
#include "view_constants.h"
#include "viewer_port.h"

namespace kr3d {

ViewPort* MakeOcctViewPort(HWND window) {
  Handle(WNT_Window) wnt = new WNT_Window(reinterpret_cast<Aspect_Handle>(window),
                                         colors::kWindowFirst);
  return new ViewerPort(std::make_unique<Viewer>(nullptr, wnt));
}

}  // namespace kr3d

extern "C" BOOL WINAPI KR3DDllMain(HINSTANCE module, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) {
    kr3d::SetModule(module);
    kr3d::InstallWindowsSink();
    kr3d::SetViewPortFactory(kr3d::MakeOcctViewPort);
  }
  return TRUE;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  return KR3DDllMain(module, reason, reserved);
}

// The standalone program's desktop shortcut: a shell link on the desktop
// common to all users, pointing to the running program.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>

#include "core_api.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_utils.h"
#include "menus_internal.h"
#include "system_calls.h"

namespace {

constexpr size_t kPathMax = MAX_PATH - 1;  // characters of a link's full name

// The file system path of the all-users desktop, empty when unknown.
std::string common_desktop() {
  IMalloc* alloc = nullptr;
  if (FAILED(SHGetMalloc(&alloc)) || !alloc) return {};
  LPITEMIDLIST location = nullptr;
  char path[MAX_PATH] = {};
  if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_COMMON_DESKTOPDIRECTORY, &location)) &&
      location) {
    if (!SHGetPathFromIDListA(location, path)) path[0] = '\0';
    alloc->Free(location);
  }
  alloc->Release();
  return path;
}

// Writes a link to `target` with its working folder and the default show
// command; false on any failure.
bool write_shell_link(const std::string& link, const std::string& target,
                      const std::string& folder) {
  wchar_t wide[MAX_PATH] = {};
  if (!MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH)) return false;
  const auto initialize =
      krlayer::SystemFunction<decltype(&CoInitialize)>("ole32.dll", "CoInitialize");
  const auto create =
      krlayer::SystemFunction<decltype(&CoCreateInstance)>("ole32.dll", "CoCreateInstance");
  const auto uninitialize =
      krlayer::SystemFunction<decltype(&CoUninitialize)>("ole32.dll", "CoUninitialize");
  if (!initialize || !create || !uninitialize) return false;
  const HRESULT init = initialize(nullptr);
  IShellLinkA* shell_link = nullptr;
  IPersistFile* file = nullptr;
  bool ok = SUCCEEDED(create(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                             reinterpret_cast<void**>(&shell_link)));
  ok = ok && SUCCEEDED(shell_link->SetPath(target.c_str())) &&
       SUCCEEDED(shell_link->SetArguments("")) &&
       SUCCEEDED(shell_link->SetWorkingDirectory(folder.c_str())) &&
       SUCCEEDED(shell_link->SetShowCmd(SW_SHOWDEFAULT)) &&
       SUCCEEDED(shell_link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
       SUCCEEDED(file->Save(wide, TRUE));
  if (file) file->Release();
  if (shell_link) shell_link->Release();
  if (SUCCEEDED(init)) uninitialize();
  return ok;
}

}  // namespace

extern "C" {

int bxrCreateShortCutForKestrel(const char* link_name) {
  const std::string desktop = common_desktop();
  if (desktop.empty()) return 0;
  std::string link = desktop + "\\";
  if (!link_name || bxrIsStrNullSpace(link_name)) {
    char name[MAX_PATH] = {};
    KRResLoadString(KRRES_S_SHORTCUT_NAME, name, sizeof name);
    link += name;
  } else {
    link += link_name;
  }
  // A link name that makes the path too long is refused.
  if (link.size() > kPathMax) return 0;
  char program[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, program, sizeof program);
  if (n == 0 || n >= sizeof program) return 0;
  std::string folder = program;
  const size_t slash = folder.find_last_of('\\');
  folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
  return write_shell_link(link, program, folder) ? 1 : 0;
}

}  // extern "C"

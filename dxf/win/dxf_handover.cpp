// Hand-over of the output to the console helper krout: the drawing goes to
// a temporary DXF (CR LF, titles, the CAD type's preset) and krout, started
// hidden from the application folder, asks for the target and copies it.
// The call does not wait for krout.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "dxf_handover.h"
#include "dxf_output.h"
#include "dxf_presets.h"
#include "bxrlayer/settings.h"

namespace krdxf {

int HandOverDxfToKrout(HWND owner, int cad_type, const std::string& proposal, HANDLE* process) {
  if (process) *process = nullptr;
  const DWORD needed = GetTempPathA(0, nullptr);
  if (needed == 0) return 0;
  std::vector<char> folder(needed + 1);
  const DWORD n = GetTempPathA(static_cast<DWORD>(folder.size()), folder.data());
  if (n == 0 || n >= folder.size()) return 0;
  std::string temp(folder.data(), n);
  if (temp.back() != '\\') temp += '\\';
  temp += kTempDxfName;
  DeleteFileA(temp.c_str());
  // Nothing to hand over when the drawing could not be written.
  if (!bxrDXFOutForHAITI(temp.c_str(), 1, 1, cad_type)) return 0;

  char app[1024] = {};
  if (BxrGetCurrentAppPath(app, sizeof app) <= 0) return 0;
  // The helper is named by its full path, so no other krout.exe is found.
  const std::string program = std::string(app) + "krout.exe";
  const std::string parameters =
      KroutParameters(reinterpret_cast<intptr_t>(owner), temp, proposal);
  SHELLEXECUTEINFOA run = {};
  run.cbSize = sizeof run;
  run.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  run.hwnd = owner;
  run.lpVerb = "open";
  run.lpFile = program.c_str();
  run.lpParameters = parameters.c_str();
  run.lpDirectory = app;
  run.nShow = SW_HIDE;
  if (!ShellExecuteExA(&run) || reinterpret_cast<INT_PTR>(run.hInstApp) <= 32) return 0;
  if (run.hProcess) {
    if (process)
      *process = run.hProcess;
    else
      CloseHandle(run.hProcess);
  }
  return 1;
}

}  // namespace krdxf

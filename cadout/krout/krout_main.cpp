// krout: a console program that performs one hand-over step for a caller in
// another process. Mode 1 sends the DDE insert command of a DXF to a running
// CAD; any other mode lets the user choose a file name and copies a DXF
// there. It opens no window of its own: message boxes and the save dialog
// belong to the owner window given on the command line.
#include <windows.h>
#include <commdlg.h>

#include <cstdint>
#include <string>

#include "bxrbase/strings.h"
#include "cad_platform.h"
#include "dde_conversation.h"
#include "bxrlayer/dll_search.h"
#include "handover_text.h"
#include "krout_args.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/window_utils.h"

namespace {

void error_box(HWND owner, int id) {
  KRResBoxMessageByID(owner, id, KRRES_S_APP_ERROR_CAPTION, MB_OK | MB_ICONERROR);
}

// Sends "-insert" of the DXF as block KESTREL_<time> on a conversation with
// the service and topic. The DXF must exist already; it is not written here.
void KROUT_InsertByDDE(HWND owner, const krcad::KroutRequest& request) {
  if (!request.names_given) return;
  try {
    krcad::DdeConversation dde;
    if (!dde.Initialize()) {
      error_box(owner, KRRES_S_DDE_INIT_FAILED);
      return;
    }
    if (!dde.Connect(request.service.c_str(), request.topic.c_str())) {
      krcad::ShowDDEError(owner, request.service.c_str(), request.topic.c_str());
      return;
    }
    const krcad::LocalTime now = krcad::LocalNow();
    const std::string path = krcad::KroutDxfPath(request.dxf_path, krcad::TempFolder());
    std::string command;
    if (!krcad::InsertCommand(krcad::KroutBlockName(now), path, &command) || !dde.Execute(command))
      error_box(owner, KRRES_S_DDE_SEND_FAILED);
  } catch (...) {
  }
}

// Asks for a target with the save dialog and copies the DXF there; non-zero
// when copied.
int KROUT_CopyDxf(HWND owner, const krcad::KroutRequest& request) {
  char name[krcad::kPathSize] = {};
  bxr_strncpy(name, request.suggested.c_str(), sizeof name);
  if (KRGetSaveFileName(owner, nullptr, "dxf", name, sizeof name,
                        OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST) <= 0 ||
      bxrIsStrNullSpace(name))
    return 0;
  return CopyFileA(request.dxf_path.c_str(), name, FALSE) ? 1 : 0;
}

int KROUT_Main(int argc, const char* const* argv) {
  const krcad::KroutRequest request = krcad::ParseKroutArguments(argc, argv);
  HWND owner = reinterpret_cast<HWND>(static_cast<intptr_t>(request.owner));
  switch (request.action) {
    case krcad::KroutRequest::Action::kInsert:
      KROUT_InsertByDDE(owner, request);
      return 0;
    case krcad::KroutRequest::Action::kSaveCopy:
      return KROUT_CopyDxf(owner, request);
    case krcad::KroutRequest::Action::kNothing:
      break;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  KrNarrowLibrarySearch();
  return KROUT_Main(argc, argv);
}

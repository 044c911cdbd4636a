// Output and settings of the current part by the current CAD type, and the
// DXF library's browser window.
#include <windows.h>

#include "cad_routines.h"
#include "cad_types.h"
#include "krcad/krcad.h"
#include "krcad_state.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/session.h"

namespace {

using krcad::Routine;

int run_routine(Routine routine, HWND owner, int id) {
  switch (routine) {
    case Routine::kOutByDDE:
      return KRCAD_OutByDDE(owner, id);
    case Routine::kOutByConverter:
      return KRCAD_OutByConverter(owner, id);
    case Routine::kDxfAttrSetting:
      return KRCAD_DxfAttrSetting(owner, id);
    case Routine::kNone:
      break;
  }
  return 0;
}

// Runs the call's routine, or its library function; a missing function
// shows `missing_message` with the CAD output caption.
int run(const krcad::Call& call, HWND owner, int missing_message) {
  if (call.routine != Routine::kNone) return run_routine(call.routine, owner, call.id);
  krcad::LibraryFunction function(call.library, call.function);
  if (!function) {
    KRResBoxMessageByID(owner, missing_message, KRRES_S_CAD_OUTPUT_CAPTION, MB_OK);
    return 0;
  }
  return function.as<krcad::CadFunction>()(owner, call.id);
}

}  // namespace

extern "C" {

int bxrSetEleToCadDB(HWND owner) {
  try {
    // An online product of the DXF variant only outputs DXF, whatever the
    // selector shows.
    const bool dxf_only =
        KRCAD_IsDxfVarFromOnlineProductType() && !KRCAD_IsCADVarFromOnlineProductType();
    return run(krcad::PlanOutput(krcad::CurrentId(), dxf_only), owner,
               KRRES_S_CAD_OUTPUT_MISSING);
  } catch (...) {
    return 0;
  }
}

int KRCADOutSetting(HWND owner) {
  try {
    return run(krcad::PlanSettings(krcad::CurrentId()), owner, KRRES_S_CAD_SETTING_MISSING);
  } catch (...) {
    return 0;
  }
}

int bxrGetEleFromCadDB(HWND owner) {
  try {
    krcad::LibraryFunction window(krcad::kDxfLibrary, "bxrCreateFolderTreeWindow");
    if (!window) return 0;
    // Mode 0: taking drawing data from a CAD file.
    return window.as<int (*)(HWND, int)>()(owner, 0);
  } catch (...) {
    return 0;
  }
}

}  // extern "C"

int KRCAD_DxfAttrSetting(HWND owner, int cad_type_id) {
  try {
    krcad::LibraryFunction dialog(krcad::kDxfLibrary, "bxrSetAttrDlg");
    if (!dialog) return 0;
    return dialog.as<krcad::CadFunction>()(owner, cad_type_id);
  } catch (...) {
    return 0;
  }
}

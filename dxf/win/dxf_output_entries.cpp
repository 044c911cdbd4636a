// DXF output of the current part by dialog: the proposed target, then either
// the save dialog, which writes the file when the user confirms it, or, in an
// embedding host on Windows Vista or later, the hand-over to krout. The
// chosen target is stored for the next proposal only when the file was
// written (or krout started), so the result means "file written".
#include <windows.h>

#include <cstring>
#include <string>

#include "bxrdxf/bxrdxf.h"
#include "bxrbase/settings.h"
#include "bxrbase/strings.h"
#include "dxf_guard.h"
#include "dxf_handover.h"
#include "dxf_host.h"
#include "dxf_output.h"
#include "dxf_save_dialog.h"
#include "dxf_settings.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/window_utils.h"

namespace krdxf {
namespace {

constexpr int kNoOutputRight = 2;  // edit right bit: DXF output not allowed

int output_by_dialog(HWND owner, int cad_type) {
  if (BxrgEditRight(nullptr) & kNoOutputRight) {
    KRResBoxMessageByID(owner, KRRES_S_DXF_NO_RIGHT, KRRES_S_APP_ERROR_CAPTION, MB_ICONSTOP);
    return 0;
  }
  const std::string proposal = ProposeDxfTarget(cad_type);
  // The option word the proposal was made with decides where the target goes.
  const int file_name_option = Settings().fileNameOption;
  std::string target;
  int result = 0;
  if (Host().embedding_host() && KRGetOSMajorVersion() > 5) {
    result = HandOverDxfToKrout(owner, cad_type, proposal);
    target = proposal;
  } else {
    char buffer[kTargetSize] = {};
    bxr_strncpy(buffer, proposal.c_str(), sizeof buffer);
    result = AskDxfTargetFile(owner, buffer) && DxfTargetWritten() ? 1 : 0;
    target = buffer;
  }
  if (!result) return 0;
  StoreDxfTarget(target, file_name_option);
  return result;
}

}  // namespace
}  // namespace krdxf

extern "C" {

int bxrDxfOutbyDlg(HWND owner, int cad_type) {
  return krdxf::Guarded([&] { return krdxf::output_by_dialog(owner, cad_type); });
}

int bxrSetEleToCadDB(HWND owner, int cad_type) { return bxrDxfOutbyDlg(owner, cad_type); }

}  // extern "C"

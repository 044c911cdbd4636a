// The maintenance tool's module entry and its commands: each export takes the
// host window, runs one modal dialog held in a static object (or does one
// small job) and returns an int; no exception leaves an export.
#include <windows.h>

#include <memory>

#include "bxrbase/facade.h"
#include "bxrbase/modelname.h"
#include "bxrtool/bxrtool.h"
#include "bxrtool_res.h"
#include "catalog_dialogs.h"
#include "bxrlayer/browser_cadout.h"
#include "bxrlayer/browser_queries.h"
#include "kr_dialog.h"
#include "bxrlayer/window_utils.h"
#include "matching_dialogs.h"
#include "bxrlayer/session.h"
#include "parts_info_text.h"
#include "setup_dialog.h"
#include "tool_texts.h"
#include "url_dialog.h"
#include "xls_dialog.h"

namespace {

HINSTANCE g_module = nullptr;

std::string Query(int (*get)(char*, int), int size) {
  std::vector<char> buf(static_cast<size_t>(size) + 1);
  get(buf.data(), size);
  return buf.data();
}

// The raw 3D data registration dialog: the maker, the parts and the model
// name of the browser's choice; nothing is stored.
class Reg3DDialog : public krdlg::Dialog {
 public:
  explicit Reg3DDialog(HINSTANCE module) : Dialog(module, IDD_KR3DREG, "CKR3DReg") {}

 protected:
  BOOL OnInitDialog() override {
    SetDlgItemTextA(hwnd(), IDC_REG_MAKER,
                    krtool::NameWithID(Query(bxrGetMakerName, 300), bxrGetMakerID()).c_str());
    SetDlgItemTextA(hwnd(), IDC_REG_PARTS,
                    krtool::NameWithID(Query(bxrGetPartsName, 300), bxrGetCurPartsFolderID()).c_str());
    SetDlgItemTextA(hwnd(), IDC_REG_MODEL, Query(bxrGetPartsModelName, 300).c_str());
    return TRUE;
  }
};

// The command objects live as long as the module.
struct Commands {
  explicit Commands(HINSTANCE module)
      : xls(module), reg3d(module), setup(module), mapping(module), url(module),
        optimize(module), setting(module), rights(module), index_comp(module) {}
  krtool::XlsDialog xls;
  Reg3DDialog reg3d;
  krtool::SetupInfoDialog setup;
  krtool::XmlMappingDialog mapping;
  krtool::UrlEditDialog url;
  krtool::CatalogOptimizeDialog optimize;
  krtool::CatalogSettingDialog setting;
  krtool::AccessRightDialog rights;
  krtool::IndexCompDialog index_comp;
};


std::unique_ptr<Commands> g_commands;

Commands& commands() {
  if (!g_commands) g_commands = std::make_unique<Commands>(g_module);
  return *g_commands;
}

// Runs a command's dialog; no exception leaves the export.
template <typename Run>
int Command(int result, Run run) {
  try {
    run(commands());
  } catch (...) {
  }
  return result;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = instance;
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    g_commands.reset();
  }
  return TRUE;
}

extern "C" {

int KR3D_PartsReg(HWND /*window*/) {
  try {
    commands().reg3d.DoModal(nullptr);
  } catch (...) {
  }
  return 1;
}

int KRUpdateSetupInfo(HWND window) {
  int result = 0;
  Command(0, [&](Commands& c) { result = static_cast<int>(c.setup.DoModal(window)); });
  return result;
}

int KRXMLMapping(HWND /*window*/) {
  return Command(1, [](Commands& c) { c.mapping.DoModal(nullptr); });
}

int bxrCatInfoEditURL(HWND /*window*/) {
  return Command(1, [](Commands& c) { c.url.DoModal(nullptr); });
}

int bxrCatInfoOptimize(HWND /*window*/) {
  return Command(1, [](Commands& c) { c.optimize.DoModal(nullptr); });
}

int bxrCatInfoSetting(HWND /*window*/) {
  return Command(1, [](Commands& c) { c.setting.DoModal(nullptr); });
}

int bxrCatInfoURLToXML(HWND window) {
  MessageBoxA(window, krtool::kNothingDone, "TEST", MB_OK);
  return 0;
}

int bxrCreateBxrEditCatInfoDlg(HWND window) {
  // Access rights are edited only in the local catalog database.
  if (BxrCheckOnLineStatus() == 1) return 0;
  int result = 0;
  Command(0, [&](Commands& c) { result = static_cast<int>(c.rights.DoModal(window)); });
  return result;
}

int bxrPartsIndexComp(HWND /*window*/) {
  return Command(1, [](Commands& c) { c.index_comp.DoModal(nullptr); });
}

int bxrCreateExcel(HWND window) {
  try {
    commands().xls.set_host(window);
    commands().xls.DoModal(nullptr);
    commands().xls.set_host(nullptr);
  } catch (...) {
  }
  return 1;
}

int bxrSetPartsInfoToClipBroad(HWND window) {
  if (!window) return 0;
  try {
    const int row = bxr_CurrentPartsIndex(1, 0);
    const int view = bxr_CurrentDrawView(1, row, 0);
    // The core fills 1024 bytes for each of the two names.
    char start[1024] = {}, end[1024] = {};
    std::string section;
    // Without a current parts row the core still forms a name ("V_-1"):
    // only a row and view that exist have a drawing section.
    if (row >= 0 && view >= 0) bxr_GetSectionNamePair(row, view, start, end);
    if (start[0]) {
      char name[1024] = {};
      bxr_getSectionName(name, start);
      section = name;
    }
    krtool::PartsInfo info;
    info.maker = Query(bxrGetMakerName, 1024);
    info.parts = Query(bxrGetPartsName, 1024);
    info.parts_id = Query(bxrGetCurPartsID, 1024);
    info.model = Query(bxrGetPartsModelName, 300);
    info.view = section;
    const std::string text = krtool::PartsInfoText(info);
    if (!text.empty() && bxrSetClipboardData(window, text.c_str()))
      MessageBoxA(window, krtool::kClipDone, krtool::kClipCaption, MB_OK);
    else
      MessageBoxA(window, krtool::kClipFailed, krtool::kClipCaption, MB_OK | MB_ICONERROR);
  } catch (...) {
  }
  return 1;
}

}  // extern "C"

// DDE insert of the current part into a running AutoCAD LT, AutoCAD or
// ZWCAD+: directly when a conversation opens, else through krout.
#include <windows.h>

#include <cstdint>
#include <string>

#include "bxrbase/modelname.h"
#include "bxrbase/strings.h"
#include "cad_platform.h"
#include "cad_routines.h"
#include "cad_types.h"
#include "dde_conversation.h"
#include "handover_text.h"
#include "krcad/krcad.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/settings.h"

namespace krcad {

bool WriteTempDxf(HWND owner, const LibraryFunction& writer, int cad_type_id, size_t size,
                  std::string* path) {
  *path = FileInFolder(TempFolder(), kTempDxfName, size);
  if (path->empty() || !writer.as<DxfWriter>()(path->c_str(), 1, 0, cad_type_id)) {
    KRResBoxMessageByID(owner, KRRES_S_TEMP_DXF_FAILED, KRRES_S_APP_ERROR_CAPTION,
                        MB_OK | MB_ICONERROR);
    return false;
  }
  return true;
}

}  // namespace krcad

namespace {

constexpr int kNameSize = 256;
constexpr int kModelNameSize = 300;

struct DdeNames {
  std::string service;
  std::string topic;
};

// The DDE ini key of the current CAD type: its row's key, completed by the
// registry value of the row when that is not blank.
std::string dde_key() {
  const krcad::CadTypeRow& row = krcad::CadTypeAt(KRCAD_FindCADType(krcad::CurrentId()));
  char version[kNameSize + 1] = {};
  if (row.reg_path) bxrReadSettingEx(HKEY_CURRENT_USER, row.reg_path, row.reg_value, version, kNameSize);
  return krcad::DDEKey(row.key, version);
}

// The service and topic of the current CAD type from the main ini file.
DdeNames read_names() {
  const std::string key = dde_key();
  char service[kNameSize] = {};
  char topic[kNameSize] = {};
  bxrGetPrivateInifileString("DDESERVICE", key.c_str(), service, sizeof service);
  bxrGetPrivateInifileString("DDETOPIC", key.c_str(), topic, sizeof topic);
  return {service, topic};
}

// Writes the DXF and sends the insert command on the open conversation.
int insert_by_dde(HWND owner, int id, const krcad::LibraryFunction& writer,
                  krcad::DdeConversation* dde) {
  const krcad::LocalTime now = krcad::LocalNow();
  std::string path;
  if (!krcad::WriteTempDxf(owner, writer, id, krcad::kPathSize, &path)) return 0;
  char model[kModelNameSize] = {};
  bxrGetPartsModelName(model, sizeof model);
  std::string command;
  if (!krcad::InsertCommand(krcad::KrcadBlockName(now, model), path, &command) ||
      !dde->Execute(command)) {
    KRResBoxMessageByID(owner, KRRES_S_DDE_SEND_FAILED, KRRES_S_APP_ERROR_CAPTION,
                        MB_OK | MB_ICONERROR);
    return 0;
  }
  return 1;
}

// Writes the DXF and leaves the insert to krout; 1 when krout started.
int start_krout(HWND owner, int id, const krcad::LibraryFunction& writer) {
  std::string path;
  if (!krcad::WriteTempDxf(owner, writer, id, krcad::kPathSize, &path)) return 0;
  const DdeNames names = read_names();
  if (bxrIsStrNullSpace(names.service.c_str()) || bxrIsStrNullSpace(names.topic.c_str())) {
    krcad::ShowDDEError(owner, names.service.c_str(), names.topic.c_str());
    return 0;
  }
  const std::string parameters = krcad::KroutInsertParameters(
      static_cast<int64_t>(reinterpret_cast<intptr_t>(owner)), path, names.service, names.topic);
  return krcad::ShellOpenHidden(owner, krcad::AppFile(krcad::kKroutName), parameters,
                                krcad::AppFolder())
             ? 1
             : 0;
}

}  // namespace

int KRCAD_OutByDDE(HWND owner, int cad_type_id) {
  try {
    krcad::LibraryFunction writer(krcad::kDxfLibrary, krcad::kDxfWriter);
    if (!writer) return 0;
    krcad::DdeConversation dde;
    if (dde.Initialize()) {
      const DdeNames names = read_names();
      dde.Connect(names.service.c_str(), names.topic.c_str());
    }
    if (dde.open()) return insert_by_dde(owner, cad_type_id, writer, &dde);
    // A failed connection is not reported here: krout reports its own.
    dde.Release();
    return start_krout(owner, cad_type_id, writer);
  } catch (...) {
    return 0;
  }
}

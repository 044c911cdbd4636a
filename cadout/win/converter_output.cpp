// Hand-over of the current part to the Dravon CAD's converter: the
// temporary DXF, the parts-information ini beside it, and the converter
// started on the DXF.
#include <windows.h>

#include <cstring>
#include <string>

#include "bxrbase/modelname.h"
#include "cad_platform.h"
#include "cad_routines.h"
#include "handover_text.h"
#include "krcad/krcad.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/browser_cadout.h"

namespace {

constexpr int kTextSize = 1024;
constexpr const char* kSection = "PARTSINFO";

// Writes one key of the parts-information ini; each query gets a cleared
// buffer of its own.
template <typename Query>
void write_key(const std::string& ini, const char* key, Query query) {
  char text[kTextSize];
  std::memset(text, 0, sizeof text);
  query(text);
  WritePrivateProfileStringA(kSection, key, text, ini.c_str());
}

// The catalog information of the current part for the converter, written key
// by key so that other content of the file stays.
void write_parts_info() {
  const std::string ini = krcad::FileInFolder(krcad::TempFolder(), krcad::kPartsInfoName, kTextSize);
  if (ini.empty()) return;
  write_key(ini, "MAKER", [](char* t) { bxrGetMakerName(t, kTextSize); });
  write_key(ini, "PARTSCODE", [](char* t) { bxrGetPartsModelName(t, kTextSize); });
  write_key(ini, "PARTSNAME", [](char* t) { bxrGetHinnMeis(t, kTextSize, "  /  "); });
  write_key(ini, "PARTSURL", [](char* t) { bxrGetCurrentCatURL(t, kTextSize, nullptr, 0); });
}

}  // namespace

int KRCAD_OutByConverter(HWND owner, int cad_type_id) {
  try {
    krcad::LibraryFunction writer(krcad::kDxfLibrary, krcad::kDxfWriter);
    if (!writer) return 0;
    std::string path;
    if (!krcad::WriteTempDxf(owner, writer, cad_type_id, kTextSize, &path)) return 0;
    write_parts_info();
    const std::string converter = krcad::AppFile(krcad::kConverterName);
    if (krcad::ShellOpenHidden(owner, converter, krcad::ConverterParameters(path),
                               krcad::AppFolder()))
      return 1;
    KRResBoxMessageByID(owner, KRRES_S_URL_OPEN_FAILED, KRRES_S_APP_ERROR_CAPTION,
                        MB_OK | MB_ICONERROR, converter.c_str());
    return 0;
  } catch (...) {
    return 0;
  }
}

#include "dxf_output.h"

#include <cstdio>

#include "bxrmodelname.h"
#include "bxrstr.h"
#include "dxf_presets.h"
#include "dxf_settings.h"
#include "kr_port.h"
#include "layer_settings.h"
#include "layer_utils.h"

namespace krdxf {
namespace {

constexpr const char* kSection = "DXFSET";
constexpr const char* kFolderKey = "OUTPATHNAME";
constexpr const char* kFileKey = "OUTFILENAME";
constexpr const char* kMirrorKey = "MIRRORTYPE";
constexpr const char* kAngleKey = "ROTATEANGLE";
constexpr const char* kNoAngle = "0.0";

std::string read_text(const char* key) {
  char text[kTargetSize] = {};
  bxrReadSettingofStr(kSection, key, text, sizeof text);
  return text;
}

}  // namespace

std::string ProposeDxfTarget(int cad_type) {
  SelectDxfPreset(cad_type);
  Settings().fileNameOption = 1;
  LoadDxfOptions();
  std::string proposal;
  if (Settings().fileNameOption & 1) {
    char folder[kTargetSize] = {};
    bxr_strncpy(folder, read_text(kFolderKey).c_str(), sizeof folder);
    bxrAddDirMark(folder, sizeof folder);
    char model[kTargetSize] = {};
    bxrGetPartsModelName(model, sizeof model);
    bxrCheckFileName(model);
    proposal = std::string(folder) + model;
  }
  if (bxrIsStrNullSpace(proposal.c_str())) proposal = read_text(kFileKey);
  if (bxrIsStrNullSpace(proposal.c_str())) proposal = "parts.dxf";
  // The target buffer holds at most 1023 bytes.
  if (proposal.size() >= static_cast<size_t>(kTargetSize)) {
    char cut[kTargetSize];
    bxr_strncpy(cut, proposal.c_str(), sizeof cut);
    proposal = cut;
  }
  return proposal;
}

void StoreDxfTarget(const std::string& target, int file_name_option) {
  if (file_name_option & 1) {
    char folder[kTargetSize] = {};
    bxrgetDirName(target.c_str(), folder, sizeof folder, nullptr, 0);
    bxrWriteSettingofStr(kSection, kFolderKey, folder);
  } else {
    bxrWriteSettingofStr(kSection, kFileKey, target.c_str());
  }
}

DxfSaveOptions MakeDxfSaveOptions(bool mirror_x, bool mirror_y, const char* angle_text) {
  DxfSaveOptions options;
  options.mirror = (mirror_x ? 1 : 0) + (mirror_y ? 2 : 0);
  char text[kAngleTextSize] = {};
  if (angle_text) bxr_strncpy(text, angle_text, sizeof text);
  options.angle_text = text[0] ? text : kNoAngle;
  options.angle = kr_parse_decimal(options.angle_text.c_str(), nullptr);
  return options;
}

DxfSaveOptions LoadDxfSaveOptions() {
  int32_t mirror = 0;
  ReadDxfWord(kSection, kMirrorKey, &mirror);  // 0 when missing
  char text[kAngleTextSize] = {};
  if (bxrReadSettingofStr(kSection, kAngleKey, text, sizeof text) <= 0) text[0] = '\0';
  DxfSaveOptions options = MakeDxfSaveOptions(false, false, text);
  options.mirror = mirror;
  return options;
}

void StoreDxfSaveOptions(const DxfSaveOptions& options) {
  WriteDxfWord(kSection, kMirrorKey, options.mirror);
  bxrWriteSettingofStr(kSection, kAngleKey, options.angle_text.c_str());
}

std::string KroutParameters(intptr_t owner, const std::string& temp_dxf,
                            const std::string& proposal) {
  char head[32];
  std::snprintf(head, sizeof head, "%d %d ", 0, static_cast<int>(owner));
  return std::string(head) + "\"" + temp_dxf + "\" \"" + proposal + "\"";
}

}  // namespace krdxf

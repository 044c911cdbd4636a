#include "dxf_output.h"

#include <cstdio>

#include "bxrbase/modelname.h"
#include "bxrbase/strings.h"
#include "dxf_presets.h"
#include "dxf_settings.h"
#include "kr_port.h"
#include "bxrlayer/settings.h"
#include "bxrlayer/window_utils.h"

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

// One path as a quoted argument of a command line that the C runtime splits.
// A double quote can be no part of a file name and would end the argument
// early (the rest becoming arguments of its own): it is left out. Backslashes
// right before the closing quote are doubled, so they do not escape it; the
// trail byte of a double-byte character is no backslash. A lead byte without
// its trail byte is left out as well: the runtime would take the next byte,
// a quote, as its trail.
std::string quoted_argument(const std::string& path) {
  std::string out = "\"";
  size_t slashes = 0;  // backslashes at the end of out, trail bytes not counted
  for (size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (c == '"') continue;
    if (bxrIsTwoByteChar(static_cast<unsigned char>(c))) {
      if (i + 1 < path.size() && path[i + 1] != '"' && path[i + 1] != 0) {
        out += c;
        out += path[++i];
        slashes = 0;
      }
      continue;
    }
    out += c;
    slashes = c == '\\' ? slashes + 1 : 0;
  }
  out.append(slashes, '\\');
  return out + "\"";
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
  return std::string(head) + quoted_argument(temp_dxf) + " " + quoted_argument(proposal);
}

}  // namespace krdxf

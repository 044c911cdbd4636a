// The IGES and STEP export flow over the layer's settings and the core's
// model name and path helpers.
#include "export_flow.h"

#include <cstring>
#include <vector>

#include "bxrbase/modelname.h"
#include "bxrbase/strings.h"
#include "kr3d_sink.h"
#include "bxrlayer/settings.h"
#include "bxrlayer/window_utils.h"

namespace kr3d {
namespace {

// Room for the current part's model name before it is appended to the folder.
constexpr int kModelNameSize = 1024;

// IGES paths get 1024-byte buffers and STEP paths 260, matching kIgesPathSize and kStepPathSize.
int PathSize(FileKind kind) { return kind == FileKind::Iges ? kIgesPathSize : kStepPathSize; }

// Fills buf (size bytes) with the suggested path.
void FillSuggestedPath(FileKind kind, char* buf, int size) {
  // Zeroing first means a missing setting leaves an empty folder, and the terminator on the next
  // lines guards a setting that fills the buffer.
  std::memset(buf, 0, static_cast<size_t>(size));
  bxrReadSettingofStr(kFolderSection, FolderValueName(kind), buf, size);
  buf[size - 1] = '\0';
  bxrAddDirMark(buf, size);  // nothing is added to a blank folder
  char model[kModelNameSize] = {};
  bxrGetPartsModelName(model, sizeof model);
  // The model name is turned into a file name before it is appended.
  bxrCheckFileName(model);
  const size_t used = std::strlen(buf);
  // The copy is limited to the room left after the folder. For example, folder "C:\out" becomes
  // "C:\out\" and then the model name is appended to it.
  bxr_strncpy(buf + used, model, size - static_cast<int>(used));
}

}  // namespace

const char* FolderValueName(FileKind kind) {
  return kind == FileKind::Iges ? "IGESOUTPN" : "STEPOUTPN";
}

std::string SuggestedPath(FileKind kind) {
  std::vector<char> buf(static_cast<size_t>(PathSize(kind)));
  FillSuggestedPath(kind, buf.data(), static_cast<int>(buf.size()));
  return buf.data();
}

int ExportParts(FileKind kind, void* owner, ShapeExporter& exporter) {
  // When nothing is collected, the function returns before any dialog opens.
  if (exporter.Collect() <= 0) return 0;
  const int size = PathSize(kind);
  std::vector<char> path(static_cast<size_t>(size));
  FillSuggestedPath(kind, path.data(), size);
  const Sink& sink = CurrentSink();
  if (!sink.save_dialog) return 0;
  const bool iges = kind == FileKind::Iges;
  if (sink.save_dialog(owner, iges ? "igs" : "stp,step", path.data(), size,
                       iges ? 0x2u : 0x802u) <= 0)
    return 0;
  // Re-terminates the path because the dialog wrote into the buffer.
  path[static_cast<size_t>(size) - 1] = '\0';
  if (bxrIsStrNullSpace(path.data())) return 0;
  std::vector<char> folder(static_cast<size_t>(size)), name(static_cast<size_t>(size));
  // Only the folder part is stored, so the next suggested path starts there with the then-current
  // model name.
  bxrgetDirName(path.data(), folder.data(), size, name.data(), size);
  bxrWriteSettingofStr(kFolderSection, FolderValueName(kind), folder.data());
  return exporter.Write(kind, path.data());
}

}  // namespace kr3d

// Writing the solids of the 3D view to an IGES or STEP file that the user
// names: the suggested path (the folder used last for that kind and the
// current part's model name), the save dialog, the remembered folder and the
// write. The shapes and the writer come through an exporter, so the flow is
// the same for the view window, the tests and the benchmark.
#pragma once

#include <string>

namespace kr3d {

enum class FileKind { Iges, Step };

// Path buffers of the two exports.
constexpr int kIgesPathSize = 1024;
constexpr int kStepPathSize = 260;

class ShapeExporter {
 public:
  virtual ~ShapeExporter() = default;
  // Collects the shapes to write; their number.
  virtual int Collect() = 0;
  // Writes the collected shapes; 1 when the file was written, else 0.
  virtual int Write(FileKind kind, const char* path) = 0;
};

// Settings section and value names of the remembered folders.
constexpr const char* kFolderSection = "KR3D";
const char* FolderValueName(FileKind kind);

// The suggested path of an export of that kind.
std::string SuggestedPath(FileKind kind);

// The whole export: nothing collected gives 0 without a dialog; a cancelled
// or blank dialog gives 0; otherwise the chosen folder is remembered and the
// writer's result returned.
int ExportParts(FileKind kind, void* owner, ShapeExporter& exporter);

}  // namespace kr3d

/*
 * Holds the folder and name of the last previewed file in two file-wide buffers, and copies the
 * preview drawing's selected elements into another drawing. The bxr element getters read the
 * current draw data and the adders write to it. Copying therefore switches the current drawing
 * between the preview and the target for each element, and the target is left current at the end.
 */
#include "dxf_preview.h"

#include <cstring>
#include <string>

#include "bxrbase/element_types.h"
#include "bxrbase/facade.h"
#include "bxrbase/strings.h"
#include "bxrbase/program_records.h"

namespace krdxf {
namespace {

char g_folder[kPreviewNameSize];
char g_name[kPreviewNameSize];

bool any_selected() {
  // Counts over the current drawing, so the caller must make the preview current first.
  const int n = bxr_geteledata_count();
  for (int i = 0; i < n; ++i)
    if (bxr_geteledata_status(i) == 1) return true;
  return false;
}

// Appends element i of the current drawing, moved by (-ox, -oy), to the
// drawing `target`, which is current afterwards.
void copy_element(int i, double ox, double oy, uint64_t target) {
  const int type = bxr_geteledata_type(i);
  const int colour = bxr_geteledata_color(i);
  const int line_type = bxr_geteledata_linetype(i);
  double v[8] = {};
  switch (type) {
    case BXR_ELE_LINE:
      bxr_getline(i, &v[0], &v[1], &v[2], &v[3]);
      // The target becomes current between the read and the add; the caller switches back to the
      // preview before the next element.
      bxrgSetCurrentDrawDataByID(target);
      // For example, a line from (10,5) to (20,5) with origin (10,5) becomes (0,0) to (10,0).
      bxr_addline(colour, line_type, v[0] - ox, v[1] - oy, v[2] - ox, v[3] - oy);
      break;
    case BXR_ELE_POINT:
      bxr_getpoint(i, &v[0], &v[1]);
      bxrgSetCurrentDrawDataByID(target);
      bxr_addpoint(colour, v[0] - ox, v[1] - oy);
      break;
    case BXR_ELE_CIRCLE:
      bxr_getcircle(i, &v[0], &v[1], &v[2]);
      bxrgSetCurrentDrawDataByID(target);
      // Only the centre is moved; the radius and any angles are kept as they are.
      bxr_addcircle(colour, line_type, v[0] - ox, v[1] - oy, v[2]);
      break;
    case BXR_ELE_ARC:
      bxr_getarc(i, &v[0], &v[1], &v[2], &v[3], &v[4]);
      bxrgSetCurrentDrawDataByID(target);
      bxr_addarc(colour, line_type, v[0] - ox, v[1] - oy, v[2], v[3], v[4]);
      break;
    case BXR_ELE_ELLIPSE:
      bxr_getellcir(i, &v[0], &v[1], &v[2], &v[3], &v[4]);
      bxrgSetCurrentDrawDataByID(target);
      bxr_addellcir(colour, line_type, v[0] - ox, v[1] - oy, v[2], v[3], v[4]);
      break;
    case BXR_ELE_ELLARC:
      bxr_getellarc(i, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
      bxrgSetCurrentDrawDataByID(target);
      bxr_addellarc(colour, line_type, v[0] - ox, v[1] - oy, v[2], v[3], v[4], v[5], v[6]);
      break;
    default:
      break;  // texts are not taken
  }
}

}  // namespace

const char* PreviewedFolder() { return g_folder; }
const char* PreviewedName() { return g_name; }

void ClearPreviewedFile() {
  std::memset(g_folder, 0, sizeof g_folder);
  std::memset(g_name, 0, sizeof g_name);
}

// The extension is looked for only in the file name: a dot in a folder's
// name never cuts the path.
int SplitPreviewFileName(const char* path) {
  ClearPreviewedFile();
  if (!path) return 0;
  const size_t length = std::strlen(path);
  // Both buffers are one byte longer than the path, so neither part can overflow them.
  std::string folder(length + 1, '\0'), name(length + 1, '\0');
  const int size = static_cast<int>(length + 1);
  // When splitting fails, the whole path becomes the folder and the name stays empty.
  if (bxrgetDirName(path, folder.data(), size, name.data(), size) < 0) folder = path;
  name.resize(std::strlen(name.c_str()));
  const size_t dot = name.rfind('.');
  // For example, "C:\a.b\part.v1.dxf" keeps the name "part.v1".
  if (dot != std::string::npos) name.resize(dot);
  bxr_strncpy(g_folder, folder.c_str(), sizeof g_folder);
  return bxr_strncpy(g_name, name.c_str(), sizeof g_name);
}

int CopySelectedPreviewElements(uint64_t preview, const std::function<uint64_t()>& new_target) {
  bxrgSetCurrentDrawDataByID(preview);
  if (!any_selected()) return 0;
  // The callback may change the current drawing, so the preview is made current again afterwards.
  const uint64_t target = new_target ? new_target() : 0;
  // Without a drawing of its own to take them into, nothing is copied (the
  // preview would otherwise be the target).
  if (target == 0 || target == preview) return 0;
  bxrgSetCurrentDrawDataByID(preview);
  const int count = bxr_geteledata_count();
  double ox = 0.0, oy = 0.0;
  // The origin is read from the preview, which is current at this point.
  bxr_GetEledata_Org(&ox, &oy);
  for (int i = 0; i < count; ++i) {
    bxrgSetCurrentDrawDataByID(preview);
    if (bxr_geteledata_status(i) != 1) continue;
    copy_element(i, ox, oy, target);
  }
  // The target is made current even when no selected element was of a copied type.
  bxrgSetCurrentDrawDataByID(target);
  return 1;
}

}  // namespace krdxf

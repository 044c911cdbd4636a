// The DXF writer: one drawing of the core (a DrawData with its element
// store) as an ASCII DXF file of version AC1012, with every element that
// shares a common-attribute code in one GROUP and two title texts under the
// drawing; and a part with every part it references, each to its own file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bxrdxf/bxrdxf.h"
#include "bxrbase/data_records.h"
#include "dxf_stream.h"

struct EleData;

namespace krdxf {

// Line ends of the files written next: CR LF when the flag is exactly 1,
// LF otherwise. Every entry sets it before writing.
void SetDxfLineEnd(int flag);
bool DxfLineEndIsCrLf();

// Writes the drawing; 1 when the whole file was written, else 0 (also for
// edit right bit value 2, a missing path or drawing).
int WriteDrawingDxf(const char* path, DrawData* dd);
// The current draw data of the current data context, with the line-end flag.
int WriteCurrentDrawingDxf(const char* path, int flag);
// The draw data `id` of the current data context.
int WriteDrawingDxfByID(const char* path, int flag, uint64_t id);
// The drawing of view `view` (0: the current draw data) to path, then, for
// each part the current part references, its drawing of the referenced row
// into "<path>files\<product>_<model>.dxf", recursively. Returns the result
// of the main file.
int WriteDxfWithReferencedParts(uint64_t view, const char* path, int flag, int row, double angle,
                                int mirror);

// ---- Inside the writer ------------------------------------------------------

// Buffers of the titles: model name, catalog path and the title texts.
constexpr int kTitleSize = 1200;
constexpr int kNameFieldSize = 300;  // maker and product name of the parts data
// The first entity's handle when the line-type table holds only its own
// records; each line type of the settings that the table lacks adds one.
constexpr uint32_t kFirstEntityHandle = 39;
constexpr uint32_t kHandSeedBase = 1044;

// The drawing's extents widened by 20 on every side and by the two title
// lines below.
struct DxfFrame {
  double x0, y0, x1, y1;
};

// The GROUP objects take the handles after the four dictionary objects, in
// list order. A group's members are its entities in file order: the first
// is `first`, each next one found through DxfPlan::next_member (entity k has
// the handle first_entity_handle + k).
struct DxfGroup {
  int32_t code;
  uint32_t first;
  uint32_t last;
};

// What one file will hold, decided before its first byte is written.
struct DxfPlan {
  DrawData* dd = nullptr;
  EleData* store = nullptr;
  int element_count = 0;
  DxfFrame frame{};
  double min_y = 0.0;                // the untranslated minimum, for the titles
  double origin_x = 0.0, origin_y = 0.0;
  size_t entity_count = 0;           // elements written, in store order
  std::vector<DxfGroup> groups;       // in order of first appearance of the code
  // Per entity, the next entity of its group; kNoMember after a group's last.
  std::vector<uint32_t> next_member;
  static constexpr uint32_t kNoMember = UINT32_MAX;
  std::vector<std::string> titles;    // none, the first, or both
  // Line-type names the entities use that the line-type table lacks; each
  // gets a record of its own (without dashes) after the table's own.
  std::vector<std::string> extra_line_types;
  uint32_t first_entity_handle = kFirstEntityHandle;
  uint32_t hand_seed = 0;
  // $DWGCODEPAGE: the code page the texts are written in ("ANSI_932").
  std::string code_page;
  // Every number the file would carry is finite.
  bool finite = true;
};

class DxfHandles {
 public:
  uint32_t Next() { return next_++; }
  uint32_t Peek() const { return next_; }

 private:
  uint32_t next_ = 1;
};

// Fills the plan of the drawing; false without draw data or element store.
bool MakePlan(DrawData* dd, DxfPlan* plan);
// The $DWGCODEPAGE value of a multibyte code page: "ANSI_932" and so on;
// single-byte texts (no code page set) are taken as "ANSI_1252".
std::string DxfCodePageName(int codepage);
// Whether the line-type table holds a record of this name.
bool DxfLineTypeHasRecord(const char* name);
void WriteHeader(DxfStream& out, const DxfPlan& plan);
void WriteTables(DxfStream& out, DxfHandles& handles, const DxfPlan& plan);
void WriteBlocks(DxfStream& out, DxfHandles& handles);
void WriteEntities(DxfStream& out, DxfHandles& handles, const DxfPlan& plan);
void WriteObjects(DxfStream& out, DxfHandles& handles, const DxfPlan& plan);
// "  5" (or the given code line) and the next handle, then the markers.
uint32_t WriteHandlePair(DxfStream& out, DxfHandles& handles, std::string_view code = "  5");
void BeginSection(DxfStream& out, const char* name);
void EndSection(DxfStream& out);

}  // namespace krdxf

// The two records the data edit window keeps as grid item data, a variable
// (VarData) and a parts row's attributes (PartsDataAttr), in the forms the
// editor works with: value copies for the table model and the writers, and
// deep copies in the core's own allocation for the grid, released by the
// core's free operations.
#pragma once

#include <string>

#include "bxrbase/data_records.h"
#include "bxrgrid/bxrgrid_types.h"

namespace kredit {

// A core text as a string; a missing text is empty.
inline std::string TextOrEmpty(const char* p) { return p ? std::string(p) : std::string(); }

// The fields of a variable that the editor reads and writes.
struct VarRecord {
  int type = 0;
  int id = -1;
  int mode = 0;
  int visible = 0;
  int referStatus = 0;
  int referPartsID = 0;
  int referVarID = 0;
  int referListMode = 0;
  int unitStepMode = 0;
  std::string unitFormat, title, prefix, suffix, calcFunc, attentionMsg;
  std::string stepText, minExpr, maxExpr, minOperator, maxOperator;
};

// The fields of a parts row's attribute block.
struct RowAttr {
  int invisible = 0;
  int partsID = 0;
  std::string sectionName, section3DName, viewDigits, thirdField;
};

VarRecord RecordFromVarData(const VarData& var);
RowAttr AttrFromPartsData(const PartsDataAttr& attr);

// An empty variable record: all zero, ID -1, every text empty.
void VarRecordInit(VarData* var);
// An empty attribute block: all zero, no current view, every text empty.
void PartsAttrInit(PartsDataAttr* attr);

// Deep copies into zeroed records. A variable copy carries everything but
// the question entries, which the grid keeps as the header cell's list texts.
void CopyVarData(VarData* to, const VarData& from);
void CopyPartsAttr(PartsDataAttr* to, const PartsDataAttr& from);

// The grid's item-data callback for both records: code 1 deep-copies when the
// block and the source both have the size of one of the records, code 2
// releases the record's texts. The kind is told by the size.
int KR_GRID_CALLBACK ItemDataProc(int code, void* data, int size, const void* source, int source_size);

}  // namespace kredit

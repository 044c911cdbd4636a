// Value copies and deep copies of the variable record and the parts-row
// attribute block.
#include "records.h"

#include <cstring>

#include "bxrbase/strings.h"

namespace kredit {
namespace {

// A copy in the core's allocation, so that the core's free operations
// release it; a missing text stays missing.
char* dup(const char* p) { return p ? bxrsetstr(nullptr, p) : nullptr; }
// A core-allocated empty text, so initialised records hold no null texts and the core's free can
// release every field.
char* empty_text() { return bxrsetstr(nullptr, ""); }

// Numbers are copied as values and every text is duplicated, so the copy shares no text memory
// with from.
void copy_entry(QuestionEntry* to, const QuestionEntry& from) {
  to->number = from.number;
  to->noShow = from.noShow;
  to->rawText = dup(from.rawText);
  to->value = dup(from.value);
  to->modelTitle = dup(from.modelTitle);
  to->description = dup(from.description);
}

}  // namespace

// Makes a value copy in which null texts become empty strings. name, reservedText, opShowIndex and
// the question's cached values and entry are not carried over.
VarRecord RecordFromVarData(const VarData& v) {
  VarRecord r;
  r.type = v.type;
  r.id = v.id;
  r.mode = v.mode;
  r.visible = v.visible;
  r.referStatus = v.referStatus;
  r.referPartsID = v.referPartsID;
  r.referVarID = v.referVarID;
  r.referListMode = v.referListMode;
  r.unitStepMode = v.question.unitStepMode;
  r.unitFormat = TextOrEmpty(v.unitFormat);
  r.title = TextOrEmpty(v.title);
  r.prefix = TextOrEmpty(v.prefix);
  r.suffix = TextOrEmpty(v.suffix);
  r.calcFunc = TextOrEmpty(v.calcFunc);
  r.attentionMsg = TextOrEmpty(v.attentionMsg);
  r.stepText = TextOrEmpty(v.question.stepText);
  r.minExpr = TextOrEmpty(v.question.minExpr);
  r.maxExpr = TextOrEmpty(v.question.maxExpr);
  r.minOperator = TextOrEmpty(v.question.minOperator);
  r.maxOperator = TextOrEmpty(v.question.maxOperator);
  return r;
}

RowAttr AttrFromPartsData(const PartsDataAttr& a) {
  RowAttr r;
  r.invisible = a.invisible;
  r.partsID = a.partsID;
  r.sectionName = TextOrEmpty(a.sectionName);
  r.section3DName = TextOrEmpty(a.section3DName);
  // viewDigits is a fixed array that may be filled completely with no terminator, so strnlen
  // bounds the read to the array.
  r.viewDigits = std::string(a.views.viewDigits, strnlen(a.views.viewDigits, sizeof a.views.viewDigits));
  r.thirdField = TextOrEmpty(a.thirdField);
  return r;
}

// Zeroing first leaves every field not set below, including the whole question block, at zero or
// null.
void VarRecordInit(VarData* v) {
  std::memset(v, 0, sizeof *v);
  v->id = -1;
  v->unitFormat = empty_text();
  v->reservedText = empty_text();
  v->name = empty_text();
  v->title = empty_text();
  v->prefix = empty_text();
  v->suffix = empty_text();
  v->calcFunc = empty_text();
  v->attentionMsg = empty_text();
}

void PartsAttrInit(PartsDataAttr* a) {
  std::memset(a, 0, sizeof *a);
  a->views.currentView = -1;
  a->sectionName = empty_text();
  a->section3DName = empty_text();
  a->thirdField = empty_text();
}

// to is zeroed, not freed, so it should hold nothing that still needs release; fields not listed
// below stay zero or null.
void CopyVarData(VarData* to, const VarData& from) {
  std::memset(to, 0, sizeof *to);
  to->type = from.type;
  to->id = from.id;
  to->mode = from.mode;
  to->visible = from.visible;
  to->opShowIndex = from.opShowIndex;
  to->referStatus = from.referStatus;
  to->referPartsID = from.referPartsID;
  to->referVarID = from.referVarID;
  to->referListMode = from.referListMode;
  to->unitFormat = dup(from.unitFormat);
  to->reservedText = dup(from.reservedText);
  to->name = dup(from.name);
  to->title = dup(from.title);
  to->prefix = dup(from.prefix);
  to->suffix = dup(from.suffix);
  to->calcFunc = dup(from.calcFunc);
  to->attentionMsg = dup(from.attentionMsg);
  const QuestionData& q = from.question;
  QuestionData& c = to->question;
  c.noResetStatus = q.noResetStatus;
  c.unitStepMode = q.unitStepMode;
  c.cachedMax = q.cachedMax;
  c.cachedMin = q.cachedMin;
  c.stepText = dup(q.stepText);
  // The current question entry is deep-copied too, with its number, noShow flag and four texts.
  copy_entry(&c.current, q.current);
  c.rawText = dup(q.rawText);
  c.maxExpr = dup(q.maxExpr);
  c.minExpr = dup(q.minExpr);
  c.maxOperator = dup(q.maxOperator);
  c.minOperator = dup(q.minOperator);
}

void CopyPartsAttr(PartsDataAttr* to, const PartsDataAttr& from) {
  std::memset(to, 0, sizeof *to);
  to->invisible = from.invisible;
  to->partsID = from.partsID;
  to->sectionName = dup(from.sectionName);
  to->section3DName = dup(from.section3DName);
  // views is a plain value block and is copied whole by assignment.
  to->views = from.views;
  to->thirdField = dup(from.thirdField);
}

// The record kind is told apart only by size. Copy returns 1 on success, and 0 when data or source
// is missing, the sizes differ, or the size matches neither record.
int KR_GRID_CALLBACK ItemDataProc(int code, void* data, int size, const void* source,
                                  int source_size) {
  if (!data) return 0;
  if (code == GRID_ITEMDATA_COPY) {
    if (!source || source_size != size) return 0;
    if (size == static_cast<int>(sizeof(VarData))) {
      CopyVarData(static_cast<VarData*>(data), *static_cast<const VarData*>(source));
      return 1;
    }
    if (size == static_cast<int>(sizeof(PartsDataAttr))) {
      CopyPartsAttr(static_cast<PartsDataAttr*>(data), *static_cast<const PartsDataAttr*>(source));
      return 1;
    }
    return 0;
  }
  if (code == GRID_ITEMDATA_RELEASE) {
    if (size == static_cast<int>(sizeof(VarData))) bxrVarData_Free(static_cast<VarData*>(data));
    else if (size == static_cast<int>(sizeof(PartsDataAttr)))
      bxrPartsDataAttr_Free(static_cast<PartsDataAttr*>(data));
    // Release reports success even for a size that matches neither record, in which case nothing
    // is freed.
    return 1;
  }
  return 0;
}

}  // namespace kredit

// The changes the row dialogs make to the list.
#include "row_edit.h"

namespace krpartslist {

namespace {
// The two blanks before the count match the count cells that ReadOneRow writes from a sheet.
std::string CountCell(const std::string& typed) { return "  " + typed; }

// Only the displayed cells change here; the record's own maker and model text is set by the
// callers.
void SetCells(PartsList* list, int row, const RowFields& f) {
  SetRowCellByKey(list, row, "CPARTSCODE", f.code.c_str());
  SetRowCellByKey(list, row, "HINNMEI", f.hinnmei.c_str());
  SetRowCellByKey(list, row, "COUNT", CountCell(f.count).c_str());
  SetRowCellByKey(list, row, "ZUBAN", f.zuban.c_str());
  SetRowCellByKey(list, row, "BIKOU", f.bikou.c_str());
  SetRowCellByKey(list, row, "MAKERNAME", f.maker.c_str());
  SetRowCellByKey(list, row, "MAKERPARTSCODE", f.model.c_str());
}

// A text line shows only its code and, in the model column, the label (empty when null); the other
// five cells are emptied.
void SetTextLineCells(PartsList* list, int row, const std::string& code, const char* label) {
  SetRowCellByKey(list, row, "CPARTSCODE", code.c_str());
  SetRowCellByKey(list, row, "MAKERPARTSCODE", label ? label : "");
  for (const char* key : {"HINNMEI", "COUNT", "ZUBAN", "BIKOU", "MAKERNAME"})
    SetRowCellByKey(list, row, key, "");
}
}  // namespace

// Titles are appended in maker, model, count order, with a blank before each one but the first.
// Example: with only model and count missing, the result is the model title, a blank, then the
// count title.
std::string MissingRequiredFields(const RowFields& fields, const std::string& maker_title,
                                  const std::string& model_title, const std::string& count_title) {
  std::string out;
  auto add = [&out](const std::string& title) { out += out.empty() ? title : " " + title; };
  if (IsBlankText(fields.maker.c_str())) add(maker_title);
  if (IsBlankText(fields.model.c_str())) add(model_title);
  if (ParseNumber(fields.count.c_str()) < 1) add(count_title);
  return out;
}

int FindOtherRow(const PartsList* list, const RowFields& fields, int skip) {
  // Without both a maker and a model, no row can count as a duplicate.
  if (!list || IsBlankText(fields.maker.c_str()) || IsBlankText(fields.model.c_str())) return -1;
  for (int i = 0; i < list->RowCount(); ++i) {
    const KRCommPartsRow* record = list->Record(i);
    if (i == skip || !record) continue;
    if (SameNameIgnoringCase(RowText(record, kMakerName), fields.maker.c_str()) &&
        SameNameIgnoringCase(RowText(record, kMakerPartsCode), fields.model.c_str()))
      return i;
  }
  return -1;
}

int AddRowFromFields(PartsList* list, const RowFields& fields, const char* text_label) {
  if (!list) return -1;
  KRCommPartsRow* record = RowNew();
  // The maker number starts at 0. A text line leaves maker and model unset in the record.
  bool ok = record && RowSetMakerId(record, 0);
  if (ok && !fields.text_line)
    ok = RowSetText(record, kMakerName, fields.maker.c_str()) &&
         RowSetText(record, kMakerPartsCode, fields.model.c_str());
  const int selected = list->Selected();
  // The row goes right after the selection, or at the end when Selected() is negative. Example:
  // with row 2 selected, the new row goes in at 3.
  const int row = ok ? list->InsertRow(selected >= 0 ? selected + 1 : list->RowCount(), record) : -1;
  // A record that was never inserted is not owned by the list, so it is deleted here.
  if (row < 0) {
    RowDelete(record);
    return -1;
  }
  // The flag (1 for a text line, 0 for a part) is set only once the insertion has succeeded.
  record->flag = fields.text_line ? 1 : 0;
  list->MarkModified();
  list->Select(row);
  if (fields.text_line)
    SetTextLineCells(list, row, fields.code, text_label);
  else
    SetCells(list, row, fields);
  // The rows are renumbered last, once the new row and its cells are in place.
  RenumberRows(list);
  return row;
}

void OverwriteRowFromFields(PartsList* list, int row, const RowFields& fields) {
  KRCommPartsRow* record = list ? list->Record(row) : nullptr;
  if (!record) return;
  SetCells(list, row, fields);
  RowSetText(record, kMakerName, fields.maker.c_str());
  RowSetText(record, kMakerPartsCode, fields.model.c_str());
  // An overwritten row becomes a part even if it was a text line before.
  record->flag = 0;
  list->MarkModified();
}

void ApplyFieldsToRow(PartsList* list, int row, const RowFields& fields, const char* text_label) {
  KRCommPartsRow* record = list ? list->Record(row) : nullptr;
  if (!record) return;
  // The flag and the modified mark are set before the branch, so both kinds of row record the
  // change.
  record->flag = fields.text_line ? 1 : 0;
  list->MarkModified();
  if (fields.text_line) {
    SetTextLineCells(list, row, fields.code, text_label);
    // A text line carries no part data, so maker, model, parts ID and link are emptied and the
    // maker number is reset.
    for (int field : {kMakerName, kMakerPartsCode, kPartsId, kMakerInfoLink})
      RowSetText(record, field, "");
    RowSetMakerId(record, 0);
    return;
  }
  // The old cells must be read before SetCells overwrites them, because they decide below which
  // IDs are stale.
  const std::string old_maker = list->Cell(row, kColMakerName);
  const std::string old_model = list->Cell(row, kColMakerPartsCode);
  SetCells(list, row, fields);
  RowSetText(record, kMakerName, fields.maker.c_str());
  RowSetText(record, kMakerPartsCode, fields.model.c_str());
  // The comparison ignores letter case, so changing "abc" to "ABC" keeps the maker number, link
  // and parts ID.
  if (!SameNameIgnoringCase(old_maker.c_str(), fields.maker.c_str())) {
    RowSetMakerId(record, 0);
    RowSetText(record, kMakerInfoLink, "");
    RowSetText(record, kPartsId, "");
  }
  if (!SameNameIgnoringCase(old_model.c_str(), fields.model.c_str())) {
    RowSetText(record, kPartsId, "");
    RowSetText(record, kMakerInfoLink, "");
  }
}

}  // namespace krpartslist

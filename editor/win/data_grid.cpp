// The grid of the data edit window: filled from the table model, read back
// into it, given the identities the writer made, and the reference cells.
#include <cstring>
#include <string>
#include <vector>

#include "bxrbase/context.h"
#include "bxrbase/data_records.h"
#include "bxrgrid/bxrgrid.h"
#include "bxrbase/strings.h"
#include "dialog_support.h"
#include "editor_win.h"
#include "krres_ids.h"
#include "bxrlayer/readdraw.h"
#include "records.h"

namespace kredit {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

// Hands the grid a deep copy of a variable record or an attribute block; the
// grid owns its texts from then on.
void attach_var(HWND grid, int line, int pos, const VarData& var) {
  // The record is deep-copied first, so the grid's item shares no texts with the record held in
  // the current data.
  VarData copy;
  CopyVarData(&copy, var);
  // Only when the grid refuses the item is the copy released here; on success its texts are left
  // to the grid, with ItemDataProc handed over alongside.
  if (!bxrSetCellItemData(grid, line, pos, &copy, sizeof copy, ItemDataProc)) bxrVarData_Free(&copy);
}

void attach_attr(HWND grid, int line, int pos, const PartsDataAttr& attr) {
  PartsDataAttr copy;
  CopyPartsAttr(&copy, attr);
  // Same ownership rule as attach_var: a refused attribute copy is released at once, and an
  // accepted one stays with the grid.
  if (!bxrSetCellItemData(grid, line, pos, &copy, sizeof copy, ItemDataProc))
    bxrPartsDataAttr_Free(&copy);
}

void set_refer_id(HWND grid, int line, int pos, int id) {
  // A bare int with no item procedure; GridItem<int> later recognises it only by its size, which
  // is how GridToTable and DataEditRefreshReference tell reference ids from other items.
  bxrSetCellItemData(grid, line, pos, &id, sizeof id, nullptr);
}

}  // namespace

void FillGrid(HWND grid, const EditTable& t, int lang_id) {
  // Records are attached only when the current data's counts match the table exactly: a data with
  // 5 rows and 3 variables feeds a 5-by-3 table, but one extra variable in the table leaves every
  // header cell and row cell without a record.
  const bxrcurrentdb* db = bxrGetCurrentDB();
  const bxrdata* d = db ? &db->data : nullptr;
  // Records come from the data only when the table was made from it.
  const bool from_data = d && d->loaded && d->rowCount == static_cast<int>(t.rows.size()) &&
                         d->varCount == static_cast<int>(t.vars.size()) && d->rows &&
                         (d->vars || d->varCount == 0);
  const int nv = static_cast<int>(t.vars.size()), nr = static_cast<int>(t.rows.size());
  bxrSetNewGridWithIndex(grid, 0, nr, nv, 1, 1, lang_id);
  bxrSetFuncKeyStatus(grid, 19);
  bxrSetCellSelListType(grid, 1, 1, GRID_LIST_CELL);
  bxrSetCellEditMode(grid, 1, 1, GRID_EDIT_BOX);
  bxrSetCellText(grid, 1, 1, t.modelTemplate.c_str());
  SetCellTextFromResource(grid, 0, 1, KRRES_S_ED_TEMPLATE_LABEL);
  for (int v = 0; v < nv; ++v) {
    const int pos = kHeaderCells + v;
    bxrSetCellEditMode(grid, 1, pos, GRID_EDIT_BOX);
    bxrSetCellText(grid, 1, pos, t.vars[v].name.c_str());
    // Index v addresses d->vars directly, which the count check above keeps in range.
    if (from_data) attach_var(grid, 1, pos, d->vars[v]);
    // The variable's entries become the list texts of its header cell, and GridToTable reads them
    // back with GridListTexts.
    for (const std::string& e : t.vars[v].entries) bxrAddCellText(grid, 1, pos, e.c_str());
  }
  for (int r = 0; r < nr; ++r) {
    const int line = kHeaderLines + r;
    bxrSetCellEditMode(grid, line, 1, GRID_EDIT_BOX);
    bxrSetCellText(grid, line, 1, t.rows[r].name.c_str());
    if (from_data) attach_attr(grid, line, 1, d->rows[r].attr);
    for (int v = 0; v < nv; ++v) {
      const int pos = kHeaderCells + v;
      const TableCell& c = t.cell(r, v);
      bxrSetCellSelListType(grid, line, pos, GRID_LIST_CELL);
      // A cell with choices becomes a combo over those choices; one without them stays a plain
      // edit box.
      bxrSetCellEditMode(grid, line, pos, c.choices.empty() ? GRID_EDIT_BOX : GRID_EDIT_COMBO);
      bxrSetCellText(grid, line, pos, c.text.c_str());
      // Only cells whose referID holds a value get an int item; the others keep no item data.
      if (c.referID) set_refer_id(grid, line, pos, *c.referID);
      for (const std::string& choice : c.choices) bxrAddCellText(grid, line, pos, choice.c_str());
    }
  }
  bxrSetRowWidth(grid, 0, 30);
  bxrSetRowWidth(grid, 1, 160);
  // Mode 3 takes each cell's stored reference id as the lookup key, and changed is 0; for a
  // referring variable, a cell whose id is no longer found loses its id and text.
  for (int v = 0; v < nv; ++v) DataEditRefreshReference(grid, 3, kHeaderCells + v, 0);
}

EditTable GridToTable(HWND grid) {
  EditTable t;
  t.modelTemplate = GridCellText(grid, 1, 1);
  // Mirrors FillGrid: the grid's row count gives the variable positions and its column count the
  // data lines, each less its header cells.
  const int nv = bxrGetRowCount(grid) - kHeaderCells, nr = bxrGetColCount(grid) - kHeaderLines;
  for (int v = 0; v < nv; ++v) {
    const int pos = kHeaderCells + v;
    TableVar tv;
    tv.name = GridCellText(grid, 1, pos);
    // A header cell without an item of VarData's size leaves tv.record unset, as happens when
    // FillGrid ran without matching data.
    if (const VarData* var = GridItem<VarData>(grid, 1, pos)) tv.record = RecordFromVarData(*var);
    tv.entries = GridListTexts(grid, 1, pos);
    t.vars.push_back(std::move(tv));
  }
  for (int r = 0; r < nr; ++r) {
    const int line = kHeaderLines + r;
    TableRow row;
    row.name = GridCellText(grid, line, 1);
    if (const PartsDataAttr* a = GridItem<PartsDataAttr>(grid, line, 1)) row.attr = AttrFromPartsData(*a);
    for (int v = 0; v < nv; ++v) {
      const int pos = kHeaderCells + v;
      TableCell c;
      c.text = GridCellText(grid, line, pos);
      c.choices = GridListTexts(grid, line, pos);
      // Any cell item of int size is taken as a reference id.
      if (const int* id = GridItem<int>(grid, line, pos)) c.referID = *id;
      row.cells.push_back(std::move(c));
    }
    t.rows.push_back(std::move(row));
  }
  return t;
}

void StoreIdentities(HWND grid, const EditTable& t) {
  // Runs after the writer, so the ids it made or assigned reach the grid's records; a made record
  // first puts a freshly initialised record into the header cell in place of any earlier item.
  for (size_t v = 0; v < t.vars.size(); ++v) {
    const int pos = kHeaderCells + static_cast<int>(v);
    const TableVar& tv = t.vars[v];
    if (tv.recordMade) {
      VarData fresh;
      VarRecordInit(&fresh);
      if (!bxrSetCellItemData(grid, 1, pos, &fresh, sizeof fresh, ItemDataProc))
        bxrVarData_Free(&fresh);
    }
    // Relies on tv.record holding a value whenever recordMade or idAssigned is set.
    if (tv.recordMade || tv.idAssigned)
      if (VarData* var = GridItem<VarData>(grid, 1, pos)) var->id = tv.record->id;
  }
  for (size_t r = 0; r < t.rows.size(); ++r) {
    const int line = kHeaderLines + static_cast<int>(r);
    const TableRow& row = t.rows[r];
    if (row.attrMade) {
      PartsDataAttr fresh;
      PartsAttrInit(&fresh);
      if (!bxrSetCellItemData(grid, line, 1, &fresh, sizeof fresh, ItemDataProc))
        bxrPartsDataAttr_Free(&fresh);
    }
    // Same for rows: the writer's partsID goes into the row cell's attribute, relying on row.attr
    // holding a value whenever either flag is set.
    if (row.attrMade || row.idAssigned)
      if (PartsDataAttr* a = GridItem<PartsDataAttr>(grid, line, 1)) a->partsID = row.attr->partsID;
  }
}

int DataEditFreeVarID(HWND grid, int var_whole) {
  VarData* var = GridItem<VarData>(grid, 1, var_whole);
  if (!var) return 0;
  // An id of -1 marks a variable with none yet; the first call picks a free id from the whole
  // table, the variable index being the position less kHeaderCells (position kHeaderCells + 2 is
  // variable 2). Later calls return the stored id, and a position without a record gives 0.
  if (var->id == -1) var->id = FreeVarID(GridToTable(grid), static_cast<size_t>(var_whole - kHeaderCells));
  return var->id;
}

int DataEditRefreshReference(HWND grid, int m, int var_whole, int changed) {
  bxrcurrentdb* db = bxrGetCurrentDB();
  const VarData* var = GridItem<VarData>(grid, 1, var_whole);
  // Returns 0 without a current database or a variable record in the header cell; otherwise it
  // returns 1 after rewriting every data line of the position.
  if (!db || !var) return 0;
  const bool refers = var->referStatus == 1;
  const int refer_parts = var->referPartsID, refer_var = var->referVarID;
  const int refer_list = var->referListMode, refer_status = var->referStatus;
  // A referred child data that is not yet loaded is added from the database before any lookup.
  if (refers && !bxrgetchilddb(db, refer_parts)) bxrAddChildDataFromDataBaseByCatID(refer_parts);
  bxrSetCellBGColor(grid, 1, var_whole, refers ? kReferHeaderColour : GetSysColor(COLOR_BTNFACE));
  for (int line = kHeaderLines; line < bxrGetColCount(grid); ++line) {
    // A position that does not refer gets its cells back as black editable cells, as a combo where
    // a list exists, and drops any stored reference id.
    if (!refers) {
      bxrSetCellTextColor(grid, line, var_whole, kBlack);
      bxrSetCellEditMode(grid, line, var_whole,
                         bxrCellGetCurListCount(grid, line, var_whole) > 0 ? GRID_EDIT_COMBO
                                                                           : GRID_EDIT_BOX);
      bxrFreeCellItemData(grid, line, var_whole);
      continue;
    }
    int key = 0;
    // m selects the lookup key: 3 uses the id stored in the cell (0 when none), any other mode
    // uses the partsID of the line's row attribute, and lines without that attribute are skipped.
    if (m == 3) {
      const int* stored = GridItem<int>(grid, line, var_whole);
      key = stored ? *stored : 0;
    } else {
      const PartsDataAttr* a = GridItem<PartsDataAttr>(grid, line, 1);
      if (!a) continue;
      key = a->partsID;
    }
    const std::string name = GridCellText(grid, line, 1);
    char text[1024] = {};
    const int found = bxrData_FindReferData(db, refer_status, refer_parts, refer_var, refer_list, m,
                                            key, name.c_str(), text);
    bxrClearCellText(grid, line, var_whole);
    // A nonzero result is the found id, stored with its text; on a miss, a mode other than 0 or a
    // set changed flag clears both id and text, while mode 0 without a change keeps the old id.
    if (found != 0) {
      bxrSetCellText(grid, line, var_whole, text);
      set_refer_id(grid, line, var_whole, found);
    } else if (m != 0 || changed) {
      bxrFreeCellItemData(grid, line, var_whole);
      bxrSetCellText(grid, line, var_whole, "");
    }
    // Referred cells become read-only and take the reference text colour.
    bxrSetCellEditMode(grid, line, var_whole, GRID_EDIT_NONE);
    bxrSetCellTextColor(grid, line, var_whole, kReferTextColour);
  }
  return 1;
}

}  // namespace kredit

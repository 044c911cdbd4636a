// The table model made from the parts data.
#include "edit_table.h"

#include <set>

namespace kredit {

// The variable has no record and the row no attribute block, so a write has PrepareIdentities
// create both.
EditTable EditTable::Empty() {
  EditTable t;
  t.vars.resize(1);
  t.rows.resize(1);
  t.rows[0].cells.resize(1);
  return t;
}

// Any inconsistency in the record yields the empty table rather than a partial one. A variable
// count of 0 gives rows without cells.
EditTable LoadTable(const bxrdata* d) {
  if (!d || !d->loaded || d->rowCount <= 0 || d->varCount < 0 || !d->rows ||
      (d->varCount > 0 && !d->vars))
    return EditTable::Empty();
  EditTable t;
  t.modelTemplate = TextOrEmpty(d->modelTemplate);
  const size_t nv = static_cast<size_t>(d->varCount);
  t.vars.resize(nv);
  for (size_t v = 0; v < nv; ++v) {
    const VarData& var = d->vars[v];
    TableVar& tv = t.vars[v];
    tv.name = TextOrEmpty(var.name);
    tv.record = RecordFromVarData(var);
    // Entries without raw text are dropped, so `entries` can be shorter than entryCount.
    if (var.question.entries)
      for (int e = 0; e < var.question.entryCount; ++e)
        // Entries of a unit-step variable are placeholders without text.
        if (var.question.entries[e].rawText) tv.entries.push_back(var.question.entries[e].rawText);
  }
  t.rows.resize(static_cast<size_t>(d->rowCount));
  for (size_t r = 0; r < t.rows.size(); ++r) {
    const PartsRow& row = d->rows[r];
    TableRow& tr = t.rows[r];
    tr.name = TextOrEmpty(row.partsName);
    tr.attr = AttrFromPartsData(row.attr);
    tr.cells.resize(nv);
    // A row without a cell array keeps one empty cell per variable.
    if (!row.cells) continue;
    for (size_t v = 0; v < nv; ++v) {
      const OriginalData& c = row.cells[v];
      TableCell& tc = tr.cells[v];
      tc.text = TextOrEmpty(c.value.rawText);
      if (c.custom)
        for (int k = 0; k < c.customCount; ++k) tc.choices.push_back(TextOrEmpty(c.custom[k].rawText));
      // Only reference variables get a referID; for the others it stays empty.
      if (d->vars[v].referStatus == 1) tc.referID = c.referDataID;
    }
  }
  return t;
}

// Example: other IDs {1,2,4} give 3. IDs of 0 or below are not collected, so they never block a
// number.
int FreeVarID(const EditTable& table, size_t except) {
  std::set<int> used;
  for (size_t v = 0; v < table.vars.size(); ++v)
    if (v != except && table.vars[v].record && table.vars[v].record->id > 0)
      used.insert(table.vars[v].record->id);
  int id = 1;
  while (used.count(id)) ++id;
  return id;
}

}  // namespace kredit

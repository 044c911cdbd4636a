// Small in-memory records for the expression and value tests: a current data
// with named value cells and program variables, and a parts data whose
// variables carry only IDs and names. The records own their texts through
// the core's allocator and are released with the core's free operations.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bxrdata.h"
#include "bxrdata_internal.h"
#include "bxrstr.h"

namespace valtest {

struct Cell {
  int id;
  const char* name;
  const char* value;
};

// A current data holding the cells and program variables given; the cell
// names are owned here (the record only borrows them).
class CurrentData {
 public:
  CurrentData(std::vector<Cell> cells, std::vector<std::pair<const char*, const char*>> prgVars = {}) {
    bxrcurrentdata_ini(&cur);
    names_.reserve(cells.size());
    cur.cells = static_cast<CurrentDataCell*>(std::calloc(cells.size() + 1, sizeof(CurrentDataCell)));
    cur.cellCount = static_cast<int>(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
      names_.push_back(cells[i].name);
      cur.cells[i].varID = cells[i].id;
      cur.cells[i].name = names_.back().data();
      cur.cells[i].entry.value = cells[i].value ? bxrsetstr(nullptr, cells[i].value) : nullptr;
    }
    if (!prgVars.empty()) {
      cur.prgVars = static_cast<ProgramVar*>(std::calloc(prgVars.size(), sizeof(ProgramVar)));
      cur.prgVarCount = static_cast<int>(prgVars.size());
      for (size_t i = 0; i < prgVars.size(); ++i) {
        cur.prgVars[i].name = bxrsetstr(nullptr, prgVars[i].first);
        cur.prgVars[i].value = bxrsetstr(nullptr, prgVars[i].second);
      }
    }
  }
  ~CurrentData() { bxrcurrentdata_free(&cur); }
  CurrentData(const CurrentData&) = delete;
  CurrentData& operator=(const CurrentData&) = delete;

  bxrcurrentdata cur;

 private:
  std::vector<std::string> names_;
};

// A loaded parts data with variables (ID, name) and no rows.
class Vars {
 public:
  explicit Vars(std::vector<std::pair<int, const char*>> vars) {
    bxrdata_ini(&data);
    data.loaded = 1;
    data.varCount = static_cast<int>(vars.size());
    data.vars = static_cast<VarData*>(std::calloc(vars.size() + 1, sizeof(VarData)));
    for (size_t i = 0; i < vars.size(); ++i) {
      data.vars[i].id = vars[i].first;
      data.vars[i].name = bxrsetstr(nullptr, vars[i].second);
      data.vars[i].referVarID = -1;
    }
  }
  ~Vars() { bxrdata_free(&data); }
  Vars(const Vars&) = delete;
  Vars& operator=(const Vars&) = delete;

  bxrdata data;
};

}  // namespace valtest

#include "bxrpartsid.h"
#include "bxrvalues.h"
#include "data_test_util.h"

namespace valtest {

// A parts data text of one family: variable lines ("ID=name,mode,visible,
// type,unit,,step,prefix,calc,suffix,refer,partsID,varID,listMode,'title"),
// question lines ("ID=text") and rows (cells joined by tabs after the name).
inline std::string family(const std::vector<std::string>& vars, const std::vector<std::string>& questions,
                          const std::vector<std::string>& rows, const std::string& extra = "") {
  std::string t = "[DATA]\n[PROPERTY]\nV=" + std::to_string(vars.size()) +
                  "\nS=" + std::to_string(rows.size()) + "\nL=0\nI=\n[PROPERTY_END]\n[VAR]\n";
  for (const auto& v : vars) t += v + "\n";
  t += "[VAR_END]\n[CUSTOM]\n";
  for (const auto& q : questions) t += q + "\n";
  t += "[CUSTOM_END]\n[PARTS_SET]\n";
  for (size_t i = 0; i < rows.size(); ++i) t += ",,," + std::to_string(i + 1) + ",,0,\n";
  t += "[PARTS_SET_END]\n[PARTS_DATA]\n";
  for (const auto& r : rows) t += r + "\n";
  t += "[PARTS_DATA_END]\n" + extra + "[DATA_END]\n";
  return t;
}

// A data context loaded from a parts data text (packed into a data file).
class Family {
 public:
  explicit Family(const std::string& text, int key = 100) {
    bxrPartsIDAnalysis_UnLoad();
    bxrcurrentdbini(1, &db);
    std::string path = dir_.file("family.dat");
    loaded = datatest::pack_sections(path, {{"BXRDATA", text}}) &&
             bxrgetdatafromfile(&db, path.c_str(), "BXRDATA", key) != 0;
  }
  ~Family() {
    bxrcurrentdbfree(&db);
    bxrPartsIDAnalysis_UnLoad();
  }
  Family(const Family&) = delete;
  Family& operator=(const Family&) = delete;

  bxrcurrentdata* cur() { return &db.currentDraw->current; }
  // Refills the current data for a row, as the callers do.
  bxrcurrentdata* fill(int row) {
    bxrcurrentdata_free(cur());
    bxrCurrentPartsRow(&db.data, 0, row < 0 ? 0 : (row >= db.data.rowCount ? db.data.rowCount - 1 : row));
    return bxrSetCurrentData(&db, cur(), row);
  }
  std::string value(int var) {
    const char* v = cur()->cells && var < cur()->cellCount ? cur()->cells[var].entry.value : nullptr;
    return v ? v : "(null)";
  }

  bxrcurrentdb db = {};
  bool loaded = false;

 private:
  krtest::TempDir dir_;
};

}  // namespace valtest

// Helpers of the interpreter tests: a draw data whose program is given as
// program lines (no parts data), and a family packed from a parts data text
// and program sections into a data file and read into a context.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "bxrdata.h"
#include "bxrdrawing.h"
#include "data_test_util.h"
#include "kr_drawdump.h"
#include "kr_test_util.h"
#include "programs/bxrexpr.h"
#include "programs/bxrinterp.h"
#include "programs/interp_internal.h"

namespace interptest {

// A draw data of its own with a program made of lines.
struct Prog {
  bxrprg prg;
  EleData store;
  DrawData dd{};
  explicit Prog(std::initializer_list<std::string> lines) {
    bxrprg_ini(&prg);
    for (const std::string& l : lines) bxrPrgAddLine(&prg, l.c_str());
    prg.loaded = 1;
    bxrEleDataIni(&store);
    dd.program = &prg;
    dd.elements = &store;
    dd.stamp = 77;
    bxrcurrentdata_ini(&dd.current);
  }
  ~Prog() {
    bxrcurrentdata_free(&dd.current);
    bxrEleDataFree(&store);
    bxrprg_free(&prg);
  }
  Prog(const Prog&) = delete;
  Prog& operator=(const Prog&) = delete;
  EleData* run() { return bxrEleDataSet(&dd); }
  std::string dump() { return krtest::dump_elements(&store); }
  const char* var(const char* name) {
    for (int i = 0; i < dd.current.prgVarCount; ++i)
      if (std::string(dd.current.prgVars[i].name) == name) return dd.current.prgVars[i].value;
    return nullptr;
  }
};

// The parts data text of a family: variables (lines of [VAR]), default
// views, rows given as (PARTS_SET line, PARTS_DATA line), and blocks that
// follow the rows (such as the refer table).
inline std::string parts_data(const std::vector<std::string>& vars, const std::string& views,
                              const std::vector<std::pair<std::string, std::string>>& rows,
                              const std::string& extra = "") {
  std::string t = "[DATA]\n[PROPERTY]\nV=" + std::to_string(vars.size()) +
                  "\nS=" + std::to_string(rows.size()) + "\nL=" + views + "\nI=\n[PROPERTY_END]\n[VAR]\n";
  for (const auto& v : vars) t += v + "\n";
  t += "[VAR_END]\n[PARTS_SET]\n";
  for (const auto& r : rows) t += r.first + "\n";
  t += "[PARTS_SET_END]\n[PARTS_DATA]\n";
  for (const auto& r : rows) t += r.second + "\n";
  t += "[PARTS_DATA_END]\n" + extra + "[DATA_END]\n";
  return t;
}

// A data file in a temporary folder read into a context of its own.
struct ProgramFamily {
  krtest::TempDir dir;
  bxrcurrentdb db;
  std::string path;
  ProgramFamily(const std::string& data, const std::vector<std::pair<std::string, std::string>>& programs,
         int key = 1, const std::string& file = "family.dat") {
    bxrcurrentdbini(1, &db);
    path = dir.file(file);
    std::vector<std::pair<std::string, std::string>> sections = {{"BXRDATA", data}};
    for (const auto& p : programs) sections.push_back(p);
    loaded = datatest::pack_sections(path, sections) &&
             bxrgetdatafromfile(&db, path.c_str(), "BXRDATA", key) == 1;
  }
  ~ProgramFamily() { bxrcurrentdbfree(&db); }
  ProgramFamily(const ProgramFamily&) = delete;
  ProgramFamily& operator=(const ProgramFamily&) = delete;
  // Builds the drawing of a row and view into draw data 1000, current.
  DrawData* draw(int row, int view, const bxrTranslate* place = nullptr) {
    bxrCreateNewDrawData(1000, &db, row, view < 8 ? view : 0);
    bxrBuildRowDrawing(&db, nullptr, 1000, row, view, place);
    return db.currentDraw;
  }
  std::string dump() {
    return db.currentDraw ? krtest::dump_elements(db.currentDraw->elements) : "";
  }
  bool loaded = false;
};

// Restores the default run limits when it goes.
struct Limits {
  explicit Limits(bxr::RunLimits l) { bxr::set_run_limits(&l); }
  ~Limits() { bxr::set_run_limits(nullptr); }
};

}  // namespace interptest

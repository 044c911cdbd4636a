// The CAD type table and what an output or settings call runs for an id.
#include <gtest/gtest.h>

#include <string>

#include "cad_types.h"

namespace {

using krcad::Routine;

// Turns null into "(none)" so that null library or function pointers compare as equal strings and
// print readably on failure.
std::string text(const char* s) { return s ? s : "(none)"; }

TEST(CadTypeTable, LookupGivesTheRowOfTheIdAndTheDxfRowForOthers) {
  const struct {
    int id;
    int row;
  } cases[] = {{1, 0},   {2, 1},   {6, 2},  {101, 3}, {203, 4}, {301, 5},
               {302, 6}, {5, 0},   {0, 0},  {-1, 0},  {102, 0}};
  // Covers each of the seven table ids and four ids in no row (5, 0, -1, 102), all of which map to
  // row 0.
  for (const auto& c : cases) EXPECT_EQ(KRCAD_FindCADType(c.id), c.row) << "id " << c.id;
}

// One expected plan: the input id and online flag, then the routine, library, function and id the
// plan must carry.
struct CallCase {
  int current;
  bool dxf_only;
  Routine routine;
  const char* library;
  const char* function;
  int id;
};

void expect_call(const krcad::Call& got, const CallCase& want) {
  // The label names the current id and marks online cases, so a failure shows which case broke.
  const std::string what = "id " + std::to_string(want.current) + (want.dxf_only ? " online" : "");
  EXPECT_EQ(got.routine, want.routine) << what;
  EXPECT_EQ(text(got.library), text(want.library)) << what;
  EXPECT_EQ(text(got.function), text(want.function)) << what;
  EXPECT_EQ(got.id, want.id) << what;
}

TEST(CadTypeDispatch, OutputRunsTheRowsRoutineOrLibraryFunctionWithTheCurrentId) {
  // Each row's output plan, plus unknown id 5 and three online cases where the DXF row with id 1
  // replaces whatever current id was given.
  const CallCase cases[] = {
      {1, false, Routine::kNone, "bxrdxf.dll", "bxrSetEleToCadDB", 1},
      // An id in no row reaches the DXF library unchanged: it picks its
      // preset by it.
      {5, false, Routine::kNone, "bxrdxf.dll", "bxrSetEleToCadDB", 5},
      {2, false, Routine::kOutByDDE, "krcad.dll", nullptr, 2},
      {6, false, Routine::kOutByDDE, "krcad.dll", nullptr, 6},
      {101, false, Routine::kOutByConverter, "krcad.dll", nullptr, 101},
      {203, false, Routine::kOutByDDE, "krcad.dll", nullptr, 203},
      {301, false, Routine::kNone, "kr3d.dll", "KR3D_SetPartsToIGES", 301},
      {302, false, Routine::kNone, "kr3d.dll", "KR3D_SetPartsToSTEP", 302},
      // Online with a product of the DXF variant only: always DXF, id 1.
      {203, true, Routine::kNone, "bxrdxf.dll", "bxrSetEleToCadDB", 1},
      {302, true, Routine::kNone, "bxrdxf.dll", "bxrSetEleToCadDB", 1},
      {5, true, Routine::kNone, "bxrdxf.dll", "bxrSetEleToCadDB", 1},
  };
  // Only the routine, library, function and id are compared; the plan's row index is not checked.
  for (const CallCase& c : cases) expect_call(krcad::PlanOutput(c.current, c.dxf_only), c);
}

TEST(CadTypeDispatch, SettingsRunTheDxfPresetDialogOfTheIdOrNothingFor3D) {
  // Every 2D CAD row maps to the library's own DXF attribute setting routine, while ids 1 and 5
  // call bxrSetAttrDlg in bxrdxf.dll directly.
  const CallCase cases[] = {
      {1, false, Routine::kNone, "bxrdxf.dll", "bxrSetAttrDlg", 1},
      {5, false, Routine::kNone, "bxrdxf.dll", "bxrSetAttrDlg", 5},
      {2, false, Routine::kDxfAttrSetting, "krcad.dll", nullptr, 2},
      {6, false, Routine::kDxfAttrSetting, "krcad.dll", nullptr, 6},
      {101, false, Routine::kDxfAttrSetting, "krcad.dll", nullptr, 101},
      {203, false, Routine::kDxfAttrSetting, "krcad.dll", nullptr, 203},
      // The 3D rows name no settings function: message 220.
      {301, false, Routine::kNone, "kr3d.dll", nullptr, 301},
      {302, false, Routine::kNone, "kr3d.dll", nullptr, 302},
  };
  // PlanSettings takes no online flag, so dxf_only is false in every case.
  for (const CallCase& c : cases) expect_call(krcad::PlanSettings(c.current), c);
}

}  // namespace

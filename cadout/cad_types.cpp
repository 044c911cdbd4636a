// The CAD type table: seven rows, searched in this order.
#include "cad_types.h"

namespace krcad {

namespace {

// Row order matters: lookups take the first row whose id matches, and index 0 must stay the DXF
// row because unknown ids and out-of-range indexes both fall back to it.
constexpr CadTypeRow kRows[kCadTypeCount] = {
    {1, "DXF (2D)", "DXF", nullptr, nullptr, "bxrdxf.dll", "bxrSetEleToCadDB", "bxrSetAttrDlg",
     Routine::kNone, Routine::kNone},
    {2, "AutoCAD LT", "AutoCADLT", nullptr, nullptr, "krcad.dll", nullptr, nullptr,
     Routine::kOutByDDE, Routine::kDxfAttrSetting},
    {6, "AutoCAD", "AutoCAD", "\\HKEY_ROOTKEY\\Software\\Autodesk\\AutoCAD", "CurVer", "krcad.dll",
     nullptr, nullptr, Routine::kOutByDDE, Routine::kDxfAttrSetting},
    // The selector shows the name the Dravon converter registered instead.
    {kDravonId, "Dravon", "", nullptr, nullptr, "krcad.dll", nullptr, nullptr,
     Routine::kOutByConverter, Routine::kDxfAttrSetting},
    {203, "ZWCAD+", "ZWCAD", "\\HKEY_ROOTKEY\\Software\\ZWSOFT\\ZWCAD", "CurVer", "krcad.dll",
     nullptr, nullptr, Routine::kOutByDDE, Routine::kDxfAttrSetting},
    {301, "IGES (3D)", "IGES", nullptr, nullptr, "kr3d.dll", "KR3D_SetPartsToIGES", nullptr,
     Routine::kNone, Routine::kNone},
    {302, "STEP (3D)", "STEP", nullptr, nullptr, "kr3d.dll", "KR3D_SetPartsToSTEP", nullptr,
     Routine::kNone, Routine::kNone},
};

}  // namespace

const CadTypeRow& CadTypeAt(int index) {
  // An index outside 0..6, such as -1 or 7, reads row 0 instead of reading past the table.
  return kRows[index >= 0 && index < kCadTypeCount ? index : 0];
}

Call PlanOutput(int current_id, bool online_dxf_only) {
  const int id = online_dxf_only ? kDxfId : current_id;
  const int row = KRCAD_FindCADType(id);
  const CadTypeRow& r = kRows[row];
  // The id returned is the requested one, not the row's id: an unknown id 5 plans the DXF row's
  // bxrSetEleToCadDB call with 5.
  return {row, id, r.output, r.library, r.output_function};
}

Call PlanSettings(int current_id) {
  const int row = KRCAD_FindCADType(current_id);
  const CadTypeRow& r = kRows[row];
  // For the IGES and STEP rows both settings fields are empty, so the plan carries Routine::kNone
  // and a null function.
  return {row, current_id, r.settings, r.library, r.settings_function};
}

}  // namespace krcad

int KRCAD_FindCADType(int id) {
  for (int i = 0; i < krcad::kCadTypeCount; ++i)
    if (krcad::CadTypeAt(i).id == id) return i;
  return 0;
}

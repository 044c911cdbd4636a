// The CAD type table of the CAD output library and the choice of what an
// output or settings call runs for the current CAD type id.
#pragma once

namespace krcad {

// A routine of the library itself that a row uses instead of a function of
// its library.
enum class Routine { kNone, kOutByDDE, kOutByConverter, kDxfAttrSetting };

struct CadTypeRow {
  int id;
  const char* name;               // shown in the selector
  const char* key;                // first part of the DDE ini key
  const char* reg_path;           // value that completes the DDE ini key, or null
  const char* reg_value;
  const char* library;            // in the application folder
  const char* output_function;    // looked up in the library, or null
  const char* settings_function;  // looked up in the library, or null
  Routine output;
  Routine settings;
};

constexpr int kCadTypeCount = 7;
constexpr int kDxfId = 1;
constexpr int kDravonId = 101;

// The rows in table order; index 0 is the DXF row.
const CadTypeRow& CadTypeAt(int index);

// What one output or settings call runs: a routine of the library, or the
// named function of a library (function null when the row names none), with
// the CAD type id it is called with.
struct Call {
  int row;
  int id;
  Routine routine;
  const char* library;
  const char* function;
};

// Output of the current part. With `online_dxf_only` (the online product
// type marks the DXF variant and not the CAD variant) the DXF row with id 1
// is used whatever the current id is; otherwise the current id's row, with
// the current id passed on unchanged.
Call PlanOutput(int current_id, bool online_dxf_only);
// Settings of the current CAD type.
Call PlanSettings(int current_id);

}  // namespace krcad

// Index of the first row with this id; an id in no row gives 0, the DXF row.
int KRCAD_FindCADType(int id);

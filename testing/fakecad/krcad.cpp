// Stand-in of the CAD output library krcad.dll for the tests of its run-time
// binding and of the command panel. It exports the six entry points that the
// real library has and writes one line per call into the file named by
// KR_FAKECAD_LOG ("name window" and, for the reset, the flag and CAD type ID).
// The combo box entry points act on the combo as the library does, from a
// small table of CAD types (item data = type ID), and keep the current type;
// the others return a number of their own so that a test sees the result come
// back unchanged.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void record(const char* name, HWND window, const char* more) {
  char path[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableA("KR_FAKECAD_LOG", path, sizeof path);
  if (n == 0 || n >= sizeof path) return;
  FILE* f = std::fopen(path, "ab");
  if (!f) return;
  std::fprintf(f, "%s %llu%s\n", name,
               static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)), more);
  std::fclose(f);
}

struct CadType {
  int id;
  const char* name;
};
constexpr CadType kTypes[] = {{1, "DXF (2D)"},   {2, "AutoCAD LT"}, {6, "AutoCAD"},
                              {101, "Dravon"},   {203, "ZWCAD+"},   {301, "IGES (3D)"},
                              {302, "STEP (3D)"}};
constexpr int kTypeCount = static_cast<int>(sizeof kTypes / sizeof kTypes[0]);

int g_current = 0;  // the current CAD type

const CadType* find_type(int id) {
  for (const CadType& t : kTypes)
    if (t.id == id) return &t;
  return nullptr;
}

int entry_of(HWND combo, int id) {
  const int n = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i)
    if (static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, i, 0)) == id) return i;
  return -1;
}

// The selected entry's type becomes current (none selected: unchanged).
void store_selection(HWND combo) {
  const LRESULT selected = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (selected != CB_ERR) g_current = static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, selected, 0));
}

int add_entry(HWND combo, const CadType& t) {
  const LRESULT at = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.name));
  if (at >= 0) SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), t.id);
  return static_cast<int>(at);
}

}  // namespace

extern "C" {

int bxrSetEleToCadDB(HWND owner) {
  record("bxrSetEleToCadDB", owner, "");
  return 101;
}

int KRCADOutSetting(HWND owner) {
  record("KRCADOutSetting", owner, "");
  return 102;
}

// Fills the combo with the table and selects the current type (else entry
// 0); the number of types in the table. A test may give the current type
// that the library starts with in KR_FAKECAD_CURRENT.
int KRCADSettingAddCADType(HWND combo) {
  record("KRCADSettingAddCADType", combo, "");
  char start[16] = {};
  const DWORD n = GetEnvironmentVariableA("KR_FAKECAD_CURRENT", start, sizeof start);
  if (g_current == 0 && n > 0 && n < sizeof start) g_current = std::atoi(start);
  if (IsWindow(combo)) {
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const CadType& t : kTypes) add_entry(combo, t);
    const int at = entry_of(combo, g_current);
    SendMessageA(combo, CB_SETCURSEL, at >= 0 ? at : 0, 0);
    store_selection(combo);
  }
  return kTypeCount;
}

int KRCADSettingSetCADTypeID(HWND combo) {
  record("KRCADSettingSetCADTypeID", combo, "");
  if (IsWindow(combo)) store_selection(combo);
  return 1;
}

// Adds a type of the table when missing (show non-zero) or removes it,
// selecting entry 0 when the removed entry was selected; the selection is
// then the current type. The entry's index, or -1.
int KRCAD_ResetCADTypeStatus(HWND combo, int show, int cad_type_id) {
  char more[48];
  std::snprintf(more, sizeof more, " %d %d", show, cad_type_id);
  record("KRCAD_ResetCADTypeStatus", combo, more);
  if (!IsWindow(combo)) return -1;
  int at = entry_of(combo, cad_type_id);
  if (show) {
    const CadType* t = find_type(cad_type_id);
    if (at < 0 && t) at = add_entry(combo, *t);
  } else if (at >= 0) {
    const bool was_selected = SendMessageA(combo, CB_GETCURSEL, 0, 0) == at;
    SendMessageA(combo, CB_DELETESTRING, static_cast<WPARAM>(at), 0);
    if (was_selected) SendMessageA(combo, CB_SETCURSEL, 0, 0);
    at = -1;
  }
  store_selection(combo);
  return at;
}

// The current CAD type, for the tests.
int KRFakeCad_CurrentType(void) { return g_current; }

int bxrGetEleFromCadDB(HWND owner) {
  record("bxrGetEleFromCadDB", owner, "");
  return 108;
}

}  // extern "C"

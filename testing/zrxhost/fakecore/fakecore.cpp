// Stand-ins of the two core libraries for the CAD plug-in tests under
// Windows: every name the plug-ins bind, answering neutrally, with a marker
// that tells this copy from the real libraries and a record of the calls a
// test looks at. Which names a DLL exports is chosen by its .def file.
// Under the Halvex stand-in host (a program that exports halvex_note) the
// calls of the parts command are noted in the host's log, and the catalog's
// results come from the environment: KR_FAKECORE_KESTREL and
// KR_FAKECORE_CADWINDOW hold comma-separated results, taken one per call
// (0 without the variable; 1 and 0 once the list is used up); "h" before a
// result calls the registered help callback first.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kFakeMarker = 0x4B52;

struct Calls {
  int exit_cmd;
  int open_docs;
  void* open_docs_owner;
};
Calls g_calls;
void (*g_help)() = nullptr;

// Notes a call in the host's log when the host takes notes.
void note(const char* text) {
  using Note = void (*)(const char*);
  static Note fn = reinterpret_cast<Note>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(nullptr), "halvex_note")));
  if (fn) fn(text);
}

// The next scripted result of a variable's list: 0 without the variable,
// `fallback` once its list is used up; `help` is set when the result is
// marked "h".
int next_result(const char* variable, int* taken, int fallback, bool* help) {
  char list[256] = {};
  if (!GetEnvironmentVariableA(variable, list, sizeof list)) return 0;
  char* p = list;
  for (int i = 0; i < *taken && p; ++i) {
    p = std::strchr(p, ',');
    if (p) ++p;
  }
  if (!p || !*p) return fallback;
  ++*taken;
  if (*p == 'h') {
    if (help) *help = true;
    ++p;
  }
  return std::atoi(p);
}

int g_kestrel_taken = 0;
int g_cadwindow_taken = 0;

}  // namespace

// A library freed by the plug-in (not at process end) says so in the host's log.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && !reserved) note("core library freed");
  return TRUE;
}

extern "C" {

// The calls recorded so far.
__attribute__((used)) Calls* zwfake_calls() { return &g_calls; }

int bxr_geteledata_count() { return 0; }
int bxr_geteledata_type(int) { return -1; }
int bxr_geteledata_color() { return 0; }
int bxr_geteledata_linetype(int) { return -1; }
int bxr_getline() { return 0; }
int bxr_getpoint() { return 0; }
int bxr_getcircle() { return 0; }
int bxr_getarc() { return 0; }
int bxr_getellcir() { return 0; }
int bxr_getellarc() { return 0; }
int bxr_GetEledata_Org() { return 0; }
int bxr_getPrgData_EleIndex() { return 0; }
int bxr_getPrgData_EleCount() { return 0; }
int bxrGetPartsModelName() { return 0; }
int bxr_addline() { return 0; }
int bxr_addpoint() { return 0; }
int bxr_addcircle() { return 0; }
int bxr_addarc() { return 0; }
int bxr_addellcir() { return 0; }
int bxr_addellarc() { return 0; }
int BxrgAppType(int* value) {
  char text[64];
  std::snprintf(text, sizeof text, "core BxrgAppType %d", value ? *value : -1);
  note(text);
  return 0;
}
int BxrgAppCode(int*) { return kFakeMarker; }
int BxrgPartsAccessRight() { return 0; }
int bxrgDelDrawDataByID() { return 0; }
int bxrgSetCurrentDrawDataByID() { return 0; }
int BxrgSectionExKey() { return 0; }
int bxrSysCurrentDrawView() { return 0; }
int bxr_CurrentPartsIndex() { return 0; }
int bxr_SetCurrentEleData() { return 0; }
int bxrAddPrgCmd() { return 0; }
int bxrgCalcStrChange() { return 0; }
int bxrSetDefaultDataBasePath(const char* path) {
  char text[600];
  std::snprintf(text, sizeof text, "core bxrSetDefaultDataBasePath \"%s\"", path ? path : "");
  note(text);
  return path ? static_cast<int>(std::strlen(path)) : 0;
}
int bxrIsSameParts() { return 0; }
int KRSolid_GetCmdSoildNumber() { return 0; }
int KRSolid_SolidCmdList_Free() { return 0; }
int KRSolid_SolidInfoData_init() { return 0; }
int KRSolid_GetPSOILDID() { return 0; }
int KRSolid_GetReferRootCmdID() { return 0; }
int KRSolid_GetOrig() { return 0; }
int KRSolid_GetRotateAngle() { return 0; }
int KRSolid_SolidCmdList_IsAsmParts() { return 0; }
int KRSolid_SetDataNoResetStatus() { return 0; }
int KRSolid_ReSetDataNoResetStatus() { return 0; }
int BxrCreateKestrel(void*, int code, const char* parts_id) {
  bool help = false;
  const int r = next_result("KR_FAKECORE_KESTREL", &g_kestrel_taken, 1, &help);
  char text[1200];
  std::snprintf(text, sizeof text, "core BxrCreateKestrel 0x%X \"%s\" -> %d", static_cast<unsigned>(code),
                parts_id ? parts_id : "", r);
  note(text);
  if (help && g_help) g_help();
  return r;
}
int BxrCreateCmd() { return 0; }
int BxrMoveMainDialog() { return 0; }
int BxrExitCmd() {
  note("core BxrExitCmd");
  return ++g_calls.exit_cmd;
}
int BxrResetCmd() { return 0; }
int bxrGetDrawViewStatus() { return 0; }
int bxrDrawViewProcEx() { return 0; }
int BxrSetHelpFunc(void (*callback)()) {
  g_help = callback;
  return 1;
}
int BxrGetSysColor() { return 0; }
int bxrGetKrColorID() { return 0; }
int BxrGetAppKeyWord(int, char* buf, int size) {
  if (buf && size > 0) buf[0] = 0;
  return 0;
}
int KRSetKRMainModuleFileName() { return 0; }
int bxrCreateGetCadDataWindow(const char* title) {
  const int r = next_result("KR_FAKECORE_CADWINDOW", &g_cadwindow_taken, 0, nullptr);
  char text[600];
  std::snprintf(text, sizeof text, "core bxrCreateGetCadDataWindow \"%s\" -> %d", title ? title : "", r);
  note(text);
  return r;
}
int bxrCreateNewDrawView() { return 0; }
int bxrWriteOnLineDownloadInfo() { return 0; }
int bxrOnLineInit() { return 0; }
int bxrGetCurPartsID() { return 0; }
int bxrGetClassName() { return 0; }
int bxrGetMakerName() { return 0; }
int bxrGetMakerID() { return 0; }
int bxrGetHinnMeis() { return 0; }
int bxrGetPartsName() { return 0; }
int bxrGetCurPartsOptionDataStr() { return 0; }
int krGetPartsInfoFromGridWin() { return 0; }
void KROpenOnLineSiryou(void* owner) {
  ++g_calls.open_docs;
  g_calls.open_docs_owner = owner;
}
int bxrSetCurOrigPos(double x, double y) {
  char text[128];
  std::snprintf(text, sizeof text, "core bxrSetCurOrigPos %.4f %.4f", x, y);
  note(text);
  return 1;
}
int bxrSetInterfaceCommandVersionInfo(const char* info) {
  char text[256];
  std::snprintf(text, sizeof text, "core bxrSetInterfaceCommandVersionInfo \"%s\"", info ? info : "");
  note(text);
  return 1;
}
void KRSetDataVerNo(int first, int second) {
  char text[64];
  std::snprintf(text, sizeof text, "core KRSetDataVerNo %d %d", first, second);
  note(text);
}
int bxrGetCurrentCatURL() { return 0; }
int KRResLoadString() { return 0; }
int KR3D_GetSolidData() { return 0; }
int KRSetMainIniFileName() { return 0; }
int KRsetSpecifiedMakerFileName() { return 0; }

}  // extern "C"

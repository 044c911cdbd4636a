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
// Under the ZWCAD driver program they are scripted by name instead
// (zwfake_set in each copy), which reads what they were asked (zwfake_report):
//   browser "R1 R2 ..."  the catalog browser's results in turn (1 after them)
//   view N               the view number in the current part's parts ID
//   size D               the part's size (its variable and its model name)
// The current part is a small fixed one: a line, a circle, an arc, a point
// and an ellipse about the origin, with texts that exercise the list's CSV.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kFakeMarker = 0x4B52;

struct Calls {
  int exit_cmd;
  int open_docs;
  void* open_docs_owner;
};
Calls g_calls;
void (*g_help)() = nullptr;

// The Halvex stand-in host's log function, when this process is that host.
using HostNote = void (*)(const char*);
HostNote host_notes() {
  static HostNote fn = reinterpret_cast<HostNote>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(nullptr), "halvex_note")));
  return fn;
}

// Notes a call in the Halvex host's log when the host takes notes.
void host_note(const char* text) {
  if (HostNote fn = host_notes()) fn(text);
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

std::vector<int> g_results;
int g_view = 0;
std::string g_size = "6";  // the value of the part's one variable
std::string g_report;

struct Element {
  int type, color, kind;
  double v[7];
};
const Element kElements[] = {
    {1, 1, 0, {0, 0, 10, 0}},     {3, 1, 0, {5, 0, 2}},         {4, 2, 0, {0, 0, 3, 0, 90}},
    {2, 1, 0, {1, 1}},            {11, 1, 0, {0, 5, 4, 2, 0}},
};
constexpr int kElementCount = sizeof kElements / sizeof kElements[0];

const Element* element(int i, int type) {
  return i >= 0 && i < kElementCount && kElements[i].type == type ? &kElements[i] : nullptr;
}

int text(const std::string& t, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::snprintf(buf, static_cast<size_t>(size), "%s", t.c_str());
  return 1;
}

std::string parts_id() {
  return "DBS=1\tCATID=5\tDTID=7\tVIEWID=" + std::to_string(g_view) + "\tVAR1=" + g_size + "\t";
}

void note(const std::string& line) { g_report += line + "\n"; }

}  // namespace

// A library freed by the plug-in (not at process end) says so in the host's log.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && !reserved) host_note("core library freed");
  return TRUE;
}

extern "C" {

// The calls recorded so far.
__attribute__((used)) Calls* zwfake_calls() { return &g_calls; }

void zwfake_set(const char* key, const char* value) {
  const std::string k = key ? key : "";
  if (k == "browser") {
    g_results.clear();
    for (const char* p = value; p && *p;) {
      char* end = nullptr;
      const long r = std::strtol(p, &end, 10);
      if (end == p) break;
      g_results.push_back(static_cast<int>(r));
      p = end;
    }
  } else if (k == "view") {
    g_view = value ? std::atoi(value) : 0;
  } else if (k == "size") {
    g_size = value ? value : "6";
  }
}

// What the copy was asked since the last report (one call per line).
const char* zwfake_report() {
  static std::string last;
  last = g_report;
  g_report.clear();
  return last.c_str();
}

int bxr_geteledata_count() { return kElementCount; }
int bxr_geteledata_type(int i) { return i >= 0 && i < kElementCount ? kElements[i].type : -1; }
int bxr_geteledata_color(int i) { return i >= 0 && i < kElementCount ? kElements[i].color : 0; }
int bxr_geteledata_linetype(int i) { return i >= 0 && i < kElementCount ? kElements[i].kind : -1; }
int bxr_getline(int i, double* a, double* b, double* c, double* d) {
  const Element* e = element(i, 1);
  if (!e) return 0;
  *a = e->v[0], *b = e->v[1], *c = e->v[2], *d = e->v[3];
  return 1;
}
int bxr_getpoint(int i, double* x, double* y) {
  const Element* e = element(i, 2);
  if (!e) return 0;
  *x = e->v[0], *y = e->v[1];
  return 1;
}
int bxr_getcircle(int i, double* x, double* y, double* r) {
  const Element* e = element(i, 3);
  if (!e) return 0;
  *x = e->v[0], *y = e->v[1], *r = e->v[2];
  return 1;
}
int bxr_getarc(int i, double* x, double* y, double* r, double* s, double* t) {
  const Element* e = element(i, 4);
  if (!e) return 0;
  *x = e->v[0], *y = e->v[1], *r = e->v[2], *s = e->v[3], *t = e->v[4];
  return 1;
}
int bxr_getellcir(int i, double* x, double* y, double* rx, double* ry, double* a) {
  const Element* e = element(i, 11);
  if (!e) return 0;
  *x = e->v[0], *y = e->v[1], *rx = e->v[2], *ry = e->v[3], *a = e->v[4];
  return 1;
}
int bxr_getellarc() { return 0; }
int bxr_GetEledata_Org(double* x, double* y) {
  *x = 0, *y = 0;
  return 1;
}
int bxr_getPrgData_EleIndex() { return 0; }
int bxr_getPrgData_EleCount() { return 0; }
int bxrGetPartsModelName(char* b, int n) { return text("M" + g_size + "x20", b, n); }
int bxr_addline() { return 0; }
int bxr_addpoint() { return 0; }
int bxr_addcircle() { return 0; }
int bxr_addarc() { return 0; }
int bxr_addellcir() { return 0; }
int bxr_addellarc() { return 0; }
int BxrgAppType(int* value) {
  char text[64];
  std::snprintf(text, sizeof text, "core BxrgAppType %d", value ? *value : -1);
  host_note(text);
  return 0;
}
int BxrgAppCode(int*) { return kFakeMarker; }
int BxrgPartsAccessRight() { return 0; }
int bxrgDelDrawDataByID() { return 0; }
int bxrgSetCurrentDrawDataByID() { return 0; }
int BxrgSectionExKey() { return 0; }
int bxrSysCurrentDrawView() { return 0; }
int bxr_CurrentPartsIndex() { return 0; }
int bxr_SetCurrentEleData() {
  host_note("core bxr_SetCurrentEleData");
  return 1;
}
// The Halvex capture's program lines; the formula conversion leaves the text
// as it is (the real core turns variable names into its tokens).
int bxrAddPrgCmd(int type, const char* line) {
  const std::string text = "core bxrAddPrgCmd " + std::to_string(type) + " " + (line ? line : "");
  host_note(text.c_str());
  return 1;
}
int bxrgCalcStrChange(const char* source, char* buffer) {
  if (!source || !buffer) return 0;
  std::snprintf(buffer, 2050, "%s", source);
  return 1;
}
int bxrSetDefaultDataBasePath(const char* path) {
  char text[600];
  std::snprintf(text, sizeof text, "core bxrSetDefaultDataBasePath \"%s\"", path ? path : "");
  host_note(text);
  return path ? static_cast<int>(std::strlen(path)) : 0;
}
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
int BxrCreateKestrel(void* owner, int code, char* parts_id) {
  char line[1400];
  std::snprintf(line, sizeof line, "browser owner=%s code=0x%X id=%s", owner ? "main" : "null", code,
                parts_id ? parts_id : "<null>");
  note(line);
  if (GetEnvironmentVariableA("KR_FAKECORE_KESTREL", nullptr, 0) || host_notes()) {
    bool help = false;
    const int r = next_result("KR_FAKECORE_KESTREL", &g_kestrel_taken, 1, &help);
    char text[1200];
    std::snprintf(text, sizeof text, "core BxrCreateKestrel 0x%X \"%s\" -> %d", static_cast<unsigned>(code),
                  parts_id ? parts_id : "", r);
    host_note(text);
    if (help && g_help) g_help();
    return r;
  }
  if (g_results.empty()) return 1;
  const int r = g_results.front();
  g_results.erase(g_results.begin());
  return r;
}
int BxrCreateCmd() { return 0; }
int BxrMoveMainDialog() { return 0; }
int BxrExitCmd() {
  host_note("core BxrExitCmd");
  note("exit");
  return ++g_calls.exit_cmd;
}
int BxrResetCmd() { return 0; }
int bxrGetDrawViewStatus(int v) { return v == 0 ? 2 : (v == 1 ? 1 : 0); }
int bxrDrawViewProcEx(int v) {
  note("view " + std::to_string(v));
  host_note(("core bxrDrawViewProcEx " + std::to_string(v)).c_str());
  return 1;
}
int BxrSetHelpFunc(void (*callback)()) {
  g_help = callback;
  return 1;
}
int BxrGetSysColor() { return 0; }
int bxrGetKrColorID(int i) { return i >= 0 && i < kElementCount ? kElements[i].color : 0; }
int BxrGetAppKeyWord(int, char* buf, int size) {
  if (buf && size > 0) buf[0] = 0;
  return 0;
}
int KRSetKRMainModuleFileName() { return 0; }
int bxrCreateGetCadDataWindow(const char* title) {
  const int r = next_result("KR_FAKECORE_CADWINDOW", &g_cadwindow_taken, 0, nullptr);
  char text[600];
  std::snprintf(text, sizeof text, "core bxrCreateGetCadDataWindow \"%s\" -> %d", title ? title : "", r);
  host_note(text);
  return r;
}
int bxrCreateNewDrawView() {
  host_note("core bxrCreateNewDrawView");
  return 1;
}
int bxrWriteOnLineDownloadInfo(int flag) {
  note("download " + std::to_string(flag));
  host_note(("core bxrWriteOnLineDownloadInfo " + std::to_string(flag)).c_str());
  return 1;
}
int bxrOnLineInit() { return 0; }
int bxrGetCurPartsID(char* b, int n) { return text(parts_id(), b, n); }
int bxrGetClassName(char* b, int n) { return text("\x83\x7b\x83\x8b\x83\x67" /* ボルト */, b, n); }
int bxrGetMakerName(char* b, int n) { return text("ISO", b, n); }
int bxrGetMakerID() { return 0; }
// "ボルト/六角"
int bxrGetHinnMeis(char* b, int n, const char*) {
  return text("\x83\x7b\x83\x8b\x83\x67/\x98\x5a\x8a\x70", b, n);
}
// "六角ボルト"
int bxrGetPartsName(char* b, int n) { return text("\x98\x5a\x8a\x70\x83\x7b\x83\x8b\x83\x67", b, n); }
// d=6,l=20 "全ねじ" 100%: a comma, quotes and a percent sign for the CSV.
int bxrGetCurPartsOptionDataStr(char* b, int n, const char*, int) {
  return text("d=6,l=20 \"\x91\x53\x82\xcb\x82\xb6\" 100%", b, n);
}
int krGetPartsInfoFromGridWin() { return 0; }
void KROpenOnLineSiryou(void* owner) {
  ++g_calls.open_docs;
  g_calls.open_docs_owner = owner;
}
int bxrSetCurOrigPos(double x, double y) {
  char text[128];
  std::snprintf(text, sizeof text, "core bxrSetCurOrigPos %.4f %.4f", x, y);
  host_note(text);
  char line[96];
  std::snprintf(line, sizeof line, "origin %g,%g", x, y);
  note(line);
  return 1;
}
int bxrSetInterfaceCommandVersionInfo(const char* info) {
  char text[256];
  std::snprintf(text, sizeof text, "core bxrSetInterfaceCommandVersionInfo \"%s\"", info ? info : "");
  host_note(text);
  return 1;
}
void KRSetDataVerNo(int first, int second) {
  char text[64];
  std::snprintf(text, sizeof text, "core KRSetDataVerNo %d %d", first, second);
  host_note(text);
}
int bxrGetCurrentCatURL(char* b, int n) { return text("http://example.test/p?id=5", b, n); }
int KRResLoadString() { return 0; }
int KR3D_GetSolidData() { return 0; }
int KRSetMainIniFileName() { return 0; }
int KRsetSpecifiedMakerFileName() { return 0; }

}  // extern "C"

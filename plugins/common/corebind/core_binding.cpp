// The binding records of the two core libraries and the forwarders.
#include "core_binding.h"

#include "bxrbase/expr.h"
#include "bxrbase/facade.h"
#include "bxrbase/modelname.h"
#include "bxrbase/partsid.h"
#include "bxrbase/settings.h"
#include "bxrbase/solid.h"

namespace krbind {

// The lookup order of bxrbase: each forwarder below passes the position of its export in this list
// (0 for bxr_geteledata_count, 13 for bxrGetPartsModelName), so inserting a name shifts every
// later index. Every name must resolve for BindModule to bind, so a name added here makes a module
// without that export refuse the whole library.
const char* const kBaseNames[kBaseNameCount] = {
    "bxr_geteledata_count", "bxr_geteledata_type", "bxr_geteledata_color",
    "bxr_geteledata_linetype", "bxr_getline", "bxr_getpoint", "bxr_getcircle", "bxr_getarc",
    "bxr_getellcir", "bxr_getellarc", "bxr_GetEledata_Org", "bxr_getPrgData_EleIndex",
    "bxr_getPrgData_EleCount", "bxrGetPartsModelName", "bxr_addline", "bxr_addpoint",
    "bxr_addcircle", "bxr_addarc", "bxr_addellcir", "bxr_addellarc", "BxrgAppType", "BxrgAppCode",
    "BxrgPartsAccessRight", "bxrgDelDrawDataByID", "bxrgSetCurrentDrawDataByID",
    "BxrgSectionExKey", "bxrSysCurrentDrawView", "bxr_CurrentPartsIndex",
    "bxr_SetCurrentEleData", "bxrAddPrgCmd", "bxrgCalcStrChange", "bxrSetDefaultDataBasePath",
    "bxrIsSameParts", "KRSolid_GetCmdSoildNumber", "KRSolid_SolidCmdList_Free",
    "KRSolid_SolidInfoData_init", "KRSolid_GetPSOILDID", "KRSolid_GetReferRootCmdID",
    "KRSolid_GetOrig", "KRSolid_GetRotateAngle", "KRSolid_SolidCmdList_IsAsmParts",
    "KRSolid_SetDataNoResetStatus", "KRSolid_ReSetDataNoResetStatus"};

// The lookup order of bxrlayer, indexed the same way by the kLayer forwarders and by the two
// hand-written forwarders at the end (27 for KRSetDataVerNo, 28 for bxrGetCurrentCatURL).
const char* const kLayerNames[kLayerNameCount] = {
    "BxrCreateKestrel", "BxrCreateCmd", "BxrMoveMainDialog", "BxrExitCmd", "BxrResetCmd",
    "bxrGetDrawViewStatus", "bxrDrawViewProcEx", "BxrSetHelpFunc", "BxrGetSysColor",
    "bxrGetKrColorID", "BxrGetAppKeyWord", "KRSetKRMainModuleFileName",
    "bxrCreateGetCadDataWindow", "bxrCreateNewDrawView", "bxrWriteOnLineDownloadInfo",
    "bxrOnLineInit", "bxrGetCurPartsID", "bxrGetClassName", "bxrGetMakerName", "bxrGetMakerID",
    "bxrGetHinnMeis", "bxrGetPartsName", "bxrGetCurPartsOptionDataStr",
    "krGetPartsInfoFromGridWin", "KROpenOnLineSiryou", "bxrSetCurOrigPos",
    "bxrSetInterfaceCommandVersionInfo", "KRSetDataVerNo", "bxrGetCurrentCatURL",
    "KRResLoadString", "KR3D_GetSolidData", "KRSetMainIniFileName",
    "KRsetSpecifiedMakerFileName"};

namespace {

// The state of one library: the module handle, how to free it, whether every name resolved, and
// the resolved entries in list order.
struct Binding {
  void* module = nullptr;
  Releaser release = nullptr;
  bool bound = false;
  // Sized by kBaseNameCount (43), the larger of the two counts, so one table type serves both
  // libraries; the layer table fills only its first 33 slots.
  void* entries[kBaseNameCount] = {};
};

// Indexed by Library, so kBase is slot 0 and kLayer slot 1.
Binding g_bindings[2];
LoaderOverride g_loader = nullptr;

void clear_entries(Binding* b) {
  for (void*& e : b->entries) e = nullptr;
}

}  // namespace

void SetLoaderOverride(LoaderOverride loader) { g_loader = loader; }
LoaderOverride CurrentLoaderOverride() { return g_loader; }

const char* const* Names(Library lib) { return lib == kBase ? kBaseNames : kLayerNames; }
int NameCount(Library lib) { return lib == kBase ? kBaseNameCount : kLayerNameCount; }
bool IsBound(Library lib) { return g_bindings[lib].bound; }

// Clears the flag and table first, so a failed bind leaves no entry of an earlier module reachable
// through the forwarders.
int BindModule(Library lib, void* module, Resolver resolve, Releaser release) {
  Binding& b = g_bindings[lib];
  b.bound = false;
  clear_entries(&b);
  // A null module returns 0 and leaves the recorded module and releaser as they were.
  if (!module) return 0;
  b.module = module;
  b.release = release;
  // A null resolver counts as a failed lookup, so the module is released below and 0 returned.
  bool all = resolve != nullptr;
  // Stops at the first failure: if name 5 fails, entries 0 to 4 are set and then cleared by
  // Unbind.
  for (int i = 0; all && i < NameCount(lib); ++i) {
    b.entries[i] = resolve(module, Names(lib)[i]);
    if (!b.entries[i]) all = false;
  }
  if (!all) {
    // Releases the module that was just taken over, so the caller must not free it again.
    Unbind(lib);
    return 0;
  }
  b.bound = true;
  return 1;
}

// Clears the entries before releasing, so no forwarder can reach code of a freed module; calling
// it again on an unbound library does nothing.
void Unbind(Library lib) {
  Binding& b = g_bindings[lib];
  clear_entries(&b);
  if (b.module && b.release) b.release(b.module);
  b.module = nullptr;
  b.release = nullptr;
  b.bound = false;
}

// Returns the count of every unresolved name, even beyond cap, and writes at most cap of them:
// with cap 2 and five missing, it returns 5 and fills two slots. A null module or resolver makes
// every name count as missing.
int MissingNames(Library lib, void* module, Resolver resolve, const char** missing, int cap) {
  int n = 0;
  for (int i = 0; i < NameCount(lib); ++i) {
    if (module && resolve && resolve(module, Names(lib)[i])) continue;
    if (missing && n < cap) missing[n] = Names(lib)[i];
    ++n;
  }
  return n;
}

// The entry of a name while its library is bound, else null.
template <typename Fn>
Fn entry(Library lib, int index) {
  // Only a bound library yields entries, so a library that failed halfway through its lookups
  // gives null here.
  const Binding& b = g_bindings[lib];
  return b.bound ? reinterpret_cast<Fn>(b.entries[index]) : nullptr;
}

// The entry whatever the bound flag says (cleared by unbinding anyway).
template <typename Fn>
Fn raw_entry(Library lib, int index) {
  // Reads the slot without checking bound; Unbind and a failed BindModule both clear the table, so
  // this gives null there too.
  return reinterpret_cast<Fn>(g_bindings[lib].entries[index]);
}

}  // namespace krbind

// The global unbinders forward to krbind::Unbind, so they release the module and leave every
// forwarder returning its neutral value.
void UnbindBxrBaseLibrary() { krbind::Unbind(krbind::kBase); }
void UnbindBxrLayerLibrary() { krbind::Unbind(krbind::kLayer); }

// One forwarder: calls entry `index` of `lib` with `args`, else `neutral`.
#define KR_FORWARD(lib, index, ret, name, params, args, neutral)                      \
  ret Bound##name params {                                                             \
    using Fn = ret(*) params;                                                          \
    const Fn fn = krbind::entry<Fn>(krbind::lib, index);                               \
    return fn ? fn args : neutral;                                                     \
  }
// The void form calls the entry only while its library is bound and otherwise does nothing.
#define KR_FORWARD_VOID(lib, index, name, params, args)                                \
  void Bound##name params {                                                            \
    using Fn = void(*) params;                                                         \
    if (const Fn fn = krbind::entry<Fn>(krbind::lib, index)) fn args;                  \
  }
// The same for an entry of bxrbase, called through the type that the core's
// header declares it with.
#define KR_FORWARD_BASE(index, ret, name, params, args, neutral)                      \
  ret Bound##name params {                                                             \
    using Fn = decltype(&::name);                                                      \
    const Fn fn = krbind::entry<Fn>(krbind::kBase, index);                             \
    return fn ? fn args : neutral;                                                     \
  }
// Taking the function type from the header's declaration makes a change of the export's signature
// there fail to compile here unless the forwarder's arguments still convert.
#define KR_FORWARD_BASE_VOID(index, name, params, args)                                \
  void Bound##name params {                                                            \
    using Fn = decltype(&::name);                                                      \
    if (const Fn fn = krbind::entry<Fn>(krbind::kBase, index)) fn args;                \
  }

// Neutral results: an unbound library reports 0 elements, and -1 for the element type and line
// type, so callers that loop over the count do no work.
KR_FORWARD_BASE(0, int, bxr_geteledata_count, (), (), 0)
KR_FORWARD_BASE(1, int, bxr_geteledata_type, (int i), (i), -1)
KR_FORWARD_BASE(2, int, bxr_geteledata_color, (int i), (i), 0)
KR_FORWARD_BASE(3, int, bxr_geteledata_linetype, (int i), (i), -1)
KR_FORWARD_BASE(4, int, bxr_getline, (int i, double* a, double* b, double* c, double* d),
           (i, a, b, c, d), 0)
KR_FORWARD_BASE(5, int, bxr_getpoint, (int i, double* x, double* y), (i, x, y), 0)
KR_FORWARD_BASE(6, int, bxr_getcircle, (int i, double* x, double* y, double* r), (i, x, y, r), 0)
KR_FORWARD_BASE(7, int, bxr_getarc,
           (int i, double* x, double* y, double* r, double* s, double* e), (i, x, y, r, s, e), 0)
KR_FORWARD_BASE(8, int, bxr_getellcir,
           (int i, double* x, double* y, double* rx, double* ry, double* a),
           (i, x, y, rx, ry, a), 0)
KR_FORWARD_BASE(9, int, bxr_getellarc,
           (int i, double* x, double* y, double* rx, double* ry, double* a, double* s, double* e),
           (i, x, y, rx, ry, a, s, e), 0)
KR_FORWARD_BASE(10, int, bxr_GetEledata_Org, (double* x, double* y), (x, y), 0)
KR_FORWARD_BASE(11, int, bxr_getPrgData_EleIndex, (int row), (row), 0)
KR_FORWARD_BASE(12, int, bxr_getPrgData_EleCount, (int row), (row), 0)
KR_FORWARD_BASE(13, int, bxrGetPartsModelName, (char* buf, int size), (buf, size), 0)
KR_FORWARD_BASE(20, int, BxrgAppType, (int* v), (v), 0)
KR_FORWARD_BASE(21, int, BxrgAppCode, (int* v), (v), 0)
KR_FORWARD_BASE(23, int, bxrgDelDrawDataByID, (uint64_t id), (id), 0)
KR_FORWARD_BASE(24, int, bxrgSetCurrentDrawDataByID, (uint64_t id), (id), 0)
KR_FORWARD_BASE(25, int, BxrgSectionExKey, (char* text, int length), (text, length), 0)
KR_FORWARD_BASE(26, int, bxrSysCurrentDrawView, (int get, int value), (get, value), 0)
KR_FORWARD_BASE(27, int, bxr_CurrentPartsIndex, (int flag, int row), (flag, row), 0)
KR_FORWARD_BASE(28, int, bxr_SetCurrentEleData, (), (), 0)
KR_FORWARD_BASE(29, int, bxrAddPrgCmd, (int type, const char* line), (type, line), 0)
KR_FORWARD_BASE(30, int, bxrgCalcStrChange, (const char* s, char* b), (s, b), 0)
KR_FORWARD_BASE(31, int, bxrSetDefaultDataBasePath, (const char* path), (path), 0)
KR_FORWARD_BASE(32, int, bxrIsSameParts, (const char* a, const char* b, int* v, int* s),
           (a, b, v, s), 0)
KR_FORWARD_BASE(33, int, KRSolid_GetCmdSoildNumber,
           (int key, int row, KRSolid_SolidCmdList* list, int* index), (key, row, list, index), 0)
KR_FORWARD_BASE_VOID(34, KRSolid_SolidCmdList_Free, (KRSolid_SolidCmdList * list), (list))
KR_FORWARD_BASE(35, int, KRSolid_SolidInfoData_init,
           (KRSolid_SolidInfoData * entry, KRSolid_SolidCmdList* list, int slot_size),
           (entry, list, slot_size), 0)
KR_FORWARD_BASE(36, void*, KRSolid_GetPSOILDID,
           (int key, int row, KRSolid_SolidCmdList* list, int slot), (key, row, list, slot),
           nullptr)
KR_FORWARD_BASE(37, int, KRSolid_GetReferRootCmdID, (KRSolid_SolidCmdList * list, int* index),
           (list, index), 0)
KR_FORWARD_BASE(38, int, KRSolid_GetOrig,
           (int key, int row, KRSolid_SolidCmdList* list, double* out, int slot),
           (key, row, list, out, slot), 0)
KR_FORWARD_BASE(39, int, KRSolid_GetRotateAngle,
           (int key, int row, KRSolid_SolidCmdList* list, double* out, int slot),
           (key, row, list, out, slot), 0)
KR_FORWARD_BASE(41, int*, KRSolid_SetDataNoResetStatus, (void* unused, int status),
           (unused, status), nullptr)
KR_FORWARD_BASE_VOID(42, KRSolid_ReSetDataNoResetStatus, (int* saved), (saved))

KR_FORWARD(kLayer, 0, int, BxrCreateKestrel, (void* owner, int code, char* id), (owner, code, id),
           0)
KR_FORWARD(kLayer, 3, int, BxrExitCmd, (), (), 0)
KR_FORWARD(kLayer, 5, int, bxrGetDrawViewStatus, (int view), (view), 0)
KR_FORWARD(kLayer, 6, int, bxrDrawViewProcEx, (int view), (view), 0)
KR_FORWARD(kLayer, 7, int, BxrSetHelpFunc, (void* callback), (callback), 0)
KR_FORWARD(kLayer, 8, int, BxrGetSysColor, (int index), (index), 0)
KR_FORWARD(kLayer, 9, int, bxrGetKrColorID, (int index), (index), 0)
KR_FORWARD(kLayer, 10, int, BxrGetAppKeyWord, (int code, char* buf, int size), (code, buf, size),
           0)
KR_FORWARD(kLayer, 12, int, bxrCreateGetCadDataWindow, (const char* title), (title), 0)
KR_FORWARD(kLayer, 13, int, bxrCreateNewDrawView, (), (), 0)
KR_FORWARD(kLayer, 14, int, bxrWriteOnLineDownloadInfo, (int flag), (flag), 0)
KR_FORWARD(kLayer, 16, int, bxrGetCurPartsID, (char* buf, int size), (buf, size), 0)
KR_FORWARD(kLayer, 17, int, bxrGetClassName, (char* buf, int size), (buf, size), 0)
KR_FORWARD(kLayer, 18, int, bxrGetMakerName, (char* buf, int size), (buf, size), 0)
KR_FORWARD(kLayer, 20, int, bxrGetHinnMeis, (char* buf, int size, const char* sep),
           (buf, size, sep), 0)
KR_FORWARD(kLayer, 21, int, bxrGetPartsName, (char* buf, int size), (buf, size), 0)
KR_FORWARD(kLayer, 22, int, bxrGetCurPartsOptionDataStr,
           (char* buf, int size, const char* sep, int editable_only),
           (buf, size, sep, editable_only), 0)
KR_FORWARD(kLayer, 23, int, krGetPartsInfoFromGridWin, (), (), 0)
KR_FORWARD_VOID(kLayer, 24, KROpenOnLineSiryou, (void* owner), (owner))
KR_FORWARD(kLayer, 25, int, bxrSetCurOrigPos, (double x, double y), (x, y), 0)
KR_FORWARD(kLayer, 26, int, bxrSetInterfaceCommandVersionInfo, (const char* text), (text), 0)
KR_FORWARD(kLayer, 30, int, KR3D_GetSolidData, (int id, KRSolid_SolidCmdList* list), (id, list),
           0)
KR_FORWARD(kLayer, 32, int, KRsetSpecifiedMakerFileName, (const char* id), (id), 0)

// The forwarders end here; the next file of a unity batch does not see them.
#undef KR_FORWARD
#undef KR_FORWARD_VOID
#undef KR_FORWARD_BASE
#undef KR_FORWARD_BASE_VOID

// These two test their own table entry rather than the bound flag; unbinding
// clears the table, so the effect is the same.
int BoundKRSetDataVerNo(int first, int second) {
  using Fn = void (*)(int, int);
  // The entry returns nothing, so this forwarder returns 0 whether or not it made the call.
  const Fn fn = krbind::raw_entry<Fn>(krbind::kLayer, 27);
  if (!fn) return 0;
  fn(first, second);
  return 0;
}

// The export takes four parameters; this forwarder passes only the caller's buffer and size, with
// null and 0 for the last two.
int BoundbxrGetCurrentCatURL(char* buf, int size) {
  using Fn = int (*)(char*, int, char*, int);
  const Fn fn = krbind::raw_entry<Fn>(krbind::kLayer, 28);
  return fn ? fn(buf, size, nullptr, 0) : 0;
}

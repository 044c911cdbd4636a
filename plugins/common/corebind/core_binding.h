// Run-time binding of the core libraries for the CAD plug-ins: bxrbase.dll
// and bxrlayer.dll are loaded by name and every entry point that a plug-in
// may use is looked up by name; one missing name refuses the whole library.
// Calls go through the forwarders below (Bound + the export's name), which
// return a neutral result while their library is unbound, so clean-up code
// never needs to test whether a library is loaded.
#pragma once

#include <cstdint>

struct KRSolid_SolidCmdList;
struct KRSolid_SolidInfoData;

namespace krbind {

enum Library { kBase = 0, kLayer = 1 };

constexpr int kBaseNameCount = 43;
constexpr int kLayerNameCount = 33;

// The names in the order they are looked up.
extern const char* const kBaseNames[kBaseNameCount];
extern const char* const kLayerNames[kLayerNameCount];
const char* const* Names(Library lib);
int NameCount(Library lib);

// How a library is reached: a resolver looks a name up in a loaded module,
// a releaser frees the module.
using Resolver = void* (*)(void* module, const char* name);
using Releaser = void (*)(void* module);

// Binds a loaded module: looks up every name of the library's list; when the
// module and every entry are there the library is bound (1); otherwise the
// module is released, the table cleared and 0 returned.
int BindModule(Library lib, void* module, Resolver resolve, Releaser release);
// Clears the table, releases the module when there is one, clears the flag.
void Unbind(Library lib);
bool IsBound(Library lib);
// The names of the list that a module does not resolve (for reports).
int MissingNames(Library lib, void* module, Resolver resolve, const char** missing, int cap);

// A function that binds a library (by BindModule) in place of the platform's
// loader when the loaders below are called: where there is no platform
// loader, and for tests (null restores the platform's).
using LoaderOverride = int (*)(Library lib, void* module_instance);
void SetLoaderOverride(LoaderOverride loader);
LoaderOverride CurrentLoaderOverride();

}  // namespace krbind

// The library loaders: the plug-in module's own folder first (the altered
// search path, so that the libraries it links are found beside it), then the
// bare name on the system search path. 1 when bound.
int BindBxrBaseLibrary(void* module_instance);
int BindBxrLayerLibrary(void* module_instance);
void UnbindBxrBaseLibrary();
void UnbindBxrLayerLibrary();

// ---- Forwarders of bxrbase -------------------------------------------------
int Boundbxr_geteledata_count();
int Boundbxr_geteledata_type(int index);
int Boundbxr_geteledata_color(int index);
int Boundbxr_geteledata_linetype(int index);
int Boundbxr_getline(int index, double* x1, double* y1, double* x2, double* y2);
int Boundbxr_getpoint(int index, double* x, double* y);
int Boundbxr_getcircle(int index, double* cx, double* cy, double* r);
int Boundbxr_getarc(int index, double* cx, double* cy, double* r, double* start, double* end);
int Boundbxr_getellcir(int index, double* cx, double* cy, double* rx, double* ry, double* angle);
int Boundbxr_getellarc(int index, double* cx, double* cy, double* rx, double* ry, double* angle,
                       double* start, double* end);
int Boundbxr_GetEledata_Org(double* x, double* y);
int Boundbxr_getPrgData_EleIndex(int row);
int Boundbxr_getPrgData_EleCount(int row);
int BoundbxrGetPartsModelName(char* buf, int size);
int BoundBxrgAppType(int* value);
int BoundBxrgAppCode(int* value);
int BoundbxrgDelDrawDataByID(uint64_t id);
int BoundbxrgSetCurrentDrawDataByID(uint64_t id);
int BoundBxrgSectionExKey(char* text, int length);
int BoundbxrSysCurrentDrawView(int get, int value);
int Boundbxr_CurrentPartsIndex(int flag, int row);
int BoundbxrIsSameParts(const char* a, const char* b, int* view, int* same_view);
int BoundKRSolid_GetCmdSoildNumber(int key, int row, KRSolid_SolidCmdList* list, int* index);
void BoundKRSolid_SolidCmdList_Free(KRSolid_SolidCmdList* list);
int BoundKRSolid_SolidInfoData_init(KRSolid_SolidInfoData* entry, KRSolid_SolidCmdList* list,
                                    int slot_size);
void* BoundKRSolid_GetPSOILDID(int key, int row, KRSolid_SolidCmdList* list, int slot);
int BoundKRSolid_GetReferRootCmdID(KRSolid_SolidCmdList* list, int* index);
int BoundKRSolid_GetOrig(int key, int row, KRSolid_SolidCmdList* list, double* out, int slot);
int BoundKRSolid_GetRotateAngle(int key, int row, KRSolid_SolidCmdList* list, double* out,
                                int slot);
int* BoundKRSolid_SetDataNoResetStatus(void* unused, int status);
void BoundKRSolid_ReSetDataNoResetStatus(int* saved);
// Bound by the Halvex parts command as well.
int BoundbxrAddPrgCmd(int type, const char* line);
int Boundbxr_SetCurrentEleData();
int BoundbxrgCalcStrChange(const char* source, char* buffer);
int BoundbxrSetDefaultDataBasePath(const char* path);

// ---- Forwarders of bxrlayer (window handles as void*) ----------------------
int BoundBxrCreateKestrel(void* owner, int app_code, char* parts_id);
int BoundBxrExitCmd();
int BoundbxrGetDrawViewStatus(int view);
int BoundbxrDrawViewProcEx(int view);
int BoundBxrGetSysColor(int index);
int BoundbxrGetKrColorID(int index);
int BoundBxrGetAppKeyWord(int app_code, char* buf, int size);
int BoundbxrWriteOnLineDownloadInfo(int flag);
int BoundbxrGetCurPartsID(char* buf, int size);
int BoundbxrGetClassName(char* buf, int size);
int BoundbxrGetMakerName(char* buf, int size);
int BoundbxrGetHinnMeis(char* buf, int size, const char* separator);
int BoundbxrGetPartsName(char* buf, int size);
int BoundbxrGetCurPartsOptionDataStr(char* buf, int size, const char* separator,
                                     int editable_only);
int BoundkrGetPartsInfoFromGridWin();
void BoundKROpenOnLineSiryou(void* owner);
int BoundbxrSetCurOrigPos(double x, double y);
int BoundbxrGetCurrentCatURL(char* buf, int size);
int BoundKR3D_GetSolidData(int data_id, KRSolid_SolidCmdList* list);
int BoundKRsetSpecifiedMakerFileName(const char* maker_id);
int BoundKRSetDataVerNo(int first, int second);
// Bound by the Halvex parts command as well.
int BoundbxrCreateNewDrawView();
int BoundbxrCreateGetCadDataWindow(const char* title);
int BoundBxrSetHelpFunc(void* callback);
int BoundbxrSetInterfaceCommandVersionInfo(const char* text);

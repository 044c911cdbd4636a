// Stand-ins of the two core libraries for the CAD plug-in tests under
// Windows: every name the plug-ins bind, answering neutrally, with a marker
// that tells this copy from the real libraries and a record of the calls a
// test looks at. Which names a DLL exports is chosen by its .def file.
#include <windows.h>

namespace {

constexpr int kFakeMarker = 0x4B52;

struct Calls {
  int exit_cmd;
  int open_docs;
  void* open_docs_owner;
};
Calls g_calls;

}  // namespace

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
int BxrgAppType() { return 0; }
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
int bxrSetDefaultDataBasePath() { return 0; }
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
int BxrCreateKestrel() { return 0; }
int BxrCreateCmd() { return 0; }
int BxrMoveMainDialog() { return 0; }
int BxrExitCmd() { return ++g_calls.exit_cmd; }
int BxrResetCmd() { return 0; }
int bxrGetDrawViewStatus() { return 0; }
int bxrDrawViewProcEx() { return 0; }
int BxrSetHelpFunc() { return 0; }
int BxrGetSysColor() { return 0; }
int bxrGetKrColorID() { return 0; }
int BxrGetAppKeyWord(int, char* buf, int size) {
  if (buf && size > 0) buf[0] = 0;
  return 0;
}
int KRSetKRMainModuleFileName() { return 0; }
int bxrCreateGetCadDataWindow() { return 0; }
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
int bxrSetCurOrigPos() { return 0; }
int bxrSetInterfaceCommandVersionInfo() { return 0; }
int KRSetDataVerNo() { return 0; }
int bxrGetCurrentCatURL() { return 0; }
int KRResLoadString() { return 0; }
int KR3D_GetSolidData() { return 0; }
int KRSetMainIniFileName() { return 0; }
int KRsetSpecifiedMakerFileName() { return 0; }

}  // extern "C"

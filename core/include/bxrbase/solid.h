// The 3D solid command list.
#pragma once

// Only named here; its count and entry pointers are laid out in solid_records.h, whose
// static_asserts pin that layout for x64 and x86.
struct KRSolid_SolidCmdList;
struct KRSolid_SolidInfoData;

extern "C" {

KRSolid_SolidCmdList* KRSolid_SolidCmdList_Init(KRSolid_SolidCmdList* list);
// The int key passed here is kept in each entry's 64-bit listKey field, sign-extended.
int KRSolid_SolidCmdList_AddData(int listKey, KRSolid_SolidCmdList* list);
void KRSolid_SolidCmdList_Sort(KRSolid_SolidCmdList* list);
// This sets the entry's resultCount, the number of result slots behind results.
int KRSolid_SolidInfoData_init(KRSolid_SolidInfoData* entry, KRSolid_SolidCmdList* list,
                               int payloadSize);
int KRSolid_GetCmdSoildNumber(int listKey, int prgRow, KRSolid_SolidCmdList* list, int* index);
void* KRSolid_GetPSOILDID(int listKey, int prgRow, KRSolid_SolidCmdList* list, int slot);
int KRSolid_GetOrig(int listKey, int prgRow, KRSolid_SolidCmdList* list, double* out, int slot);
int KRSolid_GetRotateAngle(int listKey, int prgRow, KRSolid_SolidCmdList* list, double* out,
                           int slot);
int KRSolid_GetReferRootCmdID(KRSolid_SolidCmdList* list, int* index);
int KRSolid_SolidCmdList_IsAsmParts(KRSolid_SolidCmdList* list, int* partCounter);
int* KRSolid_SetDataNoResetStatus(void* unused, int status);
void KRSolid_ReSetDataNoResetStatus(int* saved);
// The list's entry pointers may be null, for entries that could not be built.
void KRSolid_SolidCmdList_Free(KRSolid_SolidCmdList* list);

}  // extern "C"

// Parts information shared with other processes through named shared memory.
#pragma once

struct KRCommPartsRow;
struct KRShareDataMapMem;

extern "C" {

int KR_CommPartsData_GetMakerID(void);
int KR_CommPartsData_GetPartsID(char* buf, int size);
int KR_CommPartsData_GetSearchStr(char* buf, int size);
int KR_CommPartsData_GetSpMakerListInfoID(char* buf, int size);
int KR_CommPartsData_GetMakerInfoLink(char* buf, int size);
int KR_CommPartsData_GetPartsName(char* buf, int size);
int KR_CommPartsData_GetHinnmei(char* buf, int size);
int KR_CommPartsData_GetMakerName(char* buf, int size);
int KR_CommPartsData_GetPartsOptionData(char* buf, int size);
int KR_CommPartsData_SetPartsID(const char* text);
int KR_CommPartsData_SetSearchStr(const char* text);
int KR_CommPartsData_SetSpMakerListInfoID(const char* text);

// The command window record.
unsigned int KRGetKRListMsgID(void* any);
void* BxrSetCurhWnd(void* window);

int KRCommPartsRow_Clear(KRCommPartsRow* row);
int KRCommPartsRow_Destroy(KRCommPartsRow* row);

#ifdef _WIN32
KRShareDataMapMem* KR_CommPartsData_Publish(KRShareDataMapMem* previous);
void* KRShareDataMapMem_Create(KRShareDataMapMem* publisher, int size);
int KRShareDataMapMem_WriteParts(KRShareDataMapMem* publisher, const char* maker_id,
                                 const char* maker_name, const char* parts_name,
                                 const char* hinnmei, const char* link, const char* partsid,
                                 const char* option, const char* code8);
void* KRShareDataMapMem_Open(KRShareDataMapMem* publisher);
int KRShareDataMapMem_Close(KRShareDataMapMem* publisher);
int KRShareDataMapMem_Destroy(KRShareDataMapMem* publisher);
#endif

}  // extern "C"

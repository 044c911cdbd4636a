// Parts handed from the catalog browser to other processes: the shared data
// section of the layer (the command window record and the common parts data
// record `KR_CommPartsData`), the named shared memory of parts text lines
// `KR_SHAREDATA_MAPMEM` with its publisher object, and the names that the
// processes meet by.
//
// The records below cross process and module boundaries: their field order,
// widths and offsets are a contract and are checked for x64 and x86.
//
// The parts text line is
//   "1:<maker ID>;2:<maker name>;4:<item names>;3:<model name>;5:<parts ID>;
//    6:<option data>;7:<catalog link>;8:<count>\n"
// (one line, no ";" after the last pair). The option data keeps its CR LF
// separators, so a reader cannot end a part at the first line feed: a part
// ends with the line feed that follows its code-8 pair. A value is not
// escaped: it may hold ";" or ":".
#pragma once

#include <cstddef>
#include <cstdint>

// Names and sizes the processes share.
#define KR_SHAREDATA_MAPMEM "KR_SHAREDATA_MAPMEM"
#define KR_SHAREDATA_OPENFILENAME "KR_SHAREDATA_OPENFILENAME"
#define KESTREL_MESSAGE_TABLE "KESTREL_MESSAGE_TABLE"

constexpr int kKRShareDataMapMemSize = 409600;
constexpr int kKROpenFileNameMemSize = 1024;
constexpr int kKRPartsLineSize = 7168;
constexpr int kKRCommTextSize = 1024;
constexpr int kKRCommOptionSize = 3072;

// The command window record: the window that a second start of the catalog
// program brings up, and the number of the registered message. Packed to four
// bytes: 12 bytes in the 64-bit build, 8 in the 32-bit build.
#pragma pack(push, 4)
struct KR_CmdWndData {
  void* hCurCmdWnd;
  uint32_t uKRListMsgID;
};
#pragma pack(pop)

// The common parts data record. Texts are NUL-terminated multibyte strings in
// the current code page, padded with zeros.
struct KR_CommPartsData {
  int32_t MakerID;
  char reserved[12];
  char PartsID[kKRCommTextSize];
  char SearchStr[kKRCommTextSize];
  char SpMakerListInfoID[kKRCommTextSize];
  char MakerInfoLink[kKRCommTextSize];
  char PartsName[kKRCommTextSize];
  char Hinnmei[kKRCommTextSize];
  char MakerName[kKRCommTextSize];
  char PartsOptionData[kKRCommOptionSize];
};

static_assert(sizeof(KR_CommPartsData) == 10256);
static_assert(offsetof(KR_CommPartsData, MakerID) == 0);
static_assert(offsetof(KR_CommPartsData, PartsID) == 16);
static_assert(offsetof(KR_CommPartsData, SearchStr) == 1040);
static_assert(offsetof(KR_CommPartsData, SpMakerListInfoID) == 2064);
static_assert(offsetof(KR_CommPartsData, MakerInfoLink) == 3088);
static_assert(offsetof(KR_CommPartsData, PartsName) == 4112);
static_assert(offsetof(KR_CommPartsData, Hinnmei) == 5136);
static_assert(offsetof(KR_CommPartsData, MakerName) == 6160);
static_assert(offsetof(KR_CommPartsData, PartsOptionData) == 7184);
static_assert(offsetof(KR_CmdWndData, hCurCmdWnd) == 0);
#if defined(_WIN64) || !defined(_WIN32)
static_assert(sizeof(KR_CmdWndData) == 12);
static_assert(offsetof(KR_CmdWndData, uKRListMsgID) == 8);
#else
static_assert(sizeof(KR_CmdWndData) == 8);
static_assert(offsetof(KR_CmdWndData, uKRListMsgID) == 4);
#endif

// One parts row: ten texts (null reads as empty) and the text-line flag. The
// texts are allocated and released by this library only.
struct KRCommPartsRow {
  char* texts[10];
  int32_t flag;
};
#if defined(_WIN64) || !defined(_WIN32)
static_assert(sizeof(KRCommPartsRow) == 88);
static_assert(offsetof(KRCommPartsRow, flag) == 80);
#else
static_assert(sizeof(KRCommPartsRow) == 44);
static_assert(offsetof(KRCommPartsRow, flag) == 40);
#endif

// The publisher object: the mapping handle and the ordered map of parts rows
// (empty in this library; readers fill their own).
struct KRCommPartsRowMap;
struct KRShareDataMapMem {
  void* hMapMem;
  KRCommPartsRowMap* pRowMap;
};
#if defined(_WIN64) || !defined(_WIN32)
static_assert(sizeof(KRShareDataMapMem) == 16);
static_assert(offsetof(KRShareDataMapMem, pRowMap) == 8);
#else
static_assert(sizeof(KRShareDataMapMem) == 8);
static_assert(offsetof(KRShareDataMapMem, pRowMap) == 4);
#endif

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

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
#include "bxrlayer/shared.h"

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

#ifdef _WIN32
#endif
}

#ifdef __cplusplus
#include <string>

namespace krlayer {

// The two records of the shared data section.
KR_CmdWndData& SharedCmdWnd();
KR_CommPartsData& SharedPartsRecord();

// What a publish hands on: the current part of the catalog browser.
struct CurrentPartTexts {
  int maker_id = 0;
  std::string maker_name;
  std::string hinnmei;
  std::string parts_name;
  std::string parts_id;
  std::string option_data;
  std::string maker_info_link;
  std::string sp_maker_list_id;
};

// The catalog browser tells the layer how to read its current part and how
// to write it into the parts-code file. Without a source a publish hands on
// an empty part (maker ID 0) and writes no parts-code file.
struct CurrentPartSource {
  void (*read)(CurrentPartTexts* out);
  int (*write_parts_code)();
};
void SetCurrentPartSource(const CurrentPartSource* source);
const CurrentPartSource* GetCurrentPartSource();

// Fills the record from a part; the search text is emptied.
void FillSharedRecord(const CurrentPartTexts& part);

// Formats one parts text line from the eight texts in the order of
// KRShareDataMapMem_WriteParts. False (and `line` emptied) when a text is
// null or the line with its terminator would not fit `cap` bytes.
bool FormatPartsLine(const char* const texts[8], char* line, size_t cap);

// Appends `line` to the NUL-terminated text held in `mem` (`cap` bytes, which
// come from another process and may hold anything). The text's end is looked
// for within `cap` bytes only; without a terminator there, the text is taken
// as empty. False, and nothing written, when the line and the terminator do
// not fit behind the text.
bool AppendPartsLine(char* mem, size_t cap, const char* line);

#ifdef _WIN32
// Registers the window message "KESTREL_MESSAGE_TABLE" and stores its number
// in the command window record; returns the number (0 on failure).
unsigned int RegisterKestrelMessage();
#endif

}  // namespace krlayer
#endif

// The layer's own side of the parts it shares with other processes: the
// records of its shared data section and the publishing of the current part.
#pragma once

#include "bxrlayer/shared.h"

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

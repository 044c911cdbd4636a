// The download log of the online client: what one report carries and the
// request that sends it.
#pragma once

#include <string>
#include "bxrlayer/dllog.h"

namespace krlayer {

// The current selection as the report sends it (texts as the browser gives
// them, at most 300 bytes each, the parts-ID string at most 1023).
struct DownloadReport {
  int cat_id = 0;
  std::string maker_name;
  std::string cat_name;   // titles below the maker joined by "  /  "
  int parts_row_id = 0;
  std::string parts_id;   // the current parts-ID string
  std::string model_name;
  std::string options;    // "title=value" entries, each followed by a tab
};

// The "WriteDLInfo" request in buf (4096 bytes in use); false when it cannot
// be built. Every text is percent-encoded; a report too long for the buffer
// is sent without its option data.
bool BuildDownloadReport(const DownloadReport& report, char* buf, int size);

// Sends the report when the flag is set, the client is online and the
// service asked for reports, and the part has a parts ID and a model name.
// 1 when the service answered, 0 when nothing was sent or the request failed.
int SendDownloadReport(int report_flag, const DownloadReport& report);

}  // namespace krlayer


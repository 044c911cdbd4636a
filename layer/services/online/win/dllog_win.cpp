// The download log's report of the current selection (Windows: the
// browser's getters give the selection).
#include <windows.h>

#include <cstring>

#include "bxrbase/facade.h"
#include "bxrbase/modelname.h"
#include "bxrlayer/grid_window.h"
#include "bxrlayer/browser_cadout.h"
#include "bxrlayer/browser_queries.h"
#include "online_dllog.h"
#include "browser_hooks.h"

namespace {

std::string text_of(int (*get)(char*, int), int size) {
  std::string buf(static_cast<size_t>(size), '\0');
  get(&buf[0], size);
  buf.resize(std::strlen(buf.c_str()));
  return buf;
}

}  // namespace

extern "C" int bxrWriteOnLineDownloadInfo(int report_flag) {
  krlayer::DownloadReport r;
  const auto& part = krsvc::Browser().part;
  r.parts_id = text_of(part.parts_id, 1024);
  r.model_name = text_of(bxrGetPartsModelName, 300);
  if (report_flag && !r.parts_id.empty() && !r.model_name.empty()) {
    r.cat_id = part.folder_id();
    r.maker_name = text_of(part.maker_name, 300);
    char names[300] = {};
    part.maker_parts_name(names, sizeof names, "  /  ", 1, 0);
    r.cat_name = names;
    char options[300] = {};
    part.option_data(options, sizeof options, "\t", 0);
    r.options = options;
    r.parts_row_id = bxr_GetPartsID(bxr_CurrentPartsIndex(1, 0));
  }
  return krlayer::SendDownloadReport(report_flag, r);
}

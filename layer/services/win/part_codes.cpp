// The titles of line types and the parts code record of the current part.
#include <windows.h>

#include <cstdio>

#include "bxrlayer/browser_cadout.h"
#include "bxrlayer/browser_queries.h"
#include "../core_api.h"
#include "../layer_edition.h"
#include "../layer_resources.h"
#include "../layer_settings.h"
#include "../browser_hooks.h"
#include "../layer_utils.h"
#include "../layer_window_utils.h"
#include "bxrbase/modelname.h"
#include "bxrbase/partsid.h"
#include "krres_ids.h"
#include "online_session.h"

namespace {

constexpr int kPartTextSize = 1024;

}  // namespace

extern "C" {

int bxrGetLineTypeTitle(int line_type, char* buf) {
  if (!buf) return 0;
  int id = 0;
  const int shown = krlayer::LineTypeShown(line_type, &id);
  char name[kPartTextSize] = {};
  KRResLoadString(id, name, sizeof name);
  // The caller's buffer holds the number, the colon and a name of at most
  // 1023 bytes.
  std::snprintf(buf, kPartTextSize + 4, "%d:%s", shown, name);
  return 1;
}

int KRWriteCurPartsCodePartsID(void) {
  char model[kPartTextSize] = {}, partsid[kPartTextSize] = {}, code[kPartTextSize] = {}, maker[kPartTextSize] = {},
       link[kPartTextSize] = {};
  bxrGetPartsModelName(model, sizeof model);
  const auto& part = krsvc::Browser().part;
  part.parts_id(partsid, sizeof partsid);
  part.maker_name(code, sizeof code);
  std::snprintf(maker, sizeof maker, "%d", part.maker_id());
  part.catalog_url(link, sizeof link, nullptr, 0);
  return KRWritePartsCodePartsID(model, partsid, code, maker, link);
}

}  // extern "C"

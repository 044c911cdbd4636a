// The link URL of the current part, made from the online settings and put
// on the clipboard.
#include <windows.h>

#include <cstdio>
#include <string>

#include "bxrbase/strings.h"
#include "bxrlayer/browser_queries.h"
#include "../layer_resources.h"
#include "../layer_settings.h"
#include "../layer_utils.h"
#include "../browser_hooks.h"
#include "../layer_window_utils.h"
#include "krres_ids.h"

namespace {

constexpr size_t kLinkLimit = 4096;

int link_failed(HWND owner) {
  KRResBoxMessageByID(owner, KRRES_S_LINK_URL_FAILED, KRRES_S_LINK_URL_CAPTION, MB_ICONERROR);
  return 0;
}

}  // namespace

extern "C" {

int KRGetKRLinkURL(HWND owner) {
  char base[1024] = {}, key[256] = {};
  bxrGetPrivateInifileString("ONLINESET", "LINKBASEURL", base, sizeof base);
  bxrGetPrivateInifileString("SET", "SMINKEY", key, sizeof key);
  if (bxrIsStrNullSpace(key)) {
    const int maker = krsvc::Browser().part.maker_id();
    if (maker != 0)
      std::snprintf(key, sizeof key, "%d", maker);
    else
      key[0] = '\0';
  }
  if (bxrIsStrNullSpace(base)) return link_failed(owner);
  char partsid[4096] = {};
  krsvc::Browser().part.format_parts_id(0, '&', partsid, sizeof partsid);
  std::string url;
  const int folder = krsvc::Browser().part.folder_id();
  if (!krlayer::MakeLinkUrl(base, key, partsid, folder, kLinkLimit, &url))
    return link_failed(owner);
  if (!bxrSetClipboardData(owner, url.c_str())) return link_failed(owner);
  return 1;
}

}  // extern "C"

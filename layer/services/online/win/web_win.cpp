// Web pages opened with the shell, and the cookies that the service's catalog
// pages read.
#include <windows.h>
#include <shellapi.h>
#include <wininet.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core_api.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_utils.h"
#include "online_host.h"
#include "online_session.h"
#include "online_transport.h"
#include "online_wire.h"

namespace {

std::string expiry() {
  char text[64] = {};
  bxrGetCookieExpiryDate(text, sizeof text);
  return text;
}

bool set_cookie(const char* url, const std::string& cookie) {
  return InternetSetCookieA(url, nullptr, cookie.c_str()) != FALSE;
}

}  // namespace

extern "C" {

int bxrOpenHTTPURLEx(HWND owner, const char* url, const char* browser) {
  if (!owner) return 0;
  char normal[1024] = {};
  if (!url || bxrIsStrNullSpace(url) || bxrNormalizeHTTPURL(url, normal, sizeof normal) == 0) {
    KRResBoxMessageByID(owner, KRRES_S_URL_BLANK, KRRES_S_APP_ERROR_CAPTION, MB_ICONERROR);
    return 0;
  }
  // Only web pages are handed to the shell: a text from data or from the
  // service must not start a program or open a local file.
  if (krlayer::IsWebAddress(normal)) {
    // A browser program gets the address as one quoted argument: an address
    // from catalog data or from the service cannot add arguments of its own.
    const bool with_browser = browser && !bxrIsStrNullSpace(browser);
    const std::string argument = krlayer::QuoteArgument(normal);
    const HINSTANCE r =
        with_browser
            ? ShellExecuteA(owner, "open", browser, argument.c_str(), nullptr, SW_SHOWNORMAL)
            : ShellExecuteA(owner, "open", normal, nullptr, nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(r) > 32) return 1;
  }
  KRResBoxMessageByID(owner, KRRES_S_URL_OPEN_FAILED, KRRES_S_APP_ERROR_CAPTION, MB_ICONERROR,
                      normal);
  return 0;
}

int bxrOpenHTTPURL(HWND owner, const char* url) { return bxrOpenHTTPURLEx(owner, url, nullptr); }

int bxrOpenCurrentCatURL(HWND owner) {
  char url[1024] = {}, browser[1024] = {};
  if (krlayer::Host().catalog.current_cat_url)
    krlayer::Host().catalog.current_cat_url(url, sizeof url, browser, sizeof browser);
  bxrSetOnLineServerCookie(owner, url);
  const int r = bxrOpenHTTPURLEx(owner, url, browser);
  if (krlayer::Host().toolbar.uncheck_maker_link_button) krlayer::Host().toolbar.uncheck_maker_link_button();
  return r;
}

int bxrSetOnLineServerCookie(HWND owner, const char* page_url) {
  (void)owner;
  if (!page_url || bxrIsStrNullSpace(page_url)) return 0;
  char address[1024] = {};
  if (BxrCheckOnLineStatus()) {
    const int st = bxrGetOnLineLoginStatus();
    if (st != 10 && st != 26 && st != 30) return 0;
    bxrGetOnLineSiryouUserURL(address, sizeof address);
  }
  if (!address[0]) bxrGetOnLineLoginAddress(address, sizeof address);
  const std::string target = krlayer::ServerCookieTarget(address, page_url);
  if (target.empty() || !krlayer::IsWebAddress(target.c_str())) return 0;
  return set_cookie(target.c_str(), "cfcode=1;expires = " + expiry()) ? 1 : 0;
}

int bxrSetLocalCatPageCookies(HWND owner, const char* page_url, const char* title, int cat_id) {
  (void)owner;
  if (BxrCheckOnLineStatus() || !page_url || bxrIsStrNullSpace(page_url)) return 0;
  const std::string when = expiry();
  char id[16];
  std::snprintf(id, sizeof id, "%d", cat_id);
  bool ok = set_cookie(page_url, std::string("CurID=") + id + ";expires=" + when);
  // Cookie values are percent-encoded: a title holding ";" must not add
  // attributes of its own.
  std::string value;
  if (!title || bxrIsStrNullSpace(title)) {
    ok = set_cookie(page_url, "CurTitle=  ;expires=" + when) && ok;
  } else if (krlayer::EncodeRequestValue(title, &value, 1024)) {
    ok = set_cookie(page_url, "CurTitle=" + value + ";expires=" + when) && ok;
  } else {
    ok = false;
  }
  char info[1024] = {};
  if (krlayer::Host().catalog.cat_info_file_name &&
      krlayer::Host().catalog.cat_info_file_name(info, sizeof info) > 0) {
    std::string file = info;
    const size_t dot = file.find_last_of('.');
    const size_t slash = file.find_last_of("\\/");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
      file = file.substr(0, dot) + ".xml";
      if (krlayer::EncodeRequestValue(file.c_str(), &value, 1024))
        ok = set_cookie(page_url, "CurXMLFile=" + value + ";expires=" + when) && ok;
      else
        ok = false;
    }
  }
  return ok ? 1 : 0;
}

}  // extern "C"

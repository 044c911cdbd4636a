// A form POST over WinINet (see web_post.h).
#include "web_post.h"

namespace krlayer {

namespace {

// Records the failing step and its Windows error only when the caller passed a PostError. It
// always returns false, so every failure path ends in a single return statement.
bool fail(PostError* err, const char* step, DWORD code) {
  if (err) {
    err->step = step;
    err->code = code;
  }
  return false;
}

// Compares only as many bytes as the prefix has, folding ASCII A to Z to lower case by adding 32.
// A text shorter than the prefix fails at its terminating zero. For example, "HTTP:" against
// "https:" fails at the fifth byte.
bool starts_with_no_case(const char* text, const char* prefix) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (; *prefix; ++text, ++prefix)
    if (!*text || lower(*text) != lower(*prefix)) return false;
  return true;
}

// Whether the sent request was an https one whose reply redirects elsewhere
// than to https.
bool redirects_https_to_http(HINTERNET request) {
  // The URL the request was sent to. A failed query or a URL that is not https answers false, so
  // only https requests are checked further.
  char url[4096] = {};
  DWORD size = sizeof url;
  if (!InternetQueryOptionA(request, INTERNET_OPTION_URL, url, &size) ||
      !starts_with_no_case(url, "https:"))
    return false;
  // Only a 3xx status counts as a redirect. HTTP_QUERY_FLAG_NUMBER returns the status as a DWORD,
  // not as text.
  DWORD status = 0, length = sizeof status;
  if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length,
                      nullptr) ||
      status < 300 || status > 399)
    return false;
  char location[4096] = {};
  length = sizeof location;
  // A 3xx reply that has no Location header is not treated as a redirect to http.
  if (!HttpQueryInfoA(request, HTTP_QUERY_LOCATION, location, &length, nullptr)) return false;
  return !starts_with_no_case(location, "https:");
}

}  // namespace

// A null url or out fails with ERROR_INVALID_PARAMETER. The fixed buffers bound the host to 1023
// bytes and the path and extra parts to 4095 bytes each.
bool CrackWebTarget(const char* url, size_t length, WebTarget* out, PostError* err) {
  if (!url || !out) return fail(err, "InternetCrackUrl", ERROR_INVALID_PARAMETER);
  char host[1024] = {}, path[4096] = {}, extra[4096] = {};
  URL_COMPONENTSA parts = {};
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = host;
  parts.dwHostNameLength = sizeof host;
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = sizeof path;
  parts.lpszExtraInfo = extra;
  parts.dwExtraInfoLength = sizeof extra;
  if (!InternetCrackUrlA(url, static_cast<DWORD>(length), 0, &parts))
    return fail(err, "InternetCrackUrl", GetLastError());
  // Other schemes that WinINet can crack are refused here, so out is written only on success.
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
    return fail(err, "InternetCrackUrl", ERROR_INTERNET_UNRECOGNIZED_SCHEME);
  out->host = host;
  out->port = parts.nPort;
  out->secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  out->path = path;
  out->extra = extra;
  return true;
}

bool OpenFormPost(HINTERNET session, const WebTarget& target, const std::string& object,
                  DWORD_PTR context, PostHandles* out, PostError* err) {
  // The handles are built in a local, so *out is written only on success. ClosePost on the partial
  // set also closes the session that was handed in.
  PostHandles h;
  h.session = session;
  h.connect = InternetConnectA(session, target.host.c_str(), target.port, nullptr, nullptr,
                               INTERNET_SERVICE_HTTP, 0, context);
  if (!h.connect) {
    const DWORD code = GetLastError();
    ClosePost(&h);
    return fail(err, "InternetConnect", code);
  }
  const char* accept[] = {"*/*", nullptr};
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION |
                INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS | INTERNET_FLAG_NO_UI |
                INTERNET_FLAG_PRAGMA_NOCACHE;
  // With NO_AUTO_REDIRECT, the 3xx reply itself comes back to SendFormPost, which inspects it. An
  // empty object is requested as "/".
  if (target.secure) flags |= INTERNET_FLAG_SECURE | INTERNET_FLAG_NO_AUTO_REDIRECT;
  h.request = HttpOpenRequestA(h.connect, "POST", object.empty() ? "/" : object.c_str(), nullptr,
                               nullptr, accept, flags, context);
  if (!h.request) {
    const DWORD code = GetLastError();
    ClosePost(&h);
    return fail(err, "HttpOpenRequest", code);
  }
  *out = h;
  return true;
}

bool SendFormPost(HINTERNET request, const std::string& body, PostError* err) {
  static const char kType[] = "Content-Type: application/x-www-form-urlencoded\r\n";
  // REPLACE together with ADD keeps a single Content-Type header. The length leaves out the
  // terminating zero.
  HttpAddRequestHeadersA(request, kType, static_cast<DWORD>(sizeof kType - 1),
                         HTTP_ADDREQ_FLAG_REPLACE | HTTP_ADDREQ_FLAG_ADD);
  std::string sent = body;  // WinINet takes the body as a writable buffer
  // An empty body is passed as a null buffer with length 0.
  if (!HttpSendRequestA(request, nullptr, 0, sent.empty() ? nullptr : &sent[0],
                        static_cast<DWORD>(sent.size())))
    return fail(err, "HttpSendRequest", GetLastError());
  // This check runs only after a successful send, because without automatic redirects the redirect
  // reply is itself the response.
  if (redirects_https_to_http(request))
    return fail(err, "HttpSendRequest", ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR);
  return true;
}

void ClosePost(PostHandles* h) {
  // Each handle is closed only if it is set, in the order request, connection, then session. The
  // struct is then reset to nulls, so a second call does nothing.
  if (h->request) InternetCloseHandle(h->request);
  if (h->connect) InternetCloseHandle(h->connect);
  if (h->session) InternetCloseHandle(h->session);
  *h = PostHandles();
}

}  // namespace krlayer

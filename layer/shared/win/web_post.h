// A form POST over WinINet to an http or https address: the address taken
// apart, the connection and the POST request opened with the flags every
// post of ours uses, and the form body sent with its content type. The
// layer's online transport and the parts list's order posts are built from
// it; both link it from the static library krlayer_shared, as the parts list
// calls WinINet itself and not through the layer's library.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <cstddef>
#include <string>

namespace krlayer {

// The parts of an http or https address.
struct WebTarget {
  std::string host;
  INTERNET_PORT port = 0;  // as the address names it, else the scheme's own
  bool secure = false;     // https
  std::string path;        // from the first "/" on, without the query
  std::string extra;       // from "?" on, as given
};

// The handles of one post; the session is the caller's, handed over.
struct PostHandles {
  HINTERNET session = nullptr;
  HINTERNET connect = nullptr;
  HINTERNET request = nullptr;
};

// The step that failed and its Windows error.
struct PostError {
  const char* step = nullptr;
  DWORD code = 0;
};

// Takes an address apart; false (with the step and error) for anything but
// an http or https address that WinINet can read.
bool CrackWebTarget(const char* url, size_t length, WebTarget* out, PostError* err);

// Connects to the target's host at its port on `session` (the handles then
// own it) and opens a POST of `object` (the request line's path and query).
// Certificates are always checked. An https request is not redirected
// automatically (not every WinINet refuses a redirect to http by itself):
// SendFormPost refuses a redirect to http. `context` is handed to WinINet's
// status callback. On failure every handle, the session too, is closed.
bool OpenFormPost(HINTERNET session, const WebTarget& target, const std::string& object,
                  DWORD_PTR context, PostHandles* out, PostError* err);

// Sends the body as "application/x-www-form-urlencoded". The reply of an
// https request that redirects to anything but https is refused
// (ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR); one that redirects to https is
// not followed.
bool SendFormPost(HINTERNET request, const std::string& body, PostError* err);

// Closes the request, the connection and the session, and clears them.
void ClosePost(PostHandles* h);

}  // namespace krlayer

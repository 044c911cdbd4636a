// The upload of a data file to the service's upload address as multipart
// form data (Windows).
#include <windows.h>
#include <wininet.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core_api.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "layer_window_utils.h"
#include "online_edit.h"
#include "online_host.h"
#include "online_session.h"
#include "online_transport.h"
#include "online_wire.h"

namespace {

constexpr long long kMaxUpload = 64ll << 20;  // larger local files are not sent

// The whole local file; false when it cannot be read or is too large.
bool read_file(const char* path, std::string* out) {
  HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size = {};
  const bool sized = GetFileSizeEx(h, &size) && size.QuadPart <= kMaxUpload;
  CloseHandle(h);
  if (!sized) return false;
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  out->assign(static_cast<size_t>(size.QuadPart), '\0');
  const size_t got = out->empty() ? 0 : std::fread(&(*out)[0], 1, out->size(), f);
  const bool ok = got == out->size() && std::fgetc(f) == EOF;
  std::fclose(f);
  return ok;
}

bool write_all(void* request, const char* data, size_t size) {
  while (size > 0) {
    const DWORD chunk = static_cast<DWORD>(size < static_cast<size_t>(krlayer::kOnlineChunk)
                                               ? size
                                               : static_cast<size_t>(krlayer::kOnlineChunk));
    DWORD written = 0;
    if (!bxrInternetWriteFile(request, data, chunk, &written) || written != chunk) return false;
    data += chunk;
    size -= chunk;
  }
  return true;
}

}  // namespace

extern "C" {

int bxrWriteOnLineDataFile(const char* upload_name, const char* path) {
  if (!path || bxrIsStrNullSpace(path)) return 0;
  if (!krlayer::UploadNameFits(upload_name)) {
    // The multipart header carries the name as it is, and the edit that
    // follows the upload names the file the same way: a quote or a line
    // break cannot be carried, and an altered name would not be found.
    if (krlayer::Host().dialogs.message_arg)
      krlayer::Host().dialogs.message_arg(KRRES_S_UPLOAD_BAD_NAME, KRRES_S_APP_ERROR_CAPTION, 1,
                                  upload_name ? upload_name : "");
    return 0;
  }
  std::string data;
  if (!read_file(path, &data)) return 0;
  char address[1024] = {};
  const std::string user = krlayer::Session().user_id;
  if (bxrGetOnLineWriteDataURL(address, sizeof address) <= 0) return 0;
  krlayer::UploadBody body;
  if (!krlayer::MakeUploadBody(user, upload_name, data.data(), data.size(), &body)) return 0;
  void* request = bxrRunOnLineRequest(address, 1, 1);
  if (!request) {
    bxrCloseInternetSession();
    BxrSetWindowLockStatus(1);
    return 0;
  }
  const unsigned long long total =
      body.head.size() + data.size() + body.tail.size();
  INTERNET_BUFFERSA buffers = {};
  buffers.dwStructSize = sizeof buffers;
  buffers.lpcszHeader = body.header.c_str();
  buffers.dwHeadersLength = static_cast<DWORD>(body.header.size());
  buffers.dwBufferTotal = static_cast<DWORD>(total);
  bool ok = HttpSendRequestExA(static_cast<HINTERNET>(request), &buffers, nullptr, 0, 0) != FALSE;
  if (!ok) {
    bxrErrMsgBox(nullptr, "HttpSendRequestEx");
  } else if (!write_all(request, body.head.data(), body.head.size()) ||
             !write_all(request, data.data(), data.size()) ||
             !write_all(request, body.tail.data(), body.tail.size())) {
    // A body cut short is not ended as a complete request: closing the
    // request abandons it.
    bxrErrMsgBox(nullptr, "HttpWriteFile");
    ok = false;
  } else if (!HttpEndRequestA(static_cast<HINTERNET>(request), nullptr, 0, 0)) {
    bxrErrMsgBox(nullptr, "HttpEndRequest");
    ok = false;
  }
  bxrCloseOnLineRequest(request);
  BxrSetWindowLockStatus(1);
  return ok ? static_cast<int>(data.size()) : 0;
}

}  // extern "C"

// Reply readers of the online client over a ReplySource.
#include "online_reply.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kr_port.h"
#include "online_wire.h"

namespace krlayer {

namespace {

// Reads exactly `size` bytes unless the reply ends first; false on a failed read.
bool read_full(ReplySource& src, char* buf, uint32_t size, uint32_t* got) {
  *got = 0;
  while (*got < size) {
    uint32_t n = 0;
    if (!src.Read(buf + *got, size - *got, &n)) return false;
    if (n == 0) break;
    *got += n;
  }
  return true;
}

class File {
 public:
  explicit File(const char* path) : f_(path ? kr_fopen(path, "wb") : nullptr) {}
  ~File() { Close(); }
  bool ok() const { return f_ != nullptr; }
  bool Write(const void* data, size_t n) { return n == 0 || std::fwrite(data, 1, n, f_) == n; }
  bool Close() {
    if (!f_) return true;
    const bool ok = std::fclose(f_) == 0;
    f_ = nullptr;
    return ok;
  }

 private:
  FILE* f_;
};

}  // namespace

char* ReadFramedReply(ReplySource& src, int* length, int* status) {
  *length = 0;
  std::vector<char> chunk(kOnlineChunk);
  uint32_t got = 0;
  // The first chunk carries the frame; short network reads are joined until
  // the header is complete or the reply ends.
  if (!read_full(src, chunk.data(), 12, &got)) {
    *status = kReplyStatusNoFrame;
    return nullptr;
  }
  uint32_t more = 0;
  if (got == 12 && !src.Read(chunk.data() + got, kOnlineChunk - got, &more)) {
    *status = kReplyStatusNoFrame;
    return nullptr;
  }
  got += more;
  FramedPayload payload;
  const int st = ParseFrame(chunk.data(), got, &payload);
  if (st != kReplyStatusOk) {
    *status = st;
    return nullptr;
  }
  for (;;) {
    uint32_t n = 0;
    if (!src.Read(chunk.data(), kOnlineChunk, &n)) {
      payload.Free();
      return nullptr;
    }
    if (n == 0) break;
    payload.Append(chunk.data(), n);
  }
  if (payload.held == 0) {
    payload.Free();
    return nullptr;
  }
  *length = static_cast<int>(payload.held);
  return payload.Release();
}

char* ReadRawReply(ReplySource& src, int64_t* length) {
  *length = 0;
  size_t capacity = kOnlineChunk;
  char* buf = static_cast<char*>(std::calloc(capacity + 1, 1));
  if (!buf) return nullptr;
  size_t held = 0;
  std::vector<char> chunk(kOnlineChunk);
  for (;;) {
    uint32_t n = 0;
    if (!src.Read(chunk.data(), kOnlineChunk, &n)) {
      std::free(buf);
      return nullptr;
    }
    if (n == 0) break;
    if (static_cast<int64_t>(held + n) > kMaxRawReply) {
      std::free(buf);
      return nullptr;
    }
    if (held + n > capacity) {
      size_t grown = capacity * 2;
      if (grown < held + n) grown = held + n;
      char* bigger = static_cast<char*>(std::realloc(buf, grown + 1));
      if (!bigger) {
        std::free(buf);
        return nullptr;
      }
      buf = bigger;
      capacity = grown;
    }
    std::memcpy(buf + held, chunk.data(), n);
    held += n;
  }
  if (held == 0) {
    std::free(buf);
    return nullptr;
  }
  buf[held] = '\0';
  *length = static_cast<int64_t>(held);
  return buf;
}

bool ReplyToFile(ReplySource& src, const char* path, int64_t* bytes) {
  if (bytes) *bytes = 0;
  File file(path);
  if (!file.ok()) return false;
  std::vector<char> chunk(kOnlineChunk);
  int64_t total = 0;
  for (;;) {
    uint32_t n = 0;
    if (!src.Read(chunk.data(), kOnlineChunk, &n)) return false;
    if (n == 0) break;
    if (!file.Write(chunk.data(), n)) return false;
    total += n;
  }
  if (!file.Close()) return false;
  if (bytes) *bytes = total;
  return true;
}

int FramedDownload(ReplySource& src, const char* path, int64_t total,
                   const std::atomic<int>& cancel, DownloadSink& sink) {
  char marker[8];
  uint32_t got = 0;
  if (!read_full(src, marker, 8, &got) || got != 8 || std::memcmp(marker, kReplyOk, 8) != 0)
    return kDlFailed;
  File file(path);
  if (!file.ok()) return kDlFailed;
  sink.Status(kDlTextReceiving);
  std::vector<char> chunk(kOnlineChunk);
  int64_t written = 0;
  bool first = true;
  for (;;) {
    if (cancel.load()) {
      file.Close();
      sink.Status(kDlTextCancelled);
      return kDlCancelled;
    }
    uint32_t n = 0;
    if (!src.Read(chunk.data(), kOnlineChunk, &n)) {
      file.Close();
      sink.Status(kDlTextReadFailed);
      return kDlFailed;
    }
    if (n == 0) break;
    const char* data = chunk.data();
    size_t count = n;
    if (first) {
      const long after = FindAfterDataFileMarker(chunk.data(), n);
      if (after >= 0) {
        data += after;
        count -= static_cast<size_t>(after);
      }
      first = false;
    }
    if (!file.Write(data, count)) {
      file.Close();
      sink.Status(kDlTextReadFailed);
      return kDlFailed;
    }
    written += static_cast<int64_t>(count);
    sink.Progress(ProgressPercent(written, total));
  }
  if (!file.Close()) {
    sink.Status(kDlTextReadFailed);
    return kDlFailed;
  }
  sink.Status(kDlTextDone);
  return kDlDone;
}

int RawDownload(ReplySource& src, const char* path, const std::atomic<int>& cancel) {
  File file(path);
  if (!file.ok()) return kDlFailed;
  std::vector<char> chunk(kOnlineChunk);
  for (;;) {
    if (cancel.load()) return kDlCancelled;
    uint32_t n = 0;
    if (!src.Read(chunk.data(), kOnlineChunk, &n)) return kDlFailed;
    if (n == 0) break;
    if (!file.Write(chunk.data(), n)) return kDlFailed;
  }
  return file.Close() ? kDlDone : kDlFailed;
}

}  // namespace krlayer

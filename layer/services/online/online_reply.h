// Reading replies of the parts service from an open request, independent of
// the HTTP library: framed replies into memory, raw replies into memory or a
// file, and the two kinds of download with progress and cancel.
#pragma once

#include <atomic>
#include <cstdint>

namespace krlayer {

// The bytes of one open request's reply.
class ReplySource {
 public:
  virtual ~ReplySource() = default;
  // Reads up to `size` bytes; false when the read fails; *got 0 at the end.
  virtual bool Read(void* buf, uint32_t size, uint32_t* got) = 0;
};

// Where a download reports to: the status text (a resource string id) and
// the progress position in percent.
class DownloadSink {
 public:
  virtual ~DownloadSink() = default;
  virtual void Status(int text_id) = 0;
  virtual void Progress(int percent) = 0;
};

// Status texts of a framed download.
constexpr int kDlTextConnecting = 24587;
constexpr int kDlTextReceiving = 24588;
constexpr int kDlTextCancelled = 24589;
constexpr int kDlTextDone = 24590;
constexpr int kDlTextSendFailed = 24591;
constexpr int kDlTextReadFailed = 24593;

// Exit codes of the download workers.
constexpr int kDlDone = 0;
constexpr int kDlCancelled = 1;
constexpr int kDlFailed = 2;

// The framed reply: the payload (malloc'd, one zero byte after it) or null;
// *length the payload bytes stored, *status the frame status (left as it was
// when a payload arrived). A failed read gives null.
char* ReadFramedReply(ReplySource& src, int* length, int* status);
// The whole reply unframed (malloc'd, one zero byte after it), null for an
// empty reply, a failed read or a reply past the raw maximum.
char* ReadRawReply(ReplySource& src, int64_t* length);
// The whole reply written into a new file; false when the file cannot be
// written or a read fails. *bytes gets the number of bytes written.
bool ReplyToFile(ReplySource& src, const char* path, int64_t* bytes);
// Framed download: the reply must begin with the success marker; the data
// after "<DATAFILE>" in the first chunk (or the whole chunk without it) and
// every later chunk go into the file. Returns kDlDone, kDlCancelled or
// kDlFailed; no file is created when the marker is missing.
int FramedDownload(ReplySource& src, const char* path, int64_t total,
                   const std::atomic<int>& cancel, DownloadSink& sink);
// Raw download of the whole reply into the file.
int RawDownload(ReplySource& src, const char* path, const std::atomic<int>& cancel);

}  // namespace krlayer

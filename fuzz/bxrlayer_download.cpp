// Fuzz target: replies of the parts service kept whole or written to a file,
// unframed and framed (the download of a data file with its "<DATAFILE>"
// marker), served in chunks whose sizes come from the first byte; a read may
// fail at a point the second byte chooses. What is kept or written is never
// more than the reply.
// fuzz-runs: 2000
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_files.h"
#include "fuzz_reply.h"
#include "online_reply.h"

namespace {

class Sink : public krlayer::DownloadSink {
 public:
  void Status(int) override {}
  void Progress(int percent) override {
    if (percent < 0 || percent > 100) std::abort();
  }
};

long file_size(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return -1;
  std::fseek(f, 0, SEEK_END);
  const long n = std::ftell(f);
  std::fclose(f);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = krfuzz::scratch("download.dat");
  if (size < 2) return 0;
  const size_t step = 1 + data[0] % 64;
  // A failure point past the reply lets every read succeed.
  const size_t fail_at = data[1] < 0x80 ? SIZE_MAX : static_cast<size_t>(data[1] - 0x80) * 16;
  const uint8_t* reply = data + 2;
  const size_t n = size - 2;
  const std::atomic<int> go{0};
  Sink sink;

  krfuzz::Chunks raw(reply, n, step, fail_at);
  int64_t length = 0;
  if (char* kept = krlayer::ReadRawReply(raw, &length)) {
    if (length <= 0 || static_cast<size_t>(length) > n || kept[length] != '\0') std::abort();
    std::free(kept);
  }

  std::remove(path.c_str());
  krfuzz::Chunks whole(reply, n, step, fail_at);
  int64_t bytes = 0;
  if (krlayer::ReplyToFile(whole, path.c_str(), &bytes) &&
      (bytes < 0 || static_cast<size_t>(bytes) > n || file_size(path) != bytes))
    std::abort();

  std::remove(path.c_str());
  krfuzz::Chunks framed(reply, n, step, fail_at);
  if (krlayer::FramedDownload(framed, path.c_str(), static_cast<int64_t>(n), go, sink) ==
          krlayer::kDlDone &&
      file_size(path) > static_cast<long>(n))
    std::abort();

  std::remove(path.c_str());
  krfuzz::Chunks plain(reply, n, step, fail_at);
  if (krlayer::RawDownload(plain, path.c_str(), go) == krlayer::kDlDone &&
      file_size(path) > static_cast<long>(n))
    std::abort();
  std::remove(path.c_str());
  return 0;
}

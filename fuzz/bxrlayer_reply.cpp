// Replies of the online parts service: the frame check of a first chunk, the
// assembly of a framed payload from chunks, the "<DATAFILE>" search and the
// reply-pair list applied to the session.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_reply.h"
#include "online_reply.h"
#include "online_session.h"
#include "online_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t step = 1 + data[0] % 64;
  const char* text = reinterpret_cast<const char*>(data + 1);
  const size_t n = size - 1;

  int count = static_cast<int>(n), length = 0, status = 0;
  char* payload = bxrParseOnLineReply(text, &count, &length, &status);
  if (payload && (count < 0 || count > length)) std::abort();
  std::free(payload);

  // Served in chunks whose sizes come from the first byte.
  krfuzz::Chunks framed(data + 1, n, step);
  length = 0;
  status = 0;
  payload = krlayer::ReadFramedReply(framed, &length, &status);
  if (payload) {
    if (length <= 0 || payload[length] != '\0') std::abort();
    krlayer::SessionReply reply;
    krlayer::ApplySessionReply(payload, static_cast<size_t>(length), &reply);
    std::free(payload);
  }

  krlayer::SessionReply reply;
  krlayer::ApplySessionReply(text, n, &reply);
  if (reply.msg_text.size() > 1023 || reply.msg_url.size() > 1023) std::abort();
  krlayer::ResetSession();

  const long after = krlayer::FindAfterDataFileMarker(text, n);
  if (after > static_cast<long>(n)) std::abort();
  return 0;
}

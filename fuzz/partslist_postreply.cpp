// The reply of an estimate request or direct order comes from the online
// service: any bytes; the texts stay within their sizes and the page address
// within its limit.
#include <cstddef>
#include <cstdint>
#include <string>

#include "online_forms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 32768) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const krpartslist::PostReply reply =
      krpartslist::ParsePostReply(text.c_str(), static_cast<int>(text.size()));
  if (reply.error_text.size() > 1023 || reply.location.size() > 1023) __builtin_trap();
  if (krpartslist::ReplyPageAddress(reply).size() > 4095) __builtin_trap();
  krpartslist::PartsListHeadData head;
  krpartslist::ApplyPostReply(size % 2, reply, &head);
  return 0;
}

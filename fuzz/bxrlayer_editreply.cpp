// Edit replies of the online parts service: the reply pairs read into the
// result, the access key, the error text and a catalog record.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "online_edit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  krlayer::EditReply reply;
  CatInfo record;
  std::memset(&record, 0, sizeof record);
  krlayer::ParseEditReply(text, size, &reply, &record);
  if (reply.acckey.size() > 1023 || reply.errmsg.size() > 1023) std::abort();
  if (record.TITLE[sizeof record.TITLE - 1] != '\0') std::abort();
  CatInfo again;
  std::memset(&again, 0, sizeof again);
  if (size <= 0x7fffffff) bxrParseOnLineCatRecord(text, static_cast<int>(size), &again);
  if (again.TITLE[sizeof again.TITLE - 1] != '\0') std::abort();
  return 0;
}

// The shared record is written by any process that loads the layer: its
// getters copy a field out whatever bytes it holds, terminated or not, into
// buffers of any size, and never hand back more than the buffer takes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bxrbase/strings.h"
#include "bxrbase/settings.h"
#include "shared_parts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  bxrbase_setmbcp(data[0] & 1 ? 932 : 936);
  const int buf_size = data[1];
  KR_CommPartsData& r = krlayer::SharedPartsRecord();
  std::memset(&r, data[1], sizeof r);
  std::memcpy(&r, data + 2, std::min(size - 2, sizeof r));
  using Getter = int (*)(char*, int);
  const Getter getters[] = {KR_CommPartsData_GetPartsID,       KR_CommPartsData_GetSearchStr,
                            KR_CommPartsData_GetSpMakerListInfoID,
                            KR_CommPartsData_GetMakerInfoLink, KR_CommPartsData_GetPartsName,
                            KR_CommPartsData_GetHinnmei,       KR_CommPartsData_GetMakerName,
                            KR_CommPartsData_GetPartsOptionData};
  std::vector<char> buf(static_cast<size_t>(buf_size) + 1);
  for (Getter get : getters) {
    const int n = get(buf.data(), buf_size);
    if (n < 0 || (buf_size > 0 && n > buf_size - 1) || (buf_size > 0 && buf[n] != 0))
      __builtin_trap();
  }
  KR_CommPartsData_GetMakerID();
  return 0;
}

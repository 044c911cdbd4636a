// The 3D info list of a family: ready-made 3D files named in a tag file
// ("DataStart" opens an entry; "PartsName", "KRID", "BaseFileName" and
// "FileExtensionName" fill it; tags compared without regard to case).
#include <cstdlib>
#include <cstring>

#include "bxrdata_internal.h"
#include "bxrstr.h"

namespace {

// Handles each tag of the file. "DataStart" adds one zeroed entry, up to kBxrMax3DInfo. The other
// four known tags fill the newest entry, and unknown tags are ignored. It returns 0 at the limit,
// when growing fails, or when a field tag comes before any entry.
int on_tag(const char* tag, const char* text, void* context) {
  auto* data = static_cast<bxrdata*>(context);
  if (bxr_str_icmp(tag, "DataStart") == 0) {
    if (data->info3DCount >= kBxrMax3DInfo) return 0;
    // Grows by one entry per "DataStart", keeping earlier entries. On failure the old array and
    // count stay as they were.
    auto* grown = static_cast<DataInfo3D*>(
        std::realloc(data->info3D, sizeof(DataInfo3D) * (static_cast<size_t>(data->info3DCount) + 1)));
    if (!grown) return 0;
    data->info3D = grown;
    std::memset(&data->info3D[data->info3DCount], 0, sizeof(DataInfo3D));
    ++data->info3DCount;
    return 1;
  }
  if (data->info3DCount <= 0 || !data->info3D) return 0;  // before the first entry
  DataInfo3D& e = data->info3D[data->info3DCount - 1];
  char* field = nullptr;
  if (bxr_str_icmp(tag, "PartsName") == 0) field = e.partsName;
  else if (bxr_str_icmp(tag, "KRID") == 0) field = e.krid;
  else if (bxr_str_icmp(tag, "BaseFileName") == 0) field = e.baseFileName;
  else if (bxr_str_icmp(tag, "FileExtensionName") == 0) field = e.fileExtension;
  // Copies at most 1024 bytes; null text is stored as empty.
  if (field) bxr_strncpy(field, text ? text : "", 1024);
  return 1;
}

// The first entry whose parts name matches without regard to case wins. Data that are not loaded
// never match.
const DataInfo3D* find_entry(const bxrdata* data, const char* partsName) {
  if (!data || !data->loaded || !data->info3D || !partsName) return nullptr;
  for (int i = 0; i < data->info3DCount; ++i)
    if (bxr_str_icmp(data->info3D[i].partsName, partsName) == 0) return &data->info3D[i];
  return nullptr;
}

}  // namespace

void bxrdata_Free3DInfo(bxrdata* data) {
  if (!data) return;
  std::free(data->info3D);
  data->info3D = nullptr;
  data->info3DCount = 0;
}

int bxrdata_Read3DInfo(bxrdata* data, const char* path) {
  if (!data || !data->loaded) return 0;
  // The previous list is discarded before reading. The return is the number of entries read, and
  // data that are not loaded give 0 without touching the list.
  bxrdata_Free3DInfo(data);
  bxrReadXMLFile(path, on_tag, data);
  return data->info3DCount;
}

int bxrdata_Get3DCount(const bxrdata* data) {
  return data && data->loaded ? data->info3DCount : 0;
}

int bxrdata_Get3DBaseFileName(const bxrdata* data, const char* partsName, char* buffer, int size) {
  const DataInfo3D* e = find_entry(data, partsName);
  if (!e) {
    // On a miss the buffer is cleared, so the caller sees an empty string.
    if (buffer && size > 0) std::memset(buffer, 0, static_cast<size_t>(size));
    return 0;
  }
  return bxr_strncpy(buffer, e->baseFileName, size);
}

int bxrdata_Get3DFileExtension(const bxrdata* data, const char* partsName, char* buffer, int size) {
  const DataInfo3D* e = find_entry(data, partsName);
  if (!e) {
    if (buffer && size > 0) std::memset(buffer, 0, static_cast<size_t>(size));
    return 0;
  }
  return bxr_strncpy(buffer, e->fileExtension, size);
}

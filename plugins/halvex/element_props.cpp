// Element properties over the host's property operations.
#include "element_props.h"

#include <cstring>

#include "hvhost_ops.h"
#include "kr_port.h"

namespace hvprop {

namespace {

// Fills the record's name; false when the name does not fit (34 bytes or more).
bool set_name(hvhost::HostPropertyRecord* r, int group_id, const char* name) {
  // The record is zeroed first, so a failed call leaves no stale name or data in it.
  std::memset(r, 0, sizeof *r);
  // A null name or a zero group id is rejected.
  if (!name || !group_id) return false;
  const size_t n = std::strlen(name);
  // The name must be shorter than kPropertyNameSize so its terminator fits; it is copied together
  // with the terminator.
  if (n >= static_cast<size_t>(hvhost::kPropertyNameSize)) return false;
  r->group_id = group_id;
  std::memcpy(r->name, name, n + 1);
  return true;
}

}  // namespace

int WriteProperty(hvhost::Element element, int group_id, const char* name, const void* data,
                  int length) {
  // Nothing is written for a null element, null data or a non-positive length; the record only
  // points at data, it does not copy it.
  if (!element || !data || length <= 0) return 0;
  hvhost::HostPropertyRecord r;
  if (!set_name(&r, group_id, name)) return 0;
  r.length = length;
  r.data = data;
  return hvhost::WritePropertyRaw(element, &r);
}

int WriteTextProperty(hvhost::Element element, int group_id, const char* name, const char* text) {
  if (!text) return 0;
  // Text is stored together with its terminator.
  return WriteProperty(element, group_id, name, text, static_cast<int>(std::strlen(text) + 1));
}

int WriteDoubleProperty(hvhost::Element element, int group_id, const char* name, double value) {
  uint8_t bytes[8];
  // A double is stored as 8 little-endian bytes, the layout ReadDoubleProperty decodes.
  kr_put_lef64(bytes, value);
  return WriteProperty(element, group_id, name, bytes, sizeof bytes);
}

int ReadProperty(hvhost::Element element, int group_id, const char* name, void* buffer, int size,
                 int* stored) {
  // The outputs are cleared before any check, so every failure leaves stored at 0 and the buffer
  // zeroed.
  if (stored) *stored = 0;
  if (buffer && size > 0) std::memset(buffer, 0, static_cast<size_t>(size));
  if (!element) return 0;
  hvhost::HostPropertyRecord r;
  if (!set_name(&r, group_id, name)) return 0;
  if (!hvhost::ReadPropertyRaw(element, &r)) return 0;
  // A negative length from the host is treated as 0.
  const int length = r.length > 0 ? r.length : 0;
  if (stored) *stored = length;
  if (buffer && size > 0 && r.data) {
    // The copy is cut to the buffer size, while stored still reports the full length. For example,
    // 12 stored bytes read into an 8-byte buffer copy 8 and report 12.
    const int n = length < size ? length : size;
    std::memcpy(buffer, r.data, static_cast<size_t>(n));
  }
  // Success means the property was found, even with zero length or no buffer.
  return 1;
}

int ReadDoubleProperty(hvhost::Element element, int group_id, const char* name, double* value) {
  uint8_t bytes[8] = {};
  int stored = 0;
  // A value shorter than 8 bytes is rejected; a longer one is decoded from its first 8 bytes.
  if (!ReadProperty(element, group_id, name, bytes, sizeof bytes, &stored) || stored < 8) return 0;
  *value = kr_get_lef64(bytes);
  return 1;
}

int PropertyLength(hvhost::Element element, int group_id, const char* name) {
  int stored = 0;
  // A null buffer reads only the length; a missing property and an empty one both give 0.
  return ReadProperty(element, group_id, name, nullptr, 0, &stored) ? stored : 0;
}

int DeleteProperty(hvhost::Element element, int group_id, const char* name) {
  if (!element) return 0;
  hvhost::HostPropertyRecord r;
  if (!set_name(&r, group_id, name)) return 0;
  return hvhost::DeletePropertyRaw(element, &r);
}

hvhost::Element FindInGroup(hvhost::Element element, int group_id, const char* name, void* buffer,
                            int size) {
  if (buffer && size > 0) std::memset(buffer, 0, static_cast<size_t>(size));
  // An element that belongs to no group finds nothing.
  const hvhost::Element group = element ? hvhost::GroupOf(element) : 0;
  if (!group) return 0;
  for (hvhost::Element m = hvhost::GroupFirstMember(group); m; m = hvhost::GroupNextMember(group, m))
    if (ReadProperty(m, group_id, name, buffer, size)) return m;
  return 0;
}

}  // namespace hvprop

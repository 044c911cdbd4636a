// fuzz-runs: 1500
// What a drawing hands back to the ZWCAD plug-in: the parts-information
// record (the Xrecord among a placed entity's reactors) and the "KESTREL_2"
// extended data on the part's base point, as another program or an older
// version may have left them. Any items give values that end inside the
// caller's buffer, an origin of the first point item, and a parts list of
// at most one row.
//
// Input: byte 0 picks the code page and byte 1 a small buffer size; then
// items of a 2-byte code, a 2-byte count and that many UTF-16 units (codes
// 1 and 1001) or three doubles (1010), little-endian. An item of code 0
// ends the record's items; those after it are the extended data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "drawing_records.h"
#include "host_state.h"
#include "kr_port.h"
#include "parts_list.h"

namespace {

struct Reader {
  const uint8_t* p;
  size_t left;
  bool Take(void* out, size_t n) {
    if (n > left) return false;
    std::memcpy(out, p, n);
    p += n;
    left -= n;
    return true;
  }
};

// Items up to a code 0 or the end; null for none.
ZcResBuf* ReadItems(Reader* in, std::vector<std::u16string>* texts) {
  ZcResBuf* head = nullptr;
  ZcResBuf** tail = &head;
  uint16_t code = 0, count = 0;
  while (in->Take(&code, 2) && code != 0 && in->Take(&count, 2)) {
    ZcResBuf* rb = zcutNewRb(code == 1001 ? 1001 : code == 1010 ? 1010 : code == 70 ? 70 : 1);
    if (rb->code == 1010) {
      for (double& v : rb->point)
        if (!in->Take(&v, sizeof v)) v = 0;
    } else if (rb->code == 70) {
      rb->integer = count;
    } else {
      std::u16string text;
      char16_t unit = 0;
      for (int i = 0; i < count && in->Take(&unit, 2); ++i)
        if (unit) text += unit;
      texts->push_back(text);
      rb->text = new char16_t[text.size() + 1];
      std::memcpy(rb->text, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    }
    *tail = rb;
    tail = &rb->next;
  }
  return head;
}

void Check(const char* buf, int size) {
  if (std::strlen(buf) >= static_cast<size_t>(size)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 16384) return 0;
  kr_set_mbcp(data[0] & 1 ? 936 : 932);
  const int small = data[1] % 40 + 1;
  Reader in{data + 2, size - 2};
  std::vector<std::u16string> texts;
  ZcResBuf* record_items = ReadItems(&in, &texts);
  ZcResBuf* xdata = ReadItems(&in, &texts);

  zrxhost::Reset();
  ZcDbDatabase* db = zcdbWorkingDatabase();
  // The record, in a dictionary of the named objects.
  ZcDbObject* nod = nullptr;
  if (zcdbOpenObject(&nod, zcdbNamedObjectsDictionaryId(db), kForWrite, 0) != eOk) std::abort();
  ZcDbObject* xrec = zcdbNewXrecord();
  ZcDbObjectId record = 0;
  if (zcdbDictionarySetAt(nod, krzw::kPartsInfoDict, xrec, &record) != eOk) std::abort();
  zcdbClose(nod);
  zcdbXrecordSetData(xrec, record_items);
  zcdbClose(xrec);
  // The base point with the extended data, and a line carrying the record.
  const double a[3] = {0, 0, 0}, b[3] = {1, 1, 0};
  ZcDbObject* point = zcdbNewPoint(a);
  const ZcDbObjectId point_id = AppendEntityToModelSpace(point);
  zcdbRegApp(db, krzw::kOriginApp);
  zcdbSetXData(point, xdata);
  zcdbClose(point);
  ZcDbObject* line = zcdbNewLine(a, b);
  const ZcDbObjectId line_id = AppendEntityToModelSpace(line);
  zcdbAddPersistentReactor(line, record);
  zcdbClose(line);
  if (!CreatePartGroup({point_id, line_id}, krzw::kPartGroupStem, "")) std::abort();
  zcutRelRb(record_items);
  zcutRelRb(xdata);

  for (const krzw::PartsInfoItem& item : krzw::kPartsInfoItems) {
    std::vector<char> buf(static_cast<size_t>(item.value_size));
    GetPartsInfoValue(line_id, item.key, buf.data(), item.value_size);
    Check(buf.data(), item.value_size);
    std::vector<char> cut(static_cast<size_t>(small));
    GetPartsInfoValue(line_id, item.key, cut.data(), small);
    Check(cut.data(), small);
    // A value cut short is the start of the whole one.
    if (std::strncmp(buf.data(), cut.data(), std::strlen(cut.data())) != 0) std::abort();
  }
  double origin[3];
  GetPartOriginXData(line_id, origin);
  krzw::PartsListModel list;
  list.Scan();
  if (list.rows().size() > 1) std::abort();
  list.CsvText();
  list.HandOverTexts();
  if (zrxhost::OpenObjects() != 0) std::abort();
  return 0;
}

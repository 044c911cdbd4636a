// The writers and readers of placed-part data: parts-information records,
// groups, the origin's extended data, hyperlinks, and erasing a placed part.
#include "drawing_records.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bxrbase/strings.h"
#include "core_binding.h"
#include "kr_wide_text.h"

namespace krzw {

// Keys in the order CurrentPartsInfoTexts fetches its values, so item i of this table cuts value
// i; the model text gets kModelSize (300 bytes) and every other value 1024 bytes, terminator
// included.
const PartsInfoItem kPartsInfoItems[8] = {
    {"CLASSN=", 1024}, {"MAKERN=", 1024}, {"PARTSN1=", 1024}, {"PARTSN2=", 1024},
    {"PARTSN3=", kModelSize}, {"PARTSID=", 1024}, {"PARTSOD=", 1024}, {"MAKERLK=", 1024}};

namespace {

// Buffer size for each fetched text, and the UTF-16 size the record's own texts are widened to
// when read back or used for hyperlinks.
constexpr int kTextSize = 1024;
// Record keys drawn before giving up when every key of the moment is taken.
constexpr int kMaxKeyDraws = 100000;

time_t system_clock() { return std::time(nullptr); }
// The key sources MakeRecordKey reads; SetRecordKeySource swaps them.
time_t (*g_clock)() = system_clock;
int (*g_random)() = std::rand;

// The getter's status is ignored: it writes into a zeroed buffer, so whatever it leaves there, up
// to the first terminator, is the result.
std::string fetch(int (*getter)(char*, int)) {
  char buf[kTextSize] = {};
  getter(buf, sizeof buf);
  return buf;
}

// Converts into a buffer of `size` UTF-16 units; the returned string ends at the first zero unit
// in that buffer.
std::u16string wide(const std::string& text, int size) {
  std::vector<char16_t> buf(static_cast<size_t>(size));
  krplug::MbToWide(text.c_str(), buf.data(), size);
  return buf.data();
}

// The object ids of an object's persistent reactors.
std::vector<ZcDbObjectId> reactors_of(const ZcDbObject* obj) {
  // The first call with no buffer and a capacity of 0 only counts the reactors; the second copies
  // that many ids.
  std::vector<ZcDbObjectId> ids(static_cast<size_t>(zcdbPersistentReactors(obj, nullptr, 0)));
  if (!ids.empty()) zcdbPersistentReactors(obj, ids.data(), static_cast<int>(ids.size()));
  return ids;
}

std::vector<ZcDbObjectId> members_of(const ZcDbObject* group) {
  // Same two-call pattern: count the group's members first, then copy their ids in group order.
  std::vector<ZcDbObjectId> ids(static_cast<size_t>(zcdbGroupAllEntityIds(group, nullptr, 0)));
  if (!ids.empty()) zcdbGroupAllEntityIds(group, ids.data(), static_cast<int>(ids.size()));
  return ids;
}

// Opens the first persistent reactor of an entity that opens in `mode` and is
// of class `cls`; null when none does. The entity must be open.
ZcDbObject* open_reactor(const ZcDbObject* entity, int mode, int cls) {
  // Reactors that fail to open in `mode` are skipped, and reactors of another class are closed
  // again, so only the returned object is left open.
  for (ZcDbObjectId id : reactors_of(entity)) {
    ZcDbObject* obj = nullptr;
    if (zcdbOpenObject(&obj, id, mode, 0) != eOk) continue;
    if (zcdbIsKindOf(obj, cls)) return obj;
    zcdbClose(obj);
  }
  return nullptr;
}

// Opens the first member of a placed part's group as a POINT entity.
ZcDbObject* open_base_point(ZcDbObjectId entity) {
  // The base point is taken to be the group's first member; when that member is not a POINT, the
  // result is null even if a later member is one.
  ZcDbObject* group = FindPartGroup(entity, kForRead);
  if (!group) return nullptr;
  const std::vector<ZcDbObjectId> members = members_of(group);
  // The group is closed as soon as its ids are copied, before any member is opened.
  zcdbClose(group);
  if (members.empty()) return nullptr;
  ZcDbObject* point = nullptr;
  if (zcdbOpenObject(&point, members[0], kForRead, 0) != eOk) return nullptr;
  if (!zcdbIsKindOf(point, kClassPoint)) {
    zcdbClose(point);
    return nullptr;
  }
  return point;
}

}  // namespace

void SetRecordKeySource(time_t (*clock)(), int (*random)()) {
  // A null argument restores the default for that source.
  g_clock = clock ? clock : system_clock;
  g_random = random ? random : std::rand;
}

std::vector<std::string> CurrentPartsInfoTexts() {
  char buf[kTextSize];
  std::vector<std::string> values;
  values.push_back(fetch(BoundbxrGetClassName));
  values.push_back(fetch(BoundbxrGetMakerName));
  // The same buffer is zeroed again before each direct getter call, so the value of one call
  // cannot run into the next.
  std::memset(buf, 0, sizeof buf);
  BoundbxrGetHinnMeis(buf, sizeof buf, "/");
  values.push_back(buf);
  values.push_back(fetch(BoundbxrGetPartsName));
  values.push_back(fetch(BoundbxrGetPartsModelName));
  values.push_back(fetch(BoundbxrGetCurPartsID));
  std::memset(buf, 0, sizeof buf);
  // Option data joined with "\r\t"; the result is the PARTSOD value.
  BoundbxrGetCurPartsOptionDataStr(buf, sizeof buf, "\r\t", 0);
  values.push_back(buf);
  values.push_back(fetch(BoundbxrGetCurrentCatURL));
  std::vector<std::string> texts;
  // values and kPartsInfoItems are walked with the same index, so both must keep eight entries in
  // the same order.
  for (size_t i = 0; i < values.size(); ++i) {
    // Each value is cut to its field on a character boundary, so that key
    // and value always fit the text item together.
    std::vector<char> value(static_cast<size_t>(kPartsInfoItems[i].value_size));
    bxr_strncpy(value.data(), values[i].c_str(), kPartsInfoItems[i].value_size);
    // A 400-byte model name is cut to fit 300 bytes with its terminator (at most 299 bytes, fewer
    // at a double-byte boundary) and becomes "PARTSN3=" plus that value, at most 307 bytes.
    texts.push_back(std::string(kPartsInfoItems[i].key) + value.data());
  }
  return texts;
}

void SplitCatalogUrl(const std::string& url, std::string* name, std::string* sub_location) {
  *name = url;
  sub_location->clear();
  // The length test comes first so that substr never reads past a short address.
  if (url.size() < 7 || bxr_str_icmp(url.substr(0, 7).c_str(), "file://") != 0) return;
  const size_t q = url.find('?');
  if (q == std::string::npos) return;
  *name = url.substr(0, q);
  *sub_location = url.substr(q);
}

bool IsRefusedLayerName(const char* name) {
  if (!name) return false;
  for (const char* p = name; *p;) {
    // A lead byte with a nonzero byte after it skips both bytes; a lead byte at the very end is
    // tested as a single byte.
    if (bxrIsTwoByteChar(static_cast<unsigned char>(*p)) && p[1]) {
      p += 2;
      continue;
    }
    // *p is never the terminator inside the loop, so strchr can only match one of the thirteen
    // listed characters.
    if (std::strchr(kRefusedLayerChars, *p)) return true;
    ++p;
  }
  return false;
}

}  // namespace krzw

using krzw::kOriginApp;

// A key is the local time as 14 digits, a dash and a four-digit number from 0000 to 9999: 19
// characters in all.
int MakeRecordKey(char16_t* buf, int size) {
  // A null buffer or a size of 0 or less returns 0 without writing; otherwise the buffer is
  // emptied first, so a failed conversion still leaves it terminated.
  if (!buf || size <= 0) return 0;
  buf[0] = 0;
  const time_t now = krzw::g_clock();
  char stamp[1024] = {};
  struct tm local = {};
#ifdef _WIN32
  // Local time comes from the platform's own variant of the reentrant call.
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
  char key[1100];
  std::snprintf(key, sizeof key, "%s-%04d", stamp, krzw::g_random() % 10000);
  return krplug::MbToWide(key, buf, size);
}

ZcDbObjectId WritePartsInfoRecord() {
  ZcDbDatabase* db = zcdbWorkingDatabase();
  if (!db) return 0;
  ZcDbObject* nod = nullptr;
  if (zcdbOpenObject(&nod, zcdbNamedObjectsDictionaryId(db), kForWrite, 0) != eOk) return 0;
  ZcDbObject* dict = nullptr;
  ZcDbObjectId dict_id = 0;
  // An existing dictionary is opened for write; a missing one is created and added to the named
  // objects dictionary, where `made` stays open as `dict`; any other status leaves dict null, and
  // the function returns 0.
  const int found = zcdbDictionaryGetAt(nod, krzw::kPartsInfoDict, &dict_id);
  if (found == eOk) {
    if (zcdbOpenObject(&dict, dict_id, kForWrite, 0) != eOk) dict = nullptr;
  } else if (found == eKeyNotFound) {
    ZcDbObject* made = zcdbNewDictionary();
    if (zcdbDictionarySetAt(nod, krzw::kPartsInfoDict, made, &dict_id) == eOk)
      dict = made;
    else
      zcdbDeleteObject(made);
  }
  // The named objects dictionary is closed before keys are drawn.
  zcdbClose(nod);
  if (!dict) return 0;

  char16_t key[64];
  bool free_key = false;
  // Keys drawn in the same second differ only in their four random digits, so up to kMaxKeyDraws
  // draws are tried before giving up.
  for (int draw = 0; draw < krzw::kMaxKeyDraws && !free_key; ++draw) {
    MakeRecordKey(key, 64);
    ZcDbObjectId taken = 0;
    if (zcdbDictionaryGetAt(dict, key, &taken) != eOk) {
      free_key = true;
    } else {
      ZcDbObject* other = nullptr;
      if (zcdbOpenObject(&other, taken, kForRead, 0) == eOk) zcdbClose(other);
    }
  }
  ZcDbObject* xrec = zcdbNewXrecord();
  ZcDbObjectId record = 0;
  // With no free key, or when adding fails, the Xrecord is in no database and is deleted.
  if (!free_key || zcdbDictionarySetAt(dict, key, xrec, &record) != eOk) {
    zcdbDeleteObject(xrec);
    zcdbClose(dict);
    return 0;
  }
  // The dictionary is closed here while the Xrecord stays open for write until its data is set.
  zcdbClose(dict);

  const std::vector<std::string> texts = krzw::CurrentPartsInfoTexts();
  std::vector<std::u16string> w;
  // Each text is widened to the size of its key plus its value: for example, "CLASSN=" is 7 + 1024
  // = 1031 units and "PARTSN3=" is 8 + 300 = 308 units.
  for (size_t i = 0; i < texts.size(); ++i)
    w.push_back(krzw::wide(texts[i], static_cast<int>(std::strlen(krzw::kPartsInfoItems[i].key)) +
                                         krzw::kPartsInfoItems[i].value_size));
  // Eight group-code-1 texts in record order, ended by code 0; w must hold all eight.
  ZcResBuf* list = zcutBuildList(1, w[0].c_str(), 1, w[1].c_str(), 1, w[2].c_str(), 1,
                                 w[3].c_str(), 1, w[4].c_str(), 1, w[5].c_str(), 1, w[6].c_str(),
                                 1, w[7].c_str(), 0);
  zcdbXrecordSetData(xrec, list);
  zcdbClose(xrec);
  zcutRelRb(list);
  // AppendToModelSpace attaches this id to each entity as a persistent reactor, which is how
  // GetPartsInfoValue and ErasePlacedPart find the record again.
  return record;
}

ZcDbObject* OpenModelSpace(int mode) {
  ZcDbDatabase* db = zcdbWorkingDatabase();
  if (!db) return nullptr;
  ZcDbObject* table = nullptr;
  if (zcdbOpenObject(&table, zcdbBlockTableId(db), kForRead, 0) != eOk) return nullptr;
  ZcDbObjectId space_id = 0;
  // The block table is closed whether or not the lookup or the open succeeds; any failure gives
  // null.
  const int found = zcdbSymbolTableGetAt(table, u"*Model_Space", &space_id);
  ZcDbObject* space = nullptr;
  const int opened = found == eOk ? zcdbOpenObject(&space, space_id, mode, 0) : found;
  zcdbClose(table);
  return opened == eOk ? space : nullptr;
}

ZcDbObjectId AppendEntityToModelSpace(ZcDbObject* entity) {
  if (!entity) return 0;
  ZcDbObject* space = OpenModelSpace(kForWrite);
  if (!space) return 0;
  ZcDbObjectId id = 0;
  const int appended = zcdbBlockTableRecordAppend(space, entity, &id);
  // Only model space is closed; the appended entity stays open for the caller.
  zcdbClose(space);
  return appended == eOk ? id : 0;
}

ZcDbObjectId AppendToModelSpace(ZcDbObject* entity, ZcDbObjectId record) {
  const ZcDbObjectId id = AppendEntityToModelSpace(entity);
  if (!id) return 0;
  // The reactor and the hyperlink are set only after a successful append, while the caller still
  // holds the entity open.
  if (record) zcdbAddPersistentReactor(entity, record);
  SetPartHyperlink(entity);
  return id;
}

ZcDbObjectId CreatePartGroup(const std::vector<ZcDbObjectId>& ids, const char* stem,
                             const char* description) {
  ZcDbDatabase* db = zcdbWorkingDatabase();
  // Nothing is created for an empty id list, a missing drawing or a null stem.
  if (ids.empty() || !db || !stem) return 0;
  ZcDbObject* group = zcdbNewGroup();
  for (ZcDbObjectId id : ids) zcdbGroupAppend(group, id);
  char16_t text[257];
  krplug::MbToWide(description, text, 257);
  zcdbGroupSetDescription(group, text);
  ZcDbObject* dict = nullptr;
  if (zcdbOpenObject(&dict, zcdbGroupDictionaryId(db), kForWrite, 0) != eOk) {
    zcdbDeleteObject(group);
    return 0;
  }
  std::u16string name = krzw::wide(stem, 260);
  // The stem is tried first, then the stem with 1, 2 and so on: when "KESTRELACAD_GROUP" is taken
  // and "KESTRELACAD_GROUP1" is free, the latter is used.
  for (int n = 1; zcdbDictionaryGetAt(dict, name.c_str(), nullptr) == eOk; ++n) {
    char numbered[300];
    std::snprintf(numbered, sizeof numbered, "%s%d", stem, n);
    name = krzw::wide(numbered, 300);
  }
  ZcDbObjectId group_id = 0;
  // A group the dictionary refused is in no database and is deleted; on success both objects are
  // closed and the group's id is returned.
  if (zcdbDictionarySetAt(dict, name.c_str(), group, &group_id) != eOk) {
    zcdbDeleteObject(group);
    zcdbClose(dict);
    return 0;
  }
  zcdbClose(dict);
  zcdbClose(group);
  return group_id;
}

void AttachPartOriginXData(ZcDbObjectId entity, const double point[3]) {
  ZcDbObject* ent = nullptr;
  if (zcdbOpenObject(&ent, entity, kForWrite, 0) != eOk) return;
  ZcResBuf* list = zcdbGetXData(ent, kOriginApp);
  // Without extended data of kOriginApp, the application is registered and a list is started with
  // its 1001 name item.
  if (!list) {
    zcdbRegApp(zcdbWorkingDatabase(), kOriginApp);
    list = zcutBuildList(1001, kOriginApp, 0);
    if (!list) {
      zcdbClose(ent);
      return;
    }
  }
  ZcResBuf* last = list;
  while (last->next) last = last->next;
  // Each call appends another 1010 point to the end of the list; GetPartOriginXData reads only the
  // first one.
  last->next = zcutBuildList(1010, point, 0);
  zcdbSetXData(ent, list);
  zcdbClose(ent);
  zcutRelRb(list);
}

void SetPartHyperlink(ZcDbObject* entity) {
  const std::string maker = krzw::fetch(BoundbxrGetMakerName);
  const std::string parts = krzw::fetch(BoundbxrGetPartsName);
  char model[krzw::kModelSize] = {};
  bxr_strncpy(model, krzw::fetch(BoundbxrGetPartsModelName).c_str(), sizeof model);
  const std::string description = parts + "(" + maker + "):" + model;
  std::string name, sub_location;
  krzw::SplitCatalogUrl(krzw::fetch(BoundbxrGetCurrentCatURL), &name, &sub_location);
  // Both parts are empty only when the catalog address is empty; then no hyperlink is set.
  if (name.empty() && sub_location.empty()) return;
  if (!zcdbHasHyperlinkPE(entity)) return;
  ZcHyperlinkCollection* links = zcdbGetHyperlinks(entity);
  if (!links) return;
  const std::u16string w_name = krzw::wide(name, krzw::kTextSize);
  const std::u16string w_description = krzw::wide(description, krzw::kTextSize);
  const std::u16string w_sub = krzw::wide(sub_location, krzw::kTextSize);
  // The whole collection is set back and the copy is deleted even when nothing was added to it.
  if (!w_name.empty() || !w_description.empty() || !w_sub.empty())
    zcdbHyperlinksAddTail(links, w_name.c_str(), w_description.c_str(), w_sub.c_str());
  zcdbSetHyperlinks(entity, links);
  zcdbDeleteHyperlinks(links);
}

ZcDbObject* FindPartGroup(ZcDbObjectId entity, int mode) {
  ZcDbObject* ent = nullptr;
  // The entity is only read, whatever `mode` is; the group opens in `mode` and stays open for the
  // caller.
  if (zcdbOpenObject(&ent, entity, kForRead, 0) != eOk) return nullptr;
  ZcDbObject* group = krzw::open_reactor(ent, mode, kClassGroup);
  zcdbClose(ent);
  return group;
}

int GetPartBasePoint(ZcDbObjectId entity, double point[3]) {
  ZcDbObject* base = krzw::open_base_point(entity);
  if (!base) return 0;
  zcdbPointPosition(base, point);
  zcdbClose(base);
  return 1;
}

int GetPartOriginXData(ZcDbObjectId entity, double point[3]) {
  // Zeroed first, so every failure leaves the origin at 0,0,0.
  point[0] = point[1] = point[2] = 0;
  ZcDbObject* base = krzw::open_base_point(entity);
  if (!base) return 0;
  ZcResBuf* list = zcdbGetXData(base, kOriginApp);
  zcdbClose(base);
  int found = 0;
  // Only the first 1010 item counts, which is the earliest origin attached.
  for (const ZcResBuf* rb = list; rb && !found; rb = rb->next) {
    if (rb->code != 1010) continue;
    for (int i = 0; i < 3; ++i) point[i] = rb->point[i];
    found = 1;
  }
  zcutRelRb(list);
  return found;
}

ZcDbObjectId GetPartsInfoValue(ZcDbObjectId entity, const char* key, char* buf, int size) {
  if (!key || !buf || size <= 0) return 0;
  // The buffer is cleared first, so a key that is present with an empty value returns 0, the same
  // as a missing key.
  std::memset(buf, 0, static_cast<size_t>(size));
  ZcDbObject* ent = nullptr;
  if (zcdbOpenObject(&ent, entity, kForRead, 0) != eOk) return 0;
  ZcDbObject* xrec = krzw::open_reactor(ent, kForRead, kClassXrecord);
  zcdbClose(ent);
  if (!xrec) return 0;
  const ZcDbObjectId record = zcdbObjectIdOf(xrec);
  ZcResBuf* list = nullptr;
  const int got = zcdbXrecordGetData(xrec, &list);
  zcdbClose(xrec);
  if (got != eOk) return 0;
  const std::u16string wkey = krzw::wide(key, krzw::kTextSize);
  for (const ZcResBuf* rb = list; rb; rb = rb->next) {
    if (rb->code != 1 || !rb->text || wkey.empty()) continue;
    const std::u16string text = rb->text;
    // The key is matched as a prefix, so it should include '=': the key "PARTSN" would match the
    // PARTSN1 text first in record order and yield "1=" followed by its value.
    if (text.compare(0, wkey.size(), wkey) != 0) continue;
    // Twice the UTF-16 length plus one bytes leaves room for double-byte output; bxr_strncpy then
    // cuts the result to `size`.
    std::vector<char> value(text.size() * 2 + 1);
    krplug::WideToMb(text.c_str() + wkey.size(), value.data(), static_cast<int>(value.size()));
    bxr_strncpy(buf, value.data(), size);
    break;
  }
  zcutRelRb(list);
  return buf[0] ? record : 0;
}

ZcDbObjectId GetPickedPartsInfoValue(const ZcEntName* name, const char* key, char* buf, int size) {
  ZcDbObjectId id = 0;
  if (!name || zcdbGetObjectId(&id, name) != eOk) return 0;
  // On success this returns the picked entity's id, not the record's.
  return GetPartsInfoValue(id, key, buf, size) ? id : 0;
}

int ErasePlacedPart(ZcDbObjectId entity) {
  ZcDbObject* group = FindPartGroup(entity, kForWrite);
  if (!group) return 0;
  const std::vector<ZcDbObjectId> members = krzw::members_of(group);
  // A group without members is erased by itself and reported as 0.
  if (zcdbGroupNumEntities(group) == 0 || members.empty()) {
    zcdbErase(group);
    zcdbClose(group);
    return 0;
  }
  // A member that fails to open is skipped and left in place, yet the group is still erased and 1
  // returned; each opened member loses its Xrecord record before it is erased itself.
  for (ZcDbObjectId id : members) {
    ZcDbObject* member = nullptr;
    if (zcdbOpenObject(&member, id, kForWrite, 0) != eOk) continue;
    if (ZcDbObject* record = krzw::open_reactor(member, kForWrite, kClassXrecord)) {
      zcdbErase(record);
      zcdbClose(record);
    }
    zcdbErase(member);
    zcdbClose(member);
  }
  zcdbErase(group);
  zcdbClose(group);
  return 1;
}

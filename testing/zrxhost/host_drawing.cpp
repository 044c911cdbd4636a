// The stand-in host's drawing database: objects by id with open modes,
// entities, symbol tables, dictionaries, Xrecords, groups, persistent
// reactors, extended data and hyperlinks.
#include <cstdarg>
#include <cstring>
#include <fstream>

#include "host_model.h"
#include "host_state.h"

namespace zrxhost {

namespace {

// The one drawing. NewDrawing replaces it, and it owns every object added to it.
std::unique_ptr<ZcDbDatabase> g_db;
// First id given to the dimension style table and its records; NewDrawing explains why.
constexpr ZcDbObjectId kDimStyleIds = 0x80;
// Folder where zcdbLoadLineTypeFile looks for a file named without any path.
std::string g_support_folder;

// Gives the object the next free id and hands it to the objects map. The id is copied out before
// the move because obj is empty afterwards.
ZcDbObjectId make(ZcDbDatabase* db, int cls, const std::u16string& name = {}) {
  auto obj = std::make_unique<ZcDbObject>();
  obj->cls = cls;
  obj->name = name;
  obj->id = db->next_id++;
  const ZcDbObjectId id = obj->id;
  db->objects[id] = std::move(obj);
  return id;
}

// Stores the table key in upper case so name lookups ignore case; the record's own name keeps the
// case it was given.
ZcDbObjectId add_record(ZcDbDatabase* db, ZcDbObjectId table, int cls, const std::u16string& name) {
  const ZcDbObjectId id = make(db, cls, name);
  db->objects[table]->entries.push_back({Upper(name), id});
  return id;
}

bool is_entity(int cls) {
  return (cls >= kClassLine && cls <= kClassEllipse) || cls == kClassText || cls == kClassLeader;
}

bool is_symbol_record(int cls) {
  return cls == kClassLayerTableRecord || cls == kClassLinetypeTableRecord || cls == kClassDimStyleTableRecord ||
         cls == kClassRegAppTableRecord || cls == kClassBlockTableRecord;
}

// Keeps a copy of the text in the owner's string list, so the pointer stays valid while the owner
// lives even if the caller frees its own text. Null becomes an empty string.
char16_t* own(ZcDbObject* owner, const char16_t* text) {
  owner->texts.push_back(std::make_unique<std::u16string>(text ? text : u""));
  return owner->texts.back()->data();
}

// Returns the first entry with the key that still names a live object; entries for erased or
// missing objects are passed over. On a miss, *id is left untouched.
int find_entry(const ZcDbObject* table, const char16_t* name, bool upper, ZcDbObjectId* id) {
  const std::u16string key = upper ? Upper(u16(name)) : u16(name);
  for (const auto& e : table->entries) {
    if (e.first != key) continue;
    const ZcDbObject* o = Lookup(e.second);
    if (!o || o->erased) continue;
    if (id) *id = e.second;
    return eOk;
  }
  return eKeyNotFound;
}

// An object with id 0 has not been added to the database yet, so its creator may change it without
// opening it. Database objects must be open for write.
bool writable(const ZcDbObject* obj) { return obj && (obj->id == 0 || obj->writer); }

// The entity starts outside the database with id 0. Until it is appended, the caller owns it and
// frees it with zcdbDeleteObject.
ZcDbObject* new_entity(int cls) {
  auto* obj = new ZcDbObject;
  obj->cls = cls;
  return obj;
}

// A null source gives zeros.
void copy3(double* to, const double* from) {
  for (int i = 0; i < 3; ++i) to[i] = from ? from[i] : 0.0;
}

}  // namespace

ZcDbDatabase* Database() { return g_db.get(); }

// Null when there is no drawing or the id is unknown; erased objects are still found.
ZcDbObject* Lookup(ZcDbObjectId id) {
  if (!g_db) return nullptr;
  auto it = g_db->objects.find(id);
  return it == g_db->objects.end() ? nullptr : it->second.get();
}

// Takes ownership of a heap object made outside the database and gives it the next id. A drawing
// must exist.
ZcDbObjectId Adopt(ZcDbObject* obj) {
  obj->id = g_db->next_id++;
  g_db->objects[obj->id].reset(obj);
  return obj->id;
}

// Changes only ASCII a to z, which is the case folding every name lookup in this file uses.
std::u16string Upper(const std::u16string& text) {
  std::u16string out = text;
  for (auto& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return out;
}

// Copies the items from `list` up to, but not including, `stop` (or to the end). Links are cleared
// and texts are copied into the owner, so the caller may free its list afterwards.
void StoreItems(ZcDbObject* owner, std::vector<ZcResBuf>* items, const ZcResBuf* list,
                const ZcResBuf* stop) {
  items->clear();
  for (const ZcResBuf* rb = list; rb && rb != stop; rb = rb->next) {
    ZcResBuf item = *rb;
    item.next = nullptr;
    item.text = rb->text ? own(owner, rb->text) : nullptr;
    items->push_back(item);
  }
}

// Builds a new linked list in the same order by appending through `tail`, with fresh copies of the
// texts; the caller frees it with zcutRelRb.
ZcResBuf* CopyItems(const std::vector<ZcResBuf>& items) {
  ZcResBuf* head = nullptr;
  ZcResBuf** tail = &head;
  for (const ZcResBuf& item : items) {
    ZcResBuf* rb = zcutNewRb(item.code);
    copy3(rb->point, item.point);
    if (item.text) {
      const size_t n = std::char_traits<char16_t>::length(item.text);
      rb->text = new char16_t[n + 1];
      std::memcpy(rb->text, item.text, (n + 1) * sizeof(char16_t));
    }
    *tail = rb;
    tail = &rb->next;
  }
  return head;
}

// Destroys the previous drawing and every object in it, so pointers kept from that drawing are no
// longer valid. The order of the calls below fixes the ids each object gets.
void NewDrawing() {
  g_db = std::make_unique<ZcDbDatabase>();
  ZcDbDatabase* db = g_db.get();
  db->block_table = make(db, kClassBlockTable);
  db->model_space = add_record(db, db->block_table, kClassBlockTableRecord, u"*Model_Space");
  db->layer_table = make(db, kClassLayerTable);
  db->current_layer = add_record(db, db->layer_table, kClassLayerTableRecord, u"0");
  db->linetype_table = make(db, kClassLinetypeTable);
  add_record(db, db->linetype_table, kClassLinetypeTableRecord, u"ByBlock");
  db->current_linetype = add_record(db, db->linetype_table, kClassLinetypeTableRecord, u"ByLayer");
  add_record(db, db->linetype_table, kClassLinetypeTableRecord, u"Continuous");
  db->regapp_table = make(db, kClassRegAppTable);
  add_record(db, db->regapp_table, kClassRegAppTableRecord, u"ZWCAD");
  // The dimension styles take ids below the first object's, so that the
  // ids of everything else (and the dumps that print them) stay as they were
  // before the host had dimension styles.
  const ZcDbObjectId first = db->next_id;
  // If next_id was N here, the dimension style table gets 0x80, Standard gets 0x81, and the named
  // objects dictionary below gets N.
  db->next_id = kDimStyleIds;
  db->dimstyle_table = make(db, kClassDimStyleTable);
  add_record(db, db->dimstyle_table, kClassDimStyleTableRecord, u"Standard");
  db->next_id = first;
  db->named_objects = make(db, kClassDictionary);
  db->group_dict = make(db, kClassDictionary);
  // The key is already upper case, as find_entry expects, so zcdbDictionaryGetAt finds the group
  // dictionary under any case.
  db->objects[db->named_objects]->entries.push_back({u"ACAD_GROUP", db->group_dict});
}

void SetSupportFolder(const std::string& folder) { g_support_folder = folder; }
void ClearDrawing() { NewDrawing(); }

// Colour and weight are stored as given. Layer and linetype change only when their name, in any
// case, matches a live record; otherwise the previous ones stay current.
void SetCurrentSettings(int color, int line_weight, const std::u16string& layer,
                        const std::u16string& linetype) {
  ZcDbDatabase* db = Database();
  db->current_color = color;
  db->current_line_weight = line_weight;
  ZcDbObjectId id = 0;
  if (find_entry(Lookup(db->layer_table), layer.c_str(), true, &id) == eOk) db->current_layer = id;
  if (find_entry(Lookup(db->linetype_table), linetype.c_str(), true, &id) == eOk)
    db->current_linetype = id;
}

ZcDbObjectId AddLayer(const std::u16string& name) {
  return add_record(Database(), Database()->layer_table, kClassLayerTableRecord, name);
}

// Marks the object erased without opening it. It stays in the map, so zcdbOpenObject can still
// reach it with open_erased.
bool EraseById(ZcDbObjectId id) {
  ZcDbObject* obj = Lookup(id);
  if (!obj) return false;
  obj->erased = true;
  return true;
}

// Model space entities in the order they were appended, leaving out erased ones.
std::vector<ZcDbObjectId> ModelSpaceIds() {
  std::vector<ZcDbObjectId> ids;
  for (ZcDbObjectId id : Lookup(Database()->model_space)->members)
    if (!Lookup(id)->erased) ids.push_back(id);
  return ids;
}

// Counts every open reader and writer across all objects; 0 means everything has been closed.
int OpenObjects() {
  int n = 0;
  for (const auto& o : Database()->objects) n += o.second->readers + (o.second->writer ? 1 : 0);
  return n;
}

}  // namespace zrxhost

using zrxhost::Lookup;

extern "C" {

// Zeroed, so the link, text and point start empty.
ZcResBuf* zcutNewRb(int code) {
  auto* rb = new ZcResBuf;
  std::memset(rb, 0, sizeof *rb);
  rb->code = code;
  return rb;
}

// Takes code and value pairs ended by a 0 code. Code 1010 takes a pointer to three doubles and any
// other code takes a char16_t text; for example (1001, u"APP", 1010, pt, 0) gives two items.
ZcResBuf* zcutBuildList(int code, ...) {
  va_list ap;
  va_start(ap, code);
  ZcResBuf* head = nullptr;
  ZcResBuf** tail = &head;
  for (; code != 0; code = va_arg(ap, int)) {
    ZcResBuf* rb = zcutNewRb(code);
    if (code == 1010) {
      zrxhost::copy3(rb->point, va_arg(ap, const double*));
    } else {
      const char16_t* text = va_arg(ap, const char16_t*);
      const std::u16string s = zrxhost::u16(text);
      rb->text = new char16_t[s.size() + 1];
      std::memcpy(rb->text, s.c_str(), (s.size() + 1) * sizeof(char16_t));
    }
    *tail = rb;
    tail = &rb->next;
  }
  va_end(ap);
  return head;
}

// Frees each item and its text along the chain; a null list does nothing.
int zcutRelRb(ZcResBuf* list) {
  while (list) {
    ZcResBuf* next = list->next;
    delete[] list->text;
    delete list;
    list = next;
  }
  return eOk;
}

// Null unless the host options say a database exists, even though g_db is always built.
ZcDbDatabase* zcdbWorkingDatabase(void) {
  return zrxhost::HostOptions().has_database ? zrxhost::Database() : nullptr;
}
ZcDbObjectId zcdbBlockTableId(ZcDbDatabase* db) { return db ? db->block_table : 0; }
ZcDbObjectId zcdbLayerTableId(ZcDbDatabase* db) { return db ? db->layer_table : 0; }
ZcDbObjectId zcdbLinetypeTableId(ZcDbDatabase* db) { return db ? db->linetype_table : 0; }
ZcDbObjectId zcdbNamedObjectsDictionaryId(ZcDbDatabase* db) { return db ? db->named_objects : 0; }
ZcDbObjectId zcdbGroupDictionaryId(ZcDbDatabase* db) { return db ? db->group_dict : 0; }
ZcDbObjectId zcdbDimStyleTableId(ZcDbDatabase* db) { return db ? db->dimstyle_table : 0; }
int zcdbCurrentColorIndex(ZcDbDatabase* db) { return db ? db->current_color : 0; }
ZcDbObjectId zcdbCurrentLinetype(ZcDbDatabase* db) { return db ? db->current_linetype : 0; }
int zcdbCurrentLineWeight(ZcDbDatabase* db) { return db ? db->current_line_weight : 0; }
ZcDbObjectId zcdbCurrentLayer(ZcDbDatabase* db) { return db ? db->current_layer : 0; }

// Registering a name that is already there, in any case, returns eOk without adding a second
// record.
int zcdbRegApp(ZcDbDatabase* db, const char16_t* name) {
  if (!db || !name || !*name) return eInvalidInput;
  if (zrxhost::find_entry(Lookup(db->regapp_table), name, true, nullptr) == eOk) return eOk;
  zrxhost::add_record(db, db->regapp_table, kClassRegAppTableRecord, name);
  return eOk;
}

// A name already in the table, in any case, fails with eDuplicateKey before any file is read.
int zcdbLoadLineTypeFile(ZcDbDatabase* db, const char16_t* name, const char16_t* file) {
  if (!db || !name || !file) return eInvalidInput;
  ZcDbObject* table = Lookup(db->linetype_table);
  if (zrxhost::find_entry(table, name, true, nullptr) == eOk) return eDuplicateKey;
  std::string path = zrxhost::ToUtf8(file);
  // A bare file name is looked for in the support folder.
  if (path.find('/') == std::string::npos && path.find('\\') == std::string::npos)
    path = zrxhost::g_support_folder + "/" + path;
  std::ifstream in(path);
  if (!in) return eBadLinetypeFile;
  const std::u16string wanted = zrxhost::Upper(name);
  std::string line;
  // Only lines starting with '*' name linetypes. The name runs from after the '*' to the first
  // comma, or to the line's end when there is no comma.
  while (std::getline(in, line)) {
    if (line.empty() || line[0] != '*') continue;
    const size_t comma = line.find(',');
    const std::u16string entry = zrxhost::FromUtf8(line.substr(1, comma - 1));
    if (zrxhost::Upper(entry) != wanted) continue;
    std::string pattern;
    // The line after the matching header is its pattern. "*DASHED,Dashed" followed by "A,.5,-.25"
    // gives the record DASHED with the description "Dashed | A,.5,-.25".
    std::getline(in, pattern);
    const ZcDbObjectId id = zrxhost::add_record(db, db->linetype_table, kClassLinetypeTableRecord, entry);
    Lookup(id)->description = zrxhost::FromUtf8(
        (comma == std::string::npos ? std::string() : line.substr(comma + 1)) + " | " + pattern);
    return eOk;
  }
  return eKeyNotFound;
}

// An object may have many readers or one writer. A write open fails while it has readers, and any
// open fails while it has a writer. Every mode other than kForWrite counts as a read. On every
// failure *obj is null.
int zcdbOpenObject(ZcDbObject** obj, ZcDbObjectId id, int mode, int open_erased) {
  if (!obj) return eInvalidInput;
  *obj = nullptr;
  if (id == 0) return eNullObjectId;
  ZcDbObject* o = Lookup(id);
  if (!o) return eInvalidInput;
  if (o->erased && !open_erased) return eWasErased;
  if (o->writer) return eWasOpenForWrite;
  if (mode == kForWrite) {
    if (o->readers) return eWasOpenForRead;
    o->writer = true;
  } else {
    ++o->readers;
  }
  *obj = o;
  return eOk;
}

int zcdbClose(ZcDbObject* obj) {
  if (!obj) return eInvalidInput;
  // An object never added to the database cannot be closed; its creator frees it with
  // zcdbDeleteObject instead.
  if (obj->id == 0) return eNotInDatabase;
  // Closing drops the writer first, otherwise one reader. Closing an object that is not open
  // changes nothing.
  if (obj->writer)
    obj->writer = false;
  else if (obj->readers > 0)
    --obj->readers;
  return eOk;
}

// Frees only objects outside the database; database objects belong to the map and are left as they
// are.
void zcdbDeleteObject(ZcDbObject* obj) {
  if (obj && obj->id == 0) delete obj;
}

ZcDbObjectId zcdbObjectIdOf(const ZcDbObject* obj) { return obj ? obj->id : 0; }
int zcdbObjectClass(const ZcDbObject* obj) { return obj ? obj->cls : kClassNone; }
int zcdbIsKindOf(const ZcDbObject* obj, int cls) { return obj && obj->cls == cls ? 1 : 0; }

int zcdbErase(ZcDbObject* obj) {
  if (!obj) return eInvalidInput;
  if (!obj->writer) return eNotOpenForWrite;
  obj->erased = true;
  // Every entry of the group's id is removed from each member's reactor list; members that no
  // longer exist are skipped.
  if (obj->cls == kClassGroup) {
    // An erased group is no longer among its members' reactors.
    for (ZcDbObjectId m : obj->members) {
      ZcDbObject* member = Lookup(m);
      if (!member) continue;
      auto& r = member->reactors;
      for (auto it = r.begin(); it != r.end();)
        it = *it == obj->id ? r.erase(it) : it + 1;
    }
  }
  return eOk;
}

int zcdbIsErased(const ZcDbObject* obj) { return obj && obj->erased ? 1 : 0; }

int zcdbGetObjectId(ZcDbObjectId* id, const ZcEntName* name) {
  if (!id || !name) return eInvalidInput;
  *id = 0;
  // The id is accepted if the object exists, even when it is erased.
  if (!Lookup(name->id)) return eInvalidInput;
  *id = name->id;
  return eOk;
}

int zcdbAddPersistentReactor(ZcDbObject* obj, ZcDbObjectId reactor) {
  if (!zrxhost::writable(obj)) return eNotOpenForWrite;
  // Adding a reactor that is already there changes nothing and still returns eOk.
  for (ZcDbObjectId r : obj->reactors)
    if (r == reactor) return eOk;
  obj->reactors.push_back(reactor);
  return eOk;
}

// Returns the full count even when `cap` is smaller, and a null `ids` only asks for the count.
// With 3 reactors and cap 2, two ids are written and 3 is returned.
int zcdbPersistentReactors(const ZcDbObject* obj, ZcDbObjectId* ids, int cap) {
  if (!obj) return 0;
  const int n = static_cast<int>(obj->reactors.size());
  for (int i = 0; ids && i < n && i < cap; ++i) ids[i] = obj->reactors[static_cast<size_t>(i)];
  return n;
}

// The application name matches in any case. The result is a fresh copy that starts with its 1001
// item, and the caller frees it.
ZcResBuf* zcdbGetXData(const ZcDbObject* obj, const char16_t* app) {
  if (!obj || !app) return nullptr;
  const std::u16string key = zrxhost::Upper(app);
  for (const auto& block : obj->xdata)
    if (zrxhost::Upper(block.first) == key) return zrxhost::CopyItems(block.second);
  return nullptr;
}

int zcdbSetXData(ZcDbObject* obj, const ZcResBuf* list) {
  if (!zrxhost::writable(obj)) return eNotOpenForWrite;
  // Split the list at its 1001 items; every application must be registered.
  std::vector<std::pair<std::u16string, const ZcResBuf*>> blocks;
  for (const ZcResBuf* rb = list; rb; rb = rb->next) {
    if (rb->code != 1001) continue;
    if (zrxhost::find_entry(Lookup(zrxhost::Database()->regapp_table), rb->text, true, nullptr) != eOk)
      return eInvalidInput;
    blocks.push_back({zrxhost::u16(rb->text), rb});
  }
  // Every check runs before anything is stored, so a refused list leaves the object's extended
  // data unchanged. A null list returns eOk and stores nothing.
  if (list && list->code != 1001) return eInvalidInput;
  // Each block runs to the next 1001 item. It replaces the same application's block, matched in
  // any case, and other applications' blocks are kept. For example, 1001 A, 1000 x, 1001 B, 1000 y
  // stores blocks for A and B.
  for (size_t i = 0; i < blocks.size(); ++i) {
    const ZcResBuf* stop = i + 1 < blocks.size() ? blocks[i + 1].second : nullptr;
    std::vector<ZcResBuf> owned;
    zrxhost::StoreItems(obj, &owned, blocks[i].second, stop);
    const std::u16string key = zrxhost::Upper(blocks[i].first);
    bool replaced = false;
    for (auto& block : obj->xdata)
      if (zrxhost::Upper(block.first) == key) {
        block.second = owned;
        replaced = true;
      }
    if (!replaced) obj->xdata.push_back({blocks[i].first, owned});
  }
  return eOk;
}

// Each zcdbNew function returns an object outside the database (id 0) for the caller to append or
// delete.
ZcDbObject* zcdbNewLine(const double start[3], const double end[3]) {
  ZcDbObject* e = zrxhost::new_entity(kClassLine);
  zrxhost::copy3(e->p1, start);
  zrxhost::copy3(e->p2, end);
  return e;
}

ZcDbObject* zcdbNewPoint(const double position[3]) {
  ZcDbObject* e = zrxhost::new_entity(kClassPoint);
  zrxhost::copy3(e->p1, position);
  return e;
}

ZcDbObject* zcdbNewCircle(const double center[3], const double normal[3], double radius) {
  ZcDbObject* e = zrxhost::new_entity(kClassCircle);
  zrxhost::copy3(e->p1, center);
  zrxhost::copy3(e->normal, normal);
  e->radius = radius;
  return e;
}

ZcDbObject* zcdbNewArc(const double center[3], double radius, double start_angle, double end_angle) {
  ZcDbObject* e = zrxhost::new_entity(kClassArc);
  zrxhost::copy3(e->p1, center);
  e->radius = radius;
  e->start = start_angle;
  e->end = end_angle;
  return e;
}

ZcDbObject* zcdbNewEllipse(const double center[3], const double normal[3], const double major_axis[3],
                           double radius_ratio, double start_param, double end_param) {
  // The host refuses a degenerate ellipse: no major axis or a ratio outside
  // (0, 1].
  const double len = major_axis ? major_axis[0] * major_axis[0] + major_axis[1] * major_axis[1] +
                                      major_axis[2] * major_axis[2]
                                : 0;
  // `len` is the squared length of the axis, which is enough to test for zero. A ratio of 0.5 with
  // an axis of (2,0,0) is accepted; a ratio of 1.5 gives null.
  if (len <= 0 || radius_ratio <= 0 || radius_ratio > 1.0) return nullptr;
  ZcDbObject* e = zrxhost::new_entity(kClassEllipse);
  zrxhost::copy3(e->p1, center);
  zrxhost::copy3(e->normal, normal);
  zrxhost::copy3(e->p2, major_axis);
  e->ratio = radius_ratio;
  e->start = start_param;
  e->end = end_param;
  return e;
}

// Needs no open mode, so it also works on an entity not yet appended. The linetype scale goes back
// to 1.
int zcdbEntitySetDatabaseDefaults(ZcDbObject* ent, ZcDbDatabase* db) {
  if (!ent || !db || !zrxhost::is_entity(ent->cls)) return eInvalidInput;
  ent->color = db->current_color;
  ent->linetype = db->current_linetype;
  ent->line_weight = db->current_line_weight;
  ent->layer = db->current_layer;
  ent->linetype_scale = 1.0;
  return eOk;
}

int zcdbEntitySetColorIndex(ZcDbObject* ent, int color) {
  if (!zrxhost::writable(ent)) return eNotOpenForWrite;
  // Colour numbers from 0 to 256 are accepted.
  if (color < 0 || color > 256) return eInvalidInput;
  ent->color = color;
  return eOk;
}

int zcdbEntitySetLinetypeId(ZcDbObject* ent, ZcDbObjectId linetype) {
  if (!zrxhost::writable(ent)) return eNotOpenForWrite;
  const ZcDbObject* lt = Lookup(linetype);
  // The id must name a linetype record; any other object is refused.
  if (!lt || lt->cls != kClassLinetypeTableRecord) return eInvalidInput;
  ent->linetype = linetype;
  return eOk;
}

int zcdbEntitySetLinetypeName(ZcDbObject* ent, const char16_t* name) {
  if (!zrxhost::writable(ent)) return eNotOpenForWrite;
  ZcDbObjectId id = 0;
  const int rc = zrxhost::find_entry(Lookup(zrxhost::Database()->linetype_table), name, true, &id);
  // A name that matches no live record returns find_entry's eKeyNotFound and leaves the entity
  // unchanged.
  if (rc != eOk) return rc;
  ent->linetype = id;
  return eOk;
}

int zcdbEntitySetLinetypeScale(ZcDbObject* ent, double scale) {
  if (!zrxhost::writable(ent)) return eNotOpenForWrite;
  ent->linetype_scale = scale;
  return eOk;
}

int zcdbEntitySetLineWeight(ZcDbObject* ent, int weight) {
  if (!zrxhost::writable(ent)) return eNotOpenForWrite;
  ent->line_weight = weight;
  return eOk;
}

int zcdbEntitySetLayerId(ZcDbObject* ent, ZcDbObjectId layer) {
  if (!zrxhost::writable(ent)) return eNotOpenForWrite;
  const ZcDbObject* l = Lookup(layer);
  if (!l || l->cls != kClassLayerTableRecord) return eInvalidInput;
  ent->layer = layer;
  return eOk;
}

int zcdbPointPosition(const ZcDbObject* point, double position[3]) {
  if (!point || point->cls != kClassPoint || !position) return eNotThatKindOfClass;
  zrxhost::copy3(position, point->p1);
  return eOk;
}

int zcdbSymbolTableGetAt(const ZcDbObject* table, const char16_t* name, ZcDbObjectId* id) {
  if (!table || !name) return eInvalidInput;
  // *id is cleared first, so a miss leaves 0 in it.
  if (id) *id = 0;
  return zrxhost::find_entry(table, name, true, id);
}

int zcdbSymbolTableAdd(ZcDbObject* table, ZcDbObject* record, ZcDbObjectId* id) {
  if (!table || !record || !table->writer) return eNotOpenForWrite;
  // A clash is checked against live records only, ignoring case.
  if (zrxhost::find_entry(table, record->name.c_str(), true, nullptr) == eOk) return eDuplicateKey;
  const ZcDbObjectId new_id = zrxhost::Adopt(record);
  record->writer = true;  // a new record stays open for the caller, who closes it
  table->entries.push_back({zrxhost::Upper(record->name), new_id});
  if (id) *id = new_id;
  return eOk;
}

// Returns the number of live records and writes at most `cap` of their ids, in table order.
int zcdbSymbolTableRecordIds(const ZcDbObject* table, ZcDbObjectId* ids, int cap) {
  if (!table) return 0;
  int n = 0;
  for (const auto& e : table->entries) {
    const ZcDbObject* o = Lookup(e.second);
    if (!o || o->erased) continue;
    if (ids && n < cap) ids[n] = e.second;
    ++n;
  }
  return n;
}

ZcDbObject* zcdbNewLayerTableRecord(const char16_t* name) {
  auto* rec = new ZcDbObject;
  rec->cls = kClassLayerTableRecord;
  rec->name = zrxhost::u16(name);
  return rec;
}

int zcdbSymbolRecordName(const ZcDbObject* record, char16_t* buf, int size) {
  if (!record || !zrxhost::is_symbol_record(record->cls)) return eNotThatKindOfClass;
  // The buffer must hold the name and its terminator; the layer "0" needs a size of at least 2.
  if (!buf || size <= 0 || static_cast<int>(record->name.size()) >= size) return eInvalidInput;
  std::memcpy(buf, record->name.c_str(), (record->name.size() + 1) * sizeof(char16_t));
  return eOk;
}

int zcdbBlockTableRecordAppend(ZcDbObject* btr, ZcDbObject* ent, ZcDbObjectId* id) {
  if (!btr || !btr->writer || btr->cls != kClassBlockTableRecord) return eNotOpenForWrite;
  // Only an entity not yet in the database can be appended, and the block table record must be
  // open for write.
  if (!ent || ent->id != 0 || !zrxhost::is_entity(ent->cls)) return eInvalidInput;
  const ZcDbObjectId new_id = zrxhost::Adopt(ent);
  ent->writer = true;  // the caller keeps the entity open and closes it
  btr->members.push_back(new_id);
  if (id) *id = new_id;
  return eOk;
}

// Erased members are left out of both the count and the ids.
int zcdbBlockTableRecordEntityIds(const ZcDbObject* btr, ZcDbObjectId* ids, int cap) {
  if (!btr || btr->cls != kClassBlockTableRecord) return 0;
  int n = 0;
  for (ZcDbObjectId id : btr->members) {
    const ZcDbObject* e = Lookup(id);
    if (!e || e->erased) continue;
    if (ids && n < cap) ids[n] = id;
    ++n;
  }
  return n;
}

// Highlighting needs no open mode.
int zcdbEntityHighlight(ZcDbObject* ent, int on) {
  if (!ent || !zrxhost::is_entity(ent->cls)) return eInvalidInput;
  ent->highlighted = on != 0;
  return eOk;
}

ZcDbObject* zcdbNewText(const double position[3], const char16_t* text, double height) {
  ZcDbObject* e = zrxhost::new_entity(kClassText);
  zrxhost::copy3(e->p1, position);
  e->contents = zrxhost::u16(text);
  e->height = height;
  return e;
}

ZcDbObject* zcdbNewLeader(ZcDbObjectId dim_style) {
  ZcDbObject* e = zrxhost::new_entity(kClassLeader);
  const ZcDbObject* style = Lookup(dim_style);
  // The style is kept only when it names a dimension style record; otherwise it is 0.
  e->dim_style = style && style->cls == kClassDimStyleTableRecord ? dim_style : 0;
  return e;
}

int zcdbLeaderAppendVertex(ZcDbObject* leader, const double point[3]) {
  if (!leader || leader->cls != kClassLeader || !point) return eInvalidInput;
  if (!zrxhost::writable(leader)) return eNotOpenForWrite;
  leader->vertices.push_back({point[0], point[1], point[2]});
  // The first vertex also becomes the leader's position in p1.
  if (leader->vertices.size() == 1) zrxhost::copy3(leader->p1, point);
  return eOk;
}

int zcdbLeaderAttachAnnotation(ZcDbObject* leader, ZcDbObjectId annotation) {
  if (!leader || leader->cls != kClassLeader) return eInvalidInput;
  if (!zrxhost::writable(leader)) return eNotOpenForWrite;
  const ZcDbObject* a = Lookup(annotation);
  if (!a || a->cls != kClassText) return eInvalidInput;
  leader->annotation = annotation;
  return eOk;
}

int zcdbLeaderEvaluate(ZcDbObject* leader) {
  if (!leader || leader->cls != kClassLeader) return eInvalidInput;
  if (!zrxhost::writable(leader)) return eNotOpenForWrite;
  // At least two vertices are needed. With fewer, `evaluated` goes back to false and the call
  // fails.
  leader->evaluated = leader->vertices.size() >= 2;
  return leader->evaluated ? eOk : eInvalidInput;
}

ZcDbObject* zcdbNewDictionary(void) {
  auto* d = new ZcDbObject;
  d->cls = kClassDictionary;
  return d;
}

int zcdbDictionaryGetAt(const ZcDbObject* dict, const char16_t* key, ZcDbObjectId* id) {
  if (!dict || dict->cls != kClassDictionary || !key) return eInvalidInput;
  if (id) *id = 0;
  return zrxhost::find_entry(dict, key, true, id);
}

int zcdbDictionarySetAt(ZcDbObject* dict, const char16_t* key, ZcDbObject* obj, ZcDbObjectId* id) {
  if (!dict || !dict->writer || dict->cls != kClassDictionary) return eNotOpenForWrite;
  // Only an object not yet in the database can be stored, under a non-empty key that is not
  // already in use in any case.
  if (!key || !*key || !obj || obj->id != 0) return eInvalidInput;
  if (zrxhost::find_entry(dict, key, true, nullptr) == eOk) return eDuplicateKey;
  const ZcDbObjectId new_id = zrxhost::Adopt(obj);
  obj->writer = true;
  dict->entries.push_back({zrxhost::Upper(key), new_id});
  // A group filled before it was stored only gets its id now, so its members get it as a reactor
  // here; zcdbGroupAppend covers groups that are already stored.
  if (obj->cls == kClassGroup)
    for (ZcDbObjectId m : obj->members)
      if (ZcDbObject* member = Lookup(m)) member->reactors.push_back(new_id);
  if (id) *id = new_id;
  return eOk;
}

ZcDbObject* zcdbNewXrecord(void) {
  auto* x = new ZcDbObject;
  x->cls = kClassXrecord;
  return x;
}

int zcdbXrecordSetData(ZcDbObject* xrec, const ZcResBuf* list) {
  if (!xrec || xrec->cls != kClassXrecord) return eNotThatKindOfClass;
  if (!zrxhost::writable(xrec)) return eNotOpenForWrite;
  // Replaces the Xrecord's items with copies of the whole list.
  zrxhost::StoreItems(xrec, &xrec->items, list);
  return eOk;
}

int zcdbXrecordGetData(const ZcDbObject* xrec, ZcResBuf** list) {
  if (!xrec || xrec->cls != kClassXrecord || !list) return eNotThatKindOfClass;
  *list = zrxhost::CopyItems(xrec->items);
  return eOk;
}

ZcDbObject* zcdbNewGroup(void) {
  auto* g = new ZcDbObject;
  g->cls = kClassGroup;
  return g;
}

int zcdbGroupAppend(ZcDbObject* group, ZcDbObjectId id) {
  if (!group || group->cls != kClassGroup || !zrxhost::writable(group)) return eNotOpenForWrite;
  ZcDbObject* member = Lookup(id);
  if (!member) return eInvalidInput;
  group->members.push_back(id);
  // A group not yet in the database has no id to give its member; zcdbDictionarySetAt adds it as a
  // reactor once the group is stored.
  if (group->id) member->reactors.push_back(group->id);
  return eOk;
}

int zcdbGroupSetDescription(ZcDbObject* group, const char16_t* text) {
  if (!group || group->cls != kClassGroup || !zrxhost::writable(group)) return eNotOpenForWrite;
  group->description = zrxhost::u16(text);
  return eOk;
}

// Members are never removed, so erased members still count.
int zcdbGroupNumEntities(const ZcDbObject* group) {
  return group && group->cls == kClassGroup ? static_cast<int>(group->members.size()) : 0;
}

int zcdbGroupAllEntityIds(const ZcDbObject* group, ZcDbObjectId* ids, int cap) {
  if (!group || group->cls != kClassGroup) return 0;
  const int n = static_cast<int>(group->members.size());
  for (int i = 0; ids && i < n && i < cap; ++i) ids[i] = group->members[static_cast<size_t>(i)];
  return n;
}

// A separate copy of an entity's links. It is edited without touching the entity, written back by
// zcdbSetHyperlinks and freed by zcdbDeleteHyperlinks.
struct ZcHyperlinkCollection {
  std::vector<ZcDbObject::Link> links;
};

int zcdbHasHyperlinkPE(const ZcDbObject* ent) {
  // Only entities have links, and only when the host options allow them.
  return ent && zrxhost::is_entity(ent->cls) && zrxhost::HostOptions().hyperlinks_supported ? 1 : 0;
}

// Null when links are unsupported; otherwise a copy that the caller frees.
ZcHyperlinkCollection* zcdbGetHyperlinks(const ZcDbObject* ent) {
  if (!zcdbHasHyperlinkPE(ent)) return nullptr;
  auto* links = new ZcHyperlinkCollection;
  links->links = ent->links;
  return links;
}

int zcdbHyperlinksAddTail(ZcHyperlinkCollection* links, const char16_t* name,
                          const char16_t* description, const char16_t* sub_location) {
  if (!links) return eInvalidInput;
  links->links.push_back({zrxhost::u16(name), zrxhost::u16(description), zrxhost::u16(sub_location)});
  return eOk;
}

int zcdbSetHyperlinks(ZcDbObject* ent, const ZcHyperlinkCollection* links) {
  if (!zcdbHasHyperlinkPE(ent) || !links) return eInvalidInput;
  if (!zrxhost::writable(ent)) return eNotOpenForWrite;
  // Replaces all of the entity's links with the collection's.
  ent->links = links->links;
  return eOk;
}

void zcdbDeleteHyperlinks(ZcHyperlinkCollection* links) { delete links; }

}  // extern "C"

// What the plug-in uses of its CAD host: the entry messages, the service
// registry with the dynamic linker and the command stack, the document
// manager, the host's main window, the command line, a thread timer and the
// drawing database (objects opened by id for read or write, entities of
// model space, dictionaries, Xrecords, groups, persistent reactors, extended
// data, hyperlinks, layer and line type tables).
//
// The host is reached only through these flat functions (exported by the
// host program's library). Texts of the host are UTF-16 (char16_t); object
// ids are 64-bit numbers with 0 as the null id. A status of 0 is success.
#pragma once

#include <cstdint>

extern "C" {

// ---- Entry messages and results --------------------------------------------
constexpr int kZcrxInitAppMsg = 1;
constexpr int kZcrxUnloadAppMsg = 2;
constexpr int kZcrxRetOk = 0;
constexpr int kZcrxRetError = 3;

// ---- Statuses --------------------------------------------------------------
enum ZcStatus : int {
  eOk = 0,
  eInvalidInput = 3,
  eNullObjectId = 16,
  eKeyNotFound = 22,
  eDuplicateKey = 23,
  eNotThatKindOfClass = 34,
  eWasOpenForWrite = 80,
  eWasOpenForRead = 81,
  eWasErased = 82,
  eNotOpenForWrite = 83,
  eNotInDatabase = 84,
  eNoDatabase = 85,
  eBadLinetypeFile = 86,
};

typedef int64_t ZcDbObjectId;
enum ZcOpenMode : int { kForRead = 0, kForWrite = 1 };

// Classes of drawing objects, as the host's run-time class test names them.
enum ZcDbClass : int {
  kClassNone = 0,
  kClassLine,
  kClassPoint,
  kClassCircle,
  kClassArc,
  kClassEllipse,
  kClassDictionary,
  kClassXrecord,
  kClassGroup,
  kClassBlockTable,
  kClassBlockTableRecord,
  kClassLayerTable,
  kClassLayerTableRecord,
  kClassLinetypeTable,
  kClassLinetypeTableRecord,
  kClassRegAppTable,
  kClassRegAppTableRecord,
};

typedef struct ZcDbDatabase ZcDbDatabase;
typedef struct ZcDbObject ZcDbObject;
typedef struct ZcRxObject ZcRxObject;
typedef struct ZcApDocument ZcApDocument;
typedef struct ZcApDocManager ZcApDocManager;
typedef struct ZcHyperlinkCollection ZcHyperlinkCollection;

// An entity name as the host's selection hands it out.
struct ZcEntName {
  int64_t id;
  int64_t db;
};

// A typed item of a linked list (extended data, Xrecord contents):
// group code 1 and 1001 carry text, 1010 a point.
struct ZcResBuf {
  ZcResBuf* next;
  int code;
  char16_t* text;
  double point[3];
};

// ---- Services, commands, documents, frame, command line, timer -------------
typedef void (*ZcCommandFunc)(void);

// The service object registered under a name, null when there is none, and
// the host's run-time class test of a service object ("ZcRxDynamicLinker",
// "ZcEdCommandStack").
ZcRxObject* zcrxServiceAt(const char16_t* name);
int zcrxServiceIsA(const ZcRxObject* service, const char16_t* class_name);
int zcrxDynamicLinkerUnlockApplication(ZcRxObject* linker, void* app);
int zcrxDynamicLinkerRegisterAppMDIAware(ZcRxObject* linker, void* app);
int zcedCommandStackAddCommand(ZcRxObject* stack, const char16_t* group, const char16_t* global_name,
                               const char16_t* local_name, int flags, ZcCommandFunc func,
                               void* context, int func_code, void* resource);
int zcedCommandStackRemoveGroup(ZcRxObject* stack, const char16_t* group);
constexpr int kZcCmdTransparent = 1;

// A document manager reactor: the host calls its functions on document
// events (null ones are skipped); `self` is handed back unchanged.
struct ZcApDocManagerReactor {
  void* self;
  void (*documentActivated)(void* self, ZcApDocument* doc);
  void (*documentToBeDestroyed)(void* self, ZcApDocument* doc);
};

ZcApDocManager* zcDocManagerPtr(void);
int zcDocManagerAddReactor(ZcApDocManager* dm, ZcApDocManagerReactor* reactor);
int zcDocManagerRemoveReactor(ZcApDocManager* dm, ZcApDocManagerReactor* reactor);
int zcDocManagerPushResourceHandle(ZcApDocManager* dm, void* module);
int zcDocManagerPopResourceHandle(ZcApDocManager* dm);
ZcApDocument* zcDocManagerCurDocument(ZcApDocManager* dm);
// Queues a text for execution in the document; 0 when accepted.
int zcDocManagerSendStringToExecute(ZcApDocManager* dm, ZcApDocument* doc, const char16_t* text,
                                    int activate, int wrap_up_inactive_doc, int echo);

// The host's main frame and main window handles.
void* zcedGetZcadFrame(void);
void* zdsw_zcadMainWnd(void);

// Prints a text on the host's command line.
int zcutPrintf(const char16_t* text);

// A thread timer without a window: the procedure runs on the host's user
// interface thread when the timer elapses. Returns the timer id, 0 on failure.
typedef void (*ZcTimerProc)(uintptr_t timer_id);
uintptr_t zcSetThreadTimer(unsigned milliseconds, ZcTimerProc proc);
int zcKillThreadTimer(uintptr_t timer_id);

// ---- Typed item lists ------------------------------------------------------
ZcResBuf* zcutNewRb(int code);
// A list of items, given as (code, value) pairs ended by code 0: codes 1 and
// 1001 take a const char16_t*, 1010 a const double* of three values.
ZcResBuf* zcutBuildList(int code, ...);
int zcutRelRb(ZcResBuf* list);

// ---- Drawing database -------------------------------------------------------
ZcDbDatabase* zcdbWorkingDatabase(void);
ZcDbObjectId zcdbBlockTableId(ZcDbDatabase* db);
ZcDbObjectId zcdbLayerTableId(ZcDbDatabase* db);
ZcDbObjectId zcdbLinetypeTableId(ZcDbDatabase* db);
ZcDbObjectId zcdbNamedObjectsDictionaryId(ZcDbDatabase* db);
ZcDbObjectId zcdbGroupDictionaryId(ZcDbDatabase* db);
// The database's current entity settings.
int zcdbCurrentColorIndex(ZcDbDatabase* db);
ZcDbObjectId zcdbCurrentLinetype(ZcDbDatabase* db);
int zcdbCurrentLineWeight(ZcDbDatabase* db);
ZcDbObjectId zcdbCurrentLayer(ZcDbDatabase* db);
// Registers an application name for extended data (nothing when present).
int zcdbRegApp(ZcDbDatabase* db, const char16_t* name);
// Loads a line type from a line type file (a bare name is looked up in the
// host's folder).
int zcdbLoadLineTypeFile(ZcDbDatabase* db, const char16_t* name, const char16_t* file);

// Opens an object (erased objects only with open_erased); the caller closes
// it. An object open for write can be opened by no one else.
int zcdbOpenObject(ZcDbObject** obj, ZcDbObjectId id, int mode, int open_erased);
int zcdbClose(ZcDbObject* obj);
// Deletes an object that never became part of a database.
void zcdbDeleteObject(ZcDbObject* obj);
ZcDbObjectId zcdbObjectIdOf(const ZcDbObject* obj);
int zcdbObjectClass(const ZcDbObject* obj);
int zcdbIsKindOf(const ZcDbObject* obj, int cls);
int zcdbErase(ZcDbObject* obj);
int zcdbIsErased(const ZcDbObject* obj);
int zcdbGetObjectId(ZcDbObjectId* id, const ZcEntName* name);

// Persistent reactors of an object: the ids are copied (at most `cap`), the
// count is returned.
int zcdbAddPersistentReactor(ZcDbObject* obj, ZcDbObjectId reactor);
int zcdbPersistentReactors(const ZcDbObject* obj, ZcDbObjectId* ids, int cap);

// Extended data: a copy of the items of one application (null when none);
// setting replaces the items of the applications named in the list.
ZcResBuf* zcdbGetXData(const ZcDbObject* obj, const char16_t* app);
int zcdbSetXData(ZcDbObject* obj, const ZcResBuf* list);

// New entities (not yet in the database); null when the geometry is refused.
ZcDbObject* zcdbNewLine(const double start[3], const double end[3]);
ZcDbObject* zcdbNewPoint(const double position[3]);
ZcDbObject* zcdbNewCircle(const double center[3], const double normal[3], double radius);
ZcDbObject* zcdbNewArc(const double center[3], double radius, double start_angle,
                       double end_angle);
ZcDbObject* zcdbNewEllipse(const double center[3], const double normal[3],
                           const double major_axis[3], double radius_ratio, double start_param,
                           double end_param);
int zcdbEntitySetDatabaseDefaults(ZcDbObject* ent, ZcDbDatabase* db);
int zcdbEntitySetColorIndex(ZcDbObject* ent, int color);
int zcdbEntitySetLinetypeId(ZcDbObject* ent, ZcDbObjectId linetype);
int zcdbEntitySetLinetypeName(ZcDbObject* ent, const char16_t* name);
int zcdbEntitySetLinetypeScale(ZcDbObject* ent, double scale);
int zcdbEntitySetLineWeight(ZcDbObject* ent, int weight);
int zcdbEntitySetLayerId(ZcDbObject* ent, ZcDbObjectId layer);
int zcdbPointPosition(const ZcDbObject* point, double position[3]);

// Symbol tables: look up by name, append a new record, walk the records
// (erased ones skipped), a record's name.
int zcdbSymbolTableGetAt(const ZcDbObject* table, const char16_t* name, ZcDbObjectId* id);
int zcdbSymbolTableAdd(ZcDbObject* table, ZcDbObject* record, ZcDbObjectId* id);
int zcdbSymbolTableRecordIds(const ZcDbObject* table, ZcDbObjectId* ids, int cap);
ZcDbObject* zcdbNewLayerTableRecord(const char16_t* name);
int zcdbSymbolRecordName(const ZcDbObject* record, char16_t* buf, int size);
// Appends an entity to a block table record; the id is the new entity's.
int zcdbBlockTableRecordAppend(ZcDbObject* btr, ZcDbObject* ent, ZcDbObjectId* id);

// Dictionaries: look up (not erased entries), add under a new key.
ZcDbObject* zcdbNewDictionary(void);
int zcdbDictionaryGetAt(const ZcDbObject* dict, const char16_t* key, ZcDbObjectId* id);
int zcdbDictionarySetAt(ZcDbObject* dict, const char16_t* key, ZcDbObject* obj, ZcDbObjectId* id);

// Xrecords: contents set from a list and read back as a new list.
ZcDbObject* zcdbNewXrecord(void);
int zcdbXrecordSetData(ZcDbObject* xrec, const ZcResBuf* list);
int zcdbXrecordGetData(const ZcDbObject* xrec, ZcResBuf** list);

// Groups: members in order, the description.
ZcDbObject* zcdbNewGroup(void);
int zcdbGroupAppend(ZcDbObject* group, ZcDbObjectId id);
int zcdbGroupSetDescription(ZcDbObject* group, const char16_t* text);
int zcdbGroupNumEntities(const ZcDbObject* group);
int zcdbGroupAllEntityIds(const ZcDbObject* group, ZcDbObjectId* ids, int cap);

// Hyperlinks of an entity: the collection is a copy that is set back whole.
int zcdbHasHyperlinkPE(const ZcDbObject* ent);
ZcHyperlinkCollection* zcdbGetHyperlinks(const ZcDbObject* ent);
int zcdbHyperlinksAddTail(ZcHyperlinkCollection* links, const char16_t* name,
                          const char16_t* description, const char16_t* sub_location);
int zcdbSetHyperlinks(ZcDbObject* ent, const ZcHyperlinkCollection* links);
void zcdbDeleteHyperlinks(ZcHyperlinkCollection* links);

}  // extern "C"

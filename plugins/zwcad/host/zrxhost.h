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

// The host library marks what it exports; callers import through its import
// library.
#if defined(_WIN32) && defined(ZRXHOST_BUILDING)
#define ZRXHOST_EXPORT __declspec(dllexport)
#else
#define ZRXHOST_EXPORT
#endif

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
  kClassText,
  kClassLeader,
  kClassDimStyleTable,
  kClassDimStyleTableRecord,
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
  int integer;  // group code 70: a number (system variables)
};

// ---- Services, commands, documents, frame, command line, timer -------------
typedef void (*ZcCommandFunc)(void);

// The service object registered under a name, null when there is none, and
// the host's run-time class test of a service object ("ZcRxDynamicLinker",
// "ZcEdCommandStack").
ZRXHOST_EXPORT ZcRxObject* zcrxServiceAt(const char16_t* name);
ZRXHOST_EXPORT int zcrxServiceIsA(const ZcRxObject* service, const char16_t* class_name);
ZRXHOST_EXPORT int zcrxDynamicLinkerUnlockApplication(ZcRxObject* linker, void* app);
ZRXHOST_EXPORT int zcrxDynamicLinkerRegisterAppMDIAware(ZcRxObject* linker, void* app);
ZRXHOST_EXPORT int zcedCommandStackAddCommand(ZcRxObject* stack, const char16_t* group, const char16_t* global_name,
                               const char16_t* local_name, int flags, ZcCommandFunc func,
                               void* context, int func_code, void* resource);
ZRXHOST_EXPORT int zcedCommandStackRemoveGroup(ZcRxObject* stack, const char16_t* group);
constexpr int kZcCmdTransparent = 1;

// A document manager reactor: the host calls its functions on document
// events (null ones are skipped); `self` is handed back unchanged.
struct ZcApDocManagerReactor {
  void* self;
  void (*documentActivated)(void* self, ZcApDocument* doc);
  void (*documentToBeDestroyed)(void* self, ZcApDocument* doc);
  void (*documentToBeDeactivated)(void* self, ZcApDocument* doc);
  void (*documentToBeActivated)(void* self, ZcApDocument* doc);
};

ZRXHOST_EXPORT ZcApDocManager* zcDocManagerPtr(void);
ZRXHOST_EXPORT int zcDocManagerAddReactor(ZcApDocManager* dm, ZcApDocManagerReactor* reactor);
ZRXHOST_EXPORT int zcDocManagerRemoveReactor(ZcApDocManager* dm, ZcApDocManagerReactor* reactor);
ZRXHOST_EXPORT int zcDocManagerPushResourceHandle(ZcApDocManager* dm, void* module);
ZRXHOST_EXPORT int zcDocManagerPopResourceHandle(ZcApDocManager* dm);
ZRXHOST_EXPORT ZcApDocument* zcDocManagerCurDocument(ZcApDocManager* dm);
// The document's drawing file name (with its folder when it has one).
ZRXHOST_EXPORT int zcDocumentFileName(const ZcApDocument* doc, char16_t* buf, int size);
// Queues a text for execution in the document; 0 when accepted.
ZRXHOST_EXPORT int zcDocManagerSendStringToExecute(ZcApDocManager* dm, ZcApDocument* doc, const char16_t* text,
                                    int activate, int wrap_up_inactive_doc, int echo);

// The host's main frame and main window handles.
ZRXHOST_EXPORT void* zcedGetZcadFrame(void);
ZRXHOST_EXPORT void* zdsw_zcadMainWnd(void);

// Prints a text on the host's command line.
ZRXHOST_EXPORT int zcutPrintf(const char16_t* text);

// A thread timer without a window: the procedure runs on the host's user
// interface thread when the timer elapses. Returns the timer id, 0 on failure.
typedef void (*ZcTimerProc)(uintptr_t timer_id);
ZRXHOST_EXPORT uintptr_t zcSetThreadTimer(unsigned milliseconds, ZcTimerProc proc);
ZRXHOST_EXPORT int zcKillThreadTimer(uintptr_t timer_id);

// ---- User input -------------------------------------------------------------
// Statuses of the input functions.
constexpr int kRtNorm = 5100;
constexpr int kRtNone = 5000;
constexpr int kRtError = -5001;
constexpr int kRtCancel = -5002;
constexpr int kRtKeyword = -5005;
// The "ERRNO" value of a pick that found nothing, and of an empty pick.
constexpr int kErrnoMissedPick = 7;
constexpr int kErrnoEmptyPick = 52;

// Keywords (blank separated) and flags for the next input request only.
ZRXHOST_EXPORT int zcedInitGet(int flags, const char16_t* keywords);
// Picks one entity: its name and the pick point.
ZRXHOST_EXPORT int zcedEntSel(const char16_t* prompt, ZcEntName* name, double point[3]);
// Asks for a point, rubber-banded from `base` when it is not null.
ZRXHOST_EXPORT int zcedGetPoint(const double* base, const char16_t* prompt, double result[3]);
// Object snap of a point by a list of modes ("end,center,nea"); kRtNorm with
// the snapped point, kRtError when nothing is in reach.
ZRXHOST_EXPORT int zcedOsnap(const double point[3], const char16_t* modes, double result[3]);
// A system variable; "ERRNO" comes back as code 70 with the number.
ZRXHOST_EXPORT int zcedGetVar(const char16_t* name, ZcResBuf* result);

// ---- Drag jig and drawing of a preview ---------------------------------------
typedef struct ZcEdJig ZcEdJig;
typedef struct ZcGiWorldDraw ZcGiWorldDraw;

// Drag statuses: normal, empty input, cancel, no change; 1, 2, 3... are the
// keywords of the current keyword list.
constexpr int kDragNormal = 0;
constexpr int kDragNull = -1;
constexpr int kDragCancel = -4;
constexpr int kDragNoChange = -6;

// Something the host draws itself (a preview entity never added to a drawing).
struct ZcGiDrawable {
  void* self;
  int (*worldDraw)(void* self, ZcGiWorldDraw* wd);
};

// The steps the host calls while dragging: sample (acquire a point or an
// angle; a status), update (after a sample that changed something; nonzero
// to redraw) and the entity to draw.
struct ZcEdJigFuncs {
  void* self;
  int (*sampler)(void* self, ZcEdJig* jig);
  int (*update)(void* self);
  ZcGiDrawable* (*entity)(void* self);
};

ZRXHOST_EXPORT ZcEdJig* zcedNewJig(const ZcEdJigFuncs* funcs);
ZRXHOST_EXPORT void zcedDeleteJig(ZcEdJig* jig);
ZRXHOST_EXPORT int zcedJigSetUserInputControls(ZcEdJig* jig, int controls);
ZRXHOST_EXPORT int zcedJigSetKeywordList(ZcEdJig* jig, const char16_t* keywords);
ZRXHOST_EXPORT int zcedJigSetDispPrompt(ZcEdJig* jig, const char16_t* prompt);
ZRXHOST_EXPORT int zcedJigAcquirePoint(ZcEdJig* jig, double point[3]);
ZRXHOST_EXPORT int zcedJigAcquireAngle(ZcEdJig* jig, const double base[3], double* angle);
// Runs the drag loop until the input ends; the drag status.
ZRXHOST_EXPORT int zcedJigDrag(ZcEdJig* jig);

ZRXHOST_EXPORT int zcgiSetColor(ZcGiWorldDraw* wd, int color);
ZRXHOST_EXPORT int zcgiSetLinetype(ZcGiWorldDraw* wd, ZcDbObjectId linetype);
ZRXHOST_EXPORT int zcgiPolyline(ZcGiWorldDraw* wd, int count, const double* points);
ZRXHOST_EXPORT int zcgiCircle(ZcGiWorldDraw* wd, const double center[3], double radius,
                              const double normal[3]);
ZRXHOST_EXPORT int zcgiCircularArc(ZcGiWorldDraw* wd, const double center[3], double radius,
                                   const double normal[3], const double start_vector[3],
                                   double sweep);

// ---- Typed item lists ------------------------------------------------------
ZRXHOST_EXPORT ZcResBuf* zcutNewRb(int code);
// A list of items, given as (code, value) pairs ended by code 0: codes 1 and
// 1001 take a const char16_t*, 1010 a const double* of three values.
ZRXHOST_EXPORT ZcResBuf* zcutBuildList(int code, ...);
ZRXHOST_EXPORT int zcutRelRb(ZcResBuf* list);

// ---- Drawing database -------------------------------------------------------
ZRXHOST_EXPORT ZcDbDatabase* zcdbWorkingDatabase(void);
ZRXHOST_EXPORT ZcDbObjectId zcdbBlockTableId(ZcDbDatabase* db);
ZRXHOST_EXPORT ZcDbObjectId zcdbLayerTableId(ZcDbDatabase* db);
ZRXHOST_EXPORT ZcDbObjectId zcdbLinetypeTableId(ZcDbDatabase* db);
ZRXHOST_EXPORT ZcDbObjectId zcdbNamedObjectsDictionaryId(ZcDbDatabase* db);
ZRXHOST_EXPORT ZcDbObjectId zcdbGroupDictionaryId(ZcDbDatabase* db);
ZRXHOST_EXPORT ZcDbObjectId zcdbDimStyleTableId(ZcDbDatabase* db);
// The database's current entity settings.
ZRXHOST_EXPORT int zcdbCurrentColorIndex(ZcDbDatabase* db);
ZRXHOST_EXPORT ZcDbObjectId zcdbCurrentLinetype(ZcDbDatabase* db);
ZRXHOST_EXPORT int zcdbCurrentLineWeight(ZcDbDatabase* db);
ZRXHOST_EXPORT ZcDbObjectId zcdbCurrentLayer(ZcDbDatabase* db);
// Registers an application name for extended data (nothing when present).
ZRXHOST_EXPORT int zcdbRegApp(ZcDbDatabase* db, const char16_t* name);
// Loads a line type from a line type file (a bare name is looked up in the
// host's folder).
ZRXHOST_EXPORT int zcdbLoadLineTypeFile(ZcDbDatabase* db, const char16_t* name, const char16_t* file);

// Opens an object (erased objects only with open_erased); the caller closes
// it. An object open for write can be opened by no one else.
ZRXHOST_EXPORT int zcdbOpenObject(ZcDbObject** obj, ZcDbObjectId id, int mode, int open_erased);
ZRXHOST_EXPORT int zcdbClose(ZcDbObject* obj);
// Deletes an object that never became part of a database.
ZRXHOST_EXPORT void zcdbDeleteObject(ZcDbObject* obj);
ZRXHOST_EXPORT ZcDbObjectId zcdbObjectIdOf(const ZcDbObject* obj);
ZRXHOST_EXPORT int zcdbObjectClass(const ZcDbObject* obj);
ZRXHOST_EXPORT int zcdbIsKindOf(const ZcDbObject* obj, int cls);
ZRXHOST_EXPORT int zcdbErase(ZcDbObject* obj);
ZRXHOST_EXPORT int zcdbIsErased(const ZcDbObject* obj);
ZRXHOST_EXPORT int zcdbGetObjectId(ZcDbObjectId* id, const ZcEntName* name);

// Persistent reactors of an object: the ids are copied (at most `cap`), the
// count is returned.
ZRXHOST_EXPORT int zcdbAddPersistentReactor(ZcDbObject* obj, ZcDbObjectId reactor);
ZRXHOST_EXPORT int zcdbPersistentReactors(const ZcDbObject* obj, ZcDbObjectId* ids, int cap);

// Extended data: a copy of the items of one application (null when none);
// setting replaces the items of the applications named in the list.
ZRXHOST_EXPORT ZcResBuf* zcdbGetXData(const ZcDbObject* obj, const char16_t* app);
ZRXHOST_EXPORT int zcdbSetXData(ZcDbObject* obj, const ZcResBuf* list);

// New entities (not yet in the database); null when the geometry is refused.
ZRXHOST_EXPORT ZcDbObject* zcdbNewLine(const double start[3], const double end[3]);
ZRXHOST_EXPORT ZcDbObject* zcdbNewPoint(const double position[3]);
ZRXHOST_EXPORT ZcDbObject* zcdbNewCircle(const double center[3], const double normal[3], double radius);
ZRXHOST_EXPORT ZcDbObject* zcdbNewArc(const double center[3], double radius, double start_angle,
                       double end_angle);
ZRXHOST_EXPORT ZcDbObject* zcdbNewEllipse(const double center[3], const double normal[3],
                           const double major_axis[3], double radius_ratio, double start_param,
                           double end_param);
ZRXHOST_EXPORT int zcdbEntitySetDatabaseDefaults(ZcDbObject* ent, ZcDbDatabase* db);
ZRXHOST_EXPORT int zcdbEntitySetColorIndex(ZcDbObject* ent, int color);
ZRXHOST_EXPORT int zcdbEntitySetLinetypeId(ZcDbObject* ent, ZcDbObjectId linetype);
ZRXHOST_EXPORT int zcdbEntitySetLinetypeName(ZcDbObject* ent, const char16_t* name);
ZRXHOST_EXPORT int zcdbEntitySetLinetypeScale(ZcDbObject* ent, double scale);
ZRXHOST_EXPORT int zcdbEntitySetLineWeight(ZcDbObject* ent, int weight);
ZRXHOST_EXPORT int zcdbEntitySetLayerId(ZcDbObject* ent, ZcDbObjectId layer);
ZRXHOST_EXPORT int zcdbPointPosition(const ZcDbObject* point, double position[3]);
// Highlights an entity on the screen (on 1) or takes the highlight away.
ZRXHOST_EXPORT int zcdbEntityHighlight(ZcDbObject* ent, int on);

// Single-line texts and leaders.
ZRXHOST_EXPORT ZcDbObject* zcdbNewText(const double position[3], const char16_t* text, double height);
ZRXHOST_EXPORT ZcDbObject* zcdbNewLeader(ZcDbObjectId dim_style);
ZRXHOST_EXPORT int zcdbLeaderAppendVertex(ZcDbObject* leader, const double point[3]);
ZRXHOST_EXPORT int zcdbLeaderAttachAnnotation(ZcDbObject* leader, ZcDbObjectId annotation);
ZRXHOST_EXPORT int zcdbLeaderEvaluate(ZcDbObject* leader);

// Symbol tables: look up by name, append a new record, walk the records
// (erased ones skipped), a record's name.
ZRXHOST_EXPORT int zcdbSymbolTableGetAt(const ZcDbObject* table, const char16_t* name, ZcDbObjectId* id);
ZRXHOST_EXPORT int zcdbSymbolTableAdd(ZcDbObject* table, ZcDbObject* record, ZcDbObjectId* id);
ZRXHOST_EXPORT int zcdbSymbolTableRecordIds(const ZcDbObject* table, ZcDbObjectId* ids, int cap);
ZRXHOST_EXPORT ZcDbObject* zcdbNewLayerTableRecord(const char16_t* name);
ZRXHOST_EXPORT int zcdbSymbolRecordName(const ZcDbObject* record, char16_t* buf, int size);
// Appends an entity to a block table record; the id is the new entity's.
ZRXHOST_EXPORT int zcdbBlockTableRecordAppend(ZcDbObject* btr, ZcDbObject* ent, ZcDbObjectId* id);
// The entities of a block table record in order (erased ones skipped): the
// ids are copied (at most `cap`), the count is returned.
ZRXHOST_EXPORT int zcdbBlockTableRecordEntityIds(const ZcDbObject* btr, ZcDbObjectId* ids, int cap);

// Dictionaries: look up (not erased entries), add under a new key.
ZRXHOST_EXPORT ZcDbObject* zcdbNewDictionary(void);
ZRXHOST_EXPORT int zcdbDictionaryGetAt(const ZcDbObject* dict, const char16_t* key, ZcDbObjectId* id);
ZRXHOST_EXPORT int zcdbDictionarySetAt(ZcDbObject* dict, const char16_t* key, ZcDbObject* obj, ZcDbObjectId* id);

// Xrecords: contents set from a list and read back as a new list.
ZRXHOST_EXPORT ZcDbObject* zcdbNewXrecord(void);
ZRXHOST_EXPORT int zcdbXrecordSetData(ZcDbObject* xrec, const ZcResBuf* list);
ZRXHOST_EXPORT int zcdbXrecordGetData(const ZcDbObject* xrec, ZcResBuf** list);

// Groups: members in order, the description.
ZRXHOST_EXPORT ZcDbObject* zcdbNewGroup(void);
ZRXHOST_EXPORT int zcdbGroupAppend(ZcDbObject* group, ZcDbObjectId id);
ZRXHOST_EXPORT int zcdbGroupSetDescription(ZcDbObject* group, const char16_t* text);
ZRXHOST_EXPORT int zcdbGroupNumEntities(const ZcDbObject* group);
ZRXHOST_EXPORT int zcdbGroupAllEntityIds(const ZcDbObject* group, ZcDbObjectId* ids, int cap);

// Hyperlinks of an entity: the collection is a copy that is set back whole.
ZRXHOST_EXPORT int zcdbHasHyperlinkPE(const ZcDbObject* ent);
ZRXHOST_EXPORT ZcHyperlinkCollection* zcdbGetHyperlinks(const ZcDbObject* ent);
ZRXHOST_EXPORT int zcdbHyperlinksAddTail(ZcHyperlinkCollection* links, const char16_t* name,
                          const char16_t* description, const char16_t* sub_location);
ZRXHOST_EXPORT int zcdbSetHyperlinks(ZcDbObject* ent, const ZcHyperlinkCollection* links);
ZRXHOST_EXPORT void zcdbDeleteHyperlinks(ZcHyperlinkCollection* links);

// ---- Host combo boxes (Windows) --------------------------------------------
// The host's colour, line type and line weight pickers over a combo box
// control (window handles as void*). Finders return the item index, -1 when
// there is none; getters of the selection return -1 (colour, weight) or the
// null id (line type) without one.
ZRXHOST_EXPORT int zcuiColorComboInit(void* combo);
ZRXHOST_EXPORT int zcuiColorComboFind(void* combo, int color);
ZRXHOST_EXPORT int zcuiColorComboAdd(void* combo, int color);
ZRXHOST_EXPORT int zcuiColorComboSelect(void* combo, int color);
ZRXHOST_EXPORT int zcuiColorComboSelected(void* combo);
ZRXHOST_EXPORT int zcuiLinetypeComboInit(void* combo, ZcDbDatabase* db);
ZRXHOST_EXPORT int zcuiLinetypeComboSelect(void* combo, ZcDbObjectId linetype);
ZRXHOST_EXPORT ZcDbObjectId zcuiLinetypeComboSelected(void* combo);
ZRXHOST_EXPORT int zcuiLineWeightComboInit(void* combo);
ZRXHOST_EXPORT int zcuiLineWeightComboSelect(void* combo, int weight);
ZRXHOST_EXPORT int zcuiLineWeightComboSelected(void* combo);

}  // extern "C"

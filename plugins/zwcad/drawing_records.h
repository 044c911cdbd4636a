// What a placed part leaves in the drawing besides its entities: the
// parts-information record (an Xrecord of "KR_PARTSINFO_DICT"), the group of
// its entities, the "KESTREL_2" extended data with the part's drawing origin
// on its base point and a hyperlink to the part's catalog page on every
// entity; the writers, readers and eraser of these, and the drawing lookups
// the plug-in shares (layers, line types, symbol record names).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "zrxhost.h"

namespace krzw {

// Statuses of the plug-in's own lookups besides the host's.
constexpr int kLayerFound = 10;
constexpr int kNoTable = 15;
constexpr int kNameRefused = 200;

constexpr const char16_t kPartsInfoDict[] = u"KR_PARTSINFO_DICT";
constexpr const char16_t kOriginApp[] = u"KESTREL_2";
constexpr const char kPartGroupStem[] = "KESTRELACAD_GROUP";

// The texts of a record: keys and the sizes their values are cut to.
struct PartsInfoItem {
  const char* key;
  int value_size;  // bytes, terminator included
};
extern const PartsInfoItem kPartsInfoItems[8];
// The size the model text ("PARTSN3=") is cut to, terminator included.
constexpr int kModelSize = 300;

// The eight "KEY=value" texts of the current part, in record order.
std::vector<std::string> CurrentPartsInfoTexts();

// Hyperlink texts of a catalog page address: a "file://" address (any case)
// with a question mark is cut there and the rest is the sub-location.
void SplitCatalogUrl(const std::string& url, std::string* name, std::string* sub_location);

// True when a layer name holds one of < > / \ " : ; ? * | = ' ` (scanned as
// multibyte text: the trail byte of a double-byte character never matches).
bool IsRefusedLayerName(const char* name);
// The thirteen refused characters in their order.
constexpr const char kRefusedLayerChars[] = "<>/\\\":;?*|='`";

// The clock and random numbers the record keys draw on (the C run-time's by
// default); tests give their own.
void SetRecordKeySource(time_t (*clock)(), int (*random)());

}  // namespace krzw

ZcDbObjectId WritePartsInfoRecord();
int MakeRecordKey(char16_t* buf, int size);
// The model space of the working drawing opened in a mode (null when there
// is no drawing, block table or model space); the caller closes it.
ZcDbObject* OpenModelSpace(int mode);
// Appends an entity to model space; the entity stays open, the new id.
ZcDbObjectId AppendEntityToModelSpace(ZcDbObject* entity);
ZcDbObjectId AppendToModelSpace(ZcDbObject* entity, ZcDbObjectId record);
ZcDbObjectId CreatePartGroup(const std::vector<ZcDbObjectId>& ids, const char* stem,
                             const char* description);
void AttachPartOriginXData(ZcDbObjectId entity, const double point[3]);
void SetPartHyperlink(ZcDbObject* entity);

ZcDbObject* FindPartGroup(ZcDbObjectId entity, int mode);
int GetPartBasePoint(ZcDbObjectId entity, double point[3]);
int GetPartOriginXData(ZcDbObjectId entity, double point[3]);
ZcDbObjectId GetPartsInfoValue(ZcDbObjectId entity, const char* key, char* buf, int size);
ZcDbObjectId GetPickedPartsInfoValue(const ZcEntName* name, const char* key, char* buf, int size);
int ErasePlacedPart(ZcDbObjectId entity);

int GetOrCreateLayer(const char* name, ZcDbObjectId* id);
int FindLayerId(const char* name, ZcDbObjectId* id);
int FindLineTypeId(const char* name, ZcDbObjectId* id);
int LoadLineTypeFromFile(const char* name, const char* file);
void LoadDefaultLineTypes();
void LoadMappedLineTypes();
int GetSymbolRecordName(ZcDbObjectId id, char* buf, int size);

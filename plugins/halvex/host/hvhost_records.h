// Records exchanged with the Halvex host through its add-on interface, and
// the numbers of its messages and the names of its exports. Every record
// crosses as bytes: the layouts are fixed for x64 and x86 alike; a double at
// an offset that is not a multiple of 8 is read and written with memcpy
// (the accessors below), never through a typed pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace hvhost {

// A host element handle, as the host numbers its elements (0: none).
using Element = int32_t;

// ---- Element record ----------------------------------------------------------
enum ElementType : uint16_t {
  kLine = 1,
  kPoint = 2,
  kCircle = 3,
  kArc = 4,
  kText = 5,
  kEllipse = 6,
  kEllipticArc = 7,
  kGroup = 21,
};

#pragma pack(push, 1)
struct HostElementRecord {
  uint8_t host_head[16];  // the host's own bookkeeping (its handle at 0)
  uint16_t type;          // 16: ElementType
  uint16_t zero18;        // 18
  uint16_t host_value;    // 20: what host message 1766 returned at creation
  uint16_t layer;         // 22: block * 16 + layer (+1024)
  uint16_t zero24;        // 24
  uint16_t color;         // 26
  uint8_t line_type;      // 28
  uint8_t line_width;     // 29
  uint8_t zero30;         // 30
  uint8_t host31;         // 31
  uint8_t geometry[192];  // 32: by type, offsets below (from the record start)
};
#pragma pack(pop)

static_assert(sizeof(HostElementRecord) == 224, "host element record is 224 bytes");
static_assert(offsetof(HostElementRecord, type) == 16);
static_assert(offsetof(HostElementRecord, zero18) == 18);
static_assert(offsetof(HostElementRecord, host_value) == 20);
static_assert(offsetof(HostElementRecord, layer) == 22);
static_assert(offsetof(HostElementRecord, zero24) == 24);
static_assert(offsetof(HostElementRecord, color) == 26);
static_assert(offsetof(HostElementRecord, line_type) == 28);
static_assert(offsetof(HostElementRecord, line_width) == 29);
static_assert(offsetof(HostElementRecord, zero30) == 30);
static_assert(offsetof(HostElementRecord, geometry) == 32);

// Offsets of the geometry fields from the start of the record.
enum ElementField : int {
  kFirstX = 32,  // line start, point position, centre
  kFirstY = 40,
  kLineEndX = 50,  // line end; ellipse: end of the major axis
  kLineEndY = 58,
  kRadius = 50,          // circle, arc
  kCircleDirFlag = 58,   // int16
  kArcStartCos = 58,
  kArcStartSin = 66,
  kArcEndCos = 74,
  kArcEndSin = 82,
  kArcDirFlag = 90,      // int16, 0 counter-clockwise
  kEllipseRatio = 68,
  kEllipseDirFlag = 76,  // int16
  kEllArcStartCos = 76,
  kEllArcStartSin = 84,
  kEllArcEndCos = 92,
  kEllArcEndSin = 100,
  kEllArcDirFlag = 108,  // int16
};

// The text record (type 5) in this host's layout: insertion point, sizes,
// writing direction, style, flags, alignment, font name and the text.
enum TextField : int {
  kTextX = 32,
  kTextY = 40,
  kTextHeight = 48,   // character height
  kTextRatio = 56,    // character width ratio
  kTextSpacing = 64,
  kTextDirCos = 72,
  kTextDirSin = 80,
  kTextSizeA = 88,    // two further sizes (line pitch, frame)
  kTextSizeB = 96,
  kTextStyleWord = 104,  // int16
  kTextFlags = 106,      // uint16: 0x20 spacing across the writing direction
  kTextAlign = 108,      // int16, 1..11
  kTextFont = 112,       // 32 bytes
  kTextPointer = 144,    // the text (a pointer, 8 bytes)
  kTextFontSize = 32,
};

inline double GetDouble(const HostElementRecord& r, int offset) {
  double v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(&r) + offset, sizeof v);
  return v;
}
inline void SetDouble(HostElementRecord* r, int offset, double v) {
  std::memcpy(reinterpret_cast<uint8_t*>(r) + offset, &v, sizeof v);
}
inline int16_t GetInt16(const HostElementRecord& r, int offset) {
  int16_t v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(&r) + offset, sizeof v);
  return v;
}
inline void SetInt16(HostElementRecord* r, int offset, int16_t v) {
  std::memcpy(reinterpret_cast<uint8_t*>(r) + offset, &v, sizeof v);
}

// ---- Property record ---------------------------------------------------------
constexpr int kPropertyNameSize = 34;

struct HostPropertyRecord {
  int32_t group_id;
  char name[kPropertyNameSize];
  int32_t length;
  const void* data;
};
static_assert(offsetof(HostPropertyRecord, group_id) == 0);
static_assert(offsetof(HostPropertyRecord, name) == 4);
static_assert(offsetof(HostPropertyRecord, length) == 40);
static_assert(offsetof(HostPropertyRecord, data) == (sizeof(void*) == 8 ? 48 : 44));
static_assert(sizeof(HostPropertyRecord) == (sizeof(void*) == 8 ? 56 : 48));

// lParam of the property operations (wParam is the mode, 1): which element,
// and the record (on a read the host fills length and data with its copy).
struct HostPropertyCall {
  int32_t size;  // sizeof(HostPropertyCall)
  Element element;
  HostPropertyRecord* record;
};
static_assert(offsetof(HostPropertyCall, record) == 8);

// ---- Input event record (host message 1592) -----------------------------------
enum EventKind : int16_t {
  kEventPoint = 1,
  kEventElement = 2,
  kEventCommand = 5,
  kEventControl = 6,
};

#pragma pack(push, 1)
struct HostEventRecord {
  uint8_t bytes[24];
};
#pragma pack(pop)
static_assert(sizeof(HostEventRecord) == 24);

inline int16_t EventKindOf(const HostEventRecord& e) {
  int16_t v;
  std::memcpy(&v, e.bytes, 2);
  return v;
}
inline int16_t EventWord(const HostEventRecord& e, int offset) {
  int16_t v;
  std::memcpy(&v, e.bytes + offset, 2);
  return v;
}
inline Element EventElement(const HostEventRecord& e) {
  Element v;
  std::memcpy(&v, e.bytes + 2, sizeof v);
  return v;
}
inline double EventX(const HostEventRecord& e) {
  double v;
  std::memcpy(&v, e.bytes + 4, 8);
  return v;
}
inline double EventY(const HostEventRecord& e) {
  double v;
  std::memcpy(&v, e.bytes + 12, 8);
  return v;
}
// Kind 6: the control id at byte 6 and a flag at byte 14.
inline int16_t EventControl(const HostEventRecord& e) { return EventWord(e, 6); }
inline int16_t EventControlFlag(const HostEventRecord& e) { return EventWord(e, 14); }

// ---- Other records -----------------------------------------------------------
struct HostTolerance {
  double distance;
  double angle;
};
static_assert(sizeof(HostTolerance) == 16);

// lParam of the profile value query 1853.
struct HostProfileQuery {
  const char* section;
  const char* key;
};

// lParam of append (2034) and of the group creation's record.
struct HostAppendCall {
  int32_t size;  // sizeof(HostAppendCall)
  int32_t database;
  HostElementRecord* record;
};

// The selection record of 1894.
struct HostSelection {
  int32_t status;      // 3: a mark list was made; 5 with sub-status 5: again
  int32_t sub_status;
  int32_t mark_list;
};

// The host's drawing information record (2085); the drawing's name at 290.
constexpr int kDrawingInfoSize = 512;
constexpr int kDrawingInfoNameOffset = 290;
constexpr int kDrawingInfoScale = 0;  // double: the drawing's scale

// Layer information (2093): the current layer number first, then a scale
// per layer number below kLayerNumbers.
constexpr int kLayerNumbers = 1072;
struct HostLayerInfo {
  uint16_t current_layer;
  uint16_t reserved[3];
  double scale[kLayerNumbers];
};
static_assert(offsetof(HostLayerInfo, scale) == 8);

// The current text attributes (1828, 128 bytes) and a text style (1874,
// 108 bytes): the fields the plug-ins read, at these offsets.
constexpr int kTextAttrSize = 128;
constexpr int kTextAttrStyle = 0;     // int16
constexpr int kTextAttrHeight = 8;    // double
constexpr int kTextAttrRatio = 16;    // double
constexpr int kTextAttrSpacing = 24;  // double
constexpr int kTextAttrFlags = 32;    // uint16, bit 0: sizes are real sizes
constexpr int kTextAttrColor = 34;    // int16
constexpr int kTextAttrPlotMode = 36;  // int16: 1 sizes on paper
constexpr int kTextStyleSize = 108;
constexpr int kTextStyleName = 0;      // 32 bytes
constexpr int kTextStyleHeight = 32;   // double
constexpr int kTextStyleRatio = 40;    // double
constexpr int kTextStyleSpacing = 48;  // double
constexpr int kTextStyleColor = 56;    // int16
constexpr int kTextStyleFlags = 58;    // uint16
constexpr int kGroupRecordSize = 160;

// Drag registration (1614 wParam 1): the host copies the context and calls
// back with its copy and the cursor point.
using DragCallback = void (*)(void* context_copy, double x, double y);
struct HostDragRegistration {
  void* context;
  int32_t context_size;
  DragCallback callback;
};

// Coordinate fields (1623 wParam 1): the host shows what the callback writes
// (at most 64 bytes) in the control.
using CoordCallback = void (*)(void* data_copy, double x, double y, int control, char* text,
                               int size);
struct HostCoordRegistration {
  int32_t control;
  void* data;
  int32_t data_size;
  CoordCallback callback;
};

// Creation data of a panel (lpCreateParams of the "HVBDLG" window).
struct HostPanelCreate {
  int32_t kind;  // 1 placement or editor panel, 2 re-pick panel
  const char* name;
  int32_t zero;
};
constexpr int kPanelControlId = 11000;

// A panel control's value record (1047/1048): a text and a number.
struct HostControlValue {
  char text[1024];
  double number;
  int32_t has_number;
};

// Host memory (2224/2225) block table growth.
constexpr int kMemoryTableStep = 256;

// ---- Messages ----------------------------------------------------------------
enum Message : unsigned {
  kMsgPanelPushButton = 1025,
  kMsgPanelToggle = 1026,
  kMsgPanelList = 1027,
  kMsgPanelNumber = 1028,
  kMsgPanelText = 1030,
  kMsgPanelLayoutDone = 1032,
  kMsgPanelNextRow = 1037,
  kMsgControlGetState = 1045,
  kMsgControlSetState = 1046,
  kMsgControlGetValue = 1047,
  kMsgControlSetValue = 1048,
  kMsgControlEnable = 1052,
  kMsgControlDisable = 1053,
  kMsgPanelParent = 1528,
  kMsgPrompt = 1554,
  kMsgInputEvent = 1592,
  kMsgCursor = 1594,
  kMsgInputMode = 1596,
  kMsgDrag = 1614,
  kMsgDragEnd = 1615,
  kMsgFeedback = 1616,
  kMsgFeedbackElement = 1621,
  kMsgCoordFields = 1623,
  kMsgStep1677 = 1677,
  kMsgStep1698 = 1698,
  kMsgLanguage = 1724,
  kMsgHostValue = 1766,
  kMsgHostCheck = 1772,
  kMsgCurrentAttributes = 1826,
  kMsgCurrentTextAttributes = 1828,
  kMsgCurrentDatabase = 1842,
  kMsgProfileValue = 1853,
  kMsgCommandStart = 1860,
  kMsgTextStyles = 1874,
  kMsgPanelFocus = 1875,
  kMsgSelect = 1894,
  kMsgSelectMode = 1895,
  kMsgStartElement = 1986,
  kMsgAppendElement = 2034,
  kMsgDeleteElement = 2036,
  kMsgGetElement = 2037,
  kMsgLinkString = 2039,
  kMsgMarkAssign = 2055,
  kMsgMarkOpen = 2056,
  kMsgMarkClose = 2057,
  kMsgMarkFree = 2058,
  kMsgMarkRead = 2059,
  kMsgMarkCount = 2060,
  kMsgMarkingOne = 2064,
  kMsgMarkGrouped = 2066,
  kMsgDrawElement = 2074,
  kMsgDrawingInfo = 2085,
  kMsgLayerInfo = 2093,
  kMsgStep2098 = 2098,
  kMsgStep2156 = 2156,
  kMsgTolerance = 2164,
  kMsgCreateGroup = 2174,
  kMsgGroupFirstMember = 2176,
  kMsgGroupNextMember = 2177,
  kMsgGroupByMember = 2180,
  kMsgGroupCount = 2181,
  kMsgHighlight = 2204,
  kMsgDropMarking = 2205,
  kMsgMemAlloc = 2224,
  kMsgMemFree = 2225,
  kMsgSetDispMode = 2264,
  kMsgResetDispMode = 2265,
  kMsgReadProperty = 2324,
  kMsgWriteProperty = 2325,
  kMsgDeleteProperty = 2326,
};

// The host's exports (call mode 1) and the message each one stands for. Every
// export takes (wParam, lParam) as the message would and returns its result.
struct ExportName {
  const char* name;
  unsigned message;
};
constexpr ExportName kExports[] = {
    {"kFuncdCall_KnlGetCurrentDBHandle", kMsgCurrentDatabase},
    {"kFuncdCall_dbGetDrawingInfo", kMsgDrawingInfo},
    {"kFuncdCall_dbGetLayerInfo", kMsgLayerInfo},
    {"kFuncdCall_dbAppendElement", kMsgAppendElement},
    {"kFuncdCall_dbLinkString", kMsgLinkString},
    {"kFuncdCall_dbGetElement", kMsgGetElement},
    {"kFuncdCall_dbDeleteElement", kMsgDeleteElement},
    {"kFuncdCall_dbDrawElement", kMsgDrawElement},
    {"kFuncdCall_dbHilightElement", kMsgHighlight},
    {"kFuncdCall_atrSetElemDispMode", kMsgSetDispMode},
    {"kFuncdCall_dbCreateGroup", kMsgCreateGroup},
    {"kFuncdCall_dbGetGroupHeaderByMember", kMsgGroupByMember},
    {"kFuncdCall_dbGetGroupFirstMember", kMsgGroupFirstMember},
    {"kFuncdCall_dbGetGroupNextMember", kMsgGroupNextMember},
    {"kFuncdCall_dbCountGroupMember", kMsgGroupCount},
    {"kFuncdCall_MarkAssign", kMsgMarkAssign},
    {"kFuncdCall_MarkingOne", kMsgMarkingOne},
    {"kFuncdCall_MarkOpen", kMsgMarkOpen},
    {"kFuncdCall_MarkRead", kMsgMarkRead},
    {"kFuncdCall_MarkClose", kMsgMarkClose},
    {"kFuncdCall_MarkCount", kMsgMarkCount},
    {"kFuncdCall_MarkFree", kMsgMarkFree},
    {"kFuncdCall_ReadProperty", kMsgReadProperty},
    {"kFuncdCall_WriteProperty", kMsgWriteProperty},
    {"kFuncdCall_DeleteProperty", kMsgDeleteProperty},
};
constexpr const char* kGetModeExport = "kFuncdCall_GetMode";

// The export of a message, or null when only the message exists.
inline const char* ExportOf(unsigned message) {
  for (const ExportName& e : kExports)
    if (e.message == message) return e.name;
  return nullptr;
}

}  // namespace hvhost

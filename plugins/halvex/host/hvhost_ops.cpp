// The host operations over the two paths.
#include "hvhost_ops.h"

#include <cstring>
#include <vector>

namespace hvhost {

namespace {

template <typename T>
T* as(intptr_t v) {
  return reinterpret_cast<T*>(v);
}

// A function-local static, built on first use. It holds every block MemAlloc returned that MemFree
// or MemReleaseAll has not yet given back.
std::vector<void*>& memory_table() {
  static std::vector<void*> table;
  return table;
}

// Filled by RunEntry and read through EntryTolerance and EntryStartElement.
HostTolerance g_tolerance = {0, 0};
Element g_start = 0;

}  // namespace

// The host window is set first because SetHostWindow resets the call mode, so the calls after it
// take the path of this host. A failed check returns 0 before the tolerance, the start element or
// the command are touched. The tolerance is reset to zeros so values from an earlier entry do not
// survive when the host gives none. Memory is released even when command is null.
int RunEntry(void* host_window, int (*command)()) {
  SetHostWindow(host_window);
  if (!HostCheck(HostValue())) return 0;
  g_tolerance = {0, 0};
  if (const HostTolerance* t = Tolerance()) g_tolerance = *t;
  g_start = StartElement();
  const int result = command ? command() : 0;
  MemReleaseAll();
  return result;
}

const HostTolerance& EntryTolerance() { return g_tolerance; }
Element EntryStartElement() { return g_start; }

int HostValue() { return static_cast<int>(Call(kMsgHostValue)); }
int HostCheck(int value) {
  // Only the low 16 bits of the value are sent; for example 0x12345 goes as 0x2345.
  return Call(kMsgHostCheck, 0, static_cast<intptr_t>(static_cast<uint16_t>(value))) != 0;
}

const HostTolerance* Tolerance() {
  HostTolerance* t = nullptr;
  // The host answers by writing a pointer into t, so t stays null when it writes nothing. The
  // record is not copied.
  Call(kMsgTolerance, 0, reinterpret_cast<intptr_t>(&t));
  return t;
}

Element StartElement() { return static_cast<Element>(Call(kMsgStartElement)); }
int CurrentDatabase() { return static_cast<int>(Call(kMsgCurrentDatabase)); }

const char* ProfileValue(const char* section, const char* key) {
  HostProfileQuery q = {section, key};
  return as<const char>(CallWith(kMsgProfileValue, 0, &q));
}

// Only the low 16 bits of the answer are kept.
int Language() { return static_cast<uint16_t>(Call(kMsgLanguage, 0, 1)); }

// The table grows by kMemoryTableStep entries at a time.
void* MemAlloc(int size) {
  if (size <= 0) return nullptr;
  void* block = as<void>(Call(kMsgMemAlloc, 0, size));
  if (!block) return nullptr;
  std::vector<void*>& t = memory_table();
  // Capacity is raised only when the table is full. For example, the 257th block raises it from
  // 256 to 512, so push_back never has to grow the vector itself.
  if (t.size() == t.capacity()) t.reserve(t.capacity() + kMemoryTableStep);
  t.push_back(block);
  return block;
}

// Only the first matching entry is removed. The host is asked to free the block whether or not it
// was in the table.
void MemFree(void* block) {
  if (!block) return;
  std::vector<void*>& t = memory_table();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == block) {
      t.erase(t.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  Call(kMsgMemFree, 0, reinterpret_cast<intptr_t>(block));
}

void MemReleaseAll() {
  std::vector<void*>& t = memory_table();
  for (void* block : t) Call(kMsgMemFree, 0, reinterpret_cast<intptr_t>(block));
  // Swapping with an empty vector gives back the table's storage as well, which clear would keep;
  // MemBlockCount is 0 afterwards.
  std::vector<void*>().swap(t);
}

int MemBlockCount() { return static_cast<int>(memory_table().size()); }

int DrawingInfo(int database, uint8_t* record) {
  // A database of 0 returns 0 without a host call; LayerInfo does the same with null.
  if (!database) return 0;
  return Call(kMsgDrawingInfo, static_cast<uintptr_t>(database), reinterpret_cast<intptr_t>(record)) != 0;
}

const HostLayerInfo* LayerInfo(int database) {
  if (!database) return nullptr;
  return as<const HostLayerInfo>(Call(kMsgLayerInfo, 1, database));
}

void CurrentAttributes(HostElementRecord* record) { CallWith(kMsgCurrentAttributes, 0, record); }
void CurrentTextAttributes(uint8_t* record) { CallWith(kMsgCurrentTextAttributes, 0, record); }
// The count and each style share kMsgTextStyles. The count is asked with wParam 4093, and a style
// with its index plus one, so index 0 is sent as 1.
int TextStyleCount() { return static_cast<int>(Call(kMsgTextStyles, 4093, 0)); }
int TextStyle(int index, uint8_t* record) {
  return Call(kMsgTextStyles, static_cast<uintptr_t>(index + 1), reinterpret_cast<intptr_t>(record)) != 0;
}

Element AppendElement(int database, HostElementRecord* record) {
  if (!database) return 0;
  // The size field carries the record's own size, as HostPropertyCall does below.
  HostAppendCall c = {static_cast<int32_t>(sizeof c), database, record};
  return static_cast<Element>(CallWith(kMsgAppendElement, 0, &c));
}

int GetElement(Element element, HostElementRecord* record) {
  if (!element) return 0;
  return Call(kMsgGetElement, static_cast<uintptr_t>(element), reinterpret_cast<intptr_t>(record)) != 0;
}

int DeleteElement(int database, Element element) {
  if (!database || !element) return 0;
  // Here the database goes in wParam and the element in lParam, the reverse of GetElement's
  // element-in-wParam.
  return Call(kMsgDeleteElement, static_cast<uintptr_t>(database), element) != 0;
}

void DrawElement(Element element) { Call(kMsgDrawElement, 0, element); }
void Highlight(Element e, bool on) { Call(kMsgHighlight, on ? 1 : 0, e); }
void SetDisplayMode(Element e, int mode) { Call(kMsgSetDispMode, static_cast<uintptr_t>(e), mode); }
void ResetDisplayMode(Element e, int mode) { Call(kMsgResetDispMode, static_cast<uintptr_t>(e), mode); }

Element CreateGroup(int list, const HostElementRecord* record) {
  // The record pointer travels in wParam and may be null; the mark list goes in lParam.
  return static_cast<Element>(Call(kMsgCreateGroup, reinterpret_cast<uintptr_t>(record), list));
}
Element GroupOf(Element member) { return static_cast<Element>(Call(kMsgGroupByMember, 0, member)); }
Element GroupFirstMember(Element g) { return static_cast<Element>(Call(kMsgGroupFirstMember, 0, g)); }
Element GroupNextMember(Element g, Element m) {
  return static_cast<Element>(Call(kMsgGroupNextMember, static_cast<uintptr_t>(g), m));
}
int GroupMemberCount(Element g) { return static_cast<int>(Call(kMsgGroupCount, 0, g)); }

int MarkAssign() { return static_cast<int>(Call(kMsgMarkAssign, 1, 0)); }
void MarkOne(int list, Element e) { Call(kMsgMarkingOne, static_cast<uintptr_t>(list), e); }
// -1 cast to uintptr_t sends a wParam with every bit set.
int MarkOpen(int list) { return static_cast<int>(Call(kMsgMarkOpen, static_cast<uintptr_t>(-1), list)); }
Element MarkRead(int list) { return static_cast<Element>(Call(kMsgMarkRead, 0, list)); }
void MarkClose(int list) { Call(kMsgMarkClose, 0, list); }
int MarkCount(int list) { return static_cast<int>(Call(kMsgMarkCount, 0, list)); }
void MarkFree(int list) { Call(kMsgMarkFree, 0, list); }
void MarkGrouped(int list) { Call(kMsgMarkGrouped, 1, list); }
void DropMarking() { Call(kMsgDropMarking); }

HostSelection SelectElements() {
  // The record starts zeroed, so a host that fills nothing leaves status 0, which reads as
  // cancelled. The two mode calls must precede the selection call.
  HostSelection s = {0, 0, 0};
  Call(kMsgSelectMode, 3, 0x10006F);
  Call(kMsgSelectMode, 12, 1);
  CallWith(kMsgSelect, 1, &s);
  return s;
}

namespace {
// Every property operation uses wParam 1. The result is turned into 1 or 0.
int property_call(unsigned msg, Element element, HostPropertyRecord* record) {
  HostPropertyCall c = {static_cast<int32_t>(sizeof c), element, record};
  return CallWith(msg, 1, &c) != 0;
}
}  // namespace

int ReadPropertyRaw(Element e, HostPropertyRecord* r) { return property_call(kMsgReadProperty, e, r); }
int WritePropertyRaw(Element e, HostPropertyRecord* r) { return property_call(kMsgWriteProperty, e, r); }
int DeletePropertyRaw(Element e, HostPropertyRecord* r) { return property_call(kMsgDeleteProperty, e, r); }

int NextEvent(HostEventRecord* event) {
  // Cleared first so that bytes the host leaves unwritten read as 0.
  std::memset(event, 0, sizeof *event);
  return CallWith(kMsgInputEvent, 0, event) != 0;
}

void Cursor(int shape) { Call(kMsgCursor, 1, shape); }
void InputMode(int which, int value) {
  // Each mode change is preceded by the cursor message with wParam 0 and lParam 2.
  Call(kMsgCursor, 0, 2);
  Call(kMsgInputMode, static_cast<uintptr_t>(which), value);
}
// Prompt and Title share kMsgPrompt and differ only in wParam, 0 or 2.
void Prompt(const char* text) { Call(kMsgPrompt, 0, reinterpret_cast<intptr_t>(text)); }
void Title(const char* text) { Call(kMsgPrompt, 2, reinterpret_cast<intptr_t>(text)); }

void DragRegister(void* context, int size, DragCallback callback) {
  // The registration record lives on the stack only for the duration of the call.
  HostDragRegistration r = {context, size, callback};
  CallWith(kMsgDrag, 1, &r);
}
void DragEnd() { Call(kMsgDragEnd); }
void Feedback(bool on) { Call(kMsgFeedback, on ? 1 : 0, 0); }
void FeedbackElement(int kind, const HostElementRecord* record) {
  Call(kMsgFeedbackElement, static_cast<uintptr_t>(kind), reinterpret_cast<intptr_t>(record));
}
double ViewScale() {
  double scale = 0;
  // The host writes the scale into the local double through kMsgDrag with wParam 103; it stays 0
  // when the host writes nothing.
  CallWith(kMsgDrag, 103, &scale);
  return scale;
}
void CoordFieldsRegister(int control, void* data, int size, CoordCallback callback) {
  HostCoordRegistration r = {control, data, size, callback};
  CallWith(kMsgCoordFields, 1, &r);
}
// Ends the registration made by CoordFieldsRegister, with wParam 2 instead of 1.
void CoordFieldsEnd() { Call(kMsgCoordFields, 2, 0); }

void* PanelParent(const char* title, HostPanelCreate* create) {
  // The title travels in wParam and the creation data in lParam.
  return as<void>(Call(kMsgPanelParent, reinterpret_cast<uintptr_t>(title),
                       reinterpret_cast<intptr_t>(create)));
}

// Passes the three values through to Call unchanged.
void Step(unsigned message, uintptr_t wparam, intptr_t lparam) { Call(message, wparam, lparam); }

}  // namespace hvhost

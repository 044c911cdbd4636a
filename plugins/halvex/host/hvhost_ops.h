// The operations of the Halvex host that the plug-ins use, one function
// each, over the two paths of hvhost_call.h.
#pragma once

#include <cstdint>

#include "hvhost_call.h"

namespace hvhost {

// The entry protocol of both plug-ins' StartExtrCmd: keeps the host window,
// asks the host value and hands it to the check query (0 at once when it
// answers 0), fetches the tolerance record and the start element, runs the
// command, gives back every host memory block; the command's result.
int RunEntry(void* host_window, int (*command)());
// What the entry fetched (tolerances 0 when the host gave none).
const HostTolerance& EntryTolerance();
Element EntryStartElement();

// Entry: the host value (1766) and the check query (1772).
int HostValue();
int HostCheck(int value);
// The host's tolerances (2164); null when the host gives none.
const HostTolerance* Tolerance();
Element StartElement();
int CurrentDatabase();
// A profile value of the host (1853); null when absent.
const char* ProfileValue(const char* section, const char* key);
int Language();

// Host memory (2224/2225), every block entered in the plug-in's table.
void* MemAlloc(int size);
void MemFree(void* block);
// Gives back every block and the table (at the end of the entry).
void MemReleaseAll();
int MemBlockCount();

// Drawing and layer information.
int DrawingInfo(int database, uint8_t* record /* kDrawingInfoSize bytes */);
const HostLayerInfo* LayerInfo(int database);
void CurrentAttributes(HostElementRecord* record);
void CurrentTextAttributes(uint8_t* record /* kTextAttrSize bytes */);
int TextStyleCount();
int TextStyle(int index, uint8_t* record /* kTextStyleSize bytes */);

// Elements.
Element AppendElement(int database, HostElementRecord* record);
int GetElement(Element element, HostElementRecord* record);
int DeleteElement(int database, Element element);
void DrawElement(Element element);
void Highlight(Element element_or_group, bool on);
void SetDisplayMode(Element element, int mode);
void ResetDisplayMode(Element element, int mode);

// Groups.
// The group's record (160 bytes used) goes with the list when given.
Element CreateGroup(int mark_list, const HostElementRecord* record = nullptr);
Element GroupOf(Element member);
Element GroupFirstMember(Element group);
Element GroupNextMember(Element group, Element member);
int GroupMemberCount(Element group);

// Mark lists.
int MarkAssign();
void MarkOne(int list, Element element);
int MarkOpen(int list);
Element MarkRead(int list);
void MarkClose(int list);
int MarkCount(int list);
void MarkFree(int list);
void MarkGrouped(int list);
void DropMarking();

// Selection: status 3 with the list, 5/5 again, else cancelled.
HostSelection SelectElements();

// Properties (mode 1); the record is filled by a read.
int ReadPropertyRaw(Element element, HostPropertyRecord* record);
int WritePropertyRaw(Element element, HostPropertyRecord* record);
int DeletePropertyRaw(Element element, HostPropertyRecord* record);

// Input: 0 when the host has no more events.
int NextEvent(HostEventRecord* event);
void Cursor(int shape);
void InputMode(int which, int value);
void Prompt(const char* text);
void Title(const char* text);

// Drag feedback.
void DragRegister(void* context, int size, DragCallback callback);
void DragEnd();
void Feedback(bool on);
void FeedbackElement(int kind, const HostElementRecord* record);
double ViewScale();
void CoordFieldsRegister(int control, void* data, int size, CoordCallback callback);
void CoordFieldsEnd();

// Panels: the parent window for a panel.
void* PanelParent(const char* title, HostPanelCreate* create);

// The numbered steps without a stated effect.
void Step(unsigned message, uintptr_t wparam, intptr_t lparam);

}  // namespace hvhost

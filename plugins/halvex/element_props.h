// Named data items on host elements (the host's element properties): the
// placement properties of the parts command and the parametric properties
// of the parameter editor, and the helpers that write, read, delete and
// search them.
#pragma once

#include <cstddef>

#include "hvhost_records.h"

namespace hvprop {

constexpr int kGroupMorvik = 10070;  // every property of the plug-ins ...
constexpr int kGroupOrigin = 10002;  // ... except the editor's origin pair

// Property names.
constexpr const char* kModelName = "MORVIK2";
constexpr const char* kBaseOrig = "BASEORIG";
constexpr const char* kSnap1 = "JMARKPT1";
constexpr const char* kSnap2 = "JMARKPT2";
constexpr const char* kPartsOptionData = "PARTSOPTIONDATA";
constexpr const char* kPartsId = "PARTSID";
constexpr const char* kPartsIndex = "PARTSINDEX";
constexpr const char* kHinnmei2 = "HINNMEI2";
constexpr const char* kHinnmei1 = "HINNMEI1";
constexpr const char* kMakerName = "MAKERNAME";
constexpr const char* kClassName = "CLASSNAME";
constexpr const char* kMakerInfoLink = "MAKERINFOLINK";
constexpr const char* kSpPrefix = "MORVIK\\SP";
constexpr const char* kEpPrefix = "MORVIK\\EP";
constexpr const char* kSpx = "MORVIK\\SPX";
constexpr const char* kSpy = "MORVIK\\SPY";
constexpr const char* kEpx = "MORVIK\\EPX";
constexpr const char* kEpy = "MORVIK\\EPY";
constexpr const char* kOrgPx = "MORVIK\\ORGPX";
constexpr const char* kOrgPy = "MORVIK\\ORGPY";

// Writes one property. 0 without a host call for a missing element, group
// id 0, a missing name or data, a length of 0 or less, or a name of 34 bytes
// or more; otherwise what the host answers.
int WriteProperty(hvhost::Element element, int group_id, const char* name, const void* data,
                  int length);
// A text with its terminating NUL (an empty text is one NUL byte).
int WriteTextProperty(hvhost::Element element, int group_id, const char* name, const char* text);
int WriteDoubleProperty(hvhost::Element element, int group_id, const char* name, double value);

// Reads one property: the buffer is cleared, then the smaller of its size
// and the stored length is copied. 1 when found; *stored (when given) gets
// the stored length so that a caller can take a text whole.
int ReadProperty(hvhost::Element element, int group_id, const char* name, void* buffer, int size,
                 int* stored = nullptr);
int ReadDoubleProperty(hvhost::Element element, int group_id, const char* name, double* value);
// The stored length of a property, 0 when absent.
int PropertyLength(hvhost::Element element, int group_id, const char* name);

// Deletes one property; 1 when the host deleted it.
int DeleteProperty(hvhost::Element element, int group_id, const char* name);

// The first member (in the host's order) of the element's group that has
// the property, its data read into the buffer; 0 when none has it.
hvhost::Element FindInGroup(hvhost::Element element, int group_id, const char* name, void* buffer,
                            int size);

}  // namespace hvprop

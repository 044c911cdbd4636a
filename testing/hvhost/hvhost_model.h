// The stand-in of the Halvex host: its drawing (elements with properties,
// groups, mark lists), profile values, memory, and the scripted selections
// and input events, answering the add-on interface's numbered operations.
// Portable: native tests install it as the plug-ins' transport; the host
// program halvex.exe answers its window messages and exports with it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "hvhost_call.h"
#include "hvhost_records.h"

namespace hvsim {

struct Property {
  int group_id;
  std::string name;
  std::vector<uint8_t> data;
};

struct Element {
  hvhost::HostElementRecord record;
  std::vector<Property> properties;
  hvhost::Element group = 0;
  std::vector<hvhost::Element> members;  // of a group element
  bool deleted = false;
  std::string text;  // of a text element
};

// A scripted input step: an event the host reports, or a cursor move that
// calls the drag callback, or a text typed into a panel control.
struct InputStep {
  enum Kind { kEvent, kCursor, kTypeText, kHostAction } kind = kEvent;
  hvhost::HostEventRecord event{};
  double x = 0, y = 0;
  int control = 0;
  std::string text;
};

struct Model {
  int call_mode = 0;
  int check_answer = 1;            // answer of 1772
  std::map<int, int> check_by_value;  // answers per queried value
  int host_value = 7;
  int language = 1041;
  int database = 1;
  hvhost::HostTolerance tolerance = {0.001, 1e-6};
  hvhost::Element start_element = 0;
  std::map<std::string, std::string> profile;  // "SECTION/KEY"
  std::map<hvhost::Element, Element> elements;
  hvhost::Element next_handle = 1;
  std::map<int, std::vector<hvhost::Element>> marks;
  std::map<int, size_t> mark_cursor;
  int next_mark = 1;
  std::vector<hvhost::Element> marking;  // elements shown as marked
  std::deque<hvhost::HostSelection> selections;
  std::deque<std::vector<hvhost::Element>> selection_elements;
  std::deque<InputStep> input;
  std::vector<std::string> log;
  std::map<void*, int> memory;  // live blocks and their sizes
  uint8_t drawing_info[hvhost::kDrawingInfoSize] = {};
  hvhost::HostLayerInfo layer_info{};
  hvhost::HostElementRecord current_attributes{};
  uint8_t text_attributes[hvhost::kTextAttrSize] = {};
  std::vector<std::vector<uint8_t>> text_styles;
  double view_scale = 1.0;
  // Drag and coordinate field registrations (the host keeps its own copies).
  std::vector<uint8_t> drag_context;
  hvhost::DragCallback drag_callback = nullptr;
  bool feedback_on = false;
  std::vector<uint8_t> coord_data;
  hvhost::CoordCallback coord_callback = nullptr;
  int coord_control = 0;
  // What the host program adds: panels and controls, windows.
  std::function<intptr_t(unsigned, uintptr_t, intptr_t)> window_ops;
  std::function<void(int control, const std::string& text)> type_text;
  // A scripted action of the host program between two events ("hostdo").
  std::function<void(const std::string& action)> host_action;
};

Model& Host();
void ResetHost();

// Answers one operation (the message number and its wParam, lParam).
intptr_t Dispatch(unsigned msg, uintptr_t wparam, intptr_t lparam);

// The transport that reaches this model in-process (for native tests): the
// exports are looked up in the model's table, messages go to Dispatch.
const hvhost::Transport* ModelTransport();

// Drawing helpers for scripts and tests.
hvhost::Element AddElement(const hvhost::HostElementRecord& record);
hvhost::HostElementRecord LineRecord(double x1, double y1, double x2, double y2);
hvhost::HostElementRecord PointRecord(double x, double y);
hvhost::HostElementRecord CircleRecord(double cx, double cy, double r);
hvhost::HostElementRecord ArcRecord(double cx, double cy, double r, double start_deg, double end_deg);
hvhost::Element MakeGroup(const std::vector<hvhost::Element>& members);
void SetProperty(hvhost::Element e, int group_id, const std::string& name,
                 const std::vector<uint8_t>& data);
const Property* FindProperty(hvhost::Element e, int group_id, const std::string& name);

// Scripted input.
void QueueSelection(const std::vector<hvhost::Element>& elements);  // status 3
void QueueSelectionStatus(int status, int sub_status);
void QueuePoint(double x, double y);
void QueueCommand(int sub_code, int next_word);
void QueueControl(int control, int flag = 0);
void QueueElementPick(hvhost::Element e);
void QueueCursor(double x, double y);
void QueueTypeText(int control, const std::string& text);
hvhost::HostElementRecord EllipseRecord(double cx, double cy, double ax, double ay, double ratio);

// The drawing with its properties, one element a line; texts as stored
// (code page bytes), numbers of 8 bytes as doubles.
std::string DumpDrawing();

// Reads one setup line of a host script; false when it is not one.
bool ScriptLine(const std::string& line, std::string* error);

}  // namespace hvsim

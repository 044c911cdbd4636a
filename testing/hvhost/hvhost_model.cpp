// The stand-in host's drawing and its answers to the add-on interface.
#include "hvhost_model.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>
#include <utility>

namespace hvsim {

using hvhost::HostElementRecord;

namespace {

// Created on first use by Host() and replaced by ResetHost.
Model* g_model = nullptr;

// Four decimals. A value that rounds to negative zero, such as -0.00001, prints as 0.0000, so
// dumps do not vary with the sign of rounding noise.
std::string fmt(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  if (std::strcmp(buf, "-0.0000") == 0) return "0.0000";
  return buf;
}

void logf(const std::string& line) { Host().log.push_back(line); }

// Deleted elements count as absent here, although they stay in the map under their handle.
Element* find(hvhost::Element h) {
  auto it = Host().elements.find(h);
  return it == Host().elements.end() || it->second.deleted ? nullptr : &it->second;
}

template <typename T>
T* ptr(intptr_t v) {
  return reinterpret_cast<T*>(v);
}

// A null text argument reads as an empty string.
const char* text_of(intptr_t l) { return l ? ptr<const char>(l) : ""; }

// Reads, writes or deletes a named property of an element. The call must carry its own size and a
// record. A property is matched by group ID plus name. A read hands back a pointer into the
// model's own copy of the data. A write replaces existing data or appends a new property, and
// fails on zero length or null data. Every other message deletes the property.
intptr_t property_op(unsigned msg, intptr_t l) {
  auto* call = ptr<hvhost::HostPropertyCall>(l);
  if (!call || call->size != static_cast<int32_t>(sizeof *call) || !call->record) return 0;
  hvhost::HostPropertyRecord* r = call->record;
  Element* e = find(call->element);
  if (!e) return 0;
  // strnlen bounds the name to its field, so a name that fills the field with no NUL is still read
  // correctly.
  const std::string name(r->name, strnlen(r->name, sizeof r->name));
  auto it = e->properties.begin();
  for (; it != e->properties.end(); ++it)
    if (it->group_id == r->group_id && it->name == name) break;
  switch (msg) {
    case hvhost::kMsgReadProperty:
      if (it == e->properties.end()) return 0;
      r->length = static_cast<int32_t>(it->data.size());
      r->data = it->data.data();
      return 1;
    case hvhost::kMsgWriteProperty: {
      if (r->length <= 0 || !r->data) return 0;
      const auto* bytes = static_cast<const uint8_t*>(r->data);
      std::vector<uint8_t> data(bytes, bytes + r->length);
      if (it != e->properties.end())
        it->data = std::move(data);
      else
        e->properties.push_back({r->group_id, name, std::move(data)});
      return 1;
    }
    default:
      if (it == e->properties.end()) return 0;
      e->properties.erase(it);
      return 1;
  }
}

std::string geometry(const HostElementRecord& r);

// Takes scripted input steps until one is an event, returning 1 with that event, or 0 once the
// queue is empty. Host actions, typed text and cursor moves are carried out along the way, so one
// call may run several of them. A cursor move calls the drag callback (only while feedback is on)
// and the coordinate callback, each with a fresh copy of its registered bytes, so a callback
// cannot change what is stored.
intptr_t next_input(hvhost::HostEventRecord* out) {
  Model& m = Host();
  while (!m.input.empty()) {
    InputStep step = m.input.front();
    m.input.pop_front();
    if (step.kind == InputStep::kEvent) {
      *out = step.event;
      return 1;
    }
    if (step.kind == InputStep::kHostAction) {
      if (m.host_action) m.host_action(step.text);
      continue;
    }
    if (step.kind == InputStep::kTypeText) {
      if (m.type_text) m.type_text(step.control, step.text);
      logf("type " + std::to_string(step.control) + " \"" + step.text + "\"");
      continue;
    }
    // The remaining kind: a cursor move.
    logf("cursor at " + fmt(step.x) + " " + fmt(step.y));
    if (m.drag_callback && m.feedback_on) {
      std::vector<uint8_t> copy = m.drag_context;
      m.drag_callback(copy.data(), step.x, step.y);
    }
    if (m.coord_callback) {
      std::vector<uint8_t> copy = m.coord_data;
      char text[64] = {};
      // The callback fills the zeroed 64-byte buffer with the text for the registered control,
      // which is then logged.
      m.coord_callback(copy.data(), step.x, step.y, m.coord_control, text, sizeof text);
      logf(std::string("coordinates \"") + text + "\"");
    }
  }
  return 0;
}

void log_feedback(int kind, const HostElementRecord* r) {
  if (!r) return;
  logf("feedback " + std::to_string(kind) + " " + geometry(*r));
}

}  // namespace

// One model per process, created on first use.
Model& Host() {
  if (!g_model) g_model = new Model();
  return *g_model;
}

// Frees every block still held from kMsgMemAlloc before replacing the model. Elements, marks and
// callbacks go with the old model.
void ResetHost() {
  for (auto& block : Host().memory) std::free(block.first);
  delete g_model;
  g_model = new Model();
}

// The single answer point for every host request, whether it arrives through the host window, the
// kFuncdCall exports or the in-process transport. Unlisted messages go to window_ops when it is
// set; otherwise they are logged and answered 0.
intptr_t Dispatch(unsigned msg, uintptr_t w, intptr_t l) {
  Model& m = Host();
  switch (msg) {
    case hvhost::kMsgHostValue:
      return m.host_value;
    case hvhost::kMsgHostCheck: {
      // An answer set for this particular l value takes priority over the general check answer.
      auto it = m.check_by_value.find(static_cast<int>(l));
      return it != m.check_by_value.end() ? it->second : m.check_answer;
    }
    case hvhost::kMsgTolerance:
      // Hands out a pointer to the model's own tolerance, so a later "tolerance" line is visible
      // through it.
      if (l) *ptr<hvhost::HostTolerance*>(l) = &m.tolerance;
      return 1;
    case hvhost::kMsgStartElement:
      return m.start_element;
    case hvhost::kMsgCurrentDatabase:
      return m.database;
    case hvhost::kMsgProfileValue: {
      auto* q = ptr<hvhost::HostProfileQuery>(l);
      if (!q || !q->section || !q->key) return 0;
      auto it = m.profile.find(std::string(q->section) + "/" + q->key);
      // The returned pointer points into the profile map. A missing key returns 0.
      return it == m.profile.end() ? 0 : reinterpret_cast<intptr_t>(it->second.c_str());
    }
    case hvhost::kMsgLanguage:
      return m.language;
    case hvhost::kMsgMemAlloc: {
      // Zero-filled block, recorded with its size so that kMsgMemFree can recognise it and the
      // dump can count blocks still held.
      if (l <= 0) return 0;
      void* block = std::calloc(1, static_cast<size_t>(l));
      m.memory[block] = static_cast<int>(l);
      return reinterpret_cast<intptr_t>(block);
    }
    case hvhost::kMsgMemFree: {
      auto it = m.memory.find(ptr<void>(l));
      // A block the map does not know is logged and not passed to free.
      if (it == m.memory.end()) {
        logf("memory: unknown block freed");
        return 0;
      }
      std::free(it->first);
      m.memory.erase(it);
      return 1;
    }
    case hvhost::kMsgDrawingInfo:
      // w must be the current database handle.
      if (!l || static_cast<int>(w) != m.database) return 0;
      std::memcpy(ptr<void>(l), m.drawing_info, sizeof m.drawing_info);
      return 1;
    case hvhost::kMsgLayerInfo:
      return l == m.database ? reinterpret_cast<intptr_t>(&m.layer_info) : 0;
    case hvhost::kMsgCurrentAttributes:
      if (l) std::memcpy(ptr<void>(l), &m.current_attributes, sizeof m.current_attributes);
      return 1;
    case hvhost::kMsgCurrentTextAttributes:
      if (l) std::memcpy(ptr<void>(l), m.text_attributes, sizeof m.text_attributes);
      return 1;
    case hvhost::kMsgTextStyles:
      // w of 4093 asks for the count. A w from 1 to the count copies that style, 1-based: with two
      // styles, w 2 copies text_styles[1].
      if (w == 4093) return static_cast<intptr_t>(m.text_styles.size());
      if (w >= 1 && w <= m.text_styles.size() && l) {
        std::memcpy(ptr<void>(l), m.text_styles[w - 1].data(), hvhost::kTextStyleSize);
        return 1;
      }
      return 0;
    case hvhost::kMsgAppendElement: {
      auto* c = ptr<hvhost::HostAppendCall>(l);
      // The size and database must match; otherwise nothing is added and 0 is returned.
      if (!c || c->size != static_cast<int32_t>(sizeof *c) || c->database != m.database || !c->record)
        return 0;
      const hvhost::Element h = AddElement(*c->record);
      // A text record carries a pointer to its string at kTextPointer. The string is copied into
      // the element, and the stored record's pointer is zeroed, so records read back never hold a
      // plug-in address.
      if (c->record->type == hvhost::kText) {
        uint64_t text = 0;
        std::memcpy(&text, reinterpret_cast<const uint8_t*>(c->record) + hvhost::kTextPointer, 8);
        Element& e = m.elements[h];
        if (text) e.text = reinterpret_cast<const char*>(static_cast<uintptr_t>(text));
        std::memset(reinterpret_cast<uint8_t*>(&e.record) + hvhost::kTextPointer, 0, 8);
      }
      return h;
    }
    case hvhost::kMsgLinkString:
      logf(std::string("link string \"") + text_of(l) + "\"");
      return 1;
    case hvhost::kMsgGetElement: {
      Element* e = find(static_cast<hvhost::Element>(w));
      if (!e || !l) return 0;
      std::memcpy(ptr<void>(l), &e->record, sizeof e->record);
      return 1;
    }
    case hvhost::kMsgDeleteElement: {
      // w must be the database. Deleting a group also marks each of its members deleted, and
      // handles are never reused.
      Element* e = static_cast<int>(w) == m.database ? find(static_cast<hvhost::Element>(l)) : nullptr;
      if (!e) return 0;
      e->deleted = true;
      for (hvhost::Element member : e->members)
        if (Element* me = find(member)) me->deleted = true;
      logf("deleted #" + std::to_string(l));
      return 1;
    }
    case hvhost::kMsgDrawElement:
      logf("draw #" + std::to_string(l));
      return 1;
    case hvhost::kMsgHighlight:
      logf("highlight #" + std::to_string(l) + (w ? " on" : " off"));
      return 1;
    case hvhost::kMsgSetDispMode:
    case hvhost::kMsgResetDispMode:
      logf(std::string(msg == hvhost::kMsgSetDispMode ? "display mode #" : "display mode reset #") +
           std::to_string(w) + " " + std::to_string(l));
      return 1;
    case hvhost::kMsgCreateGroup: {
      // The group is built from the mark list given in l; an unknown or empty list creates nothing
      // and returns 0.
      auto it = m.marks.find(static_cast<int>(l));
      if (it == m.marks.end() || it->second.empty()) return 0;
      const hvhost::Element g = MakeGroup(it->second);
      if (const auto* r = ptr<const HostElementRecord>(static_cast<intptr_t>(w))) {
        // The plug-in's group record: its attribute words.
        std::memcpy(reinterpret_cast<uint8_t*>(&m.elements[g].record) + 18,
                    reinterpret_cast<const uint8_t*>(r) + 18, 14);
      }
      logf("group #" + std::to_string(g) + " of " + std::to_string(it->second.size()) + " elements");
      return g;
    }
    case hvhost::kMsgGroupByMember: {
      Element* e = find(static_cast<hvhost::Element>(l));
      return e ? e->group : 0;
    }
    case hvhost::kMsgGroupFirstMember: {
      Element* g = find(static_cast<hvhost::Element>(l));
      return g && !g->members.empty() ? g->members.front() : 0;
    }
    case hvhost::kMsgGroupNextMember: {
      Element* g = find(static_cast<hvhost::Element>(w));
      if (!g) return 0;
      // Returns the member after l. The last member, or an l not in the group, gives 0, which ends
      // the walk.
      for (size_t i = 0; i + 1 < g->members.size(); ++i)
        if (g->members[i] == static_cast<hvhost::Element>(l)) return g->members[i + 1];
      return 0;
    }
    case hvhost::kMsgGroupCount: {
      Element* g = find(static_cast<hvhost::Element>(l));
      return g ? static_cast<intptr_t>(g->members.size()) : 0;
    }
    case hvhost::kMsgMarkAssign:
      // Each call makes a new empty list under the next number. Numbers only grow, even after
      // MarkFree.
      m.marks[m.next_mark] = {};
      return m.next_mark++;
    case hvhost::kMsgMarkingOne: {
      auto it = m.marks.find(static_cast<int>(w));
      if (it == m.marks.end()) return 0;
      it->second.push_back(static_cast<hvhost::Element>(l));
      return 1;
    }
    case hvhost::kMsgMarkOpen:
      if (!m.marks.count(static_cast<int>(l))) return 0;
      // Opening resets the read cursor. Reads return members in order, then 0. A list read without
      // opening also starts at 0, since operator[] creates its cursor.
      m.mark_cursor[static_cast<int>(l)] = 0;
      return 1;
    case hvhost::kMsgMarkRead: {
      auto it = m.marks.find(static_cast<int>(l));
      if (it == m.marks.end()) return 0;
      size_t& at = m.mark_cursor[static_cast<int>(l)];
      return at < it->second.size() ? it->second[at++] : 0;
    }
    case hvhost::kMsgMarkClose:
      m.mark_cursor.erase(static_cast<int>(l));
      return 1;
    case hvhost::kMsgMarkCount: {
      auto it = m.marks.find(static_cast<int>(l));
      return it == m.marks.end() ? 0 : static_cast<intptr_t>(it->second.size());
    }
    case hvhost::kMsgMarkFree:
      m.marks.erase(static_cast<int>(l));
      m.mark_cursor.erase(static_cast<int>(l));
      return 1;
    case hvhost::kMsgMarkGrouped:
      logf("mark list grouped");
      return 1;
    case hvhost::kMsgDropMarking:
      m.marking.clear();
      logf("marking dropped");
      return 1;
    case hvhost::kMsgSelectMode:
      logf("select mode " + std::to_string(w) + " " + std::to_string(l));
      return 1;
    case hvhost::kMsgSelect: {
      auto* s = ptr<hvhost::HostSelection>(l);
      if (!s) return 0;
      *s = {0, 0, 0};
      if (m.selections.empty()) {
        logf("select: nothing more, cancelled");
        return 1;
      }
      *s = m.selections.front();
      m.selections.pop_front();
      // Status 3 is a completed selection: its elements become a new mark list, which is also
      // copied into the current marking, and the list number is returned in mark_list. Other
      // statuses, such as 2 from "select cancel" or 5 with 5 from "select again", are returned as
      // queued.
      if (s->status == 3) {
        const int list = m.next_mark++;
        m.marks[list] = m.selection_elements.front();
        m.selection_elements.pop_front();
        m.marking = m.marks[list];
        s->mark_list = list;
        logf("select: " + std::to_string(m.marks[list].size()) + " elements");
      } else {
        logf("select: status " + std::to_string(s->status) + " " + std::to_string(s->sub_status));
      }
      return 1;
    }
    case hvhost::kMsgReadProperty:
    case hvhost::kMsgWriteProperty:
    case hvhost::kMsgDeleteProperty:
      return property_op(msg, l);
    case hvhost::kMsgInputEvent:
      return l ? next_input(ptr<hvhost::HostEventRecord>(l)) : 0;
    case hvhost::kMsgCursor:
      if (w == 1) logf("cursor " + std::to_string(l));
      return 1;
    case hvhost::kMsgInputMode:
      logf("input mode " + std::to_string(w) + " " + std::to_string(l));
      return 1;
    case hvhost::kMsgPrompt:
      logf(std::string(w == 2 ? "title \"" : "prompt \"") + text_of(l) + "\"");
      return 1;
    case hvhost::kMsgDrag:
      // w 103 reads the view scale, and w 1 registers a drag callback with a copy of its context
      // bytes. Any other w returns 0.
      if (w == 103) {
        if (l) *ptr<double>(l) = m.view_scale;
        return 1;
      }
      if (w == 1) {
        auto* r = ptr<hvhost::HostDragRegistration>(l);
        if (!r || !r->context || r->context_size <= 0) return 0;
        const auto* bytes = static_cast<const uint8_t*>(r->context);
        m.drag_context.assign(bytes, bytes + r->context_size);
        m.drag_callback = r->callback;
        logf("drag registered, context of " + std::to_string(r->context_size) + " bytes");
        return 1;
      }
      return 0;
    case hvhost::kMsgDragEnd:
      m.drag_callback = nullptr;
      m.drag_context.clear();
      logf("drag ended");
      return 1;
    case hvhost::kMsgFeedback:
      // While feedback is off, cursor moves skip the drag callback.
      m.feedback_on = w != 0;
      return 1;
    case hvhost::kMsgFeedbackElement:
      log_feedback(static_cast<int>(w), ptr<const HostElementRecord>(l));
      return 1;
    case hvhost::kMsgCoordFields:
      // w 1 registers and w 2 ends; any other w changes nothing but still returns 1.
      if (w == 1) {
        auto* r = ptr<hvhost::HostCoordRegistration>(l);
        if (!r || !r->data || r->data_size <= 0) return 0;
        const auto* bytes = static_cast<const uint8_t*>(r->data);
        m.coord_data.assign(bytes, bytes + r->data_size);
        m.coord_callback = r->callback;
        m.coord_control = r->control;
        logf("coordinate fields registered for " + std::to_string(r->control));
      } else if (w == 2) {
        if (m.coord_callback) logf("coordinate fields ended");
        m.coord_callback = nullptr;
        m.coord_data.clear();
      }
      return 1;
    case hvhost::kMsgStep1677:
    case hvhost::kMsgStep1698:
    case hvhost::kMsgStep2098:
    case hvhost::kMsgStep2156:
    case hvhost::kMsgCommandStart:
      logf("step " + std::to_string(msg) + " " + std::to_string(static_cast<intptr_t>(w)) + " " +
           std::to_string(l));
      return 1;
    // WM_COMMAND arrives here from host_proc; it is logged and answered 0.
    case 0x0111:  // WM_COMMAND
      logf("command " + std::to_string(w) + " " + std::to_string(l));
      return 0;
    default:
      if (m.window_ops) return m.window_ops(msg, w, l);
      logf("unanswered message " + std::to_string(msg));
      return 0;
  }
}

// ---- Transport for in-process use ------------------------------------------------
namespace {

// One distinct function per export entry, so a plain function pointer carries the message to send.
template <size_t I>
intptr_t export_thunk(uintptr_t w, intptr_t l) {
  return Dispatch(hvhost::kExports[I].message, w, l);
}

// Builds the pointer table at compile time, with index i matching kExports[i].
template <size_t... I>
constexpr std::array<hvhost::ExportFn, sizeof...(I)> make_thunks(std::index_sequence<I...>) {
  return {&export_thunk<I>...};
}

int get_mode() { return Host().call_mode; }

// Resolves an export name to its thunk or to the mode getter. An unknown name gives null, as a
// failed GetProcAddress would.
void* model_find_export(const char* name) {
  static const auto thunks =
      make_thunks(std::make_index_sequence<std::size(hvhost::kExports)>());
  if (std::strcmp(name, hvhost::kGetModeExport) == 0) return reinterpret_cast<void*>(&get_mode);
  for (size_t i = 0; i < std::size(hvhost::kExports); ++i)
    if (std::strcmp(name, hvhost::kExports[i].name) == 0) return reinterpret_cast<void*>(thunks[i]);
  return nullptr;
}

// The transport's send path. Like host_proc, it logs a message that has an export while call mode
// is 1.
intptr_t model_send(void*, unsigned msg, uintptr_t w, intptr_t l) {
  if (Host().call_mode == 1 && hvhost::ExportOf(msg)) logf("message used in call mode: " + std::to_string(msg));
  return Dispatch(msg, w, l);
}

// The post path only logs; nothing is queued, and the call returns 1.
int model_post(void*, unsigned msg, uintptr_t w, intptr_t l) {
  logf("posted " + std::to_string(msg) + " " + std::to_string(w) + (l ? " panel" : " 0"));
  return 1;
}

const hvhost::Transport kModelTransport = {model_find_export, model_send, model_post};

}  // namespace

const hvhost::Transport* ModelTransport() { return &kModelTransport; }

// ---- Drawing helpers ---------------------------------------------------------------
hvhost::Element AddElement(const HostElementRecord& record) {
  // Takes the next handle, stores a copy of the record and writes the handle into host_head, so a
  // record read back carries its own handle. Handles only grow.
  Model& m = Host();
  const hvhost::Element h = m.next_handle++;
  Element e;
  e.record = record;
  std::memcpy(e.record.host_head, &h, sizeof h);
  m.elements[h] = e;
  return h;
}

namespace {
// A zeroed record of the given type with colour 1, which every scripted element starts with.
HostElementRecord base_record(uint16_t type) {
  HostElementRecord r{};
  r.type = type;
  r.color = 1;
  return r;
}
}  // namespace

HostElementRecord LineRecord(double x1, double y1, double x2, double y2) {
  HostElementRecord r = base_record(hvhost::kLine);
  hvhost::SetDouble(&r, hvhost::kFirstX, x1);
  hvhost::SetDouble(&r, hvhost::kFirstY, y1);
  hvhost::SetDouble(&r, hvhost::kLineEndX, x2);
  hvhost::SetDouble(&r, hvhost::kLineEndY, y2);
  return r;
}

HostElementRecord PointRecord(double x, double y) {
  HostElementRecord r = base_record(hvhost::kPoint);
  hvhost::SetDouble(&r, hvhost::kFirstX, x);
  hvhost::SetDouble(&r, hvhost::kFirstY, y);
  return r;
}

HostElementRecord CircleRecord(double cx, double cy, double radius) {
  HostElementRecord r = base_record(hvhost::kCircle);
  hvhost::SetDouble(&r, hvhost::kFirstX, cx);
  hvhost::SetDouble(&r, hvhost::kFirstY, cy);
  hvhost::SetDouble(&r, hvhost::kRadius, radius);
  return r;
}

HostElementRecord ArcRecord(double cx, double cy, double radius, double start_deg, double end_deg) {
  HostElementRecord r = CircleRecord(cx, cy, radius);
  r.type = hvhost::kArc;
  // Angles are stored as cosine and sine. 90 degrees gives a cosine near 6e-17 and a sine of 1,
  // which dump as 0.0000,1.0000.
  const double k = 3.14159265358979 / 180.0;
  hvhost::SetDouble(&r, hvhost::kArcStartCos, std::cos(start_deg * k));
  hvhost::SetDouble(&r, hvhost::kArcStartSin, std::sin(start_deg * k));
  hvhost::SetDouble(&r, hvhost::kArcEndCos, std::cos(end_deg * k));
  hvhost::SetDouble(&r, hvhost::kArcEndSin, std::sin(end_deg * k));
  return r;
}

HostElementRecord EllipseRecord(double cx, double cy, double ax, double ay, double ratio) {
  HostElementRecord r = base_record(hvhost::kEllipse);
  hvhost::SetDouble(&r, hvhost::kFirstX, cx);
  hvhost::SetDouble(&r, hvhost::kFirstY, cy);
  hvhost::SetDouble(&r, hvhost::kLineEndX, ax);
  hvhost::SetDouble(&r, hvhost::kLineEndY, ay);
  hvhost::SetDouble(&r, hvhost::kEllipseRatio, ratio);
  return r;
}

// Members that are missing or deleted are skipped. Each remaining member gets its group field set
// to the new group and is listed in the given order.
hvhost::Element MakeGroup(const std::vector<hvhost::Element>& members) {
  const hvhost::Element g = AddElement(base_record(hvhost::kGroup));
  Element& ge = Host().elements[g];
  for (hvhost::Element member : members)
    if (Element* e = find(member)) {
      e->group = g;
      ge.members.push_back(member);
    }
  return g;
}

// Replaces the data of an existing group/name pair in place, or appends a new property. Unknown or
// deleted elements are ignored.
void SetProperty(hvhost::Element h, int group_id, const std::string& name,
                 const std::vector<uint8_t>& data) {
  Element* e = find(h);
  if (!e) return;
  for (Property& p : e->properties)
    if (p.group_id == group_id && p.name == name) {
      p.data = data;
      return;
    }
  e->properties.push_back({group_id, name, data});
}

const Property* FindProperty(hvhost::Element h, int group_id, const std::string& name) {
  Element* e = find(h);
  if (!e) return nullptr;
  for (const Property& p : e->properties)
    if (p.group_id == group_id && p.name == name) return &p;
  return nullptr;
}

// ---- Scripted input ----------------------------------------------------------------
void QueueSelection(const std::vector<hvhost::Element>& elements) {
  // Status 3 plus its element list, queued side by side; each kMsgSelect pops one of each.
  Host().selections.push_back({3, 0, 0});
  Host().selection_elements.push_back(elements);
}

void QueueSelectionStatus(int status, int sub_status) {
  Host().selections.push_back({status, sub_status, 0});
}

namespace {
// Writes a 16-bit value at a byte offset of the event record.
void put16(hvhost::HostEventRecord* e, int offset, int16_t v) { std::memcpy(e->bytes + offset, &v, 2); }
void put_step(const hvhost::HostEventRecord& e) {
  InputStep s;
  s.event = e;
  Host().input.push_back(s);
}
}  // namespace

// Point event: the kind word at byte 0, with x and y as doubles at bytes 4 and 12.
void QueuePoint(double x, double y) {
  hvhost::HostEventRecord e{};
  put16(&e, 0, hvhost::kEventPoint);
  std::memcpy(e.bytes + 4, &x, 8);
  std::memcpy(e.bytes + 12, &y, 8);
  put_step(e);
}

// Command event: kind, sub code and next word as 16-bit values at bytes 0, 2 and 4. The script
// verb "back" queues sub code 3.
void QueueCommand(int sub_code, int next_word) {
  hvhost::HostEventRecord e{};
  put16(&e, 0, hvhost::kEventCommand);
  put16(&e, 2, static_cast<int16_t>(sub_code));
  put16(&e, 4, static_cast<int16_t>(next_word));
  put_step(e);
}

// Control event: the control ID at byte 6 and the flag at byte 14.
void QueueControl(int control, int flag) {
  hvhost::HostEventRecord e{};
  put16(&e, 0, hvhost::kEventControl);
  put16(&e, 6, static_cast<int16_t>(control));
  put16(&e, 14, static_cast<int16_t>(flag));
  put_step(e);
}

// Element pick event: the handle is copied from byte 2.
void QueueElementPick(hvhost::Element h) {
  hvhost::HostEventRecord e{};
  put16(&e, 0, hvhost::kEventElement);
  std::memcpy(e.bytes + 2, &h, sizeof h);
  put_step(e);
}

void QueueCursor(double x, double y) {
  InputStep s;
  s.kind = InputStep::kCursor;
  s.x = x;
  s.y = y;
  Host().input.push_back(s);
}

void QueueTypeText(int control, const std::string& text) {
  InputStep s;
  s.kind = InputStep::kTypeText;
  s.control = control;
  s.text = text;
  Host().input.push_back(s);
}

// ---- Dump --------------------------------------------------------------------------
namespace {

// Chooses a form by content. Data whose only zero byte is the last prints as text, so "ab\0"
// prints as "ab" in quotes; this test comes first. Data of 8 or 16 bytes prints as one or two
// numbers, 18 bytes as a snap point, and anything else as hex bytes.
std::string data_text(const std::vector<uint8_t>& d) {
  const bool is_text = !d.empty() && d.back() == 0 &&
                       std::memchr(d.data(), 0, d.size() - 1) == nullptr;
  if (is_text) return "\"" + std::string(reinterpret_cast<const char*>(d.data())) + "\"";
  if (d.size() == 8 || d.size() == 16) {
    std::string out;
    for (size_t i = 0; i < d.size(); i += 8) {
      double v;
      std::memcpy(&v, d.data() + i, 8);
      if (i) out += ' ';
      out += fmt(v);
    }
    return out;
  }
  if (d.size() == 18) {  // a snap point: x, y and the feature code
    double x, y;
    int16_t code;
    std::memcpy(&x, d.data(), 8);
    std::memcpy(&y, d.data() + 8, 8);
    std::memcpy(&code, d.data() + 16, 2);
    return fmt(x) + " " + fmt(y) + " code " + std::to_string(code);
  }
  std::string out = "bytes";
  char hex[4];
  for (uint8_t b : d) {
    std::snprintf(hex, sizeof hex, " %02x", b);
    out += hex;
  }
  return out;
}

// One-line description by element type, used by the dump and the feedback log. Unknown types print
// their number.
std::string geometry(const HostElementRecord& r) {
  using namespace hvhost;
  switch (r.type) {
    case kLine:
      return "line " + fmt(GetDouble(r, kFirstX)) + " " + fmt(GetDouble(r, kFirstY)) + " " +
             fmt(GetDouble(r, kLineEndX)) + " " + fmt(GetDouble(r, kLineEndY));
    case kPoint:
      return "point " + fmt(GetDouble(r, kFirstX)) + " " + fmt(GetDouble(r, kFirstY));
    case kCircle:
      return "circle " + fmt(GetDouble(r, kFirstX)) + " " + fmt(GetDouble(r, kFirstY)) + " r " +
             fmt(GetDouble(r, kRadius));
    case kArc:
      return "arc " + fmt(GetDouble(r, kFirstX)) + " " + fmt(GetDouble(r, kFirstY)) + " r " +
             fmt(GetDouble(r, kRadius)) + " from " + fmt(GetDouble(r, kArcStartCos)) + "," +
             fmt(GetDouble(r, kArcStartSin)) + " to " + fmt(GetDouble(r, kArcEndCos)) + "," +
             fmt(GetDouble(r, kArcEndSin));
    case kEllipse:
    case kEllipticArc: {
      std::string g = std::string(r.type == kEllipse ? "ellipse " : "elliptic arc ") +
                      fmt(GetDouble(r, kFirstX)) + " " + fmt(GetDouble(r, kFirstY)) + " axis " +
                      fmt(GetDouble(r, kLineEndX)) + " " + fmt(GetDouble(r, kLineEndY)) + " ratio " +
                      fmt(GetDouble(r, kEllipseRatio));
      if (r.type == kEllipticArc)
        g += " from " + fmt(GetDouble(r, kEllArcStartCos)) + "," + fmt(GetDouble(r, kEllArcStartSin)) + " to " +
             fmt(GetDouble(r, kEllArcEndCos)) + "," + fmt(GetDouble(r, kEllArcEndSin));
      // The direction flag is read from the offset that belongs to the record's type.
      return g + " flag " + std::to_string(GetInt16(r, r.type == kEllipse ? kEllipseDirFlag : kEllArcDirFlag));
    }
    case kText:
      return "text at " + fmt(GetDouble(r, kTextX)) + " " + fmt(GetDouble(r, kTextY)) + " height " +
             fmt(GetDouble(r, kTextHeight)) + " ratio " + fmt(GetDouble(r, kTextRatio)) + " align " +
             std::to_string(GetInt16(r, kTextAlign));
    case kGroup:
      return "group";
    default:
      return "type " + std::to_string(r.type);
  }
}

}  // namespace

// Lists elements in handle order, skipping deleted ones, with their properties indented. The last
// line counts the mark lists and memory blocks still held, which shows what the plug-in left
// behind.
std::string DumpDrawing() {
  std::ostringstream out;
  for (const auto& [h, e] : Host().elements) {
    if (e.deleted) continue;
    out << "#" << h << " " << geometry(e.record) << " layer " << e.record.layer << " colour "
        << e.record.color;
    if (e.group) out << " in #" << e.group;
    if (e.record.type == hvhost::kText) out << " \"" << e.text << "\"";
    out << "\n";
    for (const Property& p : e.properties)
      out << "  " << p.group_id << " " << p.name << " = " << data_text(p.data) << "\n";
  }
  out << "marks " << Host().marks.size() << ", memory blocks " << Host().memory.size() << "\n";
  return out.str();
}

// ---- Script setup lines ------------------------------------------------------------
bool ScriptLine(const std::string& line, std::string* error) {
  // Applies one setup verb to the model. It returns false only for an unknown verb; a line with
  // bad operands still returns true.
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  Model& m = Host();
  // The rest of the line with one leading blank removed, so texts may contain blanks: "text 1 2
  // Hello world" gives "Hello world".
  auto rest = [&in]() {
    std::string r;
    std::getline(in, r);
    if (!r.empty() && r[0] == ' ') r.erase(0, 1);
    return r;
  };
  if (verb == "mode") {
    in >> m.call_mode;
  } else if (verb == "check") {
    int value = 0, answer = 0;
    // Two numbers set the answer for that l value. One number sets the general answer because the
    // second read fails: "check 7" makes check_answer 7.
    if (in >> value >> answer)
      m.check_by_value[value] = answer;
    else
      m.check_answer = value;
  } else if (verb == "profile") {
    std::string section, key;
    in >> section >> key;
    // The value may contain blanks. Its key is section/key, the form that Dispatch looks up.
    m.profile[section + "/" + key] = rest();
  } else if (verb == "language") {
    in >> m.language;
  } else if (verb == "tolerance") {
    in >> m.tolerance.distance >> m.tolerance.angle;
  } else if (verb == "start") {
    in >> m.start_element;
  } else if (verb == "line") {
    double a, b, c, d;
    in >> a >> b >> c >> d;
    AddElement(LineRecord(a, b, c, d));
  } else if (verb == "point") {
    double a, b;
    in >> a >> b;
    AddElement(PointRecord(a, b));
  } else if (verb == "circle") {
    double a, b, c;
    in >> a >> b >> c;
    AddElement(CircleRecord(a, b, c));
  } else if (verb == "arc") {
    double a, b, c, d, e;
    in >> a >> b >> c >> d >> e;
    AddElement(ArcRecord(a, b, c, d, e));
  } else if (verb == "group") {
    std::vector<hvhost::Element> members;
    for (hvhost::Element h; in >> h;) members.push_back(h);
    MakeGroup(members);
  } else if (verb == "proptext") {
    hvhost::Element h;
    int group;
    std::string name;
    in >> h >> group >> name;
    const std::string text = rest();
    // Stored with its terminating zero, so the dump prints it as text.
    SetProperty(h, group, name, std::vector<uint8_t>(text.c_str(), text.c_str() + text.size() + 1));
  } else if (verb == "propxy") {
    hvhost::Element h;
    int group;
    std::string name;
    double x, y;
    in >> h >> group >> name >> x >> y;
    std::vector<uint8_t> data(16);
    std::memcpy(data.data(), &x, 8);
    std::memcpy(data.data() + 8, &y, 8);
    SetProperty(h, group, name, data);
  } else if (verb == "layerscale") {
    int layer;
    double scale;
    in >> layer >> scale;
    // Layers outside the table are ignored.
    if (layer >= 0 && layer < hvhost::kLayerNumbers) m.layer_info.scale[layer] = scale;
  } else if (verb == "drawingname") {
    const std::string name = rest();
    // snprintf cuts the name to the field and always terminates it.
    std::snprintf(reinterpret_cast<char*>(m.drawing_info) + hvhost::kDrawingInfoNameOffset,
                  hvhost::kDrawingInfoSize - hvhost::kDrawingInfoNameOffset, "%s", name.c_str());
  } else if (verb == "viewscale") {
    in >> m.view_scale;
  } else if (verb == "select") {
    std::string first;
    in >> first;
    // "cancel" queues status 2 and "again" queues status 5 with sub status 5. Otherwise every
    // number is an element handle of one selection, and a bare "select" queues an empty one.
    if (first == "cancel") {
      QueueSelectionStatus(2, 0);
    } else if (first == "again") {
      QueueSelectionStatus(5, 5);
    } else {
      std::vector<hvhost::Element> members;
      // The first token has already been read, so it is parsed here.
      if (!first.empty()) members.push_back(std::atoi(first.c_str()));
      for (hvhost::Element h; in >> h;) members.push_back(h);
      QueueSelection(members);
    }
  } else if (verb == "click") {
    double x, y;
    in >> x >> y;
    QueuePoint(x, y);
  } else if (verb == "move") {
    double x, y;
    in >> x >> y;
    QueueCursor(x, y);
  } else if (verb == "back") {
    QueueCommand(3, 0);
  } else if (verb == "command") {
    int code = 0;
    in >> code;
    QueueCommand(code, 0);
  } else if (verb == "pick") {
    hvhost::Element h = 0;
    in >> h;
    QueueElementPick(h);
  } else if (verb == "controlflag") {
    int id = 0, flag = 0;
    in >> id >> flag;
    QueueControl(id, flag);
  } else if (verb == "currentlayer") {
    int layer = 0;
    in >> layer;
    // Both the layer info and the current attributes are set, so the two queries agree.
    m.layer_info.current_layer = static_cast<uint16_t>(layer);
    m.current_attributes.layer = static_cast<uint16_t>(layer);
  } else if (verb == "ellipse") {
    double a, b, c, d, e;
    in >> a >> b >> c >> d >> e;
    AddElement(EllipseRecord(a, b, c, d, e));
  } else if (verb == "text") {
    double x, y;
    in >> x >> y;
    HostElementRecord r = base_record(hvhost::kText);
    hvhost::SetDouble(&r, hvhost::kTextX, x);
    hvhost::SetDouble(&r, hvhost::kTextY, y);
    hvhost::SetDouble(&r, hvhost::kTextDirCos, 1);
    m.elements[AddElement(r)].text = rest();
  } else if (verb == "propnum") {
    hvhost::Element h;
    int group;
    std::string name;
    double v;
    in >> h >> group >> name >> v;
    std::vector<uint8_t> data(8);
    std::memcpy(data.data(), &v, 8);
    SetProperty(h, group, name, data);
  } else if (verb == "attr") {
    // colour, line type and width of the element added last
    int colour = 1, type = 0, width = 0;
    in >> colour >> type >> width;
    // The map's last entry has the highest handle, which is the element added most recently, a
    // group included.
    if (!m.elements.empty()) {
      HostElementRecord& r = m.elements.rbegin()->second.record;
      r.color = static_cast<uint16_t>(colour);
      r.line_type = static_cast<uint8_t>(type);
      r.line_width = static_cast<uint8_t>(width);
    }
  } else if (verb == "control") {
    int id;
    in >> id;
    QueueControl(id);
  } else if (verb == "hostdo") {
    InputStep s;
    s.kind = InputStep::kHostAction;
    s.text = rest();
    // The action text runs through host_action when next_input reaches this step, between events.
    m.input.push_back(s);
  } else if (verb == "type") {
    int id;
    in >> id;
    QueueTypeText(id, rest());
  } else {
    if (error) *error = "unknown line";
    return false;
  }
  return true;
}

}  // namespace hvsim

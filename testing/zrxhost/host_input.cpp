// The stand-in host's user input: the scripted input queue, the input
// functions (entity pick, point, keywords, object snap, "ERRNO"), the drag
// loop of a jig and the recording of what a jig's preview draws.
#include <cmath>
#include <cstdlib>
#include <deque>
#include <sstream>

#include "host_model.h"
#include "host_state.h"

// Holds a jig's callbacks, input controls, keyword list and prompt. The cursor is the last
// position a "move" or "pick" gave, and it is what the acquire functions read.
struct ZcEdJig {
  ZcEdJigFuncs funcs{};
  int controls = 0;
  std::u16string keywords;
  std::u16string prompt;
  double cursor[3] = {0, 0, 0};
};

// A fresh one is made for each redraw, starting at color 256 and no linetype.
struct ZcGiWorldDraw {
  int color = 256;
  ZcDbObjectId linetype = 0;
};

namespace zrxhost {

namespace {

constexpr double kAperture = 2.0;   // pick box, drawing units
constexpr double kSnapReach = 1.0;  // object snap reach

// Scripted input lines. NextInput takes from the front, and TypeIntoWaitingInput may push a line
// to the front.
std::deque<std::string> g_queue;
ActionHandler g_handler = nullptr;
int g_waiting = 0;               // input requests now waiting
// Set by zcedInitGet and emptied by the next request, so a keyword list applies to one request
// only.
std::u16string g_init_keywords;  // keywords of the next input request
// The last pick failure, read back through zcedGetVar("ERRNO"). A successful request does not
// clear it; only ResetInput does.
int g_errno = 0;
std::vector<std::string> g_preview;
// While true, primitives are only counted, and RedrawDrawable logs no "redraw" line.
bool g_preview_counting = false;
long long g_preview_count = 0;

// Takes one primitive: counted, and logged unless only counting.
bool record_primitive() {
  // The count grows whether or not counting mode is on; only the log depends on it.
  ++g_preview_count;
  return !g_preview_counting;
}

// Counts a waiting input request while it lives.
struct Waiting {
  // Because the destructor runs on every return path, TypeIntoWaitingInput can tell whether a
  // request or drag is still pending.
  Waiting() { ++g_waiting; }
  ~Waiting() { --g_waiting; }
};

std::u16string take_keywords() {
  std::u16string k = g_init_keywords;
  g_init_keywords.clear();
  return k;
}

void echo(const std::string& line) { zcutPrintf(FromUtf8(" [" + line + "]").c_str()); }

// The keyword's number (1-based) in a blank-separated list, 0 when it is not
// there (compared without case).
int keyword_index(const std::u16string& list, const std::string& key) {
  std::istringstream in(ToUtf8(list));
  std::string k;
  // For the list "Yes No", the key "no" gives 2 and "maybe" gives 0.
  for (int i = 1; in >> k; ++i)
    if (Upper(FromUtf8(k)) == Upper(FromUtf8(key))) return i;
  return 0;
}

bool is_input_verb(const std::string& verb) {
  // Only these verbs answer a request; any other line is a side line.
  static const char* const verbs[] = {"move", "pick", "entity", "miss", "emptypick", "key", "enter", "esc"};
  for (const char* v : verbs)
    if (verb == v) return true;
  return false;
}

// The next line that is input of a request; side lines on the way are
// handled. False when the queue is empty.
bool next_request_input(std::string* line, std::string* verb, std::istringstream* rest) {
  std::string l;
  while (NextInput(&l)) {
    std::istringstream in(l);
    std::string v;
    in >> v;
    if (!is_input_verb(v)) {
      // Side lines are consumed here, so a "command" line can run a command in the middle of a
      // request, and the request goes on waiting afterwards.
      if (!HandleSideLine(l)) zcutPrintf(FromUtf8(" <unknown input: " + l + ">").c_str());
      continue;
    }
    *line = l;
    *verb = v;
    // rest is set to the whole line and its first word is read off, so the caller reads only the
    // arguments.
    rest->str(l);
    rest->clear();
    std::string skip;
    *rest >> skip;
    return true;
  }
  // Running out of input is reported once, and the caller then gives up: ask returns kRtCancel and
  // a drag returns kDragCancel.
  zcutPrintf(u" <input exhausted>");
  return false;
}

// The replies every input function shares: an empty input, a cancel and a
// keyword of the request's list. True (with the status) when the line was
// one of them; a keyword that is not in the list is skipped (-1).
bool common_reply(const std::string& verb, std::istringstream* rest, const std::u16string& keywords,
                  int* status) {
  if (verb == "enter") *status = kRtNone;
  else if (verb == "esc") *status = kRtCancel;
  else if (verb != "key") return false;
  else {
    // A keyword missing from the list yields -1, which ask treats as a line to skip rather than an
    // answer.
    std::string k;
    *rest >> k;
    *status = keyword_index(keywords, k) ? kRtKeyword : -1;
  }
  return true;
}

// One input request: the prompt, then input lines until one gives a status;
// the replies all requests share are handled here, the others by `own`.
template <typename Own>
int ask(const char16_t* prompt, Own own) {
  Waiting waiting;
  // The keywords are taken at the start, so a zcedInitGet made before this request applies to it
  // and not to a later one.
  const std::u16string keywords = take_keywords();
  if (prompt) zcutPrintf(prompt);
  std::string line, verb;
  std::istringstream rest;
  while (next_request_input(&line, &verb, &rest)) {
    // Cursor moves are skipped without an echo; only a drag uses them.
    if (verb == "move") continue;
    echo(line);
    int status = 0;
    if (common_reply(verb, &rest, keywords, &status)) {
      if (status != -1) return status;
      continue;
    }
    // The lines that reach own are "pick", "entity", "miss" and "emptypick". Whatever status own
    // returns ends the request, so a miss fails it instead of waiting for another line.
    return own(verb, rest);
  }
  return kRtCancel;
}

double dist(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

bool is_drawn_entity(const ZcDbObject* e) {
  return e && !e->erased && (e->cls == kClassLine || e->cls == kClassCircle || e->cls == kClassArc ||
                             e->cls == kClassPoint || e->cls == kClassText);
}

// The nearest point of an entity to (x, y) (arcs as their full circle).
bool nearest_on(const ZcDbObject* e, double x, double y, double out[2]) {
  switch (e->cls) {
    case kClassLine: {
      const double dx = e->p2[0] - e->p1[0], dy = e->p2[1] - e->p1[1];
      const double len2 = dx * dx + dy * dy;
      // Projects the pick onto the segment and clamps t to [0,1]. For the segment (0,0)-(10,0) and
      // the pick (12,1), t is 1.2, clamped to 1, giving (10,0). A zero-length line uses its start
      // point.
      double t = len2 > 0 ? ((x - e->p1[0]) * dx + (y - e->p1[1]) * dy) / len2 : 0;
      t = t < 0 ? 0 : (t > 1 ? 1 : t);
      out[0] = e->p1[0] + t * dx;
      out[1] = e->p1[1] + t * dy;
      return true;
    }
    case kClassCircle:
    case kClassArc: {
      const double d = dist(x, y, e->p1[0], e->p1[1]);
      // A pick exactly at the centre has no direction, so the circle gives no point and is
      // skipped.
      if (d <= 0) return false;
      // Scales the centre-to-pick vector to the radius. For centre (0,0), r=5 and pick (6,8), d is
      // 10 and the result is (3,4).
      out[0] = e->p1[0] + (x - e->p1[0]) * e->radius / d;
      out[1] = e->p1[1] + (y - e->p1[1]) * e->radius / d;
      return true;
    }
    case kClassPoint:
    case kClassText:
      out[0] = e->p1[0];
      out[1] = e->p1[1];
      return true;
  }
  return false;
}

// The entity of model space nearest to a pick within the pick box; 0 none.
ZcDbObjectId entity_at(double x, double y) {
  // best_d starts at the aperture, so only entities within 2 units count. Because the test is <=,
  // a later entity at the same distance wins.
  ZcDbObjectId best = 0;
  double best_d = kAperture;
  for (ZcDbObjectId id : ModelSpaceIds()) {
    const ZcDbObject* e = Lookup(id);
    double p[2];
    if (!is_drawn_entity(e) || !nearest_on(e, x, y, p)) continue;
    const double d = dist(x, y, p[0], p[1]);
    if (d <= best_d) {
      best_d = d;
      best = id;
    }
  }
  return best;
}

std::string pt(const double* p) {
  std::string text = "(";
  // Writes the same text as the dump's points, e.g. (1,2.5,0).
  for (int i = 0; i < 3; ++i) text.append(FormatNumber(p[i])).append(i < 2 ? "," : ")");
  return text;
}

std::string traits(const ZcGiWorldDraw* wd) {
  const ZcDbObject* lt = Lookup(wd->linetype);
  return " color=" + std::to_string(wd->color) + " linetype=" + (lt ? ToUtf8(lt->name) : "-");
}

}  // namespace

// The action handler, counting mode and primitive count are kept across a reset.
void ResetInput() {
  g_queue.clear();
  g_init_keywords.clear();
  g_errno = 0;
  g_waiting = 0;
  g_preview.clear();
}

void ClearPreviewLog() { g_preview.clear(); }
const std::vector<std::string>& PreviewLog() { return g_preview; }
void SetPreviewCounting(bool on) { g_preview_counting = on; }
long long PreviewPrimitiveCount() { return g_preview_count; }

int RedrawDrawable(ZcGiDrawable* drawable) {
  if (!drawable || !drawable->worldDraw) return eInvalidInput;
  if (!g_preview_counting) g_preview.push_back("redraw");
  ZcGiWorldDraw wd;
  // Each redraw gets fresh traits, so the color and linetype of an earlier redraw do not carry
  // over.
  return drawable->worldDraw(drawable->self, &wd);
}

void QueueInput(const std::string& line) { g_queue.push_back(line); }
size_t PendingInputs() { return g_queue.size(); }
void SetActionHandler(ActionHandler handler) { g_handler = handler; }

bool NextInput(std::string* line) {
  if (g_queue.empty()) return false;
  *line = g_queue.front();
  g_queue.pop_front();
  return true;
}

// "command NAME" runs a command and "document N" activates a document; atoi gives 0 for a
// non-number. Anything else goes to the action handler, and the line counts as unknown when there
// is no handler or it returns false.
bool HandleSideLine(const std::string& line) {
  std::istringstream in(line);
  std::string verb, arg;
  in >> verb >> arg;
  if (verb == "command") {
    echo(line);
    if (!RunCommand(FromUtf8(arg))) zcutPrintf(u" <unknown command>");
    return true;
  }
  if (verb == "document") {
    ActivateDocument(std::atoi(arg.c_str()));
    return true;
  }
  return g_handler && g_handler(line);
}

void TypeIntoWaitingInput(const std::u16string& text) {
  if (g_waiting == 0) return;
  std::u16string key = text;
  // Trailing newlines, carriage returns and blanks are trimmed, and text that trims to nothing
  // becomes an "enter".
  while (!key.empty() && (key.back() == u'\n' || key.back() == u'\r' || key.back() == u' '))
    key.pop_back();
  // The line is pushed to the front so that the waiting request reads it before any queued line.
  g_queue.push_front(key.empty() ? "enter" : "key " + ToUtf8(key));
}

}  // namespace zrxhost

using namespace zrxhost;

extern "C" {

// The flags are ignored, and a null keyword list clears any pending list.
int zcedInitGet(int /*flags*/, const char16_t* keywords) {
  g_init_keywords = keywords ? keywords : u"";
  return kRtNorm;
}

int zcedEntSel(const char16_t* prompt, ZcEntName* name, double point[3]) {
  return ask(prompt, [&](const std::string& verb, std::istringstream& rest) {
    // An "emptypick" fails with its own errno, while a "miss" sets no id and fails below as a
    // missed pick.
    if (verb == "emptypick") {
      g_errno = kErrnoEmptyPick;
      return kRtError;
    }
    ZcDbObjectId id = 0;
    double at[3] = {0, 0, 0};
    if (verb == "entity") {
      size_t n = 0;
      // "entity N" picks the Nth model-space id counting from 1, at that entity's first point. A
      // number out of range, or no number at all, leaves id 0 and counts as a miss.
      rest >> n;
      const std::vector<ZcDbObjectId> ids = ModelSpaceIds();
      if (n >= 1 && n <= ids.size()) {
        id = ids[n - 1];
        for (int i = 0; i < 3; ++i) at[i] = Lookup(id)->p1[i];
      }
    } else if (verb == "pick") {
      rest >> at[0] >> at[1];
      id = entity_at(at[0], at[1]);
    }
    if (!id) {
      g_errno = kErrnoMissedPick;
      return kRtError;
    }
    if (name) *name = ZcEntName{id, 1};
    if (point)
      for (int i = 0; i < 3; ++i) point[i] = at[i];
    return kRtNorm;
  });
}

int zcedGetPoint(const double* /*base*/, const char16_t* prompt, double result[3]) {
  return ask(prompt, [&](const std::string& verb, std::istringstream& rest) {
    // Every verb but "pick" ("entity", "miss" and "emptypick" included) fails with the missed-pick
    // errno.
    if (verb != "pick") {
      g_errno = kErrnoMissedPick;
      return kRtError;
    }
    double p[3] = {0, 0, 0};
    // The z coordinate is always 0, and any coordinate missing from the line stays 0.
    rest >> p[0] >> p[1];
    if (result)
      for (int i = 0; i < 3; ++i) result[i] = p[i];
    return kRtNorm;
  });
}

// The fixed rule of the stand-in: the nearest end point or centre within
// the snap reach when the modes ask for them, else the nearest point of an
// entity within reach ("nea"), else nothing.
int zcedOsnap(const double point[3], const char16_t* modes, double result[3]) {
  if (!point || !result || !modes) return kRtError;
  // Modes are matched as substrings without regard to case, so "_end,cen" asks for both end points
  // and centres.
  const std::string m = ToUtf8(Upper(modes));
  const bool want_end = m.find("END") != std::string::npos;
  const bool want_center = m.find("CEN") != std::string::npos;
  const bool want_near = m.find("NEA") != std::string::npos;
  const double x = point[0], y = point[1];
  // best_d starts at the snap reach, so nothing farther than 1 unit is taken, and with <= a later
  // candidate at equal distance wins.
  double best[2] = {0, 0}, best_d = kSnapReach;
  bool found = false;
  auto consider = [&](double px, double py) {
    const double d = dist(x, y, px, py);
    if (d <= best_d) {
      best_d = d;
      best[0] = px;
      best[1] = py;
      found = true;
    }
  };
  for (ZcDbObjectId id : ModelSpaceIds()) {
    const ZcDbObject* e = Lookup(id);
    if (!is_drawn_entity(e)) continue;
    if (want_end && e->cls == kClassLine) {
      consider(e->p1[0], e->p1[1]);
      consider(e->p2[0], e->p2[1]);
    }
    if (want_end && e->cls == kClassArc) {
      // Arc end points come from start and end as radians about the centre: for centre (0,0), r=2
      // and start 0 the point is (2,0).
      consider(e->p1[0] + e->radius * std::cos(e->start), e->p1[1] + e->radius * std::sin(e->start));
      consider(e->p1[0] + e->radius * std::cos(e->end), e->p1[1] + e->radius * std::sin(e->end));
    }
    if (want_center && (e->cls == kClassCircle || e->cls == kClassArc)) consider(e->p1[0], e->p1[1]);
  }
  // Nearest-point snapping only runs when no end point or centre was found, even if an entity
  // passes closer. Text is left out here, although its insertion point does count for picks.
  if (!found && want_near) {
    for (ZcDbObjectId id : ModelSpaceIds()) {
      const ZcDbObject* e = Lookup(id);
      double p[2];
      if (is_drawn_entity(e) && e->cls != kClassText && nearest_on(e, x, y, p)) consider(p[0], p[1]);
    }
  }
  if (!found) return kRtError;
  result[0] = best[0];
  result[1] = best[1];
  // The result keeps the z of the input point, not that of the entity.
  result[2] = point[2];
  return kRtNorm;
}

int zcedGetVar(const char16_t* name, ZcResBuf* result) {
  // Only "ERRNO" is known, in any case, and its value comes back as an integer with code 70.
  if (!name || !result || Upper(name) != u"ERRNO") return kRtError;
  result->code = 70;
  result->integer = g_errno;
  return kRtNorm;
}

ZcEdJig* zcedNewJig(const ZcEdJigFuncs* funcs) {
  // Without funcs the jig keeps empty callbacks, so each sample returns kDragNormal and draws
  // nothing.
  auto* jig = new ZcEdJig;
  if (funcs) jig->funcs = *funcs;
  return jig;
}

void zcedDeleteJig(ZcEdJig* jig) { delete jig; }

int zcedJigSetUserInputControls(ZcEdJig* jig, int controls) {
  if (!jig) return eInvalidInput;
  jig->controls = controls;
  return eOk;
}

int zcedJigSetKeywordList(ZcEdJig* jig, const char16_t* keywords) {
  if (!jig) return eInvalidInput;
  jig->keywords = keywords ? keywords : u"";
  return eOk;
}

int zcedJigSetDispPrompt(ZcEdJig* jig, const char16_t* prompt) {
  if (!jig) return eInvalidInput;
  jig->prompt = prompt ? prompt : u"";
  return eOk;
}

int zcedJigAcquirePoint(ZcEdJig* jig, double point[3]) {
  if (!jig || !point) return kDragCancel;
  for (int i = 0; i < 3; ++i) point[i] = jig->cursor[i];
  return kDragNormal;
}

int zcedJigAcquireAngle(ZcEdJig* jig, const double base[3], double* angle) {
  if (!jig || !base || !angle) return kDragCancel;
  const double dx = jig->cursor[0] - base[0], dy = jig->cursor[1] - base[1];
  *angle = (dx == 0 && dy == 0) ? 0.0 : std::atan2(dy, dx);
  return kDragNormal;
}

// Prints the prompt, samples once at the current cursor, then reads lines. Each "move" resamples
// silently and a "pick" resamples and ends the drag. "esc" cancels, "enter" ends only when
// controls bit 0x2 is set, and a listed keyword returns its 1-based index. Other verbs are echoed
// and ignored.
int zcedJigDrag(ZcEdJig* jig) {
  if (!jig) return kDragCancel;
  Waiting waiting;
  zcutPrintf((u"\n" + jig->prompt).c_str());
  // One sample at the cursor: the update and a redraw when it changed.
  auto sample = [jig]() {
    const int status = jig->funcs.sampler ? jig->funcs.sampler(jig->funcs.self, jig) : kDragNormal;
    // A sampler status other than kDragNormal, such as kDragNoChange, skips both the update and
    // the redraw.
    if (status != kDragNormal) return status;
    if (jig->funcs.update) jig->funcs.update(jig->funcs.self);
    ZcGiDrawable* d = jig->funcs.entity ? jig->funcs.entity(jig->funcs.self) : nullptr;
    if (d && d->worldDraw) RedrawDrawable(d);
    return status;
  };
  // The drag starts with a sample where the cursor is.
  sample();
  std::string line, verb;
  std::istringstream rest;
  while (next_request_input(&line, &verb, &rest)) {
    if (verb == "move" || verb == "pick") {
      rest >> jig->cursor[0] >> jig->cursor[1];
      jig->cursor[2] = 0;
      const int status = sample();
      if (verb == "move") continue;
      echo(line);
      // A pick whose sample reported no change still accepts the point as kDragNormal, while any
      // other status passes through unchanged.
      return status == kDragNoChange ? kDragNormal : status;
    }
    echo(line);
    if (verb == "esc") return kDragCancel;
    if (verb == "enter") {
      if (jig->controls & 0x2) return kDragNull;
      continue;
    }
    if (verb == "key") {
      std::string k;
      rest >> k;
      // An unlisted keyword is echoed and skipped, and the drag keeps waiting.
      if (const int index = keyword_index(jig->keywords, k)) return index;
      continue;
    }
  }
  return kDragCancel;
}

int zcgiSetColor(ZcGiWorldDraw* wd, int color) {
  if (!wd) return eInvalidInput;
  wd->color = color;
  return eOk;
}

int zcgiSetLinetype(ZcGiWorldDraw* wd, ZcDbObjectId linetype) {
  if (!wd) return eInvalidInput;
  wd->linetype = linetype;
  return eOk;
}

int zcgiPolyline(ZcGiWorldDraw* wd, int count, const double* points) {
  if (!wd || count < 2 || !points) return eInvalidInput;
  // In counting mode the primitive is only counted, and the call still reports success.
  if (!record_primitive()) return eOk;
  std::string text = "polyline";
  // Points are read three doubles apiece, so a count of 2 gives "polyline (0,0,0)-(1,0,0)"
  // followed by the traits.
  for (int i = 0; i < count; ++i) text.append(i ? "-" : " ").append(pt(points + 3 * i));
  g_preview.push_back(text + traits(wd));
  return eOk;
}

int zcgiCircle(ZcGiWorldDraw* wd, const double center[3], double radius, const double normal[3]) {
  if (!wd || !center || !normal) return eInvalidInput;
  if (!record_primitive()) return eOk;
  g_preview.push_back("circle c=" + pt(center) + " r=" + FormatNumber(radius) + " n=" + pt(normal) +
                      traits(wd));
  return eOk;
}

int zcgiCircularArc(ZcGiWorldDraw* wd, const double center[3], double radius, const double normal[3],
                    const double start_vector[3], double sweep) {
  if (!wd || !center || !normal || !start_vector) return eInvalidInput;
  if (!record_primitive()) return eOk;
  g_preview.push_back("arc c=" + pt(center) + " r=" + FormatNumber(radius) + " n=" + pt(normal) +
                      " from=" + pt(start_vector) + " sweep=" + FormatNumber(sweep) + traits(wd));
  return eOk;
}

}  // extern "C"

// Drawing program and empty parts data texts.
#include "prg_text.h"

#include <cstdarg>
#include <cstdio>

#include "data_section_text.h"

namespace kredit {
namespace {

// Maps a missing text to an empty one, so the printf calls never receive null for %s.
const char* t(const char* p) { return p ? p : ""; }

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
  va_list ap, copy;
  va_start(ap, fmt);
  va_copy(copy, ap);
  // The first pass measures the length on a copy of the argument list, because a va_list that has
  // been used cannot be reused; the second pass writes into the string. A negative length yields
  // an empty string.
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string s(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  // size() + 1 lets vsnprintf place its terminator on the string's own trailing null byte.
  if (n > 0) std::vsnprintf(s.data(), s.size() + 1, fmt, ap);
  va_end(ap);
  return s;
}

// Each line has twelve comma fields: number, type, line type, colour, the angle (ellipses only),
// an empty field, then up to six geometry texts, with unused positions left empty. A command
// without a block, or of another type, gives empty text.
std::string command_line(int n, const PrgCmd& c) {
  const char* lt = t(c.lineType);
  const char* col = t(c.colour);
  if (!c.block) return {};
  switch (c.type) {
    case BXR_PRG_LINE: {
      const auto* b = static_cast<const PrgLineBlock*>(c.block);
      return format("%d,%d,%s,%s,,,%s,%s,%s,%s,,", n, c.type, lt, col, t(b->x1), t(b->y1),
                    t(b->x2), t(b->y2));
    }
    case BXR_PRG_POINT: {
      const auto* b = static_cast<const PrgPointBlock*>(c.block);
      return format("%d,%d,%s,%s,,,%s,%s,,,,", n, c.type, lt, col, t(b->x), t(b->y));
    }
    case BXR_PRG_CIRCLE: {
      const auto* b = static_cast<const PrgCircleBlock*>(c.block);
      return format("%d,%d,%s,%s,,,%s,%s,%s,,,", n, c.type, lt, col, t(b->cx), t(b->cy), t(b->r));
    }
    case BXR_PRG_ARC: {
      const auto* b = static_cast<const PrgArcBlock*>(c.block);
      return format("%d,%d,%s,%s,,,%s,%s,%s,%s,%s,", n, c.type, lt, col, t(b->cx), t(b->cy),
                    t(b->r), t(b->start), t(b->end));
    }
    case BXR_PRG_ELLIPSE: {
      const auto* b = static_cast<const PrgEllipseBlock*>(c.block);
      return format("%d,%d,%s,%s,%s,,%s,%s,%s,%s,,", n, c.type, lt, col, t(b->angle), t(b->cx),
                    t(b->cy), t(b->rx), t(b->ry));
    }
    case BXR_PRG_ELLARC: {
      const auto* b = static_cast<const PrgEllArcBlock*>(c.block);
      return format("%d,%d,%s,%s,%s,,%s,%s,%s,%s,%s,%s", n, c.type, lt, col, t(b->angle), t(b->cx),
                    t(b->cy), t(b->rx), t(b->ry), t(b->start), t(b->end));
    }
    default:
      return {};
  }
}

// Uses the same twelve-field layout as command_line, but from computed numbers; %f writes six
// decimals, so a coordinate of 1.5 becomes 1.500000.
std::string element_line(int n, const EleRecord& e) {
  if (!e.payload) return {};
  switch (e.type) {
    case BXR_ELE_LINE: {
      const auto* p = static_cast<const lineEle*>(e.payload);
      return format("%d,%d,%d,%d,,,%f,%f,%f,%f,,", n, e.type, e.lineType, e.colour, p->x1, p->y1,
                    p->x2, p->y2);
    }
    case BXR_ELE_POINT: {
      const auto* p = static_cast<const pointEle*>(e.payload);
      return format("%d,%d,%d,%d,,,%f,%f,,,,", n, e.type, e.lineType, e.colour, p->x, p->y);
    }
    case BXR_ELE_CIRCLE: {
      const auto* p = static_cast<const circleEle*>(e.payload);
      return format("%d,%d,%d,%d,,,%f,%f,%f,,,", n, e.type, e.lineType, e.colour, p->cx, p->cy,
                    p->r);
    }
    case BXR_ELE_ARC: {
      const auto* p = static_cast<const arcEle*>(e.payload);
      return format("%d,%d,%d,%d,,,%f,%f,%f,%f,%f,", n, e.type, e.lineType, e.colour, p->cx, p->cy,
                    p->r, p->start, p->end);
    }
    case BXR_ELE_ELLIPSE: {
      const auto* p = static_cast<const ellcirEle*>(e.payload);
      return format("%d,%d,%d,%d,%f,,%f,%f,%f,%f,,", n, e.type, e.lineType, e.colour, p->angle,
                    p->cx, p->cy, p->rx, p->ry);
    }
    case BXR_ELE_ELLARC: {
      const auto* p = static_cast<const ellarcEle*>(e.payload);
      return format("%d,%d,%d,%d,%f,,%f,%f,%f,%f,%f,%f", n, e.type, e.lineType, e.colour, p->angle,
                    p->cx, p->cy, p->rx, p->ry, p->start, p->end);
    }
    default:
      return {};
  }
}

// Only these element types get a line; texts and any other type are skipped.
bool is_drawn(int type) {
  return type == BXR_ELE_LINE || type == BXR_ELE_POINT || type == BXR_ELE_CIRCLE ||
         type == BXR_ELE_ARC || type == BXR_ELE_ELLIPSE || type == BXR_ELE_ELLARC;
}

// A line over kMaxLineBytes is dropped rather than cut, and false is returned; accepted lines end
// with CR LF.
bool add_line(std::string* out, const std::string& line) {
  if (line.size() > kMaxLineBytes) return false;
  out->append(line);
  out->append("\r\n");
  return true;
}

}  // namespace

SectionText WritePrgCmdSection(const std::string& name, const bxrprg* program, std::string* out) {
  out->clear();
  // An empty program writes nothing and is reported as Empty, not as a section holding only its
  // markers.
  if (!program || program->count <= 0 || !program->cmds) return SectionText::Empty;
  bool ok = add_line(out, "[" + name + "]");
  // add_line is evaluated before && ok, so one too-long line does not stop later lines from being
  // written. The result then lacks the dropped lines and is reported as TooLong. An empty command
  // text still writes an empty line.
  for (int i = 0; i < program->count; ++i) ok = add_line(out, command_line(i + 1, program->cmds[i])) && ok;
  ok = add_line(out, "[" + name + "_END]") && ok;
  return ok ? SectionText::Written : SectionText::TooLong;
}

SectionText WriteEleSection(const std::string& open, const std::string& close,
                            const EleData* store, std::string* out) {
  out->clear();
  if (!store || store->count <= 0 || !store->eles) return SectionText::Empty;
  bool ok = add_line(out, open);
  for (int i = 0; i < store->count; ++i)
    if (is_drawn(store->eles[i].type)) ok = add_line(out, element_line(i + 1, store->eles[i])) && ok;
  ok = add_line(out, close) && ok;
  return ok ? SectionText::Written : SectionText::TooLong;
}

// Builds the data frame with the PROPERTY counts set to 0 and every other block opened and closed
// at once.
std::string EmptyDataText() {
  static const char* const kLines[] = {
      "[DATA]",        "[PROPERTY]",         "V=0",          "S=0",
      "L=0",           "I=",                 "[PROPERTY_END]", "[VAR]",
      "[VAR_END]",     "[ATTENTIONMSG]",     "[ATTENTIONMSG_END]", "[CUSTOM]",
      "[CUSTOM_END]",  "[PARTS_SET]",        "[PARTS_SET_END]", "[PARTS_DATA]",
      "[PARTS_DATA_END]", "[DATA_END]"};
  std::string s;
  for (const char* line : kLines) add_line(&s, line);
  return s;
}

}  // namespace kredit

// Editing one command of a draw data's program in place: its operand texts
// are replaced, the command is evaluated again and the element it produced
// in the last run is rewritten, so that the drawing follows the edit without
// a rebuild. Colour and line type edits recolour the command's elements.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "bxrstr.h"
#include "programs/prg_internal.h"

namespace {

// The command at a valid index of the draw data's program, or null.
PrgCmd* command(DrawData* dd, int index) { return dd ? bxrPrgCmdAt(dd->program, index) : nullptr; }

// A command of the given type with an operand block; null otherwise. An edit
// of one kind never touches the block of another (its slots may be fewer).
PrgCmd* editable(DrawData* dd, int index, int type) {
  PrgCmd* c = command(dd, index);
  return c && c->type == type && c->block ? c : nullptr;
}

// Replaces slots in order; stops at the first text that cannot be stored,
// leaving that operand empty. True when every text was stored.
bool replace(PrgCmd* c, std::initializer_list<std::pair<int, const char*>> slots) {
  for (const auto& [k, text] : slots) {
    if (!bxrPrgSetSlot(c, k, text)) {
      bxrPrgSetSlot(c, k, "");
      return false;
    }
  }
  return true;
}

// Rewrites the payload of the element the command produced first in the last
// run, when that element exists and has the command's own element type.
template <typename T>
void rewrite(DrawData* dd, PrgCmd* c, int eleType, const T& value) {
  EleRecord* e = bxrEleAt(dd->elements, c->firstEle);
  if (!e || e->type != eleType || !e->payload || bxrElePayloadSize(e->payload) < sizeof(T)) return;
  std::memcpy(e->payload, &value, sizeof(T));
}

// Evaluates the command with its evaluator and rewrites its element.
template <typename T, typename Eval>
int finish(DrawData* dd, int index, PrgCmd* c, int eleType, Eval eval) {
  T value{};
  EleAttr attr{};
  eval(dd, index, &value, &attr);
  rewrite(dd, c, eleType, value);
  return 1;
}

// Stores a number printed with "%d" into a command text and applies it to the
// command's elements.
int edit_attr(DrawData* dd, int index, int value, bool colour) {
  PrgCmd* c = command(dd, index);
  if (!c) return 0;
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  char* copy = bxr::new_text(text);
  if (!copy) return 0;
  char** field = colour ? &c->colour : &c->lineType;
  bxrPrgReleaseMemory(*field);
  *field = copy;
  for (int i = 0; i < c->eleCount; ++i) {
    EleRecord* e = bxrEleAt(dd->elements, c->firstEle + i);
    if (!e) continue;
    if (colour)
      e->colour = value;
    else
      e->lineType = value;
  }
  return 1;
}

}  // namespace

extern "C" {

int bxrEditPrgLine(DrawData* dd, int index, const char* x1, const char* y1, const char* x2,
                   const char* y2) {
  PrgCmd* c = editable(dd, index, BXR_PRG_LINE);
  if (!c || !replace(c, {{0, x1}, {1, y1}, {2, x2}, {3, y2}})) return 0;
  return finish<lineEle>(dd, index, c, BXR_ELE_LINE, bxrGetLineDataByPrg);
}

int bxrEditPrgPoint(DrawData* dd, int index, const char* x, const char* y) {
  PrgCmd* c = editable(dd, index, BXR_PRG_POINT);
  if (!c || !replace(c, {{0, x}, {1, y}})) return 0;
  return finish<pointEle>(dd, index, c, BXR_ELE_POINT, bxrGetDotDataByPrg);
}

int bxrEditPrgCircle(DrawData* dd, int index, const char* cx, const char* cy, const char* r) {
  PrgCmd* c = editable(dd, index, BXR_PRG_CIRCLE);
  if (!c || !replace(c, {{0, cx}, {1, cy}, {2, r}})) return 0;
  return finish<circleEle>(dd, index, c, BXR_ELE_CIRCLE, bxrGetCircleDataByPrg);
}

int bxrEditPrgArc(DrawData* dd, int index, const char* cx, const char* cy, const char* r,
                  const char* start, const char* end) {
  PrgCmd* c = command(dd, index);
  if (!c || c->type != BXR_PRG_ARC) return 0;
  if (!c->block) {
    c->block = std::calloc(1, sizeof(PrgArcBlock));
    if (!c->block) return 0;
  }
  if (!replace(c, {{0, cx}, {1, cy}, {2, r}, {3, start}, {4, end}})) return 0;
  return finish<arcEle>(dd, index, c, BXR_ELE_ARC, bxrGetArcDataByPrg);
}

int bxrEditPrgText(DrawData* dd, int index, const char* x, const char* y, const char* valueB,
                   const char* valueA, const char* valueD, const char* valueC, const char* text) {
  PrgCmd* c = editable(dd, index, BXR_PRG_TEXT);
  if (!c || !replace(c, {{0, x}, {1, y}, {3, valueB}, {2, valueA}, {5, valueD}, {4, valueC}}))
    return 0;
  // The text area holds 1023 bytes; a longer text is cut between characters.
  char* area = static_cast<PrgTextBlock*>(c->block)->text;
  bxr_strncpy(area, text ? text : "", BXR_PRG_TEXT_SIZE);
  if (!text) return 0;
  return finish<textEle>(dd, index, c, BXR_ELE_TEXT, bxrGetTextDataByPrg);
}

int bxrEditPrgEllipse(DrawData* dd, int index, const char* cx, const char* cy, const char* rx,
                      const char* ry, const char* angle) {
  PrgCmd* c = editable(dd, index, BXR_PRG_ELLIPSE);
  if (!c || !replace(c, {{0, cx}, {1, cy}, {2, rx}, {3, ry}, {4, angle}})) return 0;
  return finish<ellcirEle>(dd, index, c, BXR_ELE_ELLIPSE, bxrGetEllipseDataByPrg);
}

int bxrEditPrgEllArc(DrawData* dd, int index, const char* cx, const char* cy, const char* rx,
                     const char* ry, const char* angle, const char* start, const char* end) {
  PrgCmd* c = editable(dd, index, BXR_PRG_ELLARC);
  if (!c ||
      !replace(c, {{0, cx}, {1, cy}, {2, rx}, {3, ry}, {4, angle}, {5, start}, {6, end}}))
    return 0;
  return finish<ellarcEle>(dd, index, c, BXR_ELE_ELLARC, bxrGetEllArcDataByPrg);
}

// Commands the editor changes by rewriting their line: nothing to do here.
static int edit_none_with_block(DrawData* dd, int index) {
  PrgCmd* c = command(dd, index);
  return c && c->block ? 1 : 0;
}
int bxrEditPrgVar(DrawData* dd, int index) { return edit_none_with_block(dd, index); }
int bxrEditPrgCondition(DrawData* dd, int index) { return edit_none_with_block(dd, index); }
int bxrEditPrgCopy(DrawData* dd, int index) { return edit_none_with_block(dd, index); }
int bxrEditPrgRect(DrawData* dd, int index) { return edit_none_with_block(dd, index); }
int bxrEditPrgLoop(DrawData* dd, int index) { return command(dd, index) ? 1 : 0; }
int bxrEditPrgSetcmd(DrawData* dd, int index) { return command(dd, index) ? 1 : 0; }
int bxrEditPrgCmd(DrawData*, int) { return 0; }

int bxrEditPrgAttrColor(DrawData* dd, int index, int colour) {
  return edit_attr(dd, index, colour, true);
}

int bxrEditPrgAttrLType(DrawData* dd, int index, int lineType) {
  return edit_attr(dd, index, lineType, false);
}

}  // extern "C"

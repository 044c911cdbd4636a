// Records of drawing programs and of the element store. The data editor, the
// DXF library, the 3D library and the CAD plug-ins read and change these by
// field, so the order and width of every field is fixed; the static_asserts
// at the end pin them for x64 and x86.
//
// A program (bxrprg) holds one command record (PrgCmd) per program line; each
// command owns an operand block whose shape depends on the command type (the
// Prg*Block records below). Running a program fills an element store
// (EleData): one EleRecord per drawn element with an owned payload record
// (lineEle, pointEle, ...). Texts are zero-ended multibyte strings owned by
// the core and released only by its free operations.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bxrbase/data_records.h"
#include "bxrbase/list_records.h"
#include "bxrbase/geometry_records.h"
#include "bxrbase/elements.h"
#include "bxrbase/element_types.h"
#include "bxrbase/programs.h"

extern "C" {
// ---- Drawing program ----------------------------------------------------------

// Command types.
enum {
  BXR_PRG_VAR = 0,        // variable settings
  BXR_PRG_LINE = 1,
  BXR_PRG_POINT = 2,
  BXR_PRG_CIRCLE = 3,
  BXR_PRG_ARC = 4,
  BXR_PRG_TEXT = 5,
  BXR_PRG_RECT_CHAMFER = 6,
  BXR_PRG_RECT_ROUND = 7,
  BXR_PRG_COPY = 8,
  BXR_PRG_SETCMD = 9,     // draws a referenced part
  BXR_PRG_CONDITION = 10,
  BXR_PRG_ELLIPSE = 11,
  BXR_PRG_ELLARC = 12,
  BXR_PRG_LOOP = 13,
  BXR_PRG_MESSAGE = 14,
  BXR_PRG_SHOWVAR = 15,
  BXR_PRG_EXTENDED = 16,  // this and above (and below 0): extended commands
};

// Size of the text areas of text commands, text elements and messages.
#define BXR_PRG_TEXT_SIZE 1024

// One command of a program.
struct PrgCmd {
  int32_t lineNo;       // field 1 of the line
  int32_t type;         // field 2
  int32_t firstEle;     // first element produced in the last run
  int32_t eleCount;     // number of elements produced in the last run
  int32_t ownIndex;     // position in the command array
  char* colour;         // field 4 (types 0-4, 6, 7, 9, 11, 12, 14, 15 and text)
  char* lineType;       // field 3 (same types, not text)
  char* spare1;         // never filled by a setter; released with the command
  char* spare2;         // never filled by a setter; released with the command
  char* gotoText;       // field 6 (not for conditions)
  char* comment;        // text after "//" in field 13, or null
  void* block;          // operand block of the type, owned
};

// Operand blocks. Each slot holds an owned text unless it is an int32. The
// comment on each slot names the line field it comes from.
struct PrgVarBlock {      // types 0 and 15
  char* setting[5];       // f7 .. f11
};
struct PrgLineBlock {     // type 1
  char* x1;               // f7
  char* y1;               // f8
  char* x2;               // f9
  char* y2;               // f10
};
struct PrgPointBlock {    // type 2
  char* x;                // f7
  char* y;                // f8
};
struct PrgCircleBlock {   // type 3
  char* cx;               // f7
  char* cy;               // f8
  char* r;                // f9
};
struct PrgArcBlock {      // type 4
  char* cx;               // f7
  char* cy;               // f8
  char* r;                // f9
  char* start;            // f10
  char* end;              // f11
};
struct PrgTextBlock {     // type 5
  char* x;                // f7
  char* y;                // f8
  char* valueA;           // f10
  char* valueB;           // f9
  char* valueC;           // f5
  char* valueD;           // f3
  char text[BXR_PRG_TEXT_SIZE];  // f11, at most 1023 bytes
};
struct PrgRectBlock {     // types 6 and 7
  int32_t type;           // the command type
  char* x1;               // f7
  char* y1;               // f8
  char* x2;               // f9
  char* y2;               // f10
  char* corner;           // f5: corner style
  char* size;             // f11: corner size
};
struct PrgCopyBlock {     // types 8 and 13
  int32_t mirror;         // f3 as integer
  char* count;            // f5
  char* dx;               // f7
  char* dy;               // f8
  char* angle;            // f9
  char* first;            // f10: first command (1-based)
  char* last;             // f11: last command (1-based)
};
struct PrgSetBlock {      // type 9
  int32_t mirror;         // f5 as integer
  char* x;                // f7
  char* y;                // f8
  char* angle;            // f9
  char* referVar;         // f10: "W" and the reference variable's ID
  char* view;             // f11: view number
};
struct PrgCondBlock {     // type 10
  char* condition;        // f7
  char* trueGoto;         // f3
  char* falseGoto;        // f4
  char* true1;            // f8
  char* true2;            // f9
  char* false1;           // f10
  char* false2;           // f11
};
struct PrgEllipseBlock {  // type 11
  char* cx;               // f7
  char* cy;               // f8
  char* rx;               // f9
  char* ry;               // f10
  char* angle;            // f5: rotation of the x axis
};
struct PrgEllArcBlock {   // type 12
  char* cx;               // f7
  char* cy;               // f8
  char* rx;               // f9
  char* ry;               // f10
  char* angle;            // f5
  char* start;            // f11
  char* end;              // f12
};
// Type 14: the block is a ProgramMessage (bxrdata.h): beep flag and colour
// (0 in the command), a zeroed 1024-byte text, then the format (f7) and the
// four arguments (f8 .. f11).
typedef ProgramMessage PrgMsgBlock;
struct PrgExBlock {       // extended commands (type above 15 or below 0)
  char* reserved[2];      // always null
  char* operand[9];       // f3, f4, f5, f7, f8, f9, f10, f11, f12
};

// One command of a single element given as numbers
// (bxrPrgAppendElementRecords): the command is the one the setter of its
// type makes from the line "<index>,<type>,<lineType>,<colour>,<f5>,0,<operands>"
// with every real printed "%f"; f5 is the rotation printed for ellipses
// and elliptic arcs, "0" for the other types. Operands by type: line
// x1 y1 x2 y2; point x y; circle cx cy r; arc cx cy r start end; ellipse
// cx cy rx ry; elliptic arc cx cy rx ry start end.
struct BxrPrgElementRecord {
  int32_t type;           // BXR_PRG_LINE, _POINT, _CIRCLE, _ARC, _ELLIPSE or _ELLARC
  int32_t lineType;
  int32_t colour;
  int32_t reserved;       // 0
  double rotation;
  double operands[6];
};

// A drawing program.
struct bxrprg {
  int32_t loaded;         // 1 once the start marker was read (or a command added)
  int32_t callerWord;     // 0 from the core; the editor keeps its own value here
  int32_t count;          // number of commands
  PrgCmd* cmds;           // count records
  bxrlist exCmdList;      // payloads: malloc'ed int32 indexes of extended commands
};

// One comparison of a condition.
struct ConditionComp {
  char* text;             // owned
  int32_t op;             // 0 none, 1 "=", 2 "<>", 3 ">", 4 ">=", 5 "<", 6 "<="
  char* left;             // owned
  char* right;            // owned
  double leftValue;
  double rightValue;
  int32_t result;         // -1 true, 0 false
};

// Working record of a condition: "a OR b", "a AND b" or one comparison.
struct Conditions {
  char* source;           // owned
  ConditionComp comp[3];  // first half, second half, single comparison
  int32_t joiner;         // 0 single, 1 OR, 2 AND
  int32_t result;         // -1 true, 0 false
};

// ---- Element store ----------------------------------------------------------------

// Attributes the adders take.
struct EleAttr {
  int32_t colour;
  int32_t lineType;
  int32_t attr1;
  int32_t attr2;
  int32_t commAttrCode;   // 0: the group of the draw data that owns the store
};

// Payloads (angles in degrees, counter-clockwise from the positive x axis).
struct lineEle {
  double x1, y1, x2, y2;
};
struct pointEle {
  double x, y;
};
struct circleEle {
  double cx, cy, r;
};
struct arcEle {
  double cx, cy, r;
  double start, end;      // normalised into [0, 360) when added
};
struct ellcirEle {
  double cx, cy, rx, ry;
  double angle;           // rotation of the x axis
};
struct ellarcEle {
  double cx, cy, rx, ry;
  double angle;
  double start, end;      // polar angles in the ellipse's axes, [0, 360)
};
struct textEle {
  double x, y;            // insertion point
  double valueA, valueB, valueC, valueD;
  char text[BXR_PRG_TEXT_SIZE];
};

// Out record of bxrGetRectDataByPrg.
struct bxrRectData {
  int32_t type;           // 6 chamfered, 7 rounded corners
  int32_t corner;         // corner style, truncated
  double x1, y1, x2, y2;
  double size;            // corner size
};

// One element of a store.
struct EleRecord {
  int32_t index;          // own position
  int32_t type;           // BXR_ELE_*
  int32_t prgRow;         // command that produced it
  int32_t status;         // kept for the draw view (selection)
  int32_t mark;           // scratch mark of walkers
  int32_t colour;
  int32_t lineType;
  int32_t attr1;
  int32_t attr2;
  int32_t commAttrCode;
  void* payload;          // owned; made by the adders only
};

// The elements of one drawing.
struct EleData {
  int32_t built;          // 1 once a program with commands ran (or a merge filled it)
  int32_t count;
  int32_t startShow;      // first element of the show chain
  int32_t* nextShow;      // count entries; entry i is i + 1 when appended
  double maxX, maxY, minX, minY;  // extents; start at 0, so they hold (0, 0)
  bxrTranslate place;     // placement used by copies, set commands and merges
  BxrDist dist;           // distance measuring
  EleRecord* eles;        // count records
};

}  // extern "C"

// Operands a record of the type carries (-1 for a type no record has), and
// whether its rotation is printed in field 5.
inline int bxrPrgRecordOperands(int type) {
  switch (type) {
    case BXR_PRG_LINE: return 4;
    case BXR_PRG_POINT: return 2;
    case BXR_PRG_CIRCLE: return 3;
    case BXR_PRG_ARC: return 5;
    case BXR_PRG_ELLIPSE: return 4;
    case BXR_PRG_ELLARC: return 6;
    default: return -1;
  }
}
inline bool bxrPrgRecordHasRotation(int type) {
  return type == BXR_PRG_ELLIPSE || type == BXR_PRG_ELLARC;
}

// ---- Layout ---------------------------------------------------------------------

BXR_ASSERT_SIZE(PrgCmd, 80, 48);
BXR_ASSERT_LAYOUT(PrgCmd, firstEle, 8, 8);
BXR_ASSERT_LAYOUT(PrgCmd, eleCount, 12, 12);
BXR_ASSERT_LAYOUT(PrgCmd, ownIndex, 16, 16);
BXR_ASSERT_LAYOUT(PrgCmd, colour, 24, 20);
BXR_ASSERT_LAYOUT(PrgCmd, lineType, 32, 24);
BXR_ASSERT_LAYOUT(PrgCmd, spare1, 40, 28);
BXR_ASSERT_LAYOUT(PrgCmd, spare2, 48, 32);
BXR_ASSERT_LAYOUT(PrgCmd, gotoText, 56, 36);
BXR_ASSERT_LAYOUT(PrgCmd, comment, 64, 40);
BXR_ASSERT_LAYOUT(PrgCmd, block, 72, 44);

BXR_ASSERT_SIZE(PrgVarBlock, 40, 20);
BXR_ASSERT_SIZE(PrgLineBlock, 32, 16);
BXR_ASSERT_SIZE(PrgPointBlock, 16, 8);
BXR_ASSERT_SIZE(PrgCircleBlock, 24, 12);
BXR_ASSERT_SIZE(PrgArcBlock, 40, 20);
BXR_ASSERT_SIZE(PrgTextBlock, 1072, 1048);
BXR_ASSERT_LAYOUT(PrgTextBlock, valueA, 16, 8);
BXR_ASSERT_LAYOUT(PrgTextBlock, valueB, 24, 12);
BXR_ASSERT_LAYOUT(PrgTextBlock, valueC, 32, 16);
BXR_ASSERT_LAYOUT(PrgTextBlock, valueD, 40, 20);
BXR_ASSERT_LAYOUT(PrgTextBlock, text, 48, 24);
BXR_ASSERT_SIZE(PrgRectBlock, 56, 28);
BXR_ASSERT_LAYOUT(PrgRectBlock, x1, 8, 4);
BXR_ASSERT_LAYOUT(PrgRectBlock, corner, 40, 20);
BXR_ASSERT_LAYOUT(PrgRectBlock, size, 48, 24);
BXR_ASSERT_SIZE(PrgCopyBlock, 56, 28);
BXR_ASSERT_LAYOUT(PrgCopyBlock, count, 8, 4);
BXR_ASSERT_LAYOUT(PrgCopyBlock, last, 48, 24);
BXR_ASSERT_SIZE(PrgSetBlock, 48, 24);
BXR_ASSERT_LAYOUT(PrgSetBlock, x, 8, 4);
BXR_ASSERT_LAYOUT(PrgSetBlock, view, 40, 20);
BXR_ASSERT_SIZE(PrgCondBlock, 56, 28);
BXR_ASSERT_SIZE(PrgEllipseBlock, 40, 20);
BXR_ASSERT_SIZE(PrgEllArcBlock, 56, 28);
BXR_ASSERT_SIZE(PrgExBlock, 88, 44);
BXR_ASSERT_LAYOUT(PrgExBlock, operand, 16, 8);

BXR_ASSERT_SIZE(BxrPrgElementRecord, 72, 72);
BXR_ASSERT_LAYOUT(BxrPrgElementRecord, rotation, 16, 16);
BXR_ASSERT_LAYOUT(BxrPrgElementRecord, operands, 24, 24);

BXR_ASSERT_SIZE(bxrprg, 56, 32);
BXR_ASSERT_LAYOUT(bxrprg, callerWord, 4, 4);
BXR_ASSERT_LAYOUT(bxrprg, count, 8, 8);
BXR_ASSERT_LAYOUT(bxrprg, cmds, 16, 12);
BXR_ASSERT_LAYOUT(bxrprg, exCmdList, 24, 16);

BXR_ASSERT_SIZE(ConditionComp, 56, 40);
BXR_ASSERT_LAYOUT(ConditionComp, op, 8, 4);
BXR_ASSERT_LAYOUT(ConditionComp, left, 16, 8);
BXR_ASSERT_LAYOUT(ConditionComp, right, 24, 12);
BXR_ASSERT_LAYOUT(ConditionComp, leftValue, 32, 16);
BXR_ASSERT_LAYOUT(ConditionComp, rightValue, 40, 24);
BXR_ASSERT_LAYOUT(ConditionComp, result, 48, 32);
BXR_ASSERT_SIZE(Conditions, 184, 136);
BXR_ASSERT_LAYOUT(Conditions, comp, 8, 8);
BXR_ASSERT_LAYOUT(Conditions, joiner, 176, 128);
BXR_ASSERT_LAYOUT(Conditions, result, 180, 132);

BXR_ASSERT_SIZE(EleAttr, 20, 20);
BXR_ASSERT_LAYOUT(EleAttr, commAttrCode, 16, 16);
BXR_ASSERT_SIZE(lineEle, 32, 32);
BXR_ASSERT_SIZE(pointEle, 16, 16);
BXR_ASSERT_SIZE(circleEle, 24, 24);
BXR_ASSERT_SIZE(arcEle, 40, 40);
BXR_ASSERT_SIZE(ellcirEle, 40, 40);
BXR_ASSERT_SIZE(ellarcEle, 56, 56);
BXR_ASSERT_SIZE(textEle, 1072, 1072);
BXR_ASSERT_LAYOUT(textEle, text, 48, 48);

BXR_ASSERT_SIZE(bxrRectData, 48, 48);
BXR_ASSERT_LAYOUT(bxrRectData, corner, 4, 4);
BXR_ASSERT_LAYOUT(bxrRectData, x1, 8, 8);
BXR_ASSERT_LAYOUT(bxrRectData, size, 40, 40);

BXR_ASSERT_SIZE(EleRecord, 48, 44);
BXR_ASSERT_LAYOUT(EleRecord, prgRow, 8, 8);
BXR_ASSERT_LAYOUT(EleRecord, mark, 16, 16);
BXR_ASSERT_LAYOUT(EleRecord, colour, 20, 20);
BXR_ASSERT_LAYOUT(EleRecord, commAttrCode, 36, 36);
BXR_ASSERT_LAYOUT(EleRecord, payload, 40, 40);

BXR_ASSERT_SIZE(EleData, 168, 160);
BXR_ASSERT_LAYOUT(EleData, startShow, 8, 8);
BXR_ASSERT_LAYOUT(EleData, nextShow, 16, 12);
BXR_ASSERT_LAYOUT(EleData, maxX, 24, 16);
BXR_ASSERT_LAYOUT(EleData, minY, 48, 40);
BXR_ASSERT_LAYOUT(EleData, place, 56, 48);
BXR_ASSERT_LAYOUT(EleData, dist, 104, 96);
BXR_ASSERT_LAYOUT(EleData, eles, 160, 152);

// ---- Bounds -----------------------------------------------------------------------
// Most commands a program holds and most elements a store holds; appending
// beyond them fails like an exhausted heap (the array sizes stay far below
// what a 32-bit size can express).
constexpr int kBxrMaxPrgCommands = 1 << 20;
constexpr int kBxrMaxElements = 1 << 24;

// The work of one run of a program: every executed command, every pass of a
// copy or loop, every copied or looped element counts as one step, and every
// element the run appends counts against the element budget.
namespace bxr {

struct RunLimits {
  int64_t maxSteps;     // steps of one outermost run, nested runs included
  int64_t maxElements;  // elements appended by one outermost run
  int maxDepth;         // runs nested through set commands, the outermost one included
};
constexpr RunLimits kDefaultRunLimits = {int64_t{1} << 20, int64_t{1} << 18, 4};

}  // namespace bxr

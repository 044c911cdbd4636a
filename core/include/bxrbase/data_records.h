// Records of the parts data core that other modules read and change by field:
// the data context, the parts data read from a family's data file (variables,
// question data, parts rows and their cells), the draw data and the current
// data of a drawing. The data editor, the 3D library and the maintenance tool
// reach into these records directly, so the order and width of every field is
// fixed; the static_asserts at the end pin them for x64 and x86.
//
// Conventions: integers are 32-bit signed; "text" fields are zero-ended
// multibyte strings allocated by the core (malloc family, released with
// bxr_free) and released only by the free operations below; counts and
// indexes are 0-based. A record is all zero after its free operation, and an
// all-zero record is valid and empty.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bxrbase/list_records.h"
#include "bxrbase/data.h"

struct bxrprg;          // drawing program (programs/)
struct EleData;         // element store (programs/)
struct bxrcurrentdb;

extern "C" {
// One choice of a question or of a cell: "value|model title|!!" then the
// description between apostrophes.
struct QuestionEntry {
  int32_t number;        // numeric tag of the choice (0 unless given)
  int32_t noShow;        // 1 when the third "|" field begins with "!!"
  char* rawText;         // the choice text as stored
  char* value;           // the value
  char* modelTitle;      // text used in model names instead of the value
  char* description;     // the text between apostrophes
};

// Views 0 to 7 in which a part can be drawn.
struct ViewList {
  int32_t currentView;   // the view to draw; -1 when none
  int32_t viewFlags[8];  // 1 for each available view
  char viewDigits[12];   // the digits as read, e.g. "013" (at most 11)
};

// Allowed values, limits and current answer of a variable.
struct QuestionData {
  int32_t noResetStatus;   // keep the answer when the parts row changes
  int32_t entryCount;      // number of entries
  int32_t unitStepMode;    // nonzero: values step by stepText
  double cachedMax;        // last evaluated maximum
  double cachedMin;        // last evaluated minimum
  char* stepText;          // step value when unitStepMode is on
  QuestionEntry current;   // the answer chosen (rawText: what was entered)
  char* rawText;           // the whole "[CUSTOM]" text of the variable
  char* maxExpr;           // expression of the upper limit
  char* minExpr;           // expression of the lower limit
  char* maxOperator;       // "<" when the maximum is exclusive; null: "<="
  char* minOperator;       // ">" when the minimum is exclusive; null: ">="
  QuestionEntry* entries;  // entryCount records plus one spare
};

// One variable of the family.
struct VarData {
  int32_t type;            // 0 numeric, 1 choice list, 2 choice list selecting the program section
  int32_t id;              // unique ID; expressions name it W<id>
  int32_t mode;            // bit 0: free input allowed; bit 1: choices present
  int32_t visible;         // 1 when shown
  int32_t opShowIndex;     // line in the operation panel; -1 when not placed
  int32_t referStatus;     // 1 when the value comes from a child part
  int32_t referPartsID;    // data ID (catalog ID) of that child part
  int32_t referVarID;      // variable ID in the child; -1 for none
  int32_t referListMode;   // 1: the choices are the child's parts rows
  char* unitFormat;        // number format sample, e.g. "0.01"
  char* reservedText;      // stored and written back, always empty
  char* name;              // name used in programs and templates
  char* title;             // shown to the user; empty: the name is shown
  char* prefix;            // put before the value in model names
  char* suffix;            // put after the value in model names
  char* calcFunc;          // expression that computes the value
  char* attentionMsg;      // message shown with the variable
  QuestionData question;   // allowed values, limits, current answer
};

// The cell of one variable in one parts row.
struct OriginalData {
  QuestionEntry value;     // the cell's value (raw text: the text before any ";")
  int32_t customCount;     // number of per-row choices
  QuestionEntry* custom;   // the per-row choices
  int32_t referDataID;     // parts ID of the child row this row uses
};

// Row settings from "[PARTS_SET]".
struct PartsDataAttr {
  int32_t invisible;       // 1 when the row is hidden
  int32_t partsID;         // unique ID of the row, kept across edits
  char* sectionName;       // name part of the row's program sections
  char* section3DName;     // name part of the row's 3D section
  ViewList views;          // the row's own views; digits blank: default views
  char* thirdField;        // third "[PARTS_SET]" field, written back
};

// One row of the size table.
struct PartsRow {
  char* partsName;         // first column
  PartsDataAttr attr;      // row settings
  OriginalData* cells;     // one per variable, plus one spare
};

// One ready-made 3D file of the family.
struct DataInfo3D {
  char partsName[1024];
  char krid[1024];
  char baseFileName[1024];
  char fileExtension[1024];
};

// Parts data of a family.
struct bxrdata {
  int32_t loaded;          // 1 once a "[DATA]" line was read (or the editor created data)
  int32_t highestPartsID;  // largest parts ID seen; source of new IDs
  int32_t reserved;        // 0; the editor keeps its changed flag here
  int32_t varCount;        // number of VarData records
  int32_t rowCount;        // number of PartsRow records
  int32_t currentRow;      // parts row used for new draw data and current values
  char* makerName;         // maker of the family
  char* productName;       // product (item) name
  char dataFilePath[1024]; // file the record was read from
  char sectionName[1024];  // program section name of the row last drawn
  char* modelTemplate;     // the "I=" template
  ViewList defaultViews;   // the "L=" views
  VarData* vars;           // varCount records
  PartsRow* rows;          // rowCount records plus one spare
  int32_t info3DCount;     // number of DataInfo3D entries
  DataInfo3D* info3D;      // entries of a 3D info file
};

// Value of one variable in a current data.
struct CurrentDataCell {
  int32_t show;            // 1 when the program asked to show the variable
  int32_t varID;           // copied from the variable
  QuestionEntry entry;     // value: the variable's current value text (owned texts)
  char* name;              // borrowed from the variable
  char* calcFunc;          // borrowed from the variable (or the referred child variable)
};

// Program variable "name=expression" of a drawing program; three owned texts.
struct ProgramVar {
  char* name;
  char* expr;
  char* value;
};

// A message command the program executed.
struct ProgramMessage {
  int32_t beep;            // 1: beep
  int32_t colour;          // colour number
  char text[1024];         // the message as last formatted
  char* format;            // borrowed from the program command
  char* args[4];           // borrowed from the program command
};

// Evaluated values of one drawing.
struct bxrcurrentdata {
  int32_t cellCount;       // equals the variable count when filled
  int32_t prgVarCount;
  int32_t prgMsgCount;
  CurrentDataCell* cells;  // cellCount cells plus one spare
  ProgramVar* prgVars;
  ProgramMessage* prgMsgs;
};

// One drawing of a data context.
struct DrawData {
  uint64_t id;             // key in the draw data list
  int32_t stamp;           // 1 + a 15-bit random value, set at creation
  int32_t reserved;        // 0
  int32_t partsRow;        // row the drawing is for
  int32_t view;            // view 0 to 7
  bxrcurrentdata current;  // evaluated values of the variables
  bxrprg* program;         // drawing program
  EleData* elements;       // element store
  bxrcurrentdb* owner;     // context the draw data belongs to
};

// Everything the core knows about one part family.
struct bxrcurrentdb {
  int32_t key;             // data ID (catalog ID); 0 when never loaded
  bxrdata data;            // the parts data
  DrawData* currentDraw;   // draw data the operations work on; null when none
  bxrlist drawList;        // the context's DrawData, owned through the list
  bxrlist childList;       // child contexts (bxrcurrentdb), owned through the list
};

}  // extern "C"

// ---- Layout -------------------------------------------------------------------
#define BXR_ASSERT_LAYOUT(type, field, x64, x86) \
  static_assert(offsetof(type, field) == BXR_LAYOUT_PICK(x64, x86), #type "." #field)
#if defined(_WIN64) || !defined(_WIN32)
#define BXR_LAYOUT_PICK(x64, x86) (x64)
#else
#define BXR_LAYOUT_PICK(x64, x86) (x86)
#endif
#define BXR_ASSERT_SIZE(type, x64, x86) \
  static_assert(sizeof(type) == BXR_LAYOUT_PICK(x64, x86), "sizeof " #type)

BXR_ASSERT_SIZE(QuestionEntry, 40, 24);
BXR_ASSERT_LAYOUT(QuestionEntry, rawText, 8, 8);
BXR_ASSERT_LAYOUT(QuestionEntry, value, 16, 12);
BXR_ASSERT_LAYOUT(QuestionEntry, modelTitle, 24, 16);
BXR_ASSERT_LAYOUT(QuestionEntry, description, 32, 20);

BXR_ASSERT_SIZE(ViewList, 48, 48);
BXR_ASSERT_LAYOUT(ViewList, viewFlags, 4, 4);
BXR_ASSERT_LAYOUT(ViewList, viewDigits, 36, 36);

BXR_ASSERT_SIZE(QuestionData, 128, 88);
BXR_ASSERT_LAYOUT(QuestionData, entryCount, 4, 4);
BXR_ASSERT_LAYOUT(QuestionData, unitStepMode, 8, 8);
BXR_ASSERT_LAYOUT(QuestionData, cachedMax, 16, 16);
BXR_ASSERT_LAYOUT(QuestionData, cachedMin, 24, 24);
BXR_ASSERT_LAYOUT(QuestionData, stepText, 32, 32);
BXR_ASSERT_LAYOUT(QuestionData, current, 40, 36);
BXR_ASSERT_LAYOUT(QuestionData, rawText, 80, 60);
BXR_ASSERT_LAYOUT(QuestionData, maxExpr, 88, 64);
BXR_ASSERT_LAYOUT(QuestionData, minExpr, 96, 68);
BXR_ASSERT_LAYOUT(QuestionData, maxOperator, 104, 72);
BXR_ASSERT_LAYOUT(QuestionData, minOperator, 112, 76);
BXR_ASSERT_LAYOUT(QuestionData, entries, 120, 80);

BXR_ASSERT_SIZE(VarData, 232, 160);
BXR_ASSERT_LAYOUT(VarData, opShowIndex, 16, 16);
BXR_ASSERT_LAYOUT(VarData, referStatus, 20, 20);
BXR_ASSERT_LAYOUT(VarData, referListMode, 32, 32);
BXR_ASSERT_LAYOUT(VarData, unitFormat, 40, 36);
BXR_ASSERT_LAYOUT(VarData, reservedText, 48, 40);
BXR_ASSERT_LAYOUT(VarData, name, 56, 44);
BXR_ASSERT_LAYOUT(VarData, title, 64, 48);
BXR_ASSERT_LAYOUT(VarData, prefix, 72, 52);
BXR_ASSERT_LAYOUT(VarData, suffix, 80, 56);
BXR_ASSERT_LAYOUT(VarData, calcFunc, 88, 60);
BXR_ASSERT_LAYOUT(VarData, attentionMsg, 96, 64);
BXR_ASSERT_LAYOUT(VarData, question, 104, 72);

BXR_ASSERT_SIZE(OriginalData, 64, 36);
BXR_ASSERT_LAYOUT(OriginalData, customCount, 40, 24);
BXR_ASSERT_LAYOUT(OriginalData, custom, 48, 28);
BXR_ASSERT_LAYOUT(OriginalData, referDataID, 56, 32);

BXR_ASSERT_SIZE(PartsDataAttr, 80, 68);
BXR_ASSERT_LAYOUT(PartsDataAttr, partsID, 4, 4);
BXR_ASSERT_LAYOUT(PartsDataAttr, sectionName, 8, 8);
BXR_ASSERT_LAYOUT(PartsDataAttr, section3DName, 16, 12);
BXR_ASSERT_LAYOUT(PartsDataAttr, views, 24, 16);
BXR_ASSERT_LAYOUT(PartsDataAttr, thirdField, 72, 64);

BXR_ASSERT_SIZE(PartsRow, 96, 76);
BXR_ASSERT_LAYOUT(PartsRow, attr, 8, 4);
BXR_ASSERT_LAYOUT(PartsRow, cells, 88, 72);

BXR_ASSERT_SIZE(DataInfo3D, 4096, 4096);
BXR_ASSERT_LAYOUT(DataInfo3D, krid, 1024, 1024);
BXR_ASSERT_LAYOUT(DataInfo3D, baseFileName, 2048, 2048);
BXR_ASSERT_LAYOUT(DataInfo3D, fileExtension, 3072, 3072);

BXR_ASSERT_SIZE(bxrdata, 2176, 2148);
BXR_ASSERT_LAYOUT(bxrdata, reserved, 8, 8);
BXR_ASSERT_LAYOUT(bxrdata, varCount, 12, 12);
BXR_ASSERT_LAYOUT(bxrdata, rowCount, 16, 16);
BXR_ASSERT_LAYOUT(bxrdata, currentRow, 20, 20);
BXR_ASSERT_LAYOUT(bxrdata, makerName, 24, 24);
BXR_ASSERT_LAYOUT(bxrdata, productName, 32, 28);
BXR_ASSERT_LAYOUT(bxrdata, dataFilePath, 40, 32);
BXR_ASSERT_LAYOUT(bxrdata, sectionName, 1064, 1056);
BXR_ASSERT_LAYOUT(bxrdata, modelTemplate, 2088, 2080);
BXR_ASSERT_LAYOUT(bxrdata, defaultViews, 2096, 2084);
BXR_ASSERT_LAYOUT(bxrdata, vars, 2144, 2132);
BXR_ASSERT_LAYOUT(bxrdata, rows, 2152, 2136);
BXR_ASSERT_LAYOUT(bxrdata, info3DCount, 2160, 2140);
BXR_ASSERT_LAYOUT(bxrdata, info3D, 2168, 2144);

BXR_ASSERT_SIZE(CurrentDataCell, 64, 40);
BXR_ASSERT_LAYOUT(CurrentDataCell, varID, 4, 4);
BXR_ASSERT_LAYOUT(CurrentDataCell, entry, 8, 8);
BXR_ASSERT_LAYOUT(CurrentDataCell, name, 48, 32);
BXR_ASSERT_LAYOUT(CurrentDataCell, calcFunc, 56, 36);

BXR_ASSERT_SIZE(ProgramVar, 24, 12);
BXR_ASSERT_SIZE(ProgramMessage, 1072, 1052);
BXR_ASSERT_LAYOUT(ProgramMessage, colour, 4, 4);
BXR_ASSERT_LAYOUT(ProgramMessage, text, 8, 8);
BXR_ASSERT_LAYOUT(ProgramMessage, format, 1032, 1032);
BXR_ASSERT_LAYOUT(ProgramMessage, args, 1040, 1036);

BXR_ASSERT_SIZE(bxrcurrentdata, 40, 24);
BXR_ASSERT_LAYOUT(bxrcurrentdata, prgVarCount, 4, 4);
BXR_ASSERT_LAYOUT(bxrcurrentdata, prgMsgCount, 8, 8);
BXR_ASSERT_LAYOUT(bxrcurrentdata, cells, 16, 12);
BXR_ASSERT_LAYOUT(bxrcurrentdata, prgVars, 24, 16);
BXR_ASSERT_LAYOUT(bxrcurrentdata, prgMsgs, 32, 20);

BXR_ASSERT_SIZE(DrawData, 88, 64);
BXR_ASSERT_LAYOUT(DrawData, stamp, 8, 8);
BXR_ASSERT_LAYOUT(DrawData, reserved, 12, 12);
BXR_ASSERT_LAYOUT(DrawData, partsRow, 16, 16);
BXR_ASSERT_LAYOUT(DrawData, view, 20, 20);
BXR_ASSERT_LAYOUT(DrawData, current, 24, 24);
BXR_ASSERT_LAYOUT(DrawData, program, 64, 48);
BXR_ASSERT_LAYOUT(DrawData, elements, 72, 52);
BXR_ASSERT_LAYOUT(DrawData, owner, 80, 56);

BXR_ASSERT_SIZE(bxrcurrentdb, 2256, 2188);
BXR_ASSERT_LAYOUT(bxrcurrentdb, data, 8, 4);
BXR_ASSERT_LAYOUT(bxrcurrentdb, currentDraw, 2184, 2152);
BXR_ASSERT_LAYOUT(bxrcurrentdb, drawList, 2192, 2156);
BXR_ASSERT_LAYOUT(bxrcurrentdb, childList, 2224, 2172);

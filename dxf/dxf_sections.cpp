// The fixed sections of a written DXF file: HEADER, TABLES, BLOCKS and
// OBJECTS. Only the frame, the handle seed and the groups vary.
#include <cmath>
#include <cstdio>
#include <string>

#include "dxf_settings.h"
#include "dxf_writer.h"

namespace krdxf {

// Takes the next handle, writes it in hexadecimal under the given group code and returns it, so a
// caller can keep the value for later references.
uint32_t WriteHandlePair(DxfStream& out, DxfHandles& handles, std::string_view code) {
  const uint32_t handle = handles.Next();
  out.Hex(code, handle);
  return handle;
}

void BeginSection(DxfStream& out, const char* name) {
  out.Pair("  0", "SECTION");
  out.Pair("  2", name);
}

void EndSection(DxfStream& out) { out.Pair("  0", "ENDSEC"); }

// The extents come from the plan's frame with z fixed at 0, and $HANDSEED is taken from the plan
// rather than from a DxfHandles counter, since the header receives none.
void WriteHeader(DxfStream& out, const DxfPlan& plan) {
  BeginSection(out, "HEADER");
  out.Pair("  9", "$ACADVER");
  out.Pair("  1", "AC1012");
  out.Pair("  9", "$DWGCODEPAGE");
  out.Pair("  3", plan.code_page.c_str());
  out.Pair("  9", "$EXTMIN");
  out.Real(" 10", plan.frame.x0);
  out.Real(" 20", plan.frame.y0);
  out.Pair(" 30", "0.0");
  out.Pair("  9", "$EXTMAX");
  out.Real(" 10", plan.frame.x1);
  out.Real(" 20", plan.frame.y1);
  out.Pair(" 30", "0.0");
  out.Pair("  9", "$LTSCALE");
  out.Pair(" 40", "1.0");
  out.Pair("  9", "$HANDLING");
  out.Pair(" 70", "     1");
  out.Pair("  9", "$HANDSEED");
  out.Hex("  5", plan.hand_seed);
  EndSection(out);
}

namespace {

// One line type of the built-in table: only the first dash_count of the six dashes are used, a
// positive length is a drawn stroke, a negative one a gap and 0.0 a dot.
struct LineTypeRecord {
  const char* name;
  const char* description;
  int dash_count;
  double dashes[6];
};

// These line types are written into every file; DxfLineTypeHasRecord looks names up in this same
// table, so a name added here is both written and reported as having a record.
const LineTypeRecord kLineTypes[] = {
    {"CONTINUOUS", "Solid line", 0, {}},
    {"CENTER", "center____ _ ____ _ ____ _ ____ _ ____ _ ____ _ ____", 4,
     {1.25, -0.25, 0.25, -0.25}},
    {"CENTER2", "center2___ _ ___ _ ___ _ ___ _ ___ _ ___ _ ___", 4, {0.75, -0.25, 0.25, -0.25}},
    {"CENTERX2", "centerx2______  __  ______  __  ______  __  ______", 4,
     {1.75, -0.5, 0.5, -0.5}},
    {"DASHED", "dashed__ __ __ __ __ __ __ __ __ __ __ __ __", 2, {1.0, -0.35}},
    {"DASHED2", "dashed2_ _ _ _ _ _ _ _ _ _ _", 2, {0.75, -0.35}},
    {"DASHEDX2", "dashedx2____  ____  ____  ____  ____  ____", 2, {1.5, -0.5}},
    {"HIDDEN", "hidden__ __ __ __ __ __ __ __ __ __ __ __ __", 2, {1.0, -0.35}},
    {"HIDDEN2", "hidden2_ _ _ _ _ _ _ _ _ _ _", 2, {0.75, -0.35}},
    {"HIDDENX2", "hiddenx2____  ____  ____  ____  ____  ____", 2, {1.5, -0.5}},
    {"DIVIDE", "divide____ . . ____ . . ____ . . ____ . . ____", 6,
     {0.75, -0.35, 0.0, -0.35, 0.0, -0.35}},
    {"DIVIDE2", "divide2__ . . __ . . __ . . __ . . __ . . __ . . __", 6,
     {0.5, -0.25, 0.0, -0.25, 0.0, -0.25}},
    {"DIVIDEX2", "dividex2__ . . __ . . __ . . __ . . __ . . __ . . __", 6,
     {1.5, -0.5, 0.0, -0.5, 0.0, -0.5}},
    {"PHANTOM", "phantom____ . . ____ . . ____ . . ____ . . ____", 6,
     {0.75, -0.35, 0.35, -0.35, 0.35, -0.35}},
    {"PHANTOM2", "phantom2__ . . __ . . __ . . __ . . __ . . __ . . __", 6,
     {0.5, -0.25, 0.25, -0.25, 0.25, -0.25}},
    {"PHANTOMX2", "phantomx2__ . . __ . . __ . . __ . . __ . . __ . . __", 6,
     {1.5, -0.5, 0.5, -0.5, 0.5, -0.5}},
};

// Each table header takes one handle before its subclass marker, and count goes into group 70
// exactly as given.
void BeginTable(DxfStream& out, DxfHandles& handles, const char* name, const char* count) {
  out.Pair("  0", "TABLE");
  out.Pair("  2", name);
  WriteHandlePair(out, handles);
  out.Pair("100", "AcDbSymbolTable");
  out.Pair(" 70", count);
}

void EndTable(DxfStream& out) { out.Pair("  0", "ENDTAB"); }

// Each record takes one handle, written under handle_code; DIMSTYLE passes 105 because records of
// that table carry their handle under that code in DXF.
void BeginRecord(DxfStream& out, DxfHandles& handles, const char* type, const char* class_name,
                 const char* handle_code = "  5") {
  out.Pair("  0", type);
  WriteHandlePair(out, handles, handle_code);
  out.Pair("100", "AcDbSymbolTableRecord");
  out.Pair("100", class_name);
}

// Writes the single *ACTIVE viewport centred on the frame: a frame from (0,0) to (200,100) gives
// the centre (100,50) and a view height of 200, the larger side, so the whole frame fits whichever
// way it is longer.
void WriteViewports(DxfStream& out, DxfHandles& handles, const DxfFrame& f) {
  BeginTable(out, handles, "VPORT", "   0");
  BeginRecord(out, handles, "VPORT", "AcDbViewportTableRecord");
  out.Pair("  2", "*ACTIVE");
  out.Pair(" 70", "    0");
  out.Pair(" 10", "0.0");
  out.Pair(" 20", "0.0");
  out.Pair(" 11", "1.0");
  out.Pair(" 21", "1.0");
  out.Real(" 12", (f.x0 + f.x1) * 0.5);
  out.Real(" 22", (f.y0 + f.y1) * 0.5);
  out.Pair(" 13", "0.0");
  out.Pair(" 23", "0.0");
  out.Pair(" 14", "1.0");
  out.Pair(" 24", "1.0");
  out.Pair(" 15", "0.0");
  out.Pair(" 25", "0.0");
  out.Pair(" 16", "0.0");
  out.Pair(" 26", "0.0");
  out.Pair(" 36", "1.0");
  out.Pair(" 17", "0.0");
  out.Pair(" 27", "0.0");
  out.Pair(" 37", "0.0");
  // fabs keeps both sides positive whichever order the frame corners come in.
  const double w = std::fabs(f.x1 - f.x0), h = std::fabs(f.y1 - f.y0);
  out.Real(" 40", w > h ? w : h);
  out.Pair(" 41", "1.0");
  out.Pair(" 42", "1.0");
  out.Pair(" 43", "0.0");
  out.Pair(" 44", "0.0");
  out.Pair(" 50", "0.0");
  out.Pair(" 51", "0.0");
  for (const char* code : {" 71", " 72", " 73", " 74", " 75", " 76", " 77", " 78"})
    out.Pair(code, "   0");
  EndTable(out);
}

// Group 40 is the sum of the absolute dash values; for CENTER, 1.25 + 0.25 + 0.25 + 0.25 gives
// 2.0. Every dash is followed by a 74 of 0, meaning no embedded shape or text.
void WriteLineType(DxfStream& out, DxfHandles& handles, const LineTypeRecord& lt) {
  BeginRecord(out, handles, "LTYPE", "AcDbLinetypeTableRecord");
  out.Pair("  2", lt.name);
  out.Pair(" 70", "    0");
  out.Pair("  3", lt.description);
  out.Pair(" 72", "   65");
  out.Int(" 73", lt.dash_count);
  double total = 0.0;
  for (int i = 0; i < lt.dash_count; ++i) total += std::fabs(lt.dashes[i]);
  out.Real(" 40", total);
  for (int i = 0; i < lt.dash_count; ++i) {
    out.Real(" 49", lt.dashes[i]);
    out.Pair(" 74", "     0");
  }
}

// BYBLOCK and BYLAYER come first as empty patterns, then the built-in table, then the plan's extra
// names, all drawing handles in that order from the same counter.
void WriteLineTypes(DxfStream& out, DxfHandles& handles,
                    const std::vector<std::string>& extra_line_types) {
  BeginTable(out, handles, "LTYPE", "   5");
  for (const char* name : {"BYBLOCK", "BYLAYER"}) {
    BeginRecord(out, handles, "LTYPE", "AcDbLinetypeTableRecord");
    out.Pair("  2", name);
    out.Pair(" 70", "     0");
    out.Pair("  3", "");
    out.Pair(" 72", "    65");
    out.Pair(" 73", "     0");
    out.Pair(" 40", "0.0");
  }
  for (const LineTypeRecord& lt : kLineTypes) WriteLineType(out, handles, lt);
  // A name of the settings that the table lacks: its pattern is unknown
  // here, so it is drawn solid, but entities keep their line type.
  for (const std::string& name : extra_line_types)
    WriteLineType(out, handles, {name.c_str(), "", 0, {}});
  EndTable(out);
}

// Each remaining table holds at most one fixed record, except VIEW and UCS, which stay empty, and
// BLOCK_RECORD, which names the two spaces WriteBlocks defines.
void WriteOtherTables(DxfStream& out, DxfHandles& handles) {
  BeginTable(out, handles, "LAYER", "    0");
  BeginRecord(out, handles, "LAYER", "AcDbLayerTableRecord");
  out.Pair("  2", "0");
  out.Pair(" 70", "     0");
  out.Pair(" 62", "     7");
  out.Pair("  6", "CONTINUOUS");
  EndTable(out);

  BeginTable(out, handles, "STYLE", "   0");
  BeginRecord(out, handles, "STYLE", "AcDbTextStyleTableRecord");
  out.Pair("  2", "KestrelFont");
  out.Pair(" 70", "    0");
  out.Pair(" 40", "0.0");
  out.Pair(" 41", "1.0");
  out.Pair(" 50", "0.0");
  out.Pair(" 71", "   0");
  out.Pair(" 42", "1.0");
  out.Pair("  3", "txt");
  out.Pair("  4", "BIGFONT");
  EndTable(out);

  BeginTable(out, handles, "VIEW", "     0");
  EndTable(out);
  BeginTable(out, handles, "UCS", "     0");
  EndTable(out);

  BeginTable(out, handles, "APPID", "     1");
  BeginRecord(out, handles, "APPID", "AcDbRegAppTableRecord");
  out.Pair("  2", "ACAD");
  out.Pair(" 70", "     0");
  EndTable(out);

  BeginTable(out, handles, "DIMSTYLE", "     1");
  BeginRecord(out, handles, "DIMSTYLE", "AcDbDimStyleTableRecord", "105");
  out.Pair("  2", "KestrelFont");
  out.Pair(" 70", "     0");
  EndTable(out);

  BeginTable(out, handles, "BLOCK_RECORD", "     0");
  for (const char* name : {"*MODEL_SPACE", "*PAPER_SPACE"}) {
    BeginRecord(out, handles, "BLOCK_RECORD", "AcDbBlockTableRecord");
    out.Pair("  2", name);
  }
  EndTable(out);
}

}  // namespace

// Gives the $DWGCODEPAGE value: codepage 932 yields ANSI_932, while 0 or a negative number falls
// back to ANSI_1252.
std::string DxfCodePageName(int codepage) {
  return "ANSI_" + std::to_string(codepage > 0 ? codepage : 1252);
}

// True for BYBLOCK, BYLAYER and each name of kLineTypes, ignoring case; these are the names
// WriteLineTypes writes by itself, and any other name has a record only through the plan's
// extra_line_types.
bool DxfLineTypeHasRecord(const char* name) {
  if (DxfNamesEqual(name, "BYBLOCK") || DxfNamesEqual(name, "BYLAYER")) return true;
  for (const LineTypeRecord& lt : kLineTypes)
    if (DxfNamesEqual(name, lt.name)) return true;
  return false;
}

// All tables draw handles from the same counter, so this order decides which handle each record
// receives.
void WriteTables(DxfStream& out, DxfHandles& handles, const DxfPlan& plan) {
  BeginSection(out, "TABLES");
  WriteViewports(out, handles, plan.frame);
  WriteLineTypes(out, handles, plan.extra_line_types);
  WriteOtherTables(out, handles);
  EndSection(out);
}

// Each block uses two handles, one for BLOCK and one for ENDBLK; name[1] tells *PAPER_SPACE from
// *MODEL_SPACE, and only the paper-space pair carries group 67 set to 1.
void WriteBlocks(DxfStream& out, DxfHandles& handles) {
  BeginSection(out, "BLOCKS");
  for (const char* name : {"*MODEL_SPACE", "*PAPER_SPACE"}) {
    const bool paper = name[1] == 'P';
    out.Pair("  0", "BLOCK");
    WriteHandlePair(out, handles);
    if (paper) out.Pair(" 67", "     1");
    out.Pair("100", "AcDbEntity");
    out.Pair("  8", "0");
    out.Pair("100", "AcDbBlockBegin");
    out.Pair("  2", name);
    out.Pair(" 70", "     0");
    out.Pair(" 10", "0.0");
    out.Pair(" 20", "0.0");
    out.Pair(" 30", "0.0");
    out.Pair("  3", name);
    out.Pair("  1", "");
    out.Pair("  0", "ENDBLK");
    WriteHandlePair(out, handles);
    if (paper) out.Pair(" 67", "     1");
    out.Pair("100", "AcDbEntity");
    out.Pair("  8", "0");
    out.Pair("100", "AcDbBlockEnd");
  }
  EndSection(out);
}

// References here are computed from h, the handle Peek reports before any is taken, so they hold
// only while Next issues h, h+1, h+2 and onwards in this order: root dictionary h, ACAD_MLINESTYLE
// dictionary h+1, STANDARD style h+2, ACAD_GROUP dictionary h+3, then one group each from h+4.
// With h at 0x40 the third group gets 0x46.
void WriteObjects(DxfStream& out, DxfHandles& handles, const DxfPlan& plan) {
  const std::vector<DxfGroup>& groups = plan.groups;
  BeginSection(out, "OBJECTS");
  const uint32_t h = handles.Peek();
  const auto reactors = [&](uint32_t owner) {
    out.Pair("102", "{ACAD_REACTORS");
    out.Hex("330", owner);
    out.Pair("102", "}");
    out.Hex("330", owner);
  };

  out.Pair("  0", "DICTIONARY");
  WriteHandlePair(out, handles);
  out.Pair("330", "0");
  out.Pair("100", "AcDbDictionary");
  out.Pair("  3", "ACAD_MLINESTYLE");
  out.Hex("350", h + 1);
  out.Pair("  3", "ACAD_GROUP");
  out.Hex("350", h + 3);

  out.Pair("  0", "DICTIONARY");
  WriteHandlePair(out, handles);
  reactors(h);
  out.Pair("100", "AcDbDictionary");
  out.Pair("  3", "STANDARD");
  out.Hex("350", h + 2);

  out.Pair("  0", "MLINESTYLE");
  WriteHandlePair(out, handles);
  reactors(h + 1);
  out.Pair("100", "AcDbMlineStyle");
  out.Pair("  2", "STANDARD");
  out.Pair(" 70", "     0");
  out.Pair("  3", "");
  out.Pair(" 62", "   256");
  out.Pair(" 51", "90.0");
  out.Pair(" 52", "90.0");
  out.Pair(" 71", "     0");

  out.Pair("  0", "DICTIONARY");
  WriteHandlePair(out, handles);
  reactors(h);
  out.Pair("100", "AcDbDictionary");
  char name[32];
  // The nth group entry, counting from 0, is named KR plus its code and points at h+4+n, which
  // matches the handle the nth GROUP object below takes.
  uint32_t group_handle = h + 4;
  for (const DxfGroup& g : groups) {
    std::snprintf(name, sizeof name, "KR%d", g.code);
    out.Pair("  3", name);
    out.Hex("350", group_handle++);
  }

  for (const DxfGroup& g : groups) {
    out.Pair("  0", "GROUP");
    WriteHandlePair(out, handles);
    reactors(h + 3);
    out.Pair("100", "AcDbGroup");
    out.Pair("300", " ");
    out.Pair(" 70", "     0");
    out.Pair(" 71", "     1");
    // Members form a chain through next_member from g.first until kNoMember, and member k is
    // written as handle first_entity_handle + k, so the entities must hold consecutive handles
    // from that value.
    for (uint32_t k = g.first; k != DxfPlan::kNoMember; k = plan.next_member[k])
      out.Hex(" 340", plan.first_entity_handle + k);
  }
  EndSection(out);
}

}  // namespace krdxf

// Reader of the parts data text (section BXRDATA of a data file, or a plain
// text file of the same content) into a bxrdata record, and the core's line
// source over the container's line reader.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "bxrdata_internal.h"
#include "bxrstr.h"
#include "data_text.h"
#include "kr_port.h"

using bxrtext::FieldCursor;
using bxrtext::find_char;
using bxrtext::new_text;
using bxrtext::parse_int;

namespace {

// Size of the buffer each line is read into.
constexpr int kLineSize = 16384;
constexpr int kSectionNameSize = 1024;

using Block = bxrtext::DataBlock;
using bxrtext::kDataBlockMarkers;

// The state of one reading. The refer-table header lives here, so that the
// header of one file never applies to the lines of another.
struct Reader {
  bxrdata* data;
  // The block being read; None between blocks.
  Block block = Block::None;
  // Set once the data start marker has been seen; earlier lines are skipped.
  bool inData = false;
  // The lines consumed per block. Each count is the index of the next variable or row to fill, so
  // records are filled in file order.
  int varLines = 0;
  int setLines = 0;
  int dataLines = 0;
  bool haveReferHeader = false;
  // The refer-table columns. Column i of a data line maps to the variable ID in entry i - 1.
  std::vector<std::string> referHeader;
};

bool contains(const char* line, const char* marker) { return std::strstr(line, marker) != nullptr; }

// Gives every parts row (not the spare) a zeroed cell array of variable
// count + 1 cells; rows that have one already are left alone.
void allocate_cells(bxrdata* d) {
  if (!d->rows) return;
  for (int r = 0; r < d->rowCount; ++r) {
    if (d->rows[r].cells) continue;
    // A failed allocation leaves cells null, and parts_data_line and refer_line skip such rows.
    d->rows[r].cells = static_cast<OriginalData*>(
        std::calloc(static_cast<size_t>(d->varCount) + 1, sizeof(OriginalData)));
  }
}

// Computed in long long so the product cannot overflow int. Each row holds vars + 1 cells: 100
// rows of 9 variables need 1000.
bool cells_fit(long long rows, long long vars) { return rows * (vars + 1) <= kBxrMaxCellCount; }

// "V=": the variable count. A count that is negative, absurd or declared a
// second time is refused.
void set_var_count(bxrdata* d, int n) {
  // A refused count leaves varCount 0 and vars null, so every variable line is then ignored.
  if (n < 0 || n > kBxrMaxVarCount || d->vars || d->varCount != 0) return;
  if (!cells_fit(d->rowCount, n)) return;
  d->varCount = n;
  d->vars = static_cast<VarData*>(std::calloc(static_cast<size_t>(n) + 1, sizeof(VarData)));
  // Rows declared before the variables get their cells now; any cells they
  // were given for zero variables are replaced by arrays of the right size.
  if (d->rows) {
    for (int r = 0; r < d->rowCount; ++r) {
      if (d->rows[r].cells) bxrOriginalData_Free(&d->rows[r].cells[0]);
      std::free(d->rows[r].cells);
      d->rows[r].cells = nullptr;
    }
    // Every row now has varCount + 1 cells, whichever of "S=" and "V=" came first.
    allocate_cells(d);
  }
}

// "S=": the parts row count, with one spare zeroed row.
void set_row_count(bxrdata* d, int n) {
  if (n < 0 || n > kBxrMaxRowCount || d->rows || d->rowCount != 0) return;
  if (!cells_fit(n, d->varCount)) return;
  d->rowCount = n;
  // n + 1 rows, the last a zeroed spare that is never filled from the file.
  d->rows = static_cast<PartsRow*>(std::calloc(static_cast<size_t>(n) + 1, sizeof(PartsRow)));
  allocate_cells(d);
}

void property_line(Reader& rd, const char* line) {
  if (!line[0] || line[1] != '=') return;
  const char* rest = line + 2;
  bxrdata* d = rd.data;
  switch (line[0]) {
    case 'I':
      d->modelTemplate = bxrStrReset(d->modelTemplate, rest);
      break;
    case 'L':
      bxrParseViewList(&d->defaultViews, rest);
      break;
    case 'S':
      set_row_count(d, parse_int(rest));
      break;
    case 'V':
      set_var_count(d, parse_int(rest));
      break;
    default:
      break;
  }
}

void var_line(Reader& rd, const char* line) {
  bxrdata* d = rd.data;
  // Lines fill the variables in order; lines beyond the declared count are ignored.
  if (!d->vars || rd.varLines >= d->varCount) return;
  const char* apos = find_char(line, '\'');
  const char* eq = find_char(line, '=');
  // A line without '=', or whose '=' falls inside the quoted title, is skipped and uses no slot.
  if (!eq || (apos && eq > apos)) return;
  VarData* v = &d->vars[rd.varLines++];
  bxrVarData_Free(v);
  // Reads the leading ID that stands before '='.
  v->id = parse_int(line);
  std::string head = apos ? std::string(eq + 1, static_cast<size_t>(apos - eq - 1)) : std::string(eq + 1);
  // The fields after '=' come in fixed order; missing ones come out as empty text or 0.
  FieldCursor f(head.c_str(), ',');
  std::string s;
  f.next(&s); v->name = new_text(s);
  f.next(&s); v->mode = parse_int(s.c_str());
  f.next(&s); v->visible = parse_int(s.c_str());
  f.next(&s); v->type = parse_int(s.c_str());
  f.next(&s); v->unitFormat = new_text(s);
  f.next(&s); v->reservedText = new_text(s);
  f.next(&s); v->question.unitStepMode = parse_int(s.c_str());
  f.next(&s); v->prefix = new_text(s);
  f.next(&s); v->calcFunc = new_text(s);
  f.next(&s); v->suffix = new_text(s);
  f.next(&s); v->referStatus = parse_int(s.c_str());
  f.next(&s); v->referPartsID = parse_int(s.c_str());
  f.next(&s); v->referVarID = parse_int(s.c_str());
  f.next(&s); v->referListMode = parse_int(s.c_str());
  std::string title;
  if (apos) {
    const char* close = find_char(apos + 1, '\'');
    title = close ? std::string(apos + 1, static_cast<size_t>(close - apos - 1)) : std::string(apos + 1);
  }
  v->title = new_text(title);
  v->attentionMsg = bxrsetstr(nullptr, "");
  // The attention text starts empty until an attention line replaces it.
  v->opShowIndex = -1;
}

VarData* var_of_line(Reader& rd, const char* line, const char** rest) {
  const char* eq = find_char(line, '=');
  if (!eq) return nullptr;
  int i = bxrdata_VarIndexByID(rd.data, parse_int(line));
  // The line's leading ID picks the variable; rest points just after '='.
  if (i < 0 || i >= rd.data->varCount) return nullptr;
  *rest = eq + 1;
  return &rd.data->vars[i];
}

void attention_line(Reader& rd, const char* line) {
  const char* rest = nullptr;
  VarData* v = var_of_line(rd, line, &rest);
  if (v) v->attentionMsg = bxrStrReset(v->attentionMsg, rest);
}

void custom_line(Reader& rd, const char* line) {
  const char* rest = nullptr;
  VarData* v = var_of_line(rd, line, &rest);
  if (!v) return;
  std::string text(rest);
  // Without the final ';', "a;b" would count only one entry in bxrParseQuestionText.
  if (text.empty() || text.back() != ';') text += ';';
  // A second line for the same variable replaces the first.
  int unitStep = v->question.unitStepMode;
  // Both flags are saved because freeing the question zeroes them, and the parse needs
  // unitStepMode.
  int noReset = v->question.noResetStatus;
  bxrQuestionData_Free(&v->question);
  v->question.unitStepMode = unitStep;
  v->question.noResetStatus = noReset;
  bxrParseQuestionText(v, text.c_str(), nullptr);
}

void parts_set_line(Reader& rd, const char* line) {
  bxrdata* d = rd.data;
  if (!d->rows || rd.setLines >= d->rowCount) return;
  // Fields in order: section name, view digits, third field, parts ID, 3D section name, invisible
  // flag.
  PartsDataAttr* a = &d->rows[rd.setLines++].attr;
  bxrPartsDataAttr_Free(a);
  FieldCursor f(line, ',');
  std::string s;
  f.next(&s); a->sectionName = new_text(s);
  f.next(&s); bxrParseViewList(&a->views, s.c_str());
  f.next(&s); a->thirdField = new_text(s);
  f.next(&s); a->partsID = parse_int(s.c_str());
  // Tracks the highest parts ID so bxrGetDataNewID hands out IDs above it.
  if (a->partsID > d->highestPartsID) d->highestPartsID = a->partsID;
  f.next(&s); a->section3DName = new_text(s);
  f.next(&s); a->invisible = parse_int(s.c_str());
}

void parse_cell(OriginalData* cell, const std::string& text) {
  int semis = bxrtext::count_char(text.c_str(), ';');
  // With fewer than two ';' the whole text is the value. "A;B;C;" gives value "A" and custom
  // choices "B" and "C", while "A;B" stays one value.
  if (semis < 2) {
    bxrParseQuestionEntry(&cell->value, text.c_str(), 0);
    return;
  }
  FieldCursor f(text.c_str(), ';');
  std::string s;
  f.next(&s);
  bxrParseQuestionEntry(&cell->value, s.c_str(), 0);
  int n = semis - 1;
  cell->custom = bxrQuestionEntry_NewArray(n);
  if (!cell->custom) return;
  cell->customCount = n;
  for (int k = 0; k < n; ++k) {
    f.next(&s);
    bxrParseQuestionEntry(&cell->custom[k], s.c_str(), 0);
  }
}

void parts_data_line(Reader& rd, const char* line) {
  bxrdata* d = rd.data;
  if (!d->rows || rd.dataLines >= d->rowCount) return;
  PartsRow* row = &d->rows[rd.dataLines++];
  // Tab-separated: the parts name, then one field per variable; missing fields read as empty.
  FieldCursor f(line, '\t');
  std::string s;
  f.next(&s);
  row->partsName = bxrStrReset(row->partsName, s.c_str());
  if (!row->cells) return;
  for (int v = 0; v < d->varCount; ++v) {
    f.next(&s);
    OriginalData* cell = &row->cells[v];
    // referDataID is kept because the free zeroes it and the refer table sets it apart from this
    // line.
    int refer = cell->referDataID;
    bxrOriginalData_Free(cell);
    cell->referDataID = refer;
    parse_cell(cell, s);
  }
}

void refer_line(Reader& rd, const char* line) {
  bxrdata* d = rd.data;
  // A line whose first field is "ID" is the header listing variable IDs per column. Data lines
  // before any header are ignored.
  if (bxrtext::field(line, ',', 1) == "ID") {
    rd.referHeader.clear();
    FieldCursor f(line, ',');
    std::string s;
    while (f.next(&s)) rd.referHeader.push_back(s);
    rd.haveReferHeader = true;
    return;
  }
  if (!rd.haveReferHeader || !d->rows) return;
  // Header "ID,5,7" with line "12,100,200" gives the row whose parts ID is 12 refer ID 100 for
  // variable 5 and 200 for variable 7.
  int partsID = parse_int(bxrtext::field(line, ',', 1).c_str());
  int row = -1;
  for (int r = 0; r < d->rowCount; ++r)
    if (d->rows[r].attr.partsID == partsID) {
      row = r;
      break;
    }
  if (row < 0 || !d->rows[row].cells) return;
  int commas = bxrtext::count_char(line, ',');
  FieldCursor f(line, ',');
  std::string s;
  f.next(&s);
  for (int i = 2; i <= commas; ++i) {
    f.next(&s);
    if (static_cast<size_t>(i) > rd.referHeader.size()) break;
    const std::string& id = rd.referHeader[static_cast<size_t>(i) - 1];
    // Blank header columns and unknown variable IDs are skipped.
    if (bxrIsStrNullSpace(id.c_str())) continue;
    int v = bxrdata_VarIndexByID(d, parse_int(id.c_str()));
    if (v < 0 || v >= d->varCount) continue;
    d->rows[row].cells[v].referDataID = parse_int(s.c_str());
  }
}

// Handles one line; false when the data have ended.
bool process_line(Reader& rd, const char* line) {
  if (!rd.inData) {
    if (contains(line, bxrtext::kDataStart)) {
      rd.inData = true;
      // Loaded is set as soon as the start marker appears, even if no block follows.
      rd.data->loaded = 1;
    }
    return true;
  }
  // The end marker stops reading even inside a block.
  if (contains(line, bxrtext::kDataEnd)) return false;
  if (rd.block != Block::None) {
    if (contains(line, bxrtext::DataBlockEnd(rd.block))) {
      rd.block = Block::None;
      return true;
    }
    switch (rd.block) {
      case Block::Property: property_line(rd, line); break;
      case Block::Var: var_line(rd, line); break;
      case Block::Custom: custom_line(rd, line); break;
      case Block::PartsSet: parts_set_line(rd, line); break;
      case Block::PartsData: parts_data_line(rd, line); break;
      case Block::ReferTab: refer_line(rd, line); break;
      case Block::AttentionMsg: attention_line(rd, line); break;
      default: break;
    }
    return true;
  }
  // Start markers are matched anywhere in the line, and the first listed marker that matches wins.
  for (const auto& m : kDataBlockMarkers)
    if (contains(line, m.start)) {
      rd.block = m.block;
      break;
    }
  return true;
}

}  // namespace

void bxrUpperSectionName(const char* section, char* out, int size) {
  // Only ASCII a-z are raised, after copying at most size bytes.
  bxr_strncpy(out, section, size);
  for (char* p = out; *p; ++p)
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
}

extern "C" {

char* bxrdelenterkeycode(char* text) {
  if (!text) return text;
  size_t n = std::strlen(text);
  // Removes one trailing LF only.
  if (n > 0 && text[n - 1] == '\n') text[n - 1] = 0;
  return text;
}

void* bxrgetlinefromfile(const char* path, const char* section, void* /*ignored*/, char* line,
                         int size, void* handle) {
  char upper[kSectionNameSize] = {0};
  const char* name = nullptr;
  if (section) {
    bxrUpperSectionName(section, upper, sizeof upper);
    name = upper;
  }
  // The returned handle is passed back on the next call to continue the same reading; the section
  // name goes in upper-cased.
  void* h = bxrdatafilereadline(path, static_cast<FILE*>(handle), name, line, size);
  if (line && size > 0) {
    // Plain text files deliver their line ends; a CR LF end is removed whole
    // so that such a file reads exactly like one with LF ends.
    size_t n = std::strlen(line);
    if (n > 0 && line[n - 1] == '\n') line[--n] = 0;
    if (n > 0 && line[n - 1] == '\r') line[--n] = 0;
  }
  return h;
}

bxrdata* bxrdataread(bxrdata* data, const char* path, const char* section) {
  if (!data || bxrIsStrNullSpace(path) || bxrIsStrNullSpace(section)) return nullptr;
  FILE* f = kr_fopen(path, "rb");
  // Opening and closing here only checks that the file can be opened; the line reader opens it
  // again.
  if (!f) return nullptr;
  std::fclose(f);
  bxr_strncpy(data->dataFilePath, path, sizeof data->dataFilePath);

  Reader rd;
  rd.data = data;
  std::vector<char> line(kLineSize);
  void* h = nullptr;
  for (;;) {
    h = bxrgetlinefromfile(path, section, nullptr, line.data(), kLineSize, h);
    // The line from the call that returned no handle is still processed before reading stops.
    if (!process_line(rd, line.data())) {
      // A handle is closed here only when the end marker stops the reading.
      if (h) bxrdatafileclose(static_cast<FILE*>(h));
      break;
    }
    if (!h) break;
  }
  // Returns data even when no start marker was found, so callers check the loaded flag.
  return data;
}

int bxrgetdatafromfile(bxrcurrentdb* db, const char* path, const char* section, int dataID) {
  return bxrReadContextData(db, path, section, dataID, 1);
}

}  // extern "C"

int bxrReadContextData(bxrcurrentdb* db, const char* path, const char* section, int dataID,
                       int children) {
  if (!db) return 0;
  // The old data are dropped first, so they are gone even when the read fails.
  bxrdata_free(&db->data);
  bxrdata_ini(&db->data);
  bxrdataread(&db->data, path, section);
  if (!db->data.loaded) return 0;
  db->key = dataID;
  if (children) {
    // Children are loaded before their variables are merged into this context.
    bxrLoadChildren(db, section);
    bxrMergeChildVariables(db);
  }
  return 1;
}

// Writer of the parts-data text.
#include "data_section_text.h"

#include <cstring>

#include "bxrbase/strings.h"

namespace kredit {
namespace {

// A text that holds this marker anywhere is refused, whatever its block, because a reader would
// stop the whole data there.
const char kDataEnd[] = "[DATA_END]";
const char kBreaks[] = "\r\n";

// True when the text holds one of `chars` outside double-byte characters.
bool has_any(const std::string& s, const char* chars) {
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // A trail byte can equal a separator byte, so it is skipped together with its lead byte. A
    // lead byte in the last position has no trail byte and is tested as a single byte.
    if (bxrIsTwoByteChar(c) && i + 1 < s.size()) {
      ++i;
      continue;
    }
    // The zero test is needed because strchr finds the terminating NUL of `chars`, so an embedded
    // NUL byte would otherwise count as a match.
    if (c && std::strchr(chars, c)) return true;
  }
  return false;
}

// A text can be read back when it holds none of `separators`, no line break,
// and neither the end marker of its block nor the end of the data.
bool readable(const std::string& s, const char* separators, const char* block_end) {
  // With null `separators` only line breaks and the two end markers are checked; the template and
  // the attention message are tested this way.
  if (has_any(s, kBreaks) || (separators && has_any(s, separators))) return false;
  return s.find(kDataEnd) == std::string::npos && s.find(block_end) == std::string::npos;
}

std::string num(int v) { return std::to_string(v); }

// Collects the output lines. Only the first fault is kept, so the reason reported is the earliest
// one.
class Writer {
 public:
  Writer(std::string* out, TextProblem* problem) : out_(out), problem_(problem) {}

  void line(const std::string& s) {
    // An overlong line is still appended; only the fault records it, and ok() then turns the
    // result false.
    if (s.size() > kMaxLineBytes) fail(TextFault::LongLine, 0, {});
    out_->append(s);
    out_->append("\r\n");
  }
  // Returns false so that a caller can write `return w.fail(...)` in one step.
  bool fail(TextFault f, size_t index, const std::string& name) {
    if (problem_->fault == TextFault::None) *problem_ = {f, index, name};
    return false;
  }
  bool ok() const { return problem_->fault == TextFault::None; }

 private:
  std::string* out_;
  TextProblem* problem_;
};

// Rows with fewer cells than `v` are skipped and do not count as having choices.
bool cells_have_choices(const EditTable& t, size_t v) {
  for (const TableRow& row : t.rows)
    if (v < row.cells.size() && !row.cells[v].choices.empty()) return true;
  return false;
}

// The variable line, the question text and the attention message must read
// back as written.
bool var_readable(const TableVar& tv) {
  const VarRecord& r = *tv.record;
  for (const std::string* s : {&tv.name, &r.unitFormat, &r.prefix, &r.calcFunc, &r.suffix})
    if (!readable(*s, ",'", "[VAR_END]")) return false;
  if (!readable(r.title, "'", "[VAR_END]")) return false;
  if (!readable(r.attentionMsg, nullptr, "[ATTENTIONMSG_END]")) return false;
  // The min part is followed by a comma and the max part, so it refuses ','. The max part and the
  // step text end at ';', so they refuse only that.
  if (!readable(r.minOperator + r.minExpr, ",;", "[CUSTOM_END]")) return false;
  if (!readable(r.maxOperator + r.maxExpr, ";", "[CUSTOM_END]")) return false;
  if (!readable(r.stepText, ";", "[CUSTOM_END]")) return false;
  for (const std::string& e : tv.entries)
    if (!readable(e, ";", "[CUSTOM_END]")) return false;
  return true;
}

bool row_readable(const TableRow& row) {
  const RowAttr& a = *row.attr;
  for (const std::string* s : {&a.sectionName, &a.viewDigits, &a.thirdField, &a.section3DName})
    if (!readable(*s, ",", "[PARTS_SET_END]")) return false;
  if (!readable(row.name, "\t", "[PARTS_DATA_END]")) return false;
  for (const TableCell& c : row.cells) {
    if (!readable(c.text, "\t;", "[PARTS_DATA_END]")) return false;
    for (const std::string& choice : c.choices)
      if (!readable(choice, "\t;", "[PARTS_DATA_END]")) return false;
  }
  return true;
}

// "[CUSTOM]" line of a variable, empty when none is written.
std::string question_line(const TableVar& tv) {
  // Example: id 4, type 0, min "1", max "10", no operators, unit step off, entries {"2","5"} gives
  // "4=1,10;2;5;". With unit step on and step "0.5" it gives "4=1,10;0.5;". For type 1 or 2 with
  // entries {"a","b"} it gives "4=a;b;".
  const VarRecord& r = *tv.record;
  std::string s = num(r.id) + "=";
  if (r.type == 1 || r.type == 2) {
    if (tv.entries.empty()) return {};
    for (const std::string& e : tv.entries) s += e + ";";
    return s;
  }
  // Unit step mode alone still forces a line, even with blank bounds: "4=,;;".
  if (tv.entries.empty() && r.unitStepMode == 0 && bxrIsStrNullSpace(r.minExpr.c_str()) &&
      bxrIsStrNullSpace(r.maxExpr.c_str()))
    return {};
  if (!bxrIsStrNullSpace(r.minOperator.c_str())) s += r.minOperator;
  s += r.minExpr + ",";
  if (!bxrIsStrNullSpace(r.maxOperator.c_str())) s += r.maxOperator;
  s += r.maxExpr + ";";
  if (r.unitStepMode != 0) {
    if (!bxrIsStrNullSpace(r.stepText.c_str())) s += r.stepText;
    return s + ";";
  }
  for (const std::string& e : tv.entries) s += e + ";";
  return s;
}

}  // namespace

// Example: views 1, 3 and 6 pressed give "136".
std::string ViewListText(const bool views[8]) {
  std::string s;
  for (int v = 0; v < 8; ++v)
    if (views[v]) s += static_cast<char>('0' + v);
  return s;
}

// Mode 2 stands for choices and mode 1 for free input. Cell choices set the choices value and keep
// free input only from modes 1 and 3, so 0, 2 or any other value becomes 2.
int VarModeForWrite(int mode, bool choices) {
  if (!choices) return mode;
  return (mode == 1 || mode == 3) ? 3 : 2;
}

// Variables are handled in order, so each FreeVarID call already sees the IDs given to earlier
// columns. Example: IDs {1,-1,3,-1} become {1,2,3,4}.
void PrepareIdentities(EditTable& t, const std::function<int()>& new_parts_id) {
  for (size_t v = 0; v < t.vars.size(); ++v) {
    TableVar& tv = t.vars[v];
    if (!tv.record) {
      tv.record = VarRecord();
      tv.recordMade = true;
    }
    if (tv.record->id == -1) {
      tv.record->id = FreeVarID(t, v);
      tv.idAssigned = true;
    }
  }
  for (TableRow& row : t.rows) {
    if (!row.attr) {
      row.attr = RowAttr();
      row.attrMade = true;
    }
    if (row.attr->partsID == 0) {
      // Without a generator the parts ID stays 0, yet the row is still marked as assigned.
      row.attr->partsID = new_parts_id ? new_parts_id() : 0;
      row.idAssigned = true;
    }
  }
}

// The empty-row check comes before PrepareIdentities, so a table without rows is left untouched.
// Otherwise records and IDs are added before the text checks, and the table keeps those changes
// even when the write is refused.
bool WriteDataText(EditTable& t, const DataTextOptions& o, std::string* out, TextProblem* problem) {
  TextProblem scratch;
  // The scratch problem lets a caller pass null and still have faults recorded.
  if (!problem) problem = &scratch;
  *problem = TextProblem();
  out->clear();
  if (t.rows.empty()) {
    problem->fault = TextFault::NoRows;
    return false;
  }
  PrepareIdentities(t, o.newPartsID);
  Writer w(out, problem);
  if (!readable(t.modelTemplate, nullptr, "[PROPERTY_END]"))
    return w.fail(TextFault::TemplateText, 0, {});
  for (size_t v = 0; v < t.vars.size(); ++v)
    if (!var_readable(t.vars[v])) return w.fail(TextFault::VarText, v, t.vars[v].name);
  for (size_t r = 0; r < t.rows.size(); ++r) {
    // Pads short rows with empty cells and cuts long ones, changing the caller's table. The later
    // `row.cells[v]` indexing relies on every row having exactly one cell per variable.
    t.rows[r].cells.resize(t.vars.size());
    if (!row_readable(t.rows[r])) return w.fail(TextFault::RowText, r, t.rows[r].name);
  }

  w.line("[DATA]");
  w.line("[PROPERTY]");
  w.line("V=" + num(static_cast<int>(t.vars.size())));
  w.line("S=" + num(static_cast<int>(t.rows.size())));
  // With a toolbar but no view pressed this writes "L=" with nothing after it.
  w.line(o.toolbar ? "L=" + ViewListText(o.views) : std::string("L=0"));
  w.line("I=" + t.modelTemplate);
  w.line("[PROPERTY_END]");

  w.line("[VAR]");
  for (size_t v = 0; v < t.vars.size(); ++v) {
    const TableVar& tv = t.vars[v];
    const VarRecord& r = *tv.record;
    // The field after the unit format is always written empty (",,"), and the title follows "'" as
    // the last field.
    w.line(num(r.id) + "=" + tv.name + "," + num(VarModeForWrite(r.mode, cells_have_choices(t, v))) +
           "," + num(r.visible) + "," + num(r.type) + "," + r.unitFormat + ",," +
           num(r.unitStepMode) + "," + r.prefix + "," + r.calcFunc + "," + r.suffix + "," +
           num(r.referStatus) + "," + num(r.referPartsID) + "," + num(r.referVarID) + "," +
           num(r.referListMode) + ",'" + r.title);
  }
  w.line("[VAR_END]");

  w.line("[ATTENTIONMSG]");
  // Blank attention messages write no line.
  for (const TableVar& tv : t.vars)
    if (!bxrIsStrNullSpace(tv.record->attentionMsg.c_str()))
      w.line(num(tv.record->id) + "=" + tv.record->attentionMsg);
  w.line("[ATTENTIONMSG_END]");

  w.line("[CUSTOM]");
  for (const TableVar& tv : t.vars) {
    const std::string q = question_line(tv);
    if (!q.empty()) w.line(q);
  }
  w.line("[CUSTOM_END]");

  w.line("[PARTS_SET]");
  for (const TableRow& row : t.rows) {
    const RowAttr& a = *row.attr;
    w.line(a.sectionName + "," + a.viewDigits + "," + a.thirdField + "," + num(a.partsID) + "," +
           a.section3DName + "," + num(a.invisible) + ",");
  }
  w.line("[PARTS_SET_END]");

  w.line("[PARTS_DATA]");
  for (const TableRow& row : t.rows) {
    // Example: name "A", a cell "10" with choices {"10","20"} and a cell "x" give
    // "A<TAB>10;10;20;<TAB>x<TAB>".
    std::string s = row.name + "\t";
    for (const TableCell& c : row.cells) {
      s += c.text;
      if (!c.choices.empty()) {
        s += ";";
        for (const std::string& choice : c.choices) s += choice + ";";
      }
      s += "\t";
    }
    w.line(s);
  }
  w.line("[PARTS_DATA_END]");

  // The refer table is written only when at least one variable has refer status 1. Its header and
  // every row list those variables in the same column order.
  bool refers = false;
  for (const TableVar& tv : t.vars) refers = refers || tv.record->referStatus == 1;
  if (refers) {
    w.line("[REFERDATAID_TAB]");
    std::string head = "ID,";
    for (const TableVar& tv : t.vars)
      if (tv.record->referStatus == 1) head += num(tv.record->id) + ",";
    w.line(head);
    for (const TableRow& row : t.rows) {
      std::string s = num(row.attr->partsID) + ",";
      for (size_t v = 0; v < t.vars.size(); ++v)
        if (t.vars[v].record->referStatus == 1) s += num(row.cells[v].referID.value_or(0)) + ",";
      w.line(s);
    }
    w.line("[REFERDATAID_TAB_END]");
  }
  w.line("[DATA_END]");
  // The text is complete at this point. A false result here can only come from an overlong line.
  return w.ok();
}

}  // namespace kredit

// Section copies under a new name, export lines, import names and the stored
// form of an imported program.
#include "section_manage.h"

#include <cstring>

#include "bxrbase/expr.h"
#include "bxrbase/data_records.h"

namespace kredit {

std::vector<std::string> RenameSectionLines(const std::vector<std::string>& lines,
                                            const std::string& old_name,
                                            const std::string& new_name) {
  // Whole bracket lines are built once, so a line that merely contains the name is copied
  // unchanged.
  const std::string old_open = "[" + old_name + "]", old_end = "[" + old_name + "_END]";
  const std::string new_open = "[" + new_name + "]", new_end = "[" + new_name + "_END]";
  std::vector<std::string> out;
  bool opened = false, ended = false;
  for (const std::string& line : lines) {
    // These wrapper lines are dropped wherever they appear, before the name checks.
    if (line == "[PRG]" || line == "[PRG_END]") continue;
    if (line == old_open) {
      out.push_back(new_open);
      opened = true;
    } else if (line == old_end) {
      out.push_back(new_end);
      ended = true;
    } else {
      // The opening line is added before the first content line, so {"a","[old_END]"} gives
      // {"[new]","a","[new_END]"}, while {"[old_END]"} alone gives only "[new_END]".
      if (!opened) {
        out.push_back(new_open);
        opened = true;
      }
      out.push_back(line);
    }
  }
  // With no end line met an end is appended, so an empty input yields just "[new_END]".
  if (!ended) out.push_back(new_end);
  return out;
}

bool ExportKeepsLine(const std::string& line, const std::string& name) {
  return line != "[PRG]" && line != "[PRG_END]" && line != "[" + name + "]" &&
         line != "[" + name + "_END]";
}

bool IsDataText(const std::string& text) {
  // Only the first 1024 bytes are searched; substr also accepts shorter texts.
  return text.substr(0, 1024).find("[DATA]") != std::string::npos;
}

std::string ImportSectionName(bool data_text,
                              const std::function<bool(const std::string&)>& taken) {
  const std::string base = data_text ? "NEW_DATA" : "NEW_PRG";
  std::string name = base;
  // Numbering starts at 1 after the bare name, giving NEW_PRG, NEW_PRG1, NEW_PRG2; the loop runs
  // as long as taken answers true.
  for (int n = 1; taken(name); ++n) name = base + std::to_string(n);
  return name;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    // A trailing CR is stripped so CR LF and LF texts give the same lines; "a\n" gives one line,
    // "a\n\nb" three with an empty middle one.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    at = end + 1;
  }
  return lines;
}

bool HasBracketLines(const std::vector<std::string>& lines) {
  for (const std::string& l : lines)
    if (l.size() >= 2 && l.front() == '[' && l.back() == ']') return true;
  return false;
}

namespace {

std::string without_blanks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

std::string stored_field(const std::string& field, bxrdata* data) {
  if (field.empty()) return field;
  char buf[BXR_CALC_STR_MAX] = {};
  // When the core conversion fails the field is kept exactly as written.
  if (bxrCalcStrChange(field.c_str(), buf, data) != 0) return field;
  // Only a field whose names became tokens changes; blanks of other fields
  // stay as they were written.
  return buf == without_blanks(field) ? field : std::string(buf);
}

}  // namespace

std::string StoredProgramLine(const std::string& line, bxrdata* data) {
  if (!data) return line;
  // Everything from the first "//" on is a comment copied unchanged, so commas inside it are never
  // split.
  const size_t comment = line.find("//");
  const std::string body = line.substr(0, comment);
  std::string out;
  size_t at = 0;
  while (true) {
    const size_t comma = body.find(',', at);
    // Each comma field is converted on its own and the commas are put back, e.g. "a,b//c" becomes
    // stored(a) "," stored(b) "//c".
    out += stored_field(body.substr(at, comma == std::string::npos ? std::string::npos : comma - at),
                        data);
    if (comma == std::string::npos) break;
    out += ',';
    at = comma + 1;
  }
  if (comment != std::string::npos) out += line.substr(comment);
  return out;
}

std::string ImportText(const std::string& text, bxrdata* data) {
  const std::vector<std::string> lines = SplitLines(text);
  if (IsDataText(text) || HasBracketLines(lines)) return text;
  std::string out;
  // Every line gets CR LF, the last one included.
  for (const std::string& l : lines) out += StoredProgramLine(l, data) + "\r\n";
  return out;
}

}  // namespace kredit

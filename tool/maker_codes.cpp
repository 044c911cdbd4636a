/*
 * Parses a maker code list and the maker settings of an ini text, and quotes fields for CSV
 * output. ParseMakerCodeList cuts the bytes into lines of at most 1023 bytes, and TakeLine turns
 * each line into a name and a code. ReadMakerSettings reads the lines of the [SETTING] section, up
 * to [CLASSID], into titles with their ID lists.
 */
#include "maker_codes.h"

#include <sstream>

#include "bxrbase/strings.h"
#include "tool_text.h"

namespace krtool {

namespace {

// A longer line is cut into pieces that are parsed as lines of their own: 2500 bytes plus a
// newline give pieces of 1023, 1023 and 454.
constexpr size_t kLinePiece = 1023;

bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n'; }

// Runs of spaces, commas and tabs separate tokens. "ACME, 12 x" gives ACME with code 12 and
// ignores the third token. A name alone gives code 0, and a blank line adds nothing.
void TakeLine(const std::string& line, std::vector<MakerCode>* out) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < line.size() && tokens.size() < 2) {
    while (i < line.size() && IsSeparator(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !IsSeparator(line[i])) ++i;
    if (i > start) tokens.push_back(line.substr(start, i - start));
  }
  if (tokens.empty()) return;
  MakerCode m;
  m.name = tokens[0];
  m.code = tokens.size() > 1 ? bxratoi(tokens[1].c_str()) : 0;
  out->push_back(m);
}

}  // namespace

std::vector<MakerCode> ParseMakerCodeList(const std::string& bytes) {
  std::vector<MakerCode> out;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (next - at > kLinePiece) {
      end = at + kLinePiece;
      next = end;
    } else if (end == std::string::npos) {
      end = bytes.size();
    }
    std::string line = bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    TakeLine(line, &out);
    at = next;
  }
  return out;
}

std::string CsvField(const std::string& text) {
  // Text without a comma, quote or line break is kept as is. Otherwise it is quoted with inner
  // quotes doubled: a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::vector<MakerSetting> ReadMakerSettings(const std::string& ini_text) {
  std::vector<MakerSetting> settings;
  std::istringstream in(ini_text);
  std::string line;
  bool in_setting = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string upper = UpperMultibyte(line);
    // Section names match case-insensitively at the start of a line. [CLASSID] ends the reading
    // even if it comes before [SETTING].
    if (upper.rfind("[SETTING]", 0) == 0) {
      in_setting = true;
      continue;
    }
    if (upper.rfind("[CLASSID]", 0) == 0) break;
    if (!in_setting || line.empty()) continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    MakerSetting m;
    m.title = line.substr(0, eq);
    m.list = line.substr(eq + 1);
    // Only values with a comma count, so a title with one ID is left out. "ACME=3,,7" gives IDs 3
    // and 7, because empty pieces are skipped.
    if (m.list.find(',') == std::string::npos) continue;
    std::stringstream ids(m.list);
    std::string id;
    while (std::getline(ids, id, ',')) {
      if (!id.empty()) m.ids.push_back(bxratoi(id.c_str()));
    }
    settings.push_back(std::move(m));
  }
  return settings;
}

}  // namespace krtool

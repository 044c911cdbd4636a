// CSV output and input of the parts list.
#include "list_csv.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "list_file.h"
#include "list_text_io.h"

namespace krpartslist {

namespace {

constexpr int kCsvFields[] = {kColCPartsCode, kColHinnmei, kColMakerPartsCode, kColCount,
                              kColMakerName,  kColZuban,   kColBikou};
constexpr int kCsvRowFields[] = {kCPartsCode, kHinnmei, kMakerPartsCode, kCount,
                                 kMakerName,  kZuban,   kBikou};

// What a text stream writes for a text: every line feed as CR LF.
void AppendText(std::string* out, const char* text) {
  for (; *text; ++text) {
    if (*text == '\n') out->push_back('\r');
    out->push_back(*text);
  }
}

// One physical line as a text stream reads it: CR LF becomes LF.
void TextModeLine(const std::string& line, bool had_lf, std::string* out) {
  out->clear();
  const bool cr_lf = had_lf && !line.empty() && line.back() == '\r';
  out->append(line, 0, cr_lf ? line.size() - 1 : line.size());
  if (had_lf) out->push_back('\n');
}

size_t CountQuotes(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '"'));
}

// Buffers the reader keeps from line to line.
struct CsvScratch {
  std::string physical;
  std::string text;
  std::vector<std::string> fields;
};

// The next logical line: physical lines joined while the double quotes read
// so far are unbalanced, without its final LF and CR, at most kCsvLineLimit
// bytes.
bool NextLogicalLine(const std::string& bytes, size_t* pos, std::string* logical,
                     CsvScratch* scratch) {
  std::string& physical = scratch->physical;
  std::string& text = scratch->text;
  bool had_lf = false;
  if (!NextPhysicalLine(bytes, pos, &physical, &had_lf)) return false;
  logical->clear();
  size_t quotes = 0;
  for (;;) {
    TextModeLine(physical, had_lf, &text);
    quotes += CountQuotes(text);
    if (logical->size() < kCsvLineLimit + 1)
      logical->append(text, 0, std::min(text.size(), kCsvLineLimit + 1 - logical->size()));
    if (quotes % 2 == 0 || !NextPhysicalLine(bytes, pos, &physical, &had_lf)) break;
  }
  if (!logical->empty() && logical->back() == '\n') logical->pop_back();
  if (!logical->empty() && logical->back() == '\r') logical->pop_back();
  CutText(logical, kCsvLineLimit);
  return true;
}

// Splits a logical line at the commas outside double quotes. A field that
// begins with a quote runs to its closing quote, "" inside standing for one
// quote; text after the closing quote up to the next comma is kept. In an
// unquoted field "" also stands for one quote. The fields' strings are kept
// from line to line.
void SplitFields(const std::string& line, std::vector<std::string>* fields) {
  size_t count = 0;
  size_t i = 0;
  for (;;) {
    if (count == fields->size()) fields->emplace_back();
    std::string& field = (*fields)[count++];
    field.clear();
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field.push_back(line[i++]);
      }
    }
    while (i < line.size() && line[i] != ',') {
      if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') ++i;
      field.push_back(line[i++]);
    }
    if (i >= line.size()) break;
    ++i;  // the comma
  }
  fields->resize(count);
}

// A row's text from a field: none for an empty field (it reads as "").
void SetFieldText(KRCommPartsRow* row, int field, const std::string& text) {
  if (!text.empty() && text[0] != '\0') {
    RowSetText(row, field, text.c_str());
    return;
  }
  std::free(row->texts[field]);
  row->texts[field] = nullptr;
}

}  // namespace

std::string FormatPartsListCsv(const PartsList& list, const std::string titles[kColumnCount]) {
  std::string out;
  for (int c = 0; c < kColumnCount; ++c) {
    if (c > 0) out.push_back(',');
    AppendText(&out, titles[c].c_str());
  }
  out.append("\r\n");
  char cell[kListLineLimit + 1];
  for (int row = 0; row < list.RowCount(); ++row) {
    out.append(std::to_string(row + 1));
    for (int column : kCsvFields) {
      GetRowCellByKey(&list, row, ListColumnKey(column), cell, sizeof cell);
      out.append(",\"");
      for (const char* p = cell; *p; ++p) {
        if (*p == '"') out.push_back('"');
        if (*p == '\n') out.push_back('\r');
        out.push_back(*p);
      }
      out.push_back('"');
    }
    out.append("\r\n");
  }
  return out;
}

int ParsePartsListCsv(const std::string& bytes, const char* text_line_label,
                      KRCommPartsRowMap* rows, const RowBatchStep& step) {
  if (!rows) return 0;
  size_t pos = 0;
  std::string line;
  CsvScratch scratch;
  if (!NextLogicalLine(bytes, &pos, &line, &scratch)) return 0;  // the titles
  const bool has_label = !IsBlankText(text_line_label);
  int records = 0;
  RowMapCursor cursor(rows);
  std::vector<std::string>& fields = scratch.fields;
  while (NextLogicalLine(bytes, &pos, &line, &scratch)) {
    if (line.empty()) continue;
    SplitFields(line, &fields);
    KRCommPartsRow* row = cursor.At(ParseNumber(fields[0].c_str()));
    for (size_t f = 1; f < fields.size() && f <= std::size(kCsvRowFields); ++f)
      SetFieldText(row, kCsvRowFields[f - 1], fields[f]);
    row->flag = has_label && fields.size() > 3 && StartsWithIgnoringCase(fields[3], text_line_label)
                    ? 1
                    : 0;
    if (++records % kRowBatch == 0 && step) step();
  }
  return records;
}

}  // namespace krpartslist

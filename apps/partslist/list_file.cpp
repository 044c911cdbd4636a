// The parts list file: writer and reader.
#include "list_file.h"

#include <cstdio>
#include <cstring>

#include "list_text_io.h"

namespace krpartslist {

namespace {

constexpr char kTag[] = "KRL001";
constexpr char kEol[] = "\r\r\n";  // what a text stream makes of "\r\n"
constexpr char kHeadBlock[] = "[KRLHEADINFO]";
constexpr char kWidthBlock[] = "[COLWIDTH]";
constexpr char kRowsBlock[] = "[PARTSLISTINFO]";
constexpr char kFlagKey[] = "NOPARTS";

// The column blocks, in the order they are written.
constexpr int kRowFields[] = {kCPartsCode, kHinnmei,  kMakerPartsCode, kCount,         kMakerName,
                              kZuban,      kBikou,    kMakerInfoLink,  kPartsId,       kKrMakerId};

void Line(std::string* out, const std::string& text) {
  out->append(text);
  out->append(kEol);
}

void KeyValue(std::string* out, const char* key, const std::string& value) {
  Line(out, std::string(key) + "=" + value);
}

void KeyNumber(std::string* out, const char* key, int value) {
  KeyValue(out, key, std::to_string(value));
}

std::string Bracketed(const char* key) { return std::string("[") + key + "]"; }

// A list file line: the text before its line feed, less the carriage returns
// at its end, at most kListLineLimit bytes.
bool NextListLine(const std::string& bytes, size_t* pos, std::string* line) {
  if (!NextPhysicalLine(bytes, pos, line, nullptr)) return false;
  while (!line->empty() && line->back() == '\r') line->pop_back();
  CutText(line, kListLineLimit);
  return true;
}

// "n=value": false for a line without "=".
bool SplitNumbered(const std::string& line, int* n, std::string* value) {
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  *n = ParseNumber(line.substr(0, eq).c_str());
  value->assign(line, eq + 1, std::string::npos);
  return true;
}

// Reads the lines of one column block up to its closing line.
void ReadColumnBlock(const std::string& bytes, size_t* pos, const std::string& closing, int field,
                     KRCommPartsRowMap* rows) {
  std::string line, value;
  while (NextListLine(bytes, pos, &line)) {
    if (StartsWithIgnoringCase(line, closing.c_str())) return;
    int n = 0;
    if (!SplitNumbered(line, &n, &value)) continue;
    if (field < 0) {
      RowMapSetFlag(rows, n, ParseNumber(value.c_str()));
      continue;
    }
    // A line feed is kept as a tab; the parts ID's fields are tab-separated.
    if (field != kPartsId)
      for (char& c : value)
        if (c == '\t') c = '\n';
    RowMapSetText(rows, n, field, value.c_str());
  }
}

void ReadHeadBlock(const std::string& bytes, size_t* pos, ListFileHead* head) {
  std::string line;
  while (NextListLine(bytes, pos, &line)) {
    if (line.compare(0, sizeof kHeadBlock - 1, kHeadBlock) == 0) return;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "CPCF")
      head->code_format = value;
    else if (key == "Title")
      head->title = value;
    else if (key == "MITSUMORINO")
      head->estimate_number = ParseNumber(value.c_str());
    else if (key == "DIRECTORDERNO")
      head->direct_order_number = ParseNumber(value.c_str());
  }
}

void ReadWidthBlock(const std::string& bytes, size_t* pos, ListFileContent* out) {
  std::string line;
  out->has_widths = true;
  while (NextListLine(bytes, pos, &line)) {
    if (line.compare(0, sizeof kWidthBlock - 1, kWidthBlock) == 0) return;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const int width = ParseNumber(line.c_str() + eq + 1);
    if (!IsBlankText(key.c_str()) && width > 0) out->widths.emplace_back(key, width);
  }
}

}  // namespace

bool StartsWithIgnoringCase(const std::string& line, const char* prefix) {
  const size_t n = std::strlen(prefix);
  if (line.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char a = static_cast<unsigned char>(line[i]);
    unsigned char b = static_cast<unsigned char>(prefix[i]);
    if (a >= 'a' && a <= 'z') a -= 'a' - 'A';
    if (b >= 'a' && b <= 'z') b -= 'a' - 'A';
    if (a != b) return false;
  }
  return true;
}

std::string FormatPartsListFile(const PartsList& list, const ListFileOut& out) {
  std::string bytes;
  Line(&bytes, kTag);

  Line(&bytes, kHeadBlock);
  KeyValue(&bytes, "CPCF", out.code_format);
  KeyValue(&bytes, "Title", out.title);
  KeyNumber(&bytes, "MITSUMORINO", out.estimate_number);
  KeyNumber(&bytes, "DIRECTORDERNO", out.direct_order_number);
  Line(&bytes, kHeadBlock);

  Line(&bytes, kWidthBlock);
  for (int c = 0; c < kColumnCount; ++c) KeyNumber(&bytes, ListColumnKey(c), out.widths[c]);
  Line(&bytes, kWidthBlock);

  Line(&bytes, kRowsBlock);
  char cell[kListLineLimit + 1];
  for (int field : kRowFields) {
    const std::string bracket = Bracketed(PartsFieldName(field));
    Line(&bytes, bracket);
    for (int row = 0; row < list.RowCount(); ++row) {
      GetRowCellByKey(&list, row, PartsFieldName(field), cell, sizeof cell);
      for (char* p = cell; *p; ++p)
        if (*p == '\n') *p = '\t';
      Line(&bytes, std::to_string(row + 1) + "=" + cell);
    }
    Line(&bytes, bracket);
  }
  const std::string flags = Bracketed(kFlagKey);
  Line(&bytes, flags);
  for (int row = 0; row < list.RowCount(); ++row) {
    const KRCommPartsRow* record = list.Record(row);
    Line(&bytes, std::to_string(row + 1) + "=" + std::to_string(record ? record->flag : 0));
  }
  Line(&bytes, flags);
  Line(&bytes, kRowsBlock);
  return bytes;
}

ListFileContent::ListFileContent() : rows(RowMapNew()) {}
ListFileContent::~ListFileContent() { RowMapDelete(rows); }

ListFileStatus ParsePartsListFile(const std::string& bytes, ListFileContent* out) {
  size_t pos = 0;
  std::string line;
  if (!NextListLine(bytes, &pos, &line) || !StartsWithIgnoringCase(line, kTag))
    return kListFileNotList;
  if (!out->rows) return kListFileOpenFailed;
  bool in_rows = false;
  while (NextListLine(bytes, &pos, &line)) {
    bool block = false;
    if (in_rows) {
      for (int field : kRowFields) {
        const std::string bracket = Bracketed(PartsFieldName(field));
        if (StartsWithIgnoringCase(line, bracket.c_str())) {
          ReadColumnBlock(bytes, &pos, bracket, field, out->rows);
          block = true;
          break;
        }
      }
      const std::string flags = Bracketed(kFlagKey);
      if (!block && StartsWithIgnoringCase(line, flags.c_str())) {
        ReadColumnBlock(bytes, &pos, flags, -1, out->rows);
        block = true;
      }
    } else if (line.compare(0, sizeof kHeadBlock - 1, kHeadBlock) == 0) {
      ReadHeadBlock(bytes, &pos, &out->head);
      block = true;
    }
    if (block) continue;
    if (line.compare(0, sizeof kRowsBlock - 1, kRowsBlock) == 0)
      in_rows = !in_rows;
    else if (line.compare(0, sizeof kWidthBlock - 1, kWidthBlock) == 0)
      ReadWidthBlock(bytes, &pos, out);
  }
  return kListFileOk;
}

ListFileStatus ReadPartsListFileContent(const char* path, ListFileContent* out) {
  std::string bytes;
  if (!ReadTextFile(path, &bytes)) return kListFileOpenFailed;
  return ParsePartsListFile(bytes, out);
}

std::string ReadHandedFilePath(const char* view, size_t size) {
  if (!view || size == 0) return "";
  return std::string(view, strnlen(view, size - 1));
}

}  // namespace krpartslist

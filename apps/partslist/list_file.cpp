// The parts list file: writer and reader.
#include "list_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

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

// The lines of a list file, as views into its bytes: the text before a line
// feed, less the carriage returns at its end, at most kListLineLimit bytes.
class ListLines {
 public:
  explicit ListLines(const std::string& bytes) : bytes_(bytes) {}
  bool Next(std::string_view* line) {
    if (pos_ >= bytes_.size()) return false;
    const char* begin = bytes_.data() + pos_;
    const size_t left = bytes_.size() - pos_;
    const void* lf = std::memchr(begin, '\n', left);
    size_t len = lf ? static_cast<size_t>(static_cast<const char*>(lf) - begin) : left;
    pos_ += lf ? len + 1 : len;
    while (len > 0 && begin[len - 1] == '\r') --len;
    if (len <= kListLineLimit) {
      *line = std::string_view(begin, len);
    } else {
      long_.assign(begin, len);
      CutText(&long_, kListLineLimit);
      *line = long_;
    }
    return true;
  }

 private:
  const std::string& bytes_;
  size_t pos_ = 0;
  std::string long_;  // a cut copy of a line longer than the limit
};

bool StartsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

bool StartsWithFolded(std::string_view line, std::string_view prefix) {
  if (line.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    unsigned char a = static_cast<unsigned char>(line[i]);
    unsigned char b = static_cast<unsigned char>(prefix[i]);
    if (a >= 'a' && a <= 'z') a -= 'a' - 'A';
    if (b >= 'a' && b <= 'z') b -= 'a' - 'A';
    if (a != b) return false;
  }
  return true;
}

// ParseNumber of the text, read no further than its end.
int NumberOf(std::string_view text) {
  char buf[32];
  if (text.size() >= sizeof buf) return ParseNumber(std::string(text).c_str());
  std::memcpy(buf, text.data(), text.size());
  buf[text.size()] = 0;
  return ParseNumber(buf);
}

// Sets a row's text to the value up to its first zero byte, every tab made a
// line feed unless `keep_tabs`.
bool SetValue(KRCommPartsRow* row, int field, std::string_view value, bool keep_tabs) {
  if (const void* zero = std::memchr(value.data(), 0, value.size()))
    value = value.substr(0, static_cast<size_t>(static_cast<const char*>(zero) - value.data()));
  std::free(row->texts[field]);
  row->texts[field] = nullptr;  // an empty text reads as "" without one
  if (value.empty()) return true;
  char* copy = static_cast<char*>(std::malloc(value.size() + 1));
  if (!copy) return false;
  std::memcpy(copy, value.data(), value.size());
  copy[value.size()] = 0;
  if (!keep_tabs)
    for (char* p = static_cast<char*>(std::memchr(copy, '\t', value.size())); p && *p; ++p)
      if (*p == '\t') *p = '\n';
  row->texts[field] = copy;
  return true;
}

// Reads the lines of one column block up to its closing line; false when the
// file ends first.
bool ReadColumnBlock(ListLines* lines, std::string_view closing, int field, RowMapCursor* rows) {
  std::string_view line;
  while (lines->Next(&line)) {
    if (!line.empty() && line[0] == '[' && StartsWithFolded(line, closing)) return true;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    KRCommPartsRow* row = rows->At(NumberOf(line.substr(0, eq)));
    if (!row) continue;
    if (field < 0)
      row->flag = NumberOf(line.substr(eq + 1));
    else
      SetValue(row, field, line.substr(eq + 1), field == kPartsId);
  }
  return false;
}

bool ReadHeadBlock(ListLines* lines, ListFileHead* head) {
  std::string_view line;
  while (lines->Next(&line)) {
    if (StartsWith(line, kHeadBlock)) return true;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "CPCF")
      head->code_format = std::string(value);
    else if (key == "Title")
      head->title = std::string(value);
    else if (key == "MITSUMORINO")
      head->estimate_number = NumberOf(value);
    else if (key == "DIRECTORDERNO")
      head->direct_order_number = NumberOf(value);
  }
  return false;
}

bool ReadWidthBlock(ListLines* lines, ListFileContent* out) {
  std::string_view line;
  out->has_widths = true;
  while (lines->Next(&line)) {
    if (StartsWith(line, kWidthBlock)) return true;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string key(line.substr(0, eq));
    const int width = NumberOf(line.substr(eq + 1));
    if (!IsBlankText(key.c_str()) && width > 0) out->widths.emplace_back(key, width);
  }
  return false;
}

}  // namespace

bool StartsWithIgnoringCase(const std::string& line, const char* prefix) {
  return StartsWithFolded(line, prefix);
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
  ListLines lines(bytes);
  std::string_view line;
  if (!lines.Next(&line) || !StartsWithFolded(line, kTag)) return kListFileNotList;
  if (!out->rows) return kListFileOpenFailed;
  std::string brackets[std::size(kRowFields)];
  for (size_t i = 0; i < std::size(kRowFields); ++i)
    brackets[i] = Bracketed(PartsFieldName(kRowFields[i]));
  const std::string flags = Bracketed(kFlagKey);
  RowMapCursor rows(out->rows);
  // A file the program wrote closes every block it opens and holds the rows.
  bool in_rows = false, rows_seen = false, closed = true;
  while (lines.Next(&line)) {
    bool block = false;
    if (in_rows) {
      for (size_t i = 0; i < std::size(kRowFields); ++i) {
        if (StartsWithFolded(line, brackets[i])) {
          closed = ReadColumnBlock(&lines, brackets[i], kRowFields[i], &rows) && closed;
          block = true;
          break;
        }
      }
      if (!block && StartsWithFolded(line, flags)) {
        closed = ReadColumnBlock(&lines, flags, -1, &rows) && closed;
        block = true;
      }
    } else if (StartsWith(line, kHeadBlock)) {
      closed = ReadHeadBlock(&lines, &out->head) && closed;
      block = true;
    }
    if (block) continue;
    if (StartsWith(line, kRowsBlock)) {
      in_rows = !in_rows;
      rows_seen = true;
    } else if (StartsWith(line, kWidthBlock)) {
      closed = ReadWidthBlock(&lines, out) && closed;
    }
  }
  out->complete = closed && rows_seen && !in_rows;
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

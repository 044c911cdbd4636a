// The column settings object, its ini sections and the reading of a column
// reference's value.
#include "xls_setting.h"

#include <cstdio>
#include <cstring>

#include "bxrbase/strings.h"
#include "bxrbase/settings.h"
#include "bxrlayer/settings.h"

namespace krpartslist {

namespace {

// Buffer for each value read from the ini file, so a stored value longer than 1023 bytes comes
// back cut.
constexpr int kValueSize = 1024;  // every stored value is read into this much
constexpr int kTextMax = 1023;    // row ranges and column references are cut here

struct DefaultColumn {
  const char* key;
  int caption_id;
  const char* columns;
};
// Default columns in GetColumnKey order. Caption id 0 means no caption, and an empty column
// reference means the field is not mapped.
const DefaultColumn kDefaults[] = {
    {"INDEX", 24599, ""},        {"CPARTSCODE", 24600, "A"}, {"HINNMEI", 24601, "B"},
    {"MAKERPARTSCODE", 24606, "C"}, {"COUNT", 24602, "D"},   {"MAKERNAME", 24603, "E"},
    {"ZUBAN", 24604, "F"},       {"BIKOU", 24605, "G"},      {"MAKERINFOLINK", 0, ""},
    {"PARTSID", 0, ""},          {"KRMAKERID", 0, ""},       {"SUMPRICE", 0, ""},
    {"TANKA", 0, ""},            {"DELIVERYDATE", 0, ""},
};

// The column keys stored in a section, in the order they are written.
const char* const kStoredKeys[] = {"CPARTSCODE", "HINNMEI", "MAKERPARTSCODE", "COUNT", "MAKERNAME",
                                   "ZUBAN",      "BIKOU",   "SUMPRICE",       "TANKA", "DELIVERYDATE"};

bool IsBlank(const char* text) { return !text || bxrIsStrNullSpace(text) != 0; }

// Keeps at most kTextMax bytes; a 1500-byte text keeps its first 1023. Null gives an empty string.
std::string Cut(const char* text) {
  std::string s = text ? text : "";
  if (s.size() > static_cast<size_t>(kTextMax)) s.resize(kTextMax);
  return s;
}

// A key missing from the section reads as an empty string.
std::string ReadValue(const std::string& section, const char* key) {
  char buf[kValueSize] = {};
  bxrGetStringFromCommonFile(nullptr, section.c_str(), key, buf, sizeof buf, kXlsSettingFile);
  return buf;
}

// The terminating zero is excluded explicitly, because strchr would otherwise find it.
bool IsSpecSeparator(char c) { return c != 0 && std::strchr("+* ,-|/=_\t\n", c) != nullptr; }

}  // namespace

// Reset empties the column list, the defaults refill it, and Load then reads the general section,
// since no workbook name is set yet.
CXlsSetting::CXlsSetting() {
  Reset();
  for (const DefaultColumn& d : kDefaults) columns_.push_back({d.key, d.caption_id, d.columns, 1});
  Load();
}

// Leaves no columns, so it must be followed by adding columns, as the constructor does. "1-300"
// parses to one range, rows 1 to 300.
void CXlsSetting::Reset() {
  workbook_.clear();
  sheet_.clear();
  columns_.clear();
  ranges_.clear();
  SetRowRanges("1-300");
  row_count_ = 1;
}

std::string CXlsSetting::GetColumnKey(int i) const {
  return i >= 0 && i < GetColumnCount() ? columns_[i].key : std::string();
}

int CXlsSetting::GetColumnCaptionId(int i) const {
  return i >= 0 && i < GetColumnCount() ? columns_[i].caption_id : 0;
}

// Exact, case-sensitive linear search. A blank or unknown key gives null, so the setters then
// change nothing and the getters return empty or 0.
XlsColumn* CXlsSetting::Find(const char* key) {
  if (IsBlank(key)) return nullptr;
  for (XlsColumn& c : columns_)
    if (c.key == key) return &c;
  return nullptr;
}

const XlsColumn* CXlsSetting::Find(const char* key) const {
  return const_cast<CXlsSetting*>(this)->Find(key);
}

std::string CXlsSetting::GetColumnSpec(const char* key) const {
  const XlsColumn* c = Find(key);
  return c ? c->columns : std::string();
}

void CXlsSetting::SetColumnSpec(const char* key, const char* text) {
  if (XlsColumn* c = Find(key)) c->columns = text ? text : "";
}

int CXlsSetting::GetOutputFlag(const char* key) const {
  const XlsColumn* c = Find(key);
  return c ? c->output : 0;
}

void CXlsSetting::SetOutputFlag(const char* key, int flag) {
  if (XlsColumn* c = Find(key)) c->output = flag;
}

void CXlsSetting::StoreSheetName(const char* text) {
  if (text) sheet_ = text;
}

void CXlsSetting::SetWorkbookName(const char* text) {
  if (text) workbook_ = text;
}

int CXlsSetting::GetRangeFirst(int i) const {
  return i >= 0 && i < GetRangeCount() ? ranges_[i].first : 0;
}

int CXlsSetting::GetRangeLast(int i) const {
  return i >= 0 && i < GetRangeCount() ? ranges_[i].last : 0;
}

// Keeps the text as typed, for saving and for the edits, next to its parsed ranges.
void CXlsSetting::SetRowRanges(const char* text) {
  ranges_text_ = text ? text : "";
  ranges_ = ParseRowRanges(text);
}

// Examples: "7" gives 7 to 7, "5-3" is swapped to 3 to 5, and "1-2-3" gives 1 to 2 because only
// two parts are kept.
std::vector<XlsRowRange> ParseRowRanges(const char* text) {
  std::vector<XlsRowRange> ranges;
  const std::string all = Cut(text);
  size_t start = 0;
  // The condition uses <= so the piece after the last separator is handled too. Empty pieces, as
  // in ";;", are skipped.
  while (start <= all.size()) {
    size_t end = all.find_first_of(";,\n", start);
    if (end == std::string::npos) end = all.size();
    const std::string piece = all.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    // Parts of the piece, runs of separators skipped.
    std::vector<std::string> parts;
    size_t p = 0;
    while (p < piece.size() && parts.size() < 2) {
      const size_t b = piece.find_first_not_of("-:\t\n", p);
      if (b == std::string::npos) break;
      size_t e = piece.find_first_of("-:\t\n", b);
      if (e == std::string::npos) e = piece.size();
      parts.push_back(piece.substr(b, e - b));
      p = e;
    }
    XlsRowRange range;
    range.text = piece;
    range.first = parts.empty() ? 0 : bxratoi(parts[0].c_str());
    range.last = parts.size() < 2 ? range.first : bxratoi(parts[1].c_str());
    if (range.last < range.first) std::swap(range.first, range.last);
    ranges.push_back(range);
  }
  return ranges;
}

// Only "\" splits. "C:\work\parts.xlsx" gives "PARTSLIST\parts.xlsx", and a name ending in "\"
// gives an empty section.
std::string CXlsSetting::SectionOf(const std::string& workbook) {
  const size_t slash = workbook.find_last_of('\\');
  const std::string file = slash == std::string::npos ? workbook : workbook.substr(slash + 1);
  if (file.empty()) return {};
  return "PARTSLIST\\" + file;
}

// A blank sheet name or blank row ranges keep the current values, but every stored column
// reference is overwritten, even with an empty value. A negative ROWCOUNT becomes 1.
void CXlsSetting::ReadSection(const std::string& section) {
  const std::string sheet = ReadValue(section, "SHEET");
  if (!IsBlank(sheet.c_str())) sheet_ = sheet;
  const std::string rows = ReadValue(section, "ROWINFO");
  if (!IsBlank(rows.c_str())) SetRowRanges(rows.c_str());
  for (const char* key : kStoredKeys) SetColumnSpec(key, ReadValue(section, key).c_str());
  const int count = bxratoi(ReadValue(section, "ROWCOUNT").c_str());
  row_count_ = count < 0 ? 1 : count;
}

// The workbook's own section is used whole, with no merge from the general one. If neither section
// exists, all current values stay.
void CXlsSetting::Load() {
  const std::string own = SectionOf(workbook_);
  if (!own.empty() && KRCommDataIsExist(nullptr, own.c_str(), kXlsSettingFile) > 0) {
    ReadSection(own);
    return;
  }
  if (KRCommDataIsExist(nullptr, kXlsGeneralSection, kXlsSettingFile) > 0)
    ReadSection(kXlsGeneralSection);
}

// Every key is written even after an earlier write failed; the result is false if any write
// failed.
bool CXlsSetting::WriteSection(const std::string& section) const {
  auto put = [&](const char* key, const std::string& value) {
    return bxrWriteStringFromCommonFile(nullptr, section.c_str(), key, value.c_str(),
                                        kXlsSettingFile) != 0;
  };
  bool ok = put("SHEET", sheet_);
  ok = put("ROWINFO", ranges_text_) && ok;
  for (const char* key : kStoredKeys) ok = put(key, GetColumnSpec(key)) && ok;
  char count[16];
  std::snprintf(count, sizeof count, "%d", row_count_);
  return put("ROWCOUNT", count) && ok;
}

// The general section is always written, so a workbook without its own section loads the last used
// values.
bool CXlsSetting::Save() const {
  bool ok = WriteSection(kXlsGeneralSection);
  // A workbook without a name has no section of its own.
  const std::string own = SectionOf(workbook_);
  if (!own.empty()) ok = WriteSection(own) && ok;
  return ok;
}

// Ranges "3-5" visit rows 3, 4 and 5; a range "0-0" is raised to row 1 only.
void ForEachRangeRow(const CXlsSetting& setting, const std::function<void(int row)>& visit) {
  for (int i = 0; i < setting.GetRangeCount(); ++i) {
    int first = setting.GetRangeFirst(i);
    int last = setting.GetRangeLast(i);
    if (first < 1) first = 1;
    if (last <= 0) last = first;
    for (int row = first; row <= last; ++row) visit(row);
  }
}

// Example: "B C" in row 7 gives the text of B7, a space, then the text of C7. Text made only of
// separators, such as "-", gives an empty string.
std::string ReadColumnSpecValueWith(const CellReader& read, const char* columns, int row) {
  if (!read || IsBlank(columns) || row <= 0) return {};
  const std::string text = Cut(columns);
  std::string out;
  bool any_name = false;
  size_t i = 0;
  while (i < text.size()) {
    if (IsSpecSeparator(text[i])) {
      out += text[i++];
      continue;
    }
    size_t end = i;
    while (end < text.size() && !IsSpecSeparator(text[end])) ++end;
    // Column names are at most 1023 bytes after Cut, so the name and the row digits fit in 1100
    // bytes.
    char address[1100];
    std::snprintf(address, sizeof address, "%s%d", text.substr(i, end - i).c_str(), row);
    out += read(address);
    any_name = true;
    i = end;
  }
  return any_name ? out : std::string();
}

}  // namespace krpartslist

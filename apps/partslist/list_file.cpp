// The parts list file: writer and reader.
#include "list_file.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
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

// The lines of a list file in its bytes: the text before a line feed, less
// the carriage returns at its end, cut to at most kListLineLimit bytes. The
// byte after a line (its line end, the first byte cut off or the string's
// terminator) belongs to it, so a value can be ended there in place.
//
// Lines are short (a row's value), so the line feeds are found 64 bytes at a
// time as a bit mask rather than by a search per line. Bytes behind the
// scanner may be changed; those ahead may not.
class ListLines {
 public:
  explicit ListLines(std::string* bytes) : data_(bytes->data()), size_(bytes->size()) {}
  bool Next(char** line, size_t* size) {
    if (pos_ >= size_) return false;
    char* begin = data_ + pos_;
    const size_t lf = NextLineFeed(pos_);
    size_t len = lf - pos_;
    pos_ = lf < size_ ? lf + 1 : size_;
    while (len > 0 && begin[len - 1] == '\r') --len;
    if (len > kListLineLimit) len = CutLength(begin, len, kListLineLimit);
    *line = begin;
    *size = len;
    return true;
  }
  char* Position() const { return data_ + pos_; }
  bool Next(std::string_view* line) {
    char* begin;
    size_t size;
    if (!Next(&begin, &size)) return false;
    *line = std::string_view(begin, size);
    return true;
  }

 private:
  // The offset of the first line feed at or after `from`, or the size.
  size_t NextLineFeed(size_t from) {
    while (from < size_) {
      const size_t chunk = from & ~size_t{63};
      if (chunk != chunk_) {
        chunk_ = chunk;
        mask_ = LineFeedMask(chunk);
      }
      const uint64_t ahead = mask_ & (~uint64_t{0} << (from - chunk));
      if (ahead) return chunk + static_cast<size_t>(__builtin_ctzll(ahead));
      from = chunk + 64;
    }
    return size_;
  }
  // Bit i set: the byte at chunk + i is a line feed.
  uint64_t LineFeedMask(size_t chunk) const {
    const char* p = data_ + chunk;
    uint64_t mask = 0;
#if defined(__SSE2__)
    if (size_ - chunk >= 64) {
      const __m128i lf = _mm_set1_epi8('\n');
      for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const auto bits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
        mask |= uint64_t{bits} << (16 * i);
      }
      return mask;
    }
#endif
    const size_t n = std::min<size_t>(64, size_ - chunk);
    for (size_t i = 0; i < n; ++i)
      if (p[i] == '\n') mask |= uint64_t{1} << i;
    return mask;
  }

  char* data_;
  size_t size_;
  size_t pos_ = 0;
  size_t chunk_ = ~size_t{0};  // the offset whose mask is held
  uint64_t mask_ = 0;
};

// The rows of a file by key, added in the order their keys first appear.
// Keys up to kDenseKeys (all of a file the program wrote) are found by
// index, others through a map. A row's texts are set field by field, each
// field's vector grown to the row when its block reaches it.
class RowsByKey {
 public:
  explicit RowsByKey(ListFileContent* out) : rows_(out->rows), keys_(out->keys) {}
  // The index of the row with the key, added when missing.
  size_t At(int key) {
    int* slot;
    if (key >= 0 && key < kDenseKeys) {
      if (static_cast<size_t>(key) >= dense_.size())
        dense_.resize(std::min<size_t>(std::max<size_t>(key + 1, dense_.size() * 2), kDenseKeys));
      slot = &dense_[key];
    } else {
      slot = &sparse_[key];
    }
    if (!*slot) {
      rows_.flags.push_back(0);
      keys_.push_back(key);
      *slot = static_cast<int>(rows_.size());
    }
    return static_cast<size_t>(*slot - 1);
  }
  void SetText(size_t row, int field, const char* text) {
    std::vector<const char*>& texts = rows_.texts[field];
    if (row >= texts.size()) texts.resize(rows_.size());
    texts[row] = text;
  }
  void SetFlag(size_t row, int flag) { rows_.flags[row] = flag; }
  // Where a reader may look keys up and set texts directly, until the next
  // call of At or SetText: the slot of key k (row number + 1, 0 for none) for
  // k below SlotCount, and a field's texts of the rows below its size.
  const int* Slots() const { return dense_.data(); }
  size_t SlotCount() const { return dense_.size(); }
  std::vector<const char*>& Texts(int field) { return rows_.texts[field]; }
  // Gives every field a text entry for each row.
  void Finish() {
    for (std::vector<const char*>& texts : rows_.texts) texts.resize(rows_.size());
  }

 private:
  static constexpr int kDenseKeys = 1 << 20;
  TextRows& rows_;
  std::vector<int>& keys_;
  std::vector<int> dense_;  // key -> row number + 1, 0 for none yet
  std::map<int, int> sparse_;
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
  if (text.size() - 1 < 9) {  // 1 to 9 plain digits, as every number the program writes
    int value = 0;
    size_t i = 0;
    for (unsigned digit; i < text.size() && (digit = static_cast<unsigned char>(text[i]) - 48u) <= 9; ++i)
      value = value * 10 + static_cast<int>(digit);
    if (i == text.size()) return value;
  }
  char buf[32];
  if (text.size() >= sizeof buf) return ParseNumber(std::string(text).c_str());
  std::memcpy(buf, text.data(), text.size());
  buf[text.size()] = 0;
  return ParseNumber(buf);
}

// Reads the lines of one column block up to its closing line; false when the
// file ends first. Each value is ended in place, and once the block is read
// every tab in it is made a line feed unless `keep_tabs` (the block's lines
// are behind the scanner then, and a tab outside a value is never read).
bool ReadColumnBlock(ListLines* lines, std::string_view closing, int field, bool keep_tabs,
                     RowsByKey* rows) {
  // The scanner's state and the places written are held in locals while the
  // block is read: the values are ended by writing bytes, which could change
  // anything held in memory as far as the compiler knows.
  ListLines scan = *lines;
  const int* slots = rows->Slots();
  size_t slot_count = rows->SlotCount();
  const char** texts = nullptr;
  size_t text_count = 0;
  char* const first = scan.Position();
  char* line;
  size_t size;
  bool closed = false;
  while (scan.Next(&line, &size)) {
    if (size > 0 && line[0] == '[' && StartsWithFolded(std::string_view(line, size), closing)) {
      closed = true;
      break;
    }
    // The key: plain digits before "=" read here, anything else as
    // ParseNumber reads the text before the first "=".
    int key = 0;
    size_t i = 0;
    for (unsigned digit; i < size && i < 9 && (digit = static_cast<unsigned char>(line[i]) - 48u) <= 9; ++i)
      key = key * 10 + static_cast<int>(digit);
    char* eq = line + i;
    if (i == 0 || i == size || *eq != '=') {
      eq = static_cast<char*>(std::memchr(line, '=', size));
      if (!eq) continue;
      key = NumberOf(std::string_view(line, static_cast<size_t>(eq - line)));
    }
    size_t row;
    if (static_cast<unsigned>(key) < slot_count && slots[key]) {
      row = static_cast<size_t>(slots[key] - 1);
    } else {
      row = rows->At(key);
      slots = rows->Slots();
      slot_count = rows->SlotCount();
    }
    char* value = eq + 1;
    char* end = line + size;
    if (field < 0) {
      rows->SetFlag(row, NumberOf(std::string_view(value, static_cast<size_t>(end - value))));
      continue;
    }
    *end = 0;
    if (row < text_count) {
      texts[row] = value;
    } else {
      rows->SetText(row, field, value);
      texts = rows->Texts(field).data();
      text_count = rows->Texts(field).size();
    }
  }
  *lines = scan;
  if (!keep_tabs) {
    char* const last = closed ? line : lines->Position();
    for (char* tab = first; (tab = static_cast<char*>(std::memchr(tab, '\t', last - tab)));)
      *tab++ = '\n';
  }
  return closed;
}

// The maker ID of each row as its number prints, written over the text read
// (never shorter than the number it holds) or "0" for a row without one.
void SetMakerIdsAsNumbers(TextRows* rows) {
  for (const char*& id : rows->texts[kKrMakerId]) {
    if (!id || !*id) {
      id = "0";
      continue;
    }
    // Up to nine digits without a leading zero print as they stand.
    size_t n = 0;
    while (n < 10 && id[n] >= '0' && id[n] <= '9') ++n;
    if (id[n] == 0 && n <= 9 && (id[0] != '0' || n == 1)) continue;
    char* text = const_cast<char*>(id);  // in the content's own bytes
    char digits[16];
    char* end = digits + sizeof digits - 1;
    *end = 0;
    const char* number = DecimalBefore(end, ParseNumber(text));
    if (std::strcmp(text, number) != 0) std::memcpy(text, number, static_cast<size_t>(end - number) + 1);
  }
}

// Puts the rows in ascending key order when the file had them otherwise.
void SortRowsByKey(ListFileContent* out) {
  if (std::is_sorted(out->keys.begin(), out->keys.end())) return;
  std::vector<size_t> order(out->keys.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [out](size_t a, size_t b) { return out->keys[a] < out->keys[b]; });
  const auto permute = [&order](auto* items) {
    std::remove_reference_t<decltype(*items)> sorted(order.size());
    for (size_t i = 0; i < order.size(); ++i) sorted[i] = (*items)[order[i]];
    items->swap(sorted);
  };
  for (std::vector<const char*>& texts : out->rows.texts) permute(&texts);
  permute(&out->rows.flags);
  permute(&out->keys);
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

namespace {

// Parses the bytes of a list file that `out` holds in its text.
ListFileStatus ParseHeldText(ListFileContent* out) {
  ListLines lines(out->text.get());
  std::string_view line;
  if (!lines.Next(&line) || !StartsWithFolded(line, kTag)) return kListFileNotList;
  std::string brackets[std::size(kRowFields)];
  for (size_t i = 0; i < std::size(kRowFields); ++i)
    brackets[i] = Bracketed(PartsFieldName(kRowFields[i]));
  const std::string flags = Bracketed(kFlagKey);
  RowsByKey rows(out);
  // A file the program wrote closes every block it opens and holds the rows.
  bool in_rows = false, rows_seen = false, closed = true;
  while (lines.Next(&line)) {
    bool block = false;
    if (in_rows) {
      for (size_t i = 0; i < std::size(kRowFields); ++i) {
        if (StartsWithFolded(line, brackets[i])) {
          closed = ReadColumnBlock(&lines, brackets[i], kRowFields[i], kRowFields[i] == kPartsId,
                                   &rows) &&
                   closed;
          block = true;
          break;
        }
      }
      if (!block && StartsWithFolded(line, flags)) {
        closed = ReadColumnBlock(&lines, flags, -1, true, &rows) && closed;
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
  rows.Finish();
  SetMakerIdsAsNumbers(&out->rows);
  SortRowsByKey(out);
  return kListFileOk;
}

}  // namespace

ListFileStatus ParsePartsListFile(const std::string& bytes, ListFileContent* out) {
  ListFileContent content;
  content.text = std::make_shared<std::string>(bytes);
  const ListFileStatus status = ParseHeldText(&content);
  if (status == kListFileOk) *out = std::move(content);
  return status;
}

ListFileStatus ReadPartsListFileContent(const char* path, ListFileContent* out) {
  ListFileContent content;
  content.text = std::make_shared<std::string>();
  if (!ReadTextFile(path, content.text.get())) return kListFileOpenFailed;
  const ListFileStatus status = ParseHeldText(&content);
  if (status == kListFileOk) *out = std::move(content);
  return status;
}

std::string ReadHandedFilePath(const char* view, size_t size) {
  if (!view || size == 0) return "";
  return std::string(view, strnlen(view, size - 1));
}

}  // namespace krpartslist

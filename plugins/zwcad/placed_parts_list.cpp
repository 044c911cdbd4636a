// The placed-parts list's rows, CSV text, hand-over texts and layout.
#include "placed_parts_list.h"

#include <algorithm>
#include <cstring>

#include "core_binding.h"
#include "drawing_records.h"
#include "kr_port.h"

namespace krzw {

namespace {

constexpr int kValueSize = 1024;

// Reads one parts-information value of the entity into a buffer of `size` bytes and returns it as
// a string. When `record` is given, it receives the record id that the lookup found.
std::string value_of(ZcDbObjectId entity, const char* key, int size, ZcDbObjectId* record = nullptr) {
  std::vector<char> buf(static_cast<size_t>(size));
  const ZcDbObjectId found = GetPartsInfoValue(entity, key, buf.data(), size);
  if (record) *record = found;
  return buf.data();
}

}  // namespace

// "番号", "部品名", "品名・シリーズ名", "部品型番", "個数", "メーカ名", "仕様＆備考欄"
const char* const kListHeaders[kListColumns] = {
    "\x94\xd4\x8d\x86",
    "\x95\x94\x95\x69\x96\xbc",
    "\x95\x69\x96\xbc\x81\x45\x83\x56\x83\x8a\x81\x5b\x83\x59\x96\xbc",
    "\x95\x94\x95\x69\x8c\x5e\x94\xd4",
    "\x8c\xc2\x90\x94",
    "\x83\x81\x81\x5b\x83\x4a\x96\xbc",
    "\x8e\x64\x97\x6c\x81\x95\x94\xf5\x8d\x6c\x97\x93"};
// These are starting column widths, in the same order as kListHeaders and the row cells.
const int kListDefaultWidths[kListColumns] = {45, 100, 200, 150, 45, 100, 225};

// A row is shared when columns 1, 2, 3, 5 and 6 all match, or when BoundbxrIsSameParts judges the
// two part IDs the same. Otherwise a new row is added, and its number is its 1-based position in
// the list.
void PartsListModel::Count(const PlacedPartValues& part, int view) {
  if (part.model.empty()) return;
  // Each record is counted once, so scanning the same drawing again adds nothing.
  if (std::find(counted_.begin(), counted_.end(), part.record) != counted_.end()) return;
  PartsListRow* row = nullptr;
  for (PartsListRow& r : rows_) {
    const bool same_texts = r.cells[1] == part.parts_name && r.cells[2] == part.article &&
                            r.cells[3] == part.model && r.cells[5] == part.maker &&
                            r.cells[6] == part.option_data;
    if (same_texts || BoundbxrIsSameParts(part.parts_id.c_str(), r.parts_id.c_str(), nullptr, nullptr)) {
      row = &r;
      break;
    }
  }
  if (!row) {
    PartsListRow r;
    // For example, the third new row gets "3".
    r.cells[0] = std::to_string(rows_.size() + 1);
    r.cells[1] = part.parts_name;
    r.cells[2] = part.article;
    r.cells[3] = part.model;
    r.cells[5] = part.maker;
    r.cells[6] = part.option_data;
    r.parts_id = part.parts_id;
    r.maker_link = part.link;
    rows_.push_back(r);
    row = &rows_.back();
  }
  row->records.push_back(part.record);
  // Views are tallied separately, and view numbers outside 0..7 add no tally.
  if (view >= 0 && view < 8) ++row->views[static_cast<size_t>(view)];
  // The count shown is the largest single-view tally, not the total. For example, two placements
  // in view 0 and one in view 1 show 2. When no view has been tallied, it shows 0.
  const int most = *std::max_element(row->views.begin(), row->views.end());
  row->cells[kCountColumn] = std::to_string(most > 0 ? most : 0);
  counted_.push_back(part.record);
}

// Model space is opened for read. Its entity count is taken first by calling with a null buffer,
// and the ids are fetched into a vector of that size. The space is closed before any entity is
// read.
void PartsListModel::Scan() {
  ZcDbObject* space = OpenModelSpace(kForRead);
  if (!space) return;
  const int n = zcdbBlockTableRecordEntityIds(space, nullptr, 0);
  std::vector<ZcDbObjectId> ids(static_cast<size_t>(n));
  if (n > 0) zcdbBlockTableRecordEntityIds(space, ids.data(), n);
  zcdbClose(space);
  for (ZcDbObjectId id : ids) {
    PlacedPartValues part;
    value_of(id, "CLASSN=", kValueSize);  // read, not shown
    part.maker = value_of(id, "MAKERN=", kValueSize);
    part.article = value_of(id, "PARTSN1=", kValueSize);
    part.parts_name = value_of(id, "PARTSN2=", kValueSize);
    // The record id kept for this part is the one found by the model lookup. Counting deduplicates
    // on it.
    part.model = value_of(id, "PARTSN3=", kModelSize, &part.record);
    part.parts_id = value_of(id, "PARTSID=", kValueSize);
    part.option_data = value_of(id, "PARTSOD=", kValueSize);
    part.link = value_of(id, "MAKERLK=", kValueSize);
    // Entities without a model value are not part records for this list and are skipped.
    if (part.model.empty()) continue;
    int view = -1;
    // The part ID is passed on both sides, so this call only serves to fill `view` through its
    // third argument. `view` stays -1 if nothing is written.
    BoundbxrIsSameParts(part.parts_id.c_str(), part.parts_id.c_str(), &view, nullptr);
    Count(part, view);
  }
}

// Each quote is doubled. For example, a"b becomes "a""b" as a cell. As a header, x stays x, but
// a,b becomes "a,b".
std::string CsvField(const std::string& text, bool header) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  if (!header || out.find_first_of(",\"") != std::string::npos) out = "\"" + out + "\"";
  return out;
}

// The header line comes first, then one line per row in list order, each with kListColumns fields
// separated by commas.
std::string PartsListModel::CsvText() const {
  std::string text;
  for (int c = 0; c < kListColumns; ++c) {
    if (c) text += ',';
    text += CsvField(kListHeaders[c], true);
  }
  text += "\n";
  for (const PartsListRow& row : rows_) {
    for (int c = 0; c < kListColumns; ++c) {
      if (c) text += ',';
      text += CsvField(row.cells[static_cast<size_t>(c)], false);
    }
    text += "\n";
  }
  return text;
}

// The result is cut on a character boundary. A lead byte with a following byte counts as a
// two-byte step. Example with limit 5, "a/" followed by two double-byte characters (6 bytes):
// steps give 1, 2 and 4, the next step would reach 6 > 5, so 4 bytes are kept. A lead byte that is
// the last byte counts as a single byte.
std::string JoinArticlePath(const std::string& article, const std::string& parts_name, size_t limit) {
  const std::string joined = article + "/" + parts_name;
  if (joined.size() <= limit) return joined;
  size_t end = 0;
  for (size_t i = 0; i < limit;) {
    const size_t step = kr_is_lead_byte(joined[i]) && i + 1 < joined.size() ? 2 : 1;
    if (i + step > limit) break;
    i += step;
    end = i;
  }
  return joined.substr(0, end);
}

// The first text of each line is always "0". The article cell is joined with the parts name and
// cut to the default 1023 bytes.
std::vector<std::array<std::string, 8>> PartsListModel::HandOverTexts() const {
  std::vector<std::array<std::string, 8>> lines;
  for (const PartsListRow& row : rows_)
    lines.push_back({"0", row.cells[5], row.cells[3], JoinArticlePath(row.cells[2], row.cells[1]),
                     row.maker_link, row.parts_id, row.cells[6], row.cells[kCountColumn]});
  return lines;
}

// Example: for w=600 and h=400, the list is 600x350. The buttons are 100x28 at y=360 and x=100,
// 250, 400 and 550, each 150 apart.
void PartsListLayout(int w, int h, ListRect* list, ListRect buttons[4]) {
  *list = {0, 0, w, h - 50};
  const int left[4] = {w / 2 - 200, w / 2 - 50, w / 2 + 100, w / 2 + 250};
  for (int i = 0; i < 4; ++i) buttons[i] = {left[i], h - 40, 100, 28};
}

// A null or empty name is refused. ".." is refused anywhere in the name.
bool IsBareProgramName(const char* name) {
  if (!name || !*name) return false;
  if (std::strstr(name, "..")) return false;
  for (const char* p = name; *p; ++p) {
    // A lead byte and its trailing byte are skipped together, because in a multibyte code page the
    // trailing byte can equal '\\' or '/'.
    if (kr_is_lead_byte(*p) && p[1]) {
      ++p;
      continue;
    }
    if (*p == '\\' || *p == '/' || *p == ':') return false;
  }
  return true;
}

#ifndef _WIN32
// Without Windows, the command does nothing.
void CmdKRLIST() {}
#endif

}  // namespace krzw

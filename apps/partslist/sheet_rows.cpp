// Rows read from a sheet and prices written into it.
#include "sheet_rows.h"

#include <algorithm>
#include <cstring>

#include "bxrlayer/view_settings.h"
#include "parts_list.h"

namespace krpartslist {

namespace {

// Values longer than this are cut to 1023 characters.
constexpr size_t kValueMax = 1023;

std::string Trim(const std::string& text) {
  // Only blanks and tabs are trimmed; a text of them alone gives "".
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// CR and LF are removed everywhere in the text, not only at its ends.
std::string WithoutLineBreaks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

// Marker compared over its own length, letter case ignored.
bool BeginsWithMarker(const std::string& text, const char* marker) {
  // A null or empty marker never matches. Only the first n characters are compared, so the marker
  // "#" matches "#Note".
  const size_t n = marker ? std::strlen(marker) : 0;
  if (n == 0 || text.size() < n) return false;
  return SameNameIgnoringCase(text.substr(0, n).c_str(), marker);
}

std::string Lookup(int (*get)(const char*, const char*, char*, int), const std::string& model,
                   const std::string& maker, int size) {
  // The buffer is zero-filled; returning c_str() cuts the result at the first NUL, so the unused
  // tail is dropped. The getter's return value is not used.
  std::string buf(static_cast<size_t>(size), '\0');
  // The maker name names the parts-code file; the layer refuses names that
  // are not plain file names.
  get(model.c_str(), maker.c_str(), buf.data(), size);
  return buf.c_str();
}

void ReadOneRow(const CellReader& read, const CXlsSetting& setting, const char* marker, int r,
                KRCommPartsRowMap* map) {
  std::string model, maker;
  for (int i = 0; i < setting.GetColumnCount(); ++i) {
    const std::string key = setting.GetColumnKey(i);
    const std::string column_text = setting.GetColumnSpec(key.c_str());
    if (IsBlankText(column_text.c_str())) continue;
    std::string value = ReadColumnSpecValueWith(read, column_text.c_str(), r);
    if (IsBlankText(value.c_str())) continue;
    // trimmed serves only the marker check, while the stored value keeps its blanks. Line breaks
    // are kept only in the remarks.
    std::string trimmed = Trim(value);
    if (trimmed.size() > kValueMax) trimmed.resize(kValueMax);
    if (key != "BIKOU") value = WithoutLineBreaks(value);
    // The in-house code is stored in addition to whatever the branches below store.
    if (key == "CPARTSCODE") RowMapSetText(map, r, kCPartsCode, value.c_str());
    // The marker check comes before the key checks. A marked value in any column makes the row a
    // text line with that value as its model, and the column's own field is not set.
    if (BeginsWithMarker(trimmed, marker)) {
      RowMapSetFlag(map, r, 1);
      RowMapSetText(map, r, kMakerPartsCode, value.c_str());
    } else if (key == "MAKERPARTSCODE") {
      RowMapSetText(map, r, kMakerPartsCode, value.c_str());
      model = value;
    } else if (key == "MAKERNAME") {
      RowMapSetText(map, r, kMakerName, value.c_str());
      maker = value;
    } else if (key == "HINNMEI") {
      RowMapSetText(map, r, kHinnmei, value.c_str());
    } else if (key == "BIKOU") {
      RowMapSetText(map, r, kBikou, value.c_str());
    } else if (key == "ZUBAN") {
      RowMapSetText(map, r, kZuban, value.c_str());
    } else if (key == "COUNT") {
      // The count is stored as its parsed number behind two blanks. Example: a value that parses
      // as 3 becomes "  3".
      RowMapSetText(map, r, kCount, ("  " + std::to_string(ParseNumber(value.c_str()))).c_str());
    }
  }
  // Maker and model are cut to the limit before they are passed to the lookups.
  if (model.size() > kValueMax) model.resize(kValueMax);
  if (maker.size() > kValueMax) maker.resize(kValueMax);
  // All three lookups use the same model and maker; an empty result leaves its field unset in the
  // map.
  const std::string link = Lookup(KRGetKRMakerLinkFromPartsCode, model, maker, 1024);
  const std::string parts_id = Lookup(KRGetPartsIDFromPartsCode, model, maker, 1024);
  const std::string maker_id = Lookup(KRGetKRMakerIDFromPartsCode, model, maker, 100);
  if (!IsBlankText(link.c_str())) RowMapSetText(map, r, kMakerInfoLink, link.c_str());
  if (!IsBlankText(parts_id.c_str())) RowMapSetText(map, r, kPartsId, parts_id.c_str());
  if (!IsBlankText(maker_id.c_str())) RowMapSetText(map, r, kKrMakerId, maker_id.c_str());
}

// Full-width signs of code page 932 (lead byte 0x81) and their half-width forms.
const struct {
  // trail is the second byte of a two-byte character led by 0x81, and half is the byte that
  // replaces the pair.
  unsigned char trail;
  char half;
} kFullWidthSigns[] = {
    {0x40, ' '}, {0x43, ','}, {0x44, '.'}, {0x46, ':'}, {0x47, ';'}, {0x48, '?'},
    {0x49, '!'}, {0x4F, '^'}, {0x51, '_'}, {0x5E, '/'}, {0x5F, '\\'}, {0x60, '~'},
    {0x62, '|'}, {0x65, '`'}, {0x68, '"'}, {0x66, '\''}, {0x69, '('}, {0x6A, ')'},
    {0x6D, '['}, {0x6E, ']'}, {0x6F, '{'}, {0x70, '}'}, {0x7B, '+'}, {0x7C, '-'},
    {0x81, '='}, {0x83, '<'}, {0x84, '>'}, {0x8F, '\\'}, {0x90, '$'}, {0x93, '%'},
    {0x94, '#'}, {0x95, '&'}, {0x96, '*'}, {0x97, '@'},
};

}  // namespace

void ReadSheetRowsWith(const CellReader& read, const CXlsSetting& setting, const char* marker,
                       KRCommPartsRowMap* map) {
  if (!read || !map) return;
  // Each row of the setting's ranges is read under its sheet row number as the map key.
  ForEachRangeRow(setting, [&](int r) { ReadOneRow(read, setting, marker, r, map); });
}

std::string HalfWidthCp932(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // These lead bytes start two-byte characters in code page 932. A lead byte at the very end has
    // no trail and is copied alone.
    const bool two = ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) &&
                     i + 1 < text.size();
    if (!two) {
      out += text[i];
      continue;
    }
    const auto trail = static_cast<unsigned char>(text[i + 1]);
    char half = 0;
    // Ranges map by offset. Example: lead 0x82 with trail 0x52 gives '0' + 3 = '3', and trail 0x62
    // gives 'A' + 2 = 'C'.
    if (lead == 0x82 && trail >= 0x4F && trail <= 0x58) half = static_cast<char>('0' + trail - 0x4F);
    if (lead == 0x82 && trail >= 0x60 && trail <= 0x79) half = static_cast<char>('A' + trail - 0x60);
    if (lead == 0x82 && trail >= 0x81 && trail <= 0x9A) half = static_cast<char>('a' + trail - 0x81);
    if (lead == 0x81)
      for (const auto& s : kFullWidthSigns)
        if (s.trail == trail) half = s.half;
    // Pairs without a half-width form keep both bytes; the ++i below skips the trail in either
    // case.
    if (half) {
      out += half;
    } else {
      out += text[i];
      out += text[i + 1];
    }
    ++i;
  }
  return out;
}

bool SameInHouseCode(const std::string& sheet_code, const std::string& entry_code,
                     const HalfWidthMap& half_width) {
  // Without a converter, both codes are compared as they are.
  const std::string a = half_width ? half_width(sheet_code) : sheet_code;
  const std::string b = half_width ? half_width(entry_code) : entry_code;
  return SameNameIgnoringCase(a.c_str(), b.c_str());
}

bool WritePricesWith(const CellReader& read, const CellWriter& write, const HalfWidthMap& half_width,
                     const CXlsSetting& setting, const PriceInfoList& list) {
  if (!read || !write) return false;
  const std::string code_spec = setting.GetColumnSpec("CPARTSCODE");
  const std::string price_spec = setting.GetColumnSpec("SUMPRICE");
  const std::string unit_spec = setting.GetColumnSpec("TANKA");
  const std::string date_spec = setting.GetColumnSpec("DELIVERYDATE");
  const auto put = [&](const std::string& column_text, int row, const std::string& text) {
    // Columns without a mapping and row numbers of 0 or less are skipped.
    if (IsBlankText(column_text.c_str()) || row <= 0) return;
    write(column_text, row, text);
  };
  bool matched = false;
  // Only the first list.count entries are used, bounded by the vector's real size.
  const int complete = std::min(list.count, static_cast<int>(list.entries.size()));
  ForEachRangeRow(setting, [&](int r) {
    std::string code;
    // Without a code column the code stays empty. Entries with blank codes are skipped below, so
    // they never match.
    if (!IsBlankText(code_spec.c_str())) code = ReadColumnSpecValueWith(read, code_spec.c_str(), r);
    for (int i = 0; i < complete; ++i) {
      const PriceEntry& entry = list.entries[static_cast<size_t>(i)];
      if (IsBlankText(entry.code.c_str())) continue;
      if (!SameInHouseCode(code, entry.code, half_width)) continue;
      put(price_spec, r, entry.price);
      put(unit_spec, r, entry.unit_price);
      put(date_spec, r, entry.delivery_date);
      matched = true;
      // The first matching entry wins for a row, but one entry can fill many rows.
      break;
    }
  });
  return matched;
}

}  // namespace krpartslist

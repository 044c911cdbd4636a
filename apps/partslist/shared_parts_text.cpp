// The shared parts text parser.
#include "shared_parts_text.h"

#include <cstdio>
#include <string>

#include "bxrbase/strings.h"
#include "bxrbase/settings.h"
#include "bxrbase/partsid.h"

namespace krpartslist {

namespace {

// The code at the start of a piece: its leading decimal number, -1 without digits.
int PieceCode(const char* piece, size_t len) {
  size_t i = 0;
  while (i < len && piece[i] == ' ') ++i;
  if (i == len || piece[i] < '0' || piece[i] > '9') return -1;
  int code = 0;
  for (; i < len && piece[i] >= '0' && piece[i] <= '9'; ++i) {
    code = code * 10 + (piece[i] - '0');
    // A code past 1000 gives -1, which stops the number from growing further. Example: "1234:x"
    // reaches 1234 and gives -1; only codes 1 to 8 are used anyway.
    if (code > 1000) return -1;
  }
  return code;
}

std::string Remarks(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    // The CR of a CR LF pair is dropped, so the LF alone remains; a lone CR is kept. Example:
    // "a\tb\r\nc" becomes "a\nb\nc".
    if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') continue;
    out += value[i] == '\t' ? '\n' : value[i];
  }
  return out;
}

}  // namespace

int ParseSharedPartsLine(KRCommPartsRowMap* map, int key, const char* line, size_t len) {
  if (!map || !line) return 0;
  int known = 0;
  size_t start = 0;
  // The "<=" also visits the piece after the last ';', including an empty one; setting start past
  // len ends the loop.
  while (start <= len) {
    size_t end = start;
    while (end < len && line[end] != ';') ++end;
    const char* piece = line + start;
    const size_t piece_len = end - start;
    start = end + 1;
    const int code = PieceCode(piece, piece_len);
    // Pieces without a code from 1 to 8, such as the empty piece from ";;", are skipped and do not
    // make the part known.
    if (code < 1 || code > 8) continue;
    known = 1;
    std::string value;
    // The value is everything after the first ':'; a piece without a colon gives an empty value.
    for (size_t i = 0; i < piece_len; ++i)
      if (piece[i] == ':') {
        value.assign(piece + i + 1, piece_len - i - 1);
        break;
      }
    switch (code) {
      case 1: RowMapSetText(map, key, kKrMakerId, value.c_str()); break;
      case 2: RowMapSetText(map, key, kMakerName, value.c_str()); break;
      case 3: RowMapSetText(map, key, kMakerPartsCode, value.c_str()); break;
      case 4: RowMapSetText(map, key, kHinnmei, value.c_str()); break;
      case 5: {
        RowMapSetText(map, key, kPartsId, value.c_str());
        bxrPartsIDAnalysis(value.c_str());
        const int maker = bxrPartsIDAnalysis_GetMakerID();
        bxrPartsIDAnalysis_UnLoad();
        // The maker number named by the parts ID is used only while the row's maker number parses
        // as 0. A code 1 piece before it wins; a code 1 piece after it overwrites it.
        if (maker != 0 && ParseNumber(RowMapGetText(map, key, kKrMakerId)) == 0) {
          char text[16];
          std::snprintf(text, sizeof text, "%d", maker);
          RowMapSetText(map, key, kKrMakerId, text);
        }
        break;
      }
      case 6: RowMapSetText(map, key, kBikou, Remarks(value).c_str()); break;
      case 7: RowMapSetText(map, key, kMakerInfoLink, value.c_str()); break;
      case 8: RowMapSetText(map, key, kCount, value.c_str()); break;
    }
  }
  return known;
}

int ParseSharedPartsText(KRCommPartsRowMap* map, const char* text, size_t len) {
  if (!map || !text) return 0;
  int rows = 0;
  size_t part = 0;   // start of the current part
  size_t piece = 0;  // start of its current piece
  // The loop runs to i == len so that a last part without a line feed is still parsed.
  for (size_t i = 0; i <= len; ++i) {
    if (i < len && text[i] == ';') {
      piece = i + 1;
      continue;
    }
    if (i < len && text[i] != '\n') continue;
    // A line feed inside the remarks belongs to them.
    if (i < len && PieceCode(text + piece, i - piece) == 6) continue;
    // Empty parts from consecutive line feeds are skipped. rows is also the key, so only parts
    // with a known code take keys 0, 1, 2 and so on.
    if (i > part && ParseSharedPartsLine(map, rows, text + part, i - part)) ++rows;
    part = piece = i + 1;
  }
  return rows;
}

}  // namespace krpartslist

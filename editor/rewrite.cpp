// Rewriting a parts-data text for one parts row.
#include "rewrite.h"

#include <cstring>

#include "bxrbase/data_grammar.h"
#include "bxrbase/strings.h"
#include "data_section_text.h"

namespace kredit {
namespace {

using Block = bxrtext::DataBlock;
using bxrtext::kDataBlockMarkers;

bool has(const std::string& line, const char* marker) {
  return line.find(marker) != std::string::npos;
}

// The n-th (from 1) comma field, in the core's code page.
std::string field(const std::string& line, int n) {
  // The predicate marks two-byte lead bytes, so a trail byte that equals a comma does not split a
  // field.
  return std::string(
      bxrtext::field_of(line, ',', n, [](unsigned char c) { return bxrIsTwoByteChar(c) != 0; }));
}

int leading_int(const std::string& s) { return bxrtext::parse_int(s.c_str()); }

// An absent text, or one that is blank, becomes empty.
std::string text(const std::optional<std::string>& s) {
  return s && !bxrIsStrNullSpace(s->c_str()) ? *s : std::string();
}

// Collects lines with CR LF. Unlike add_line, it still writes a too-long line and only records the
// failure in ok_.
class Out {
 public:
  explicit Out(std::string* out) : out_(out) {}
  void line(const std::string& s) {
    ok_ = ok_ && s.size() <= kMaxLineBytes;
    out_->append(s);
    out_->append("\r\n");
  }
  bool ok() const { return ok_; }

 private:
  std::string* out_;
  bool ok_ = true;
};

}  // namespace

// An absent optional always fits; partsText is always checked.
bool RewriteArgsFit(const RewriteArgs& a) {
  return (!a.viewList || a.viewList->size() <= kViewListMax) &&
         (!a.sectionName || a.sectionName->size() <= kSectionNameMax) &&
         (!a.section3DName || a.section3DName->size() <= kSectionNameMax) &&
         a.partsText.size() <= kPartsTextMax;
}

bool RewriteDataText(const LineSource& next, const RewriteArgs& a, std::string* out) {
  out->clear();
  Out w(out);
  const std::string views = text(a.viewList);
  const std::string section = text(a.sectionName);
  const std::string section3d = text(a.section3DName);
  const std::string parts_text = bxrIsStrNullSpace(a.partsText.c_str()) ? std::string() : a.partsText;
  const std::string id = std::to_string(a.partsID);
  // The added row's data line is its first column followed by a tab.
  const std::string added_data_line = parts_text + "\t";

  bool in_data = false;
  Block block = Block::None;
  bool matched = false;
  int set_index = 0, data_index = 0;
  std::string line;
  while (next(&line)) {
    // Lines before the one holding [DATA] are skipped, and reading stops after the [DATA_END]
    // line, so anything later is left unread.
    if (!in_data) {
      if (has(line, bxrtext::kDataStart)) {
        w.line(line);
        in_data = true;
      }
      continue;
    }
    if (has(line, bxrtext::kDataEnd)) {
      w.line(line);
      break;
    }
    // End markers close the block they belong to.
    for (const auto& m : kDataBlockMarkers) {
      if (block != m.block || !has(line, m.end)) continue;
      // The end marker is checked before the line is written, so an unmatched row's settings line
      // and data line land just before the end markers of their blocks.
      if (block == Block::PartsSet && !matched)
        w.line(section + "," + views + ",," + id + "," + section3d + ",");
      if (block == Block::PartsData && !matched) w.line(added_data_line);
      block = Block::None;
      break;
    }
    if (block == Block::Property && line.compare(0, 2, "S=") == 0 && a.append) {
      // The count is read clamped to int; one more is counted in 64 bits.
      w.line("S=" + std::to_string(static_cast<long long>(leading_int(line.substr(2))) + 1));
    } else if (block == Block::PartsSet) {
      // set_index counts settings lines from 0. The matched line is kept and followed by the new
      // row when appending; otherwise it is replaced field by field.
      if (set_index++ == a.row) {
        matched = true;
        if (a.append) {
          w.line(line);
          w.line(section + "," + views + ",," + id + "," + section3d + ",0,");
        } else {
          const std::string own_section = a.sectionName ? section : field(line, 1);
          const std::string own_views = a.viewList ? views : field(line, 2);
          const std::string own_3d = a.section3DName ? section3d : field(line, 5);
          // Field 3 is always kept, the ID is always replaced, and field 6 is rewritten as its
          // leading integer.
          w.line(own_section + "," + own_views + "," + field(line, 3) + "," + id + "," + own_3d +
                 "," + std::to_string(leading_int(field(line, 6))) + ",");
        }
      } else {
        w.line(line);
      }
    } else if (block == Block::PartsData) {
      w.line(line);
      // The added data line follows the data line at the same index, but only when a settings row
      // matched; otherwise it goes before the block's end marker.
      if (data_index++ == a.row && matched && a.append) w.line(added_data_line);
    } else {
      w.line(line);
    }
    // Start markers are searched for only outside a block and after the line is written, so the
    // marker line itself is copied unchanged.
    if (block == Block::None) {
      for (const auto& m : kDataBlockMarkers)
        if (has(line, m.start)) {
          block = m.block;
          break;
        }
    }
  }
  return w.ok();
}

}  // namespace kredit

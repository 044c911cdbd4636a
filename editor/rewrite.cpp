// Rewriting a parts-data text for one parts row.
#include "rewrite.h"

#include <cstring>

#include "bxrstr.h"
#include "data_section_text.h"

namespace kredit {
namespace {

enum class Block { None, Property, Var, Custom, Option, PartsSet, PartsData, AttentionMsg };

struct Marker {
  Block block;
  const char* start;
  const char* end;
};

// Start markers open a block in this order.
const Marker kMarkers[] = {
    {Block::Property, "[PROPERTY]", "[PROPERTY_END]"},
    {Block::Var, "[VAR]", "[VAR_END]"},
    {Block::Custom, "[CUSTOM]", "[CUSTOM_END]"},
    {Block::Option, "[OPTION]", "[OPTION_END]"},
    {Block::PartsSet, "[PARTS_SET]", "[PARTS_SET_END]"},
    {Block::PartsData, "[PARTS_DATA]", "[PARTS_DATA_END]"},
    {Block::AttentionMsg, "[ATTENTIONMSG]", "[ATTENTIONMSG_END]"},
};

bool has(const std::string& line, const char* marker) {
  return line.find(marker) != std::string::npos;
}

// The n-th (from 1) comma field, multibyte-aware.
std::string field(const std::string& line, int n) {
  size_t start = 0;
  int k = 1;
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && bxrIsTwoByteChar(static_cast<unsigned char>(line[i])) &&
        i + 1 < line.size()) {
      ++i;
      continue;
    }
    if (i == line.size() || line[i] == ',') {
      if (k == n) return line.substr(start, i - start);
      ++k;
      start = i + 1;
    }
  }
  return {};
}

// Like the C library's atoi: optional blanks and sign, then digits.
int leading_int(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  long long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    if (v > 2147483648LL) v = 2147483648LL;
  }
  if (neg) v = -v;
  if (v > 2147483647LL) v = 2147483647LL;
  return static_cast<int>(v);
}

std::string text(const std::optional<std::string>& s) {
  return s && !bxrIsStrNullSpace(s->c_str()) ? *s : std::string();
}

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
  const std::string added_data_line = parts_text + "\t";

  bool in_data = false;
  Block block = Block::None;
  bool matched = false;
  int set_index = 0, data_index = 0;
  std::string line;
  while (next(&line)) {
    if (!in_data) {
      if (has(line, "[DATA]")) {
        w.line(line);
        in_data = true;
      }
      continue;
    }
    if (has(line, "[DATA_END]")) {
      w.line(line);
      break;
    }
    // End markers close the block they belong to.
    for (const Marker& m : kMarkers) {
      if (block != m.block || !has(line, m.end)) continue;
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
      if (set_index++ == a.row) {
        matched = true;
        if (a.append) {
          w.line(line);
          w.line(section + "," + views + ",," + id + "," + section3d + ",0,");
        } else {
          const std::string own_section = a.sectionName ? section : field(line, 1);
          const std::string own_views = a.viewList ? views : field(line, 2);
          const std::string own_3d = a.section3DName ? section3d : field(line, 5);
          w.line(own_section + "," + own_views + "," + field(line, 3) + "," + id + "," + own_3d +
                 "," + std::to_string(leading_int(field(line, 6))) + ",");
        }
      } else {
        w.line(line);
      }
    } else if (block == Block::PartsData) {
      w.line(line);
      if (data_index++ == a.row && matched && a.append) w.line(added_data_line);
    } else {
      w.line(line);
    }
    if (block == Block::None) {
      for (const Marker& m : kMarkers)
        if (has(line, m.start)) {
          block = m.block;
          break;
        }
    }
  }
  return w.ok();
}

}  // namespace kredit

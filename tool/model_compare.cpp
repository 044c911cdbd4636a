// The three-file model-number comparison.
#include "model_compare.h"

#include <algorithm>

#include "kr_port.h"
#include "tool_text.h"
#include "xml_dom.h"

namespace krtool {

namespace {

// Case-insensitive order of two keys (single-byte letters folded).
int CompareKeys(const std::string& a, const std::string& b) {
  // Bytes are compared unsigned with only A to Z folded, so "ab" and "AB" give 0 and double-byte
  // lead bytes sort after every ASCII byte.
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return x < y ? -1 : 1;
  }
  // When one key is a prefix of the other, the shorter sorts first: "AB" against "ABC" gives -1.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool Matches(const std::vector<ModelEntry>& list, int pos, const std::string& key) {
  // An out-of-range position reports no match, which lets FindModelNumber probe hi even when hi
  // equals the list size.
  if (pos < 0 || pos >= static_cast<int>(list.size())) return false;
  return list[pos].key == key || CompareKeys(list[pos].key, key) == 0;
}

}  // namespace

std::string ModelKey(const std::string& model) {
  const std::string upper = UpperMultibyte(model);
  std::string key;
  for (size_t i = 0; i < upper.size(); ++i) {
    // A lead byte and its trail byte are copied as a pair, so a trail byte is never tested for
    // space or hyphen. After upper-casing, "AB-1 2" gives "AB12".
    if (kr_is_lead_byte(upper[i]) && i + 1 < upper.size()) {
      key += upper[i];
      key += upper[++i];
    } else if (upper[i] != ' ' && upper[i] != '-') {
      key += upper[i];
    }
  }
  return key;
}

ModelEntry::ModelEntry(std::string m, std::string c, std::string p)
    : key(ModelKey(m)), model(std::move(m)), cat_id(std::move(c)), parts_id(std::move(p)) {}

int ReadModelNumberList(const std::string& path, const std::string& element_path,
                        const std::string& attribute, std::vector<ModelEntry>* list) {
  if (path.empty() || element_path.empty() || !list) return 0;
  xml::Document doc;
  // An unreadable file leaves the list as it was, and the count returned still includes entries
  // appended before.
  if (!doc.Load(path)) return static_cast<int>(list->size());
  for (xml::Element* e : doc.root()->Select(element_path)) {
    if (attribute.empty()) {
      list->emplace_back(e->Text(), std::string(), std::string());
      continue;
    }
    std::string model;
    if (!e->GetAttr(attribute, &model)) continue;
    list->emplace_back(model, e->Attr("CatID"), e->Attr("PartsID"));
  }
  return static_cast<int>(list->size());
}

void SortModelEntries(std::vector<ModelEntry>* list) {
  // Stable, so entries with equal keys keep their file order; FindModelNumber may return any one
  // of them.
  std::stable_sort(list->begin(), list->end(), [](const ModelEntry& a, const ModelEntry& b) {
    return CompareKeys(a.key, b.key) < 0;
  });
}

int FindModelNumber(const std::vector<ModelEntry>& sorted, const std::string& key) {
  int lo = 0, hi = static_cast<int>(sorted.size());
  while (true) {
    // For four entries with the key at 3: lo 0, hi 4, mid 2; the key sorts after, so lo becomes 2;
    // mid 3 lies strictly between and matches.
    const int mid = (lo + hi) / 2;
    // mid reaches the size only for an empty list, since lo stays below hi.
    if (mid >= static_cast<int>(sorted.size())) return -1;
    if (mid != lo && mid != hi) {
      if (Matches(sorted, mid, key)) return mid;
      if (CompareKeys(key, sorted[mid].key) <= 0) hi = mid;
      else lo = mid;
      continue;
    }
    // Once lo and hi are adjacent, mid equals lo, so lo and hi are tested directly.
    for (int pos : {mid, lo, hi})
      if (Matches(sorted, pos, key)) return pos;
    return -1;
  }
}

std::vector<ModelEntry> CompareModelNumberFiles(const std::string& product_path,
                                                const std::string& partner_path,
                                                const CompareProgress& progress) {
  std::vector<ModelEntry> a, b, matches;
  const int n = ReadModelNumberList(product_path, "MPARTS/MPART/MPARTINFO", "PartsName", &a);
  ReadModelNumberList(partner_path, "Row/SYHSCD", std::string(), &b);
  SortModelEntries(&b);
  // n is the list size after the first layout; only when that found nothing is the second layout
  // read into the still empty list.
  if (n <= 0) ReadModelNumberList(product_path, "MPARTS/MPARTINFO", "PartsName", &a);
  SortModelEntries(&a);
  int found = 0;
  // The list is sorted, so progress positions follow key order, and duplicate product keys each
  // count as a match.
  for (size_t i = 0; i < a.size(); ++i) {
    if (progress.entry) progress.entry(static_cast<int>(i) + 1, static_cast<int>(a.size()), a[i].key);
    if (FindModelNumber(b, a[i].key) < 0) continue;
    ++found;
    if (progress.match) progress.match(found, a[i].key);
    matches.emplace_back(a[i].model, a[i].cat_id, a[i].parts_id);
  }
  return matches;
}

}  // namespace krtool

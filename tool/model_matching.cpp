// Model-number matching of the product's index against a trading company's
// list, recorded in the index, the list and the matching list.
#include "model_matching.h"

#include <ctime>
#include <cstring>

#include "kr_port.h"
#include "parts_links.h"
#include "tool_text.h"
#include "tool_texts.h"
#include "xml_dom.h"

namespace krtool {

namespace {

// The text without any of the ignored single-byte characters; double-byte
// characters stay whole.
std::string WithoutIgnored(const std::string& text, const char* ignored) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (kr_is_lead_byte(text[i]) && i + 1 < text.size()) {
      out += text[i];
      out += text[++i];
    } else if (!ignored || !std::strchr(ignored, text[i]) || text[i] == '\0') {
      out += text[i];
    }
  }
  return out;
}

// The MPARTINFO entries of the index in document order, in both layouts:
// directly below MPARTS, and below an MPART of an MPARTS (the matching
// variant of the index).
std::vector<xml::Element*> ProductEntries(xml::Element* root) {
  std::vector<xml::Element*> out;
  // Only the parent test below decides the layout; an MPARTINFO under any other parent is skipped.
  for (xml::Element* e : root->Select("MPARTINFO")) {
    xml::Element* p = e->parent;
    if (!p) continue;
    if (p->name() == "MPARTS" ||
        (p->name() == "MPART" && p->parent && p->parent->name() == "MPARTS"))
      out.push_back(e);
  }
  return out;
}

std::vector<xml::Element*> ChildElements(xml::Element* e, const std::string& name) {
  std::vector<xml::Element*> out;
  // Direct children only, unlike the path Select.
  for (const auto& c : e->children())
    if (c->kind == xml::Node::kElement && static_cast<xml::Element*>(c.get())->name() == name)
      out.push_back(static_cast<xml::Element*>(c.get()));
  return out;
}

// Adds the maker to the comma-separated list when it is not one of its items.
void RememberMaker(xml::Element* root, const std::string& maker) {
  if (maker.empty()) return;
  xml::Element* first = root->FirstChildElement("MPARTS");
  if (!first) return;
  std::string list;
  const bool had = first->GetAttr("SupplierMakerName", &list);
  size_t start = 0;
  // Items are compared exactly, without trimming or case folding. For "A,B" and maker "C" the loop
  // checks "A" and "B", start passes the end, and the attribute becomes "A,B,C".
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    if (list.compare(start, comma - start, maker) == 0) return;
    start = comma + 1;
  }
  std::string text = had ? list + "," : std::string();
  first->SetAttr("SupplierMakerName", text + maker);
}

void ClearMakerEntries(const std::vector<xml::Element*>& groups, const std::string& maker) {
  if (maker.empty()) return;
  for (xml::Element* g : groups) {
    std::string name;
    // Only the group's children go; the MPARTS element itself stays, so MatchEntry finds it again
    // by CatID and refills it.
    if (g->GetAttr("MakerName", &name) && name == maker) g->RemoveAllChildren();
  }
}

struct EntryResult {
  std::string code;
  // An empty code with 0 means the entry found no match.
  int match = 0;
};

// Matches one product entry against the list; the first match is recorded
// in the matching list and on the list's element.
EntryResult MatchEntry(xml::Element* product, const std::string& model,
                       const std::vector<xml::Element*>& list2, xml::Element* root3,
                       const MatchSettings& s, const std::string& time_text) {
  EntryResult r;
  std::string cat_id, parts_id;
  product->GetAttr("CatID", &cat_id);
  // Without PartsID the entry is not matched; a missing CatID leaves cat_id empty.
  if (!product->GetAttr("PartsID", &parts_id)) return r;
  const bool by_condition = !s.condition_tag.empty() && !s.condition_data.empty();
  for (xml::Element* x : list2) {
    if (by_condition) {
      std::string name;
      // The name is compared with spaces ignored; "& 1" accepts any of the odd match codes.
      if (!x->GetAttr("name", &name) || !(MatchModelNumber(s.condition_data, name, " ") & 1))
        continue;
    }
    const std::vector<xml::Element*> compares = x->Select(s.compare_tag);
    const std::vector<xml::Element*> codes = x->Select(s.mapping_tag);
    // The k-th compare element pairs with the k-th mapping element of the same list element; a
    // compare without a partner is passed over.
    for (size_t k = 0; k < compares.size(); ++k) {
      const int m = MatchModelNumber(model, compares[k]->Text(), " -");
      if (m == 0) continue;
      if (k >= codes.size()) continue;
      const std::string code = codes[k]->Text();
      const std::vector<xml::Element*> groups = root3->Select("MPARTS");
      if (groups.empty()) return r;  // no parent to append to
      xml::Element* group = nullptr;
      for (xml::Element* g : groups) {
        std::string id;
        // CatIDs are compared as numbers, so "007" and "7" pick the same group; an empty CatID
        // reads as 0.
        if (g->GetAttr("CatID", &id) && ReadDecimal(id) == ReadDecimal(cat_id)) {
          group = g;
          break;
        }
      }
      xml::Element* parent = groups.front()->parent;
      if (!parent) return r;
      // A new group goes under the parent of the first MPARTS.
      if (!group) group = parent->AppendElement("MPARTS");
      group->SetAttr("CatID", cat_id);
      // MakerName is set on an existing group too, replacing the maker it had.
      group->SetAttr("MakerName", s.condition_data);
      xml::Element* found = nullptr;
      for (xml::Element* p : ChildElements(group, "MPART")) {
        std::string sc;
        // An MPART is reused by SupplierCode ignoring case, so a repeated match updates its
        // attributes instead of adding another.
        if (p->GetAttr("SupplierCode", &sc) && SameIgnoreCase(sc, code)) {
          found = p;
          break;
        }
      }
      if (!found) found = group->AppendElement("MPART");
      found->SetAttr("CompCode", std::to_string(m));
      found->SetAttr("SupplierCode", code);
      found->SetAttr("MakerPartsCode", model);
      found->SetAttr("PartsID", parts_id);
      found->SetAttr("UpdateTime", time_text);
      r.code = code;
      r.match = m;
      compares[k]->SetAttr("CompCode", std::to_string(m));
      compares[k]->SetAttr("RegTime", time_text);
      // Only the first matching pair in list order is recorded for the entry.
      return r;
    }
  }
  return r;
}

}  // namespace

int MatchModelNumber(const std::string& a, const std::string& b, const char* ignored) {
  // Checks run from strictest to loosest, so the lowest fitting code wins. With " -" ignored,
  // "AB-12" and "ab 12" fail the first three and give 7.
  if (a == b) return 1;
  if (SameIgnoreCase(a, b)) return 3;
  const std::string x = WithoutIgnored(a, ignored), y = WithoutIgnored(b, ignored);
  if (x == y) return 5;
  if (SameIgnoreCase(x, y)) return 7;
  return 0;
}

std::string MatchTimeText(const std::tm& t) {
  char buf[128];
  const size_t n = std::strftime(buf, sizeof buf, kMatchTimeFormat, &t);
  // strftime returns 0 when the text does not fit 128 bytes, which yields an empty string.
  return std::string(buf, n);
}

MatchOutcome RunModelNumberMatching(const MatchSettings& s, const std::string& time_text) {
  MatchOutcome out;
  if (s.path1.empty() || s.path2.empty() || s.path3.empty()) return out;
  // Paths are compared as text ignoring case; file 1 and file 2 may be the same.
  if (SameIgnoreCase(s.path1, s.path3) || SameIgnoreCase(s.path2, s.path3)) {
    out.status = MatchStatus::kSameFile;
    return out;
  }
  // Preparing file 3 before the loads means a missing matching list loads as the empty file.
  if (InitPartsInfoXmlFile(s.path3) == InitResult::kFailed) {
    out.status = MatchStatus::kInitFailed;
    return out;
  }
  // From here every early return reports kStopped.
  out.status = MatchStatus::kStopped;
  xml::Document doc1, doc2, doc3;
  if (!doc1.Load(s.path1)) {
    out.failed_file = s.path1;
    return out;
  }
  if (!doc2.Load(s.path2)) {
    out.failed_file = s.path2;
    return out;
  }
  if (!doc3.Load(s.path3)) {
    out.failed_file = s.path3;
    return out;
  }
  xml::Element* root1 = doc1.root();
  const std::vector<xml::Element*> list1 = ProductEntries(root1);
  const bool by_condition = !s.condition_tag.empty() && !s.condition_data.empty();
  const std::vector<xml::Element*> list2 =
      doc2.root()->Select(by_condition ? s.condition_tag : std::string("MPARTS"));
  // The maker is recorded in file 1 before matching and reaches disk only with the last save.
  RememberMaker(root1, s.condition_data);
  if (s.clear_maker_entries) ClearMakerEntries(doc3.root()->Select("MPARTS"), s.condition_data);
  // Counts every product entry, those without Name included.
  out.entries = static_cast<int>(list1.size());
  for (xml::Element* p : list1) {
    std::string model;
    if (!p->GetAttr("Name", &model)) continue;
    const EntryResult r = MatchEntry(p, model, list2, doc3.root(), s, time_text);
    if (r.match) ++out.matched;
    // With clear_supplier_code off, an unmatched entry keeps the code and CompCode of an earlier
    // run.
    if (s.clear_supplier_code || !r.code.empty()) {
      p->SetAttr("SupplierCode", r.code);
      p->SetAttr("CompCode", std::to_string(r.match));
    }
  }
  const std::pair<const xml::Document*, const std::string*> saves[] = {
      {&doc2, &s.path2}, {&doc3, &s.path3}, {&doc1, &s.path1}};
  for (const auto& save : saves)
    if (!save.first->Save(*save.second)) {
      out.failed_file = *save.second;
      return out;
    }
  out.status = MatchStatus::kSaved;
  return out;
}

}  // namespace krtool

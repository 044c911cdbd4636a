// Filling the catalog tree from catalog lists.
#include "catalog_fill.h"

namespace krbrowser {

namespace {

using Item = CatalogTree::Item;

bool has(uint32_t attr, uint32_t bit) { return (attr & bit) != 0; }
bool has(int product, int bit) { return (product & bit) != 0; }

// The item among `children` whose record is catalog `id`, else 0.
Item child_with_id(const CatalogTree& tree, const std::vector<Item>& children, int id) {
  for (Item child : children) {
    const CatInfo* r = tree.Record(child);
    if (r && r->ID == id) return child;
  }
  return 0;
}

// The parent item of a record: the running parent when the record begins a
// sibling chain; then the item among that parent and its siblings whose
// record is the record's parent.
Item parent_of(const CatalogTree& tree, const CatInfo& record, Item current, Item running) {
  if (record.PREID == 0) current = running;
  if (current == tree.Root()) return current;
  for (Item candidate : tree.Children(tree.Parent(current))) {
    const CatInfo* r = tree.Record(candidate);
    if (r && r->BID == record.PID) return candidate;
  }
  return current;
}

// Whether `parent` is the item of the record's parent; at the root, the
// record belongs to the list's first level (`top_pid`). A record whose parent
// was left out of the tree (hidden or filtered) has none and would otherwise
// land under an unrelated item.
bool is_parent(const CatalogTree& tree, const CatInfo& record, Item parent, int top_pid) {
  if (parent == tree.Root()) return record.PID == top_pid;
  const CatInfo* r = tree.Record(parent);
  return r && r->BID == record.PID;
}

bool source_shown(const CatInfo& record, void* user) {
  return static_cast<CatalogSource*>(user)->Shown(record);
}

}  // namespace

bool Has3DMark(int product, bool online, uint32_t attr) {
  if (!online) return has(product, kProduct3DAll) && has(attr, BXRCAT_ATTR_3DPARA);
  if (!has(product, kProduct3DAll)) return false;
  if (has(attr, BXRCAT_ATTR_3DPARA))
    return !(!has(product, kProduct3DPara) && has(product, kProduct3DNoPara));
  if (has(attr, BXRCAT_ATTR_3DNOPARA)) return has(product, kProduct3DNoPara);
  return false;
}

bool PassesEdition(int product, bool online, uint32_t attr) {
  if (has(product, kProduct3DAll)) return true;
  const bool ready_made_online = has(product, kProduct3DNoPara) && online &&
                                 has(attr, BXRCAT_ATTR_3DNOPARA);
  if (has(product, kProduct3DPara)) return has(attr, BXRCAT_ATTR_3DPARA) || ready_made_online;
  if (!has(product, kProduct3DNoPara)) return true;
  return ready_made_online;
}

bool ShownWithAncestors(const CatalogTree& tree, Item item, bool (*shown)(const CatInfo&, void*),
                        void* user) {
  for (Item at = item; at && at != tree.Root(); at = tree.Parent(at)) {
    const CatInfo* r = tree.Record(at);
    if (!r) break;
    if (!shown(*r, user)) return false;
  }
  return true;
}

Item FillCatalogTree(CatalogTree& tree, CatalogSource& source, Item parent, int cat_id,
                     const char* title) {
  const bool from_root = !parent || parent == tree.Root();
  if (from_root) parent = tree.Root();
  std::vector<CatInfo> list;
  if (from_root) {
    if (source.List(0, &cat_id, title, &list) <= 0 || list.empty()) {
      list.clear();
      int first = 1;
      if (source.List(0, &first, nullptr, &list) <= 0 || list.empty()) return 0;
    }
  } else {
    const CatInfo* record = tree.Record(parent);
    if (!record || record->FCID == 0) return parent;
    int id = cat_id;
    if (source.List(record->FCID, &id, nullptr, &list) <= 0 || list.empty()) return parent;
  }

  const int top_pid = list.front().PID;
  const int product = source.ProductCode();
  const bool online = source.Online();
  Item running = parent, current = parent, result = parent;
  for (const CatInfo& record : list) {
    const bool mark = Has3DMark(product, online, record.ATTR);
    current = parent_of(tree, record, current, running);
    if (!is_parent(tree, record, current, top_pid)) continue;
    // A record already listed under its parent is not inserted twice.
    if (child_with_id(tree, tree.Children(current), record.ID)) continue;
    if (!PassesEdition(product, online, record.ATTR)) continue;
    if (!source.Shown(record)) continue;
    const bool top = record.PID == 0 || current == tree.Root();
    if (!top && !ShownWithAncestors(tree, current, source_shown, &source)) continue;
    auto copy = std::make_unique<CatInfo>(record);
    const bool on_path = copy->TSEL != 0;
    const Item item = tree.Insert(current, std::move(copy), mark);
    if (!item) continue;
    if (on_path) running = item;
    if (record.ID == cat_id) result = item;
  }
  return result;
}

}  // namespace krbrowser

// Filling the catalog tree from catalog lists, without the platform: which
// records of a list go into the tree, under which item, with which 3D mark,
// and which item answers the requested catalog. The tree and the list
// provider are interfaces, so the rules run the same over the tree control
// and over a tree in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "bxrbase/catalog_records.h"

namespace krbrowser {

// Edition bits of the product code (offline the application code, online the
// server's product type).
constexpr int kProduct3DPara = 0x1000;    // parametric 3D data
constexpr int kProduct3DAll = 0x2000;     // every catalog, 3D marks shown
constexpr int kProduct3DNoPara = 0x8000;  // ready-made 3D data

// Whether a record carries the 3D mark (overlay 1) in the tree.
bool Has3DMark(int product, bool online, uint32_t attr);
// Whether a record passes the edition's filter of the product code.
bool PassesEdition(int product, bool online, uint32_t attr);

// A tree of catalog items. Item 0 is no item; Root() stands for the level
// above the top-level items and has no record.
class CatalogTree {
 public:
  using Item = uintptr_t;
  virtual ~CatalogTree() = default;
  virtual Item Root() const = 0;
  virtual Item Parent(Item item) const = 0;                 // Root() for a top-level item
  virtual std::vector<Item> Children(Item item) const = 0;  // in order
  virtual const CatInfo* Record(Item item) const = 0;       // null for Root() and bare items
  // Appends an item as the last child of `parent`, owning `record`; it has
  // the child indicator when the record is a folder and overlay 1 with
  // `mark`. 0 when it could not be inserted (the record is then freed).
  virtual Item Insert(Item parent, std::unique_ptr<CatInfo> record, bool mark) = 0;
};

// What the fill asks of the catalog and the edition.
class CatalogSource {
 public:
  virtual ~CatalogSource() = default;
  // Records of the level list for catalog `*cat_id` below base `base` (0 from
  // the root); a title search may replace *cat_id. Their count.
  virtual int List(int base, int* cat_id, const char* title, std::vector<CatInfo>* out) = 0;
  // The core's show status of a record (application type as show-all flag,
  // parts access right).
  virtual bool Shown(const CatInfo& record) = 0;
  virtual int ProductCode() = 0;
  virtual bool Online() = 0;
};

// Fills below `parent` (Root() for the whole tree) for catalog `cat_id` and
// the title text (may be null). Returns the item of the requested catalog
// when it was inserted, else `parent`; 0 when nothing could be listed at the
// root (even for catalog 1). Below an item only a folder's children are
// listed; an item without record, a data item or an empty list return it
// unchanged.
CatalogTree::Item FillCatalogTree(CatalogTree& tree, CatalogSource& source,
                                  CatalogTree::Item parent, int cat_id, const char* title);

// True when the item's record and the record of every ancestor item are shown.
bool ShownWithAncestors(const CatalogTree& tree, CatalogTree::Item item,
                        bool (*shown)(const CatInfo&, void*), void* user);

}  // namespace krbrowser

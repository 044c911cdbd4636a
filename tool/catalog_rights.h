// The catalog attribute flags and edition access rights of a catalog record,
// as the tool's two catalog dialogs set them: the maker and standard flags
// and the raw 3D flag (locally or through the online service), and the
// access rights of one record or of its subtree (locally only).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bxrbase/catalog_records.h"

namespace krtool {

struct Edition {
  uint32_t bit;
  const char* name;  // code page 932
  bool offered;      // in the list of editions that can be granted
};
// The editions in the order the dialog shows them.
const std::vector<Edition>& Editions();
// The editions whose bit the rights hold, in the table's order.
std::vector<Edition> GrantedEditions(uint32_t acr);

// How the new rights are applied: to the record only, the subtree gets
// exactly them, or the subtree gets the granted bits and loses the withdrawn
// ones (each record keeping its other bits).
enum class RightsScope { kRecord, kReplaceSubtree, kChangeSubtree };

// Applies the rights to the catalog ID's record and, by the scope, its
// subtree. False when the record cannot be read or a write fails.
bool ApplyAccessRights(int catalog_id, uint32_t rights, RightsScope scope);

// The online attribute request: (catalog ID, new ATTR, kind 0 for the maker
// and standard flags, 2 for the raw 3D flag); non-zero on success.
using OnlineAttrWrite = std::function<int(int, uint32_t, int)>;

struct AttrChoice {
  bool maker = false, jis = false, raw3d = false;
};

struct AttrResult {
  int writes = 0;     // records or requests sent
  bool ok = true;     // every write and request succeeded
};

// The attribute flags of the selected record: the maker and standard flags
// first, then the raw 3D flag (offline the ancestors' raw 3D flag is derived
// again). online: null writes the catalog database, where each step reads
// the record again by its ID; online the selected record as the tree holds
// it is the start, as the service's catalogs are not in the local database.
AttrResult ApplyCatalogAttributes(const CatInfo& selected, const AttrChoice& choice,
                                  const OnlineAttrWrite& online);

}  // namespace krtool

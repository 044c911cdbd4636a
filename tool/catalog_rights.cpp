// Catalog attribute flags and edition access rights.
#include "catalog_rights.h"

#include "bxrbase/catalog_records.h"
#include "tool_texts.h"

namespace krtool {

// The table is built once, on the first call, and its order is the order the dialog shows, not the
// bit order, so 0x20 comes second; only the 0x10 edition is not offered for granting.
const std::vector<Edition>& Editions() {
  static const std::vector<Edition> editions = {
      {0x01, kAccessMorvik, true}, {0x20, "QV Parts", true},    {0x02, "Tessar Parts", true},
      {0x04, kAccessUnlicensed, true}, {0x08, kAccessNew, true}, {0x10, kAccessRqm, false},
  };
  return editions;
}

// Walks the table, so bits the table lacks are dropped; for example, acr 0x21 yields the first two
// entries, in that order.
std::vector<Edition> GrantedEditions(uint32_t acr) {
  std::vector<Edition> out;
  for (const Edition& e : Editions())
    if (acr & e.bit) out.push_back(e);
  return out;
}

// The record is read first for every scope, so a missing catalog ID returns false before anything
// is written. For kChangeSubtree, with the stored ACR 0x03 and new rights 0x09, 0x08 is granted
// with mode 1 and 0x02 is withdrawn with mode -1. Equal rights send nothing and return true. The
// withdraw call runs even after a failed grant.
bool ApplyAccessRights(int catalog_id, uint32_t rights, RightsScope scope) {
  CatInfo rec{};
  if (!bxrGetCatInfoByCatID(catalog_id, &rec)) return false;
  switch (scope) {
    case RightsScope::kRecord:
      rec.ACR = rights;
      return BxrCatInfo_UpdateNew(&rec, 0) != 0;
    case RightsScope::kReplaceSubtree:
      return BxrCatInfo_SetAllChildCatAccessRightByCatID(catalog_id, rights, 0) != 0;
    case RightsScope::kChangeSubtree: {
      const uint32_t granted = rights & ~rec.ACR, withdrawn = rec.ACR & ~rights;
      bool ok = true;
      if (granted) ok = BxrCatInfo_SetAllChildCatAccessRightByCatID(catalog_id, granted, 1) != 0;
      if (withdrawn)
        ok = BxrCatInfo_SetAllChildCatAccessRightByCatID(catalog_id, withdrawn, -1) != 0 && ok;
      return ok;
    }
  }
  // Reached only for a scope value outside the enum.
  return false;
}

// Offline, each step reads the record again by ID. Online, the selected copy is the start. The
// first step writes only when the maker or standard bit changes.
AttrResult ApplyCatalogAttributes(const CatInfo& selected, const AttrChoice& choice,
                                  const OnlineAttrWrite& online) {
  AttrResult r;
  const int catalog_id = selected.ID;
  CatInfo rec = selected;
  if (!online && !bxrGetCatInfoByCatID(catalog_id, &rec)) {
    r.ok = false;
    return r;
  }
  const uint32_t old_attr = rec.ATTR;
  uint32_t attr = old_attr;
  attr = choice.maker ? (attr | BXRCAT_ATTR_MAKER) : (attr & ~uint32_t{BXRCAT_ATTR_MAKER});
  attr = choice.jis ? (attr | BXRCAT_ATTR_JIS) : (attr & ~uint32_t{BXRCAT_ATTR_JIS});
  if (attr != old_attr) {
    ++r.writes;
    rec.ATTR = attr;
    if (online) r.ok = online(catalog_id, attr, 0) != 0;
    else r.ok = BxrCatInfo_UpdateNew(&rec, 1) != 0;
  }
  // The second step reads the record again, as the first may have written it.
  if (!online && !bxrGetCatInfoByCatID(catalog_id, &rec)) {
    r.ok = false;
    return r;
  }
  const bool has_raw = (rec.ATTR & BXRCAT_ATTR_3DNOPARA) != 0;
  // When the raw 3D bit already matches, r still carries the first step's writes and ok.
  if (has_raw == choice.raw3d) return r;
  rec.ATTR = choice.raw3d ? (rec.ATTR | BXRCAT_ATTR_3DNOPARA)
                          : (rec.ATTR & ~uint32_t{BXRCAT_ATTR_3DNOPARA});
  ++r.writes;
  if (online) {
    // The request comes before "&& r.ok", so it is sent even when the first step failed.
    r.ok = online(catalog_id, rec.ATTR, 2) != 0 && r.ok;
  } else {
    r.ok = BxrCatInfo_UpdateNew(&rec, 1) != 0 && r.ok;
    // Derives the ancestors' raw 3D flag again from their children.
    r.ok = bxrSetCatInfoExist3DPartsNoParaDataState(catalog_id) != 0 && r.ok;
  }
  return r;
}

}  // namespace krtool

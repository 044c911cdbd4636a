// The parts-info link file: one XML file beside the catalog database that
// holds, per catalog ID, the web links the browser shows as the catalog's
// information page; its initialiser (also used for the matching list of the
// model-number matching); and the link text exchanged with the online
// service.
#pragma once

#include <string>
#include <vector>

#include "bxrbase/catalog_records.h"

namespace krtool {

struct CatalogLink {
  std::string url, title;
};

// The six lines of a new file (LF, no byte-order mark).
extern const char kEmptyPartsInfoXml[];

enum class InitResult { kExists, kCreated, kFailed };
// Makes sure the file exists: creates its folder (one level) and writes the
// empty file as a new file (never over one that appeared meanwhile).
InitResult InitPartsInfoXmlFile(const std::string& path);

// A decimal number as the C library reads it: leading blanks and a sign,
// up to the first other character, 0 without digits.
long ReadDecimal(const std::string& text);

// Appends the links of every MPARTS/MPART of the catalog, in document order;
// a LINK without URL is passed over. False when the file cannot be read.
bool ReadCatalogLinks(const std::string& path, long catalog_id, std::vector<CatalogLink>* links);

// Replaces the catalog's links: of several MPART of the ID in one MPARTS the
// later remains; without one a new MPART goes into the last MPARTS. Links
// with an empty URL are left out. The file is rewritten only when every
// change succeeded.
bool WriteCatalogLinks(const std::string& path, long catalog_id,
                       const std::vector<CatalogLink>& links);

// Stores the links of the record in the file and, when their number differs
// from the record's LSUM, sets LSUM and writes the record (update time
// stamped). 0: stored; 1: the file could not be written (nothing changed);
// 2: the file was written but the record was not.
int StoreCatalogLinks(const std::string& path, CatInfo* record, const std::vector<CatalogLink>& links);

// The online reply: "URL=" and "TITLE=" lines (either case), a TITLE line
// adding the pair; a CR before the line feed is dropped. A last line without
// a line feed is taken too.
std::vector<CatalogLink> ParseOnlineLinks(const std::string& reply);

// The online link text, "URL=%s\nTITLE=%s\n" per link, while the text with
// its terminating zero fits in max_bytes; a link that does not fit is left
// out and later ones are still tried. sent: the number of links in the text.
std::string BuildOnlineLinks(const std::vector<CatalogLink>& links, size_t max_bytes, int* sent);

// The enabled state of the editor's buttons for a list of count lines with
// the selection sel (-1 for none) and the URL edit empty or not.
struct LinkButtons {
  bool add, edit, remove, up, down;
};
LinkButtons LinkButtonState(int count, int sel, bool url_empty);

}  // namespace krtool

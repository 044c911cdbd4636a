// The catalog page address of a catalog record: online from the session's
// link database address, offline a local page of the parts-info link
// database beside the catalog, with the program that opens it.
#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <string>

#include "catalog_queries.h"
#include "catalog_tree.h"
#include "core_api.h"
#include "layer_edition.h"
#include "layer_utils.h"
#include "online_session.h"
#include "online_transport.h"
#include "parts_id_text.h"

namespace {

// Builds the catalog page address for a record: online from the service's link database address
// with a URL-encoded title, offline as a file URL of the parts-info link database in the database
// folder, after setting local page cookies and finding the program that opens that file. Both ways
// fill a CatPageQuery with the record ID, CAD type, title, XML file name and path mark, and
// CatPageUrl joins it to the base. Once the url buffer is cleared, each failure returns 0 with it
// empty.
constexpr int kTextSize = 1024;
constexpr int kNameSize = 256;

// The database folder, a backslash and a file name; 0 (empty buffer) when
// the name is blank or the whole does not fit.
int in_database_folder(char* buf, int size, const char* name) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  if (bxrIsStrNullSpace(name)) return 0;
  char folder[kTextSize] = {};
  bxrGetDataBasePath(folder);
  std::string path = folder;
  // A separator is added only when the folder does not already end in one.
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  path += name;
  // E.g. folder C:\db and name x.xml give C:\db\x.xml, 11 characters, so size must be at least 12
  // to keep the terminator.
  if (path.size() >= static_cast<size_t>(size)) return 0;
  std::memcpy(buf, path.c_str(), path.size());
  return static_cast<int>(path.size());
}

}  // namespace

extern "C" {

int bxrGetPartsInfoLinkDBXMLFileName(char* buf, int size) {
  char name[kNameSize] = {};
  bxrGetPartsInfoXMLFileName(name, sizeof name);
  return in_database_folder(buf, size, name);
}

int bxrGetPartsInfoLinkDBFileName(char* buf, int size) {
  char name[kNameSize] = {};
  bxrGetPartsInfoLinkDBM(name, sizeof name);
  return in_database_folder(buf, size, name);
}

int bxrGetCurrentCatURLByCatInfo(const CatInfo* record, char* url, int size, char* program,
                                 int program_size) {
  char catalog_file[kNameSize] = {};
  bxrGetCatInfoFileName(0, catalog_file, sizeof catalog_file);
  // The catalog file name is read before the buffer checks; a record with non-positive LSUM gives
  // no address.
  if (!url || size <= 0) return 0;
  std::memset(url, 0, static_cast<size_t>(size));
  if (!record || record->LSUM <= 0) return 0;

  const bool online = BxrCheckOnLineStatus() == 1;
  krbrowser::CatPageQuery query;
  query.cur_id = record->ID;
  query.cad_type = krbrowser::CatPageCadType(bxrGetOnLineProductType(), bxrGetProductType(),
                                             online, bxrGetOnLineLoginStatus());
  query.title = krbrowser::CatalogTitle(*record);
  query.xml_file = krbrowser::XmlFileName(catalog_file);
  char mark[kTextSize] = {};
  bxrGetOnLinePODBPathMark(mark, sizeof mark);
  query.podbpathm = mark;

  std::string base;
  if (online) {
    char address[kTextSize] = {};
    bxrGetOnLineInfoLinkDBURL(address, sizeof address);
    if (bxrIsStrNullSpace(address)) return 0;
    base = address;
    char encoded[kTextSize] = {};
    // When encoding fails the raw title stays in the query.
    if (bxrUrlEncode(query.title.c_str(), encoded, sizeof encoded) > 0) query.title = encoded;
  } else {
    char link_db[kTextSize] = {};
    bxrGetPartsInfoLinkDBFileName(link_db, sizeof link_db);
    if (bxrIsStrNullSpace(link_db)) return 0;
    const std::string title = query.title;
    bxrSetLocalCatPageCookies(nullptr, ("file:///" + std::string(link_db)).c_str(), title.c_str(),
                              record->ID);
    if (program && program_size > 0) {
      std::memset(program, 0, static_cast<size_t>(program_size));
      char found[MAX_PATH] = {};
      // FindExecutable returns a value above 32 on success; otherwise the program buffer stays
      // empty.
      if (reinterpret_cast<INT_PTR>(FindExecutableA(link_db, nullptr, found)) > 32)
        bxr_strncpy(program, found, program_size);
    }
    base = krbrowser::FileUrl(link_db);
    bxrSetLocalCatPageCookies(nullptr, base.c_str(), title.c_str(), record->ID);
  }
  const std::string text = krbrowser::CatPageUrl(base, query);
  // The address is copied only when it fits with its terminator.
  if (text.size() >= static_cast<size_t>(size)) return 0;
  std::memcpy(url, text.c_str(), text.size());
  return static_cast<int>(text.size());
}

int bxrGetCurrentCatURL(char* url, int size, char* program, int program_size) {
  // Cleared here because the callee clears the program buffer only on the offline path.
  if (program && program_size > 0) program[0] = '\0';
  return bxrGetCurrentCatURLByCatInfo(krbrowser::SelectedRecord(), url, size, program,
                                      program_size);
}

}  // extern "C"

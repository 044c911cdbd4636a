// Texts the catalog browser writes about the chosen part, without the
// platform: the parts-ID string and the catalog page address.
#pragma once

#include <string>

namespace krbrowser {

// The fixed fields of a parts-ID string.
struct PartsIDFields {
  int dbs = 0;     // data base status
  int ols = 0;     // online status
  int catid = 0;
  int dtid = 0;    // parts ID of the current parts row
  int viewid = 0;  // current draw view
  bool view3d_offered = false;
  int view3dss = 0;  // 3D check box, written only when the 3D view is offered
  int makerid = 0;
};

// Size of the buffer that holds the variable part of a parts-ID string.
constexpr int kPartsIDVarSize = 1024;

// The parts-ID string: every field "KEY=value" followed by the separator,
// then the variable part ("VAR<id>=value" fields, each ended by the
// separator) as given. When the whole would not fit `size` bytes with its
// terminator, whole VAR fields are dropped from the end; empty when the
// fixed fields alone do not fit.
std::string FormatPartsID(const PartsIDFields& fields, char separator,
                          const std::string& var_part, int size);

// The query values of a catalog page address.
struct CatPageQuery {
  int cur_id = 0;
  int cad_type = 0;
  std::string title;     // URL-encoded online, raw offline
  std::string xml_file;  // catalog database file name with ".xml"
  std::string podbpathm;
};
// base?CurID=..&CADType=..&CurTitle=..&CurXMLFile=..&PODBPATHM=..
std::string CatPageUrl(const std::string& base, const CatPageQuery& query);

// CADType of the page: the session's product type, the local one when that
// is 0; online bit 0x200 is added for login status 26 or 30.
int CatPageCadType(int session_product, int local_product, bool online, int login_status);

// A file name (without folder) with its extension replaced by ".xml"; empty
// for an empty name.
std::string XmlFileName(const std::string& file);

// "file:///" and the path with backslashes turned into slashes.
std::string FileUrl(const std::string& path);

}  // namespace krbrowser

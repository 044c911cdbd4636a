// Texts the catalog browser writes about the chosen part.
#include "parts_id_text.h"

#include <cctype>
#include <cstdio>

#include "bxrbase/strings.h"

namespace krbrowser {

namespace {

void add(std::string* text, const char* key, int value, char separator) {
  char field[64];
  std::snprintf(field, sizeof field, "%s=%d%c", key, value, separator);
  *text += field;
}

// True when a VAR field ("VAR" digits "=") starts at `at`.
bool var_field_at(const std::string& text, size_t at) {
  if (text.compare(at, 3, "VAR") != 0) return false;
  size_t i = at + 3;
  const size_t digits = i;
  if (i < text.size() && text[i] == '-') ++i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  return i > digits && i < text.size() && text[i] == '=';
}

// The longest run of whole VAR fields at the start of `vars` that is at most
// `room` bytes long. A field ends with a separator that is followed by the
// next field or by the end of the text.
size_t whole_fields(const std::string& vars, char separator, size_t room) {
  size_t best = 0;
  for (size_t i = 0; i < vars.size() && i < room; ++i) {
    if (vars[i] != separator) continue;
    if (i + 1 == vars.size() || var_field_at(vars, i + 1)) best = i + 1;
  }
  return best;
}

}  // namespace

std::string FormatPartsID(const PartsIDFields& f, char separator, const std::string& var_part,
                          int size) {
  if (size <= 0) return {};
  std::string text;
  add(&text, "DBS", f.dbs, separator);
  add(&text, "OLS", f.ols, separator);
  add(&text, "CATID", f.catid, separator);
  add(&text, "DTID", f.dtid, separator);
  add(&text, "VIEWID", f.viewid, separator);
  if (f.view3d_offered) add(&text, "VIEW3DSS", f.view3dss, separator);
  add(&text, "MAKERID", f.makerid, separator);
  const size_t limit = static_cast<size_t>(size) - 1;
  if (text.size() > limit) return {};
  const size_t room = limit - text.size();
  if (var_part.size() <= room)
    text += var_part;
  else
    text += var_part.substr(0, whole_fields(var_part, separator, room));
  return text;
}

std::string CatPageUrl(const std::string& base, const CatPageQuery& q) {
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "?CurID=%d&CADType=%d&CurTitle=", q.cur_id, q.cad_type);
  return base + numbers + q.title + "&CurXMLFile=" + q.xml_file + "&PODBPATHM=" + q.podbpathm;
}

int CatPageCadType(int session_product, int local_product, bool online, int login_status) {
  int type = session_product != 0 ? session_product : local_product;
  if (online && (login_status == 26 || login_status == 30)) type |= 0x200;
  return type;
}

std::string XmlFileName(const std::string& file) {
  std::string name = file;
  if (name.empty()) return {};
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name + ".xml";
}

std::string FileUrl(const std::string& path) {
  // The trail byte of a double-byte character may look like a backslash.
  std::string url = "file:///" + path;
  bxrreplacechar(url.data(), '\\', '/');
  return url;
}

}  // namespace krbrowser

// The parts-info link file and the online link text.
#include "parts_links.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <direct.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cctype>
#include <cstring>

#include "kr_port.h"
#include "tool_text.h"
#include "xml_dom.h"

namespace krtool {

const char kEmptyPartsInfoXml[] =
    "<?xml version=\"1.0\" encoding=\"Shift_JIS\" standalone=\"yes\"?>\n"
    "<?xml-stylesheet type=\"text/xsl\" href=\"partinfo.xsl\" ?>\n"
    "<PARTS>\n"
    "<MPARTS>\n"
    "</MPARTS>\n"
    "</PARTS>\n";

namespace {

// The path for the C library's own calls: on POSIX a backslash that is not
// the trail byte of a double-byte character becomes '/'.
std::string SystemPath(const std::string& path) {
#ifdef _WIN32
  return path;
#else
  std::string out = path;
  for (size_t i = 0; i < out.size(); ++i) {
    // The trail byte is stepped over because it may equal the backslash byte and must stay as it
    // is.
    if (kr_is_lead_byte(out[i]) && i + 1 < out.size()) ++i;
    else if (out[i] == '\\') out[i] = '/';
  }
  return out;
#endif
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(SystemPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder part of a path: up to its last backslash (or slash), without it.
std::string FolderOf(const std::string& path) {
  // Double-byte characters are stepped over as in SystemPath. "a\b\c.xml" gives "a\b"; "c.xml" and
  // "\c.xml" give an empty folder, so nothing is created.
  size_t last = std::string::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    if (kr_is_lead_byte(path[i]) && i + 1 < path.size()) ++i;
    else if (path[i] == '\\' || path[i] == '/') last = i;
  }
  return last == std::string::npos ? std::string() : path.substr(0, last);
}

bool StartsIgnoreCase(const std::string& line, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return line.size() >= n && SameIgnoreCase(line.substr(0, n), prefix);
}

}  // namespace

InitResult InitPartsInfoXmlFile(const std::string& path) {
  if (path.empty()) return InitResult::kFailed;
  const std::string folder = FolderOf(path);
  // Only the last folder level is created; mkdir fails when its parent is missing.
  if (!folder.empty() && !IsFolder(folder)) {
#ifdef _WIN32
    if (_mkdir(folder.c_str()) != 0) return InitResult::kFailed;
#else
    if (::mkdir(SystemPath(folder).c_str(), 0777) != 0) return InitResult::kFailed;
#endif
  }
  if (kr_file_exists(path.c_str())) return InitResult::kExists;
#ifdef _WIN32
  // The exclusive flag makes creation fail instead of overwriting a file that appeared after the
  // existence check, and that case reports kFailed; binary mode keeps the LF line ends.
  const int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  const int fd = ::open(SystemPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
#endif
  if (fd < 0) return InitResult::kFailed;
  const size_t n = std::strlen(kEmptyPartsInfoXml);
#ifdef _WIN32
  const bool ok = _write(fd, kEmptyPartsInfoXml, static_cast<unsigned>(n)) == static_cast<int>(n);
  const bool closed = _close(fd) == 0;
#else
  const bool ok = ::write(fd, kEmptyPartsInfoXml, n) == static_cast<ssize_t>(n);
  const bool closed = ::close(fd) == 0;
#endif
  // The close result counts too, so an error reported only on close still gives kFailed.
  return ok && closed ? InitResult::kCreated : InitResult::kFailed;
}

long ReadDecimal(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // The cap lets at most one more digit in, so v stays at or below 1000000009 and fits a 32-bit
    // long.
    if (v > 100000000L) break;  // far beyond any catalog ID
    v = v * 10 + (text[i] - '0');
  }
  return negative ? -v : v;
}

// links is appended to, never cleared.
bool ReadCatalogLinks(const std::string& path, long catalog_id, std::vector<CatalogLink>* links) {
  if (path.empty()) return false;
  xml::Document doc;
  if (!doc.Load(path) || !doc.root()) return false;
  for (xml::Element* part : doc.root()->Select("MPARTS/MPART")) {
    std::string id;
    // IDs are compared as numbers, so "0012" matches 12.
    if (!part->GetAttr("ID", &id) || ReadDecimal(id) != catalog_id) continue;
    for (const auto& c : part->children()) {
      if (c->kind != xml::Node::kElement) continue;
      auto* link = static_cast<xml::Element*>(c.get());
      if (link->name() != "LINK") continue;
      CatalogLink l;
      if (!link->GetAttr("URL", &l.url)) continue;
      // TITLE is optional and stays empty when absent.
      link->GetAttr("TITLE", &l.title);
      links->push_back(l);
    }
  }
  // True also when no MPART carries the ID.
  return true;
}

bool WriteCatalogLinks(const std::string& path, long catalog_id,
                       const std::vector<CatalogLink>& links) {
  if (path.empty()) return false;
  xml::Document doc;
  if (!doc.Load(path) || !doc.root()) return false;
  const std::vector<xml::Element*> groups = doc.root()->Select("MPARTS");
  xml::Element* found = nullptr;
  for (xml::Element* group : groups) {
    std::vector<xml::Element*> parts;
    // Children are collected first because Remove changes the list being walked; the LINK nodes
    // below are gathered the same way.
    for (const auto& c : group->children())
      if (c->kind == xml::Node::kElement && static_cast<xml::Element*>(c.get())->name() == "MPART")
        parts.push_back(static_cast<xml::Element*>(c.get()));
    for (xml::Element* part : parts) {
      std::string id;
      if (!part->GetAttr("ID", &id) || ReadDecimal(id) != catalog_id) continue;
      // A later MPART of the ID in the same group removes the earlier one; one found in an earlier
      // MPARTS stays, with only its LINK children removed.
      if (found && found->parent == group) group->Remove(found);
      found = part;
      std::vector<xml::Node*> old;
      for (const auto& c : part->children())
        if (c->kind == xml::Node::kElement && static_cast<xml::Element*>(c.get())->name() == "LINK")
          old.push_back(c.get());
      for (xml::Node* n : old) part->Remove(n);
    }
  }
  if (!found) {
    if (groups.empty()) return false;
    // A file without any MPARTS is left unwritten.
    found = groups.back()->AppendElement("MPART");
  }
  // Rewriting ID gives plain decimal form, e.g. "0012" becomes "12".
  found->SetAttr("ID", std::to_string(catalog_id));
  for (const CatalogLink& l : links) {
    if (l.url.empty()) continue;
    xml::Element* link = found->AppendElement("LINK");
    link->SetAttr("URL", l.url);
    link->SetAttr("TITLE", l.title);
  }
  return doc.Save(path);
}

int StoreCatalogLinks(const std::string& path, CatInfo* record, const std::vector<CatalogLink>& links) {
  if (!WriteCatalogLinks(path, record->ID, links)) return 1;
  const int count = static_cast<int>(links.size());
  // LSUM is compared with every link passed in, those with an empty URL included, and the record
  // is written only when that count changed.
  if (record->LSUM == count) return 0;
  record->LSUM = count;
  return BxrCatInfo_UpdateNew(record, 1) ? 0 : 2;
}

std::vector<CatalogLink> ParseOnlineLinks(const std::string& reply) {
  std::vector<CatalogLink> links;
  std::string url;
  size_t start = 0;
  while (start < reply.size()) {
    // "URL=a\r\nTITLE=b" yields one link {a, b}.
    size_t end = reply.find('\n', start);
    if (end == std::string::npos) end = reply.size();
    std::string line = reply.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (StartsIgnoreCase(line, "URL=")) {
      // The URL carries over: a TITLE before any URL gets an empty URL, and two TITLE lines after
      // one URL share it.
      url = line.substr(4);
    } else if (StartsIgnoreCase(line, "TITLE=")) {
      links.push_back({url, line.substr(6)});
    }
  }
  return links;
}

std::string BuildOnlineLinks(const std::vector<CatalogLink>& links, size_t max_bytes, int* sent) {
  std::string text;
  int n = 0;
  for (const CatalogLink& l : links) {
    const std::string item = "URL=" + l.url + "\nTITLE=" + l.title + "\n";
    // The extra byte is the terminating zero. With max_bytes 20 the 14-byte item
    // "URL=x\nTITLE=y\n" fits once (15 bytes); a second would need 29 and is skipped.
    if (text.size() + item.size() + 1 > max_bytes) continue;
    text += item;
    ++n;
  }
  if (sent) *sent = n;
  return text;
}

LinkButtons LinkButtonState(int count, int sel, bool url_empty) {
  // Remove, up and down need a selection in range; add and edit need a URL. With count 3 and sel
  // 2, up is on and down off; with count 1 both are off.
  LinkButtons b{false, false, false, false, false};
  if (sel >= 0 && sel < count) {
    b.remove = b.up = b.down = true;
    b.edit = !url_empty;
    if (sel == count - 1) b.down = false;
    if (sel == 0) b.up = false;
  }
  b.add = !url_empty;
  return b;
}

}  // namespace krtool

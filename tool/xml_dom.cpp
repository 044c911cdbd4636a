// The tool's XML document model: a reader that keeps every byte of text and
// of the markup around the root, and a writer that gives the same bytes back
// for an unchanged document.
#include "xml_dom.h"

#include <cstring>

#include "kr_port.h"
#include "tool_text.h"

namespace krtool::xml {

// Scans the attributes in their order and stops at the first match; a null value pointer only
// tests whether the attribute is present, which is how the parser refuses a second attribute of
// the same name.
bool Element::GetAttr(const std::string& name, std::string* value) const {
  for (const auto& a : attrs_)
    if (a.name == name) {
      if (value) *value = a.value;
      return true;
    }
  return false;
}

// Gives an empty string both when the attribute is absent and when its value is empty; use GetAttr
// to tell these apart.
std::string Element::Attr(const std::string& name) const {
  std::string v;
  GetAttr(name, &v);
  return v;
}

// The raw bytes are dropped only when the value really changes, so setting an unchanged value
// still writes the attribute back as it was read. A new attribute gets one space before it, a bare
// "=" and no raw bytes, so Write puts it in double quotes and escapes it.
void Element::SetAttr(const std::string& name, const std::string& value) {
  for (auto& a : attrs_)
    if (a.name == name) {
      if (a.value != value) {
        a.value = value;
        a.has_raw = false;
      }
      return;
    }
  attrs_.push_back({name, value, std::string(), false, " ", "="});
}

// Joins decoded text and CDATA content depth first. Comments and processing instructions (kOther)
// add nothing.
std::string Element::Text() const {
  std::string out;
  for (const auto& c : children_) {
    if (c->kind == kText || c->kind == kCData)
      out += c->text;
    else if (c->kind == kElement)
      out += static_cast<const Element*>(c.get())->Text();
  }
  return out;
}

// Looks only at direct children and returns the first of that name in document order.
Element* Element::FirstChildElement(const std::string& name) const {
  for (const auto& c : children_)
    if (c->kind == kElement && static_cast<Element*>(c.get())->name_ == name)
      return static_cast<Element*>(c.get());
  return nullptr;
}

namespace {

// Pre-order walk, so matches come out in document order. The start element itself is never added,
// only what lies below it.
void Descendants(Element* e, const std::string& name, std::vector<Element*>* out) {
  for (const auto& c : e->children()) {
    if (c->kind != Node::kElement) continue;
    auto* child = static_cast<Element*>(c.get());
    if (child->name() == name) out->push_back(child);
    Descendants(child, name, out);
  }
}

}  // namespace

// Splits the path at each "/": "A/B" gives the steps "A" and "B", "A" gives the single step "A".
std::vector<Element*> Element::Select(const std::string& path) {
  std::vector<std::string> steps;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    steps.push_back(path.substr(start, slash == std::string::npos ? std::string::npos
                                                                   : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::vector<Element*> found;
  // Only the first step searches all descendants. Each later step keeps just the direct children,
  // with the step's name, of the elements found so far.
  Descendants(this, steps[0], &found);
  for (size_t i = 1; i < steps.size(); ++i) {
    std::vector<Element*> next;
    for (Element* e : found)
      for (const auto& c : e->children())
        if (c->kind == kElement && static_cast<Element*>(c.get())->name() == steps[i])
          next.push_back(static_cast<Element*>(c.get()));
    found.swap(next);
  }
  return found;
}

// Takes ownership and sets the parent link. The returned pointer stays valid as long as the child
// remains in this element.
Node* Element::Append(std::unique_ptr<Node> node) {
  node->parent = this;
  children_.push_back(std::move(node));
  return children_.back().get();
}

Element* Element::AppendElement(const std::string& name) {
  return static_cast<Element*>(Append(std::make_unique<Element>(name)));
}

// Erasing the owning pointer destroys the child, so any pointer to it or its descendants is
// dangling afterwards.
bool Element::Remove(Node* child) {
  for (auto it = children_.begin(); it != children_.end(); ++it)
    if (it->get() == child) {
      children_.erase(it);
      return true;
    }
  return false;
}

// A carriage return is always written as a reference, so a reader's line-end handling cannot alter
// it. Line feed, tab and the double quote are escaped only in attributes: the reader turns bare
// line feeds and tabs there into blanks, and Write quotes values with double quotes.
std::string Escape(const std::string& text, bool attribute) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += attribute ? "&quot;" : "\""; break;
      case '\r': out += "&#13;"; break;
      case '\n': out += attribute ? "&#10;" : "\n"; break;
      case '\t': out += attribute ? "&#9;" : "\t"; break;
      default: out += c;
    }
  }
  return out;
}

// The reader: one pass over the bytes with an explicit stack of open
// elements.
class Parser {
 public:
  explicit Parser(const std::string& s) : s_(s) {}

  // Order matters: the markup before the root, then a "<" followed by a name-start byte (so text
  // or an end tag cannot open the document), the root's whole tree, then the markup after it.
  // Every byte must be consumed.
  bool Run(std::string* prolog, std::unique_ptr<Element>* root, std::string* epilog) {
    if (!Misc(prolog)) return false;
    if (!At("<") || pos_ + 1 >= s_.size() || !NameStart(s_[pos_ + 1])) return false;
    if (!Elements(root)) return false;
    return Misc(epilog) && pos_ == s_.size();
  }

 private:
  bool At(const char* t) const { return s_.compare(pos_, std::strlen(t), t) == 0; }
  static bool Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  static bool NameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
  }
  static bool NameChar(char c) {
    return NameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
  }
  bool Name(std::string* out) {
    if (pos_ >= s_.size() || !NameStart(s_[pos_])) return false;
    const size_t b = pos_;
    while (pos_ < s_.size() && NameChar(s_[pos_])) {
      // A double-byte character of a name may have any trail byte; every
      // trail byte lies above the markup characters (0x40 and up).
      if (kr_is_lead_byte(s_[pos_]) && pos_ + 1 < s_.size() &&
          static_cast<unsigned char>(s_[pos_ + 1]) >= 0x40)
        ++pos_;
      ++pos_;
    }
    *out = s_.substr(b, pos_ - b);
    return true;
  }
  void SkipSpace() {
    while (pos_ < s_.size() && Space(s_[pos_])) ++pos_;
  }
  // Moves past the end marker; false when it is missing.
  bool Past(const char* end) {
    // Searches from the current position, so the end marker may overlap the opening marker.
    const size_t e = s_.find(end, pos_);
    if (e == std::string::npos) return false;
    pos_ = e + std::strlen(end);
    return true;
  }
  // Declaration, processing instructions, comments, a document type and
  // white space before or after the root, kept as bytes.
  bool Misc(std::string* out) {
    // Stops at the first byte that is neither white space nor one of these constructs. Everything
    // passed over goes into out exactly as it stands.
    const size_t b = pos_;
    while (pos_ < s_.size()) {
      if (Space(s_[pos_])) {
        ++pos_;
      } else if (At("<?")) {
        if (!Past("?>")) return false;
      } else if (At("<!--")) {
        if (!Past("-->")) return false;
      } else if (At("<!DOCTYPE")) {
        if (!Past(">")) return false;  // no internal subset
      } else {
        break;
      }
    }
    *out = s_.substr(b, pos_ - b);
    return true;
  }
  // Decodes the predefined and the ASCII character references.
  static bool Decode(const std::string& raw, std::string* out) {
    // Any "<" in the text fails. A reference must end in ";" within ten bytes of its "&". For
    // example "&#x41;" and "&#65;" both give "A", while "&#233;" fails because it is above 0x7F.
    out->clear();
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '&') {
        if (raw[i] == '<') return false;
        *out += raw[i];
        continue;
      }
      const size_t semi = raw.find(';', i);
      if (semi == std::string::npos || semi - i > 10) return false;
      const std::string ent = raw.substr(i + 1, semi - i - 1);
      if (ent == "lt") *out += '<';
      else if (ent == "gt") *out += '>';
      else if (ent == "amp") *out += '&';
      else if (ent == "quot") *out += '"';
      else if (ent == "apos") *out += '\'';
      else if (ent.size() > 1 && ent[0] == '#') {
        // Only a lowercase "x" marks hex. "&#X41;" is read as decimal, and the "X" then fails as a
        // digit.
        const bool hex = ent[1] == 'x';
        const size_t d = hex ? 2 : 1;
        if (d >= ent.size()) return false;
        long v = 0;
        for (size_t k = d; k < ent.size(); ++k) {
          const char c = ent[k];
          int digit;
          if (c >= '0' && c <= '9') digit = c - '0';
          else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
          else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
          else return false;
          v = v * (hex ? 16 : 10) + digit;
          // Checking after each digit stops the value from growing without bound on long digit
          // runs.
          if (v > 0x10FFFF) return false;
        }
        // Only ASCII has the same byte in every code page the tool reads.
        if (v == 0 || v > 0x7F) return false;
        *out += static_cast<char>(v);
      } else {
        return false;
      }
      i = semi;
    }
    return true;
  }
  // lead keeps the white space before each attribute. The white space before ">" or "/>" becomes
  // the element's tail.
  bool StartTag(std::unique_ptr<Element>* out, bool* empty) {
    ++pos_;  // '<'
    std::string name;
    if (!Name(&name)) return false;
    auto e = std::make_unique<Element>(name);
    while (true) {
      const size_t before = pos_;
      SkipSpace();
      const std::string lead = s_.substr(before, pos_ - before);
      if (At("/>") || At(">")) {
        *empty = At("/>");
        pos_ += *empty ? 2 : 1;
        e->tail_ = lead;
        break;
      }
      if (pos_ == before) return false;  // attributes are separated by space
      std::string an, raw, value;
      if (!Name(&an)) return false;
      const size_t eq = pos_;
      SkipSpace();
      if (!At("=")) return false;
      ++pos_;
      SkipSpace();
      // sep keeps "=" together with any spaces around it, so Write can give it back unchanged.
      const std::string sep = s_.substr(eq, pos_ - eq);
      if (pos_ >= s_.size() || (s_[pos_] != '"' && s_[pos_] != '\'')) return false;
      const char q = s_[pos_++];
      // The value ends at the next matching quote, so the other kind of quote may occur inside it.
      const size_t end = s_.find(q, pos_);
      if (end == std::string::npos) return false;
      raw = s_.substr(pos_, end - pos_);
      pos_ = end + 1;
      // Line ends and tabs written as such read as blanks; written as
      // character references they stay.
      std::string plain;
      // A CR LF pair turns into one blank. For example raw "a\r\nb" reads as "a b", while the raw
      // bytes are still kept for writing.
      for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        plain += raw[i] == '\t' || raw[i] == '\n' || raw[i] == '\r' ? ' ' : raw[i];
      }
      if (!Decode(plain, &value)) return false;
      if (e->GetAttr(an, nullptr)) return false;  // an attribute only once
      // References decoded above stay as their characters.
      e->attrs_.push_back({an, value, raw, true, lead, sep});
    }
    *out = std::move(e);
    return true;
  }
  // An explicit stack of open elements replaces recursion, so nesting depth is bounded by
  // kMaxDepth rather than by the call stack. A self-closing root ends parsing at once.
  bool Elements(std::unique_ptr<Element>* root) {
    bool empty = false;
    if (!StartTag(root, &empty)) return false;
    if (empty) return true;
    (*root)->end_tag_ = true;
    std::vector<Element*> open{root->get()};
    while (!open.empty()) {
      if (pos_ >= s_.size()) return false;
      Element* cur = open.back();
      if (At("</")) {
        pos_ += 2;
        std::string name;
        // An end tag must name the innermost open element; a mismatched end tag makes the whole
        // parse fail.
        if (!Name(&name) || name != cur->name()) return false;
        const size_t space = pos_;
        SkipSpace();
        cur->end_tail_ = s_.substr(space, pos_ - space);
        if (!At(">")) return false;
        ++pos_;
        open.pop_back();
      } else if (At("<!--") || At("<?")) {
        const size_t b = pos_;
        if (!Past(At("<?") ? "?>" : "-->")) return false;
        auto n = std::make_unique<Node>(Node::kOther);
        n->text = s_.substr(b, pos_ - b);
        cur->Append(std::move(n));
      } else if (At("<![CDATA[")) {
        // Nine skips the "<![CDATA[" opener. The content then excludes the three bytes of "]]>".
        const size_t b = pos_ + 9;
        if (!Past("]]>")) return false;
        auto n = std::make_unique<Node>(Node::kCData);
        n->text = s_.substr(b, pos_ - 3 - b);
        cur->Append(std::move(n));
      } else if (At("<")) {
        std::unique_ptr<Element> child;
        if (!StartTag(&child, &empty)) return false;
        Element* c = static_cast<Element*>(cur->Append(std::move(child)));
        if (!empty) {
          // open already counts the root, so at most kMaxDepth elements can be open at once.
          if (static_cast<int>(open.size()) >= Document::kMaxDepth) return false;
          c->end_tag_ = true;
          open.push_back(c);
        }
      } else {
        // Text runs to the next "<". Reaching the end instead fails, because an element is still
        // open. raw here is never empty, since the current byte is not "<".
        const size_t end = s_.find('<', pos_);
        if (end == std::string::npos) return false;
        auto n = std::make_unique<Node>(Node::kText);
        n->raw = s_.substr(pos_, end - pos_);
        if (!Decode(n->raw, &n->text)) return false;
        pos_ = end;
        cur->Append(std::move(n));
      }
    }
    return true;
  }

  const std::string& s_;
  size_t pos_ = 0;
};

// Everything is cleared first, so a failed parse leaves the document empty. Oversized input is
// refused before any parsing starts.
bool Document::Parse(const std::string& bytes) {
  prolog_.clear();
  epilog_.clear();
  root_.reset();
  if (bytes.size() > kMaxBytes) return false;
  Parser p(bytes);
  std::unique_ptr<Element> root;
  if (!p.Run(&prolog_, &root, &epilog_)) {
    prolog_.clear();
    epilog_.clear();
    return false;
  }
  root_ = std::move(root);
  return true;
}

// A missing file goes through Parse as empty text, so the document ends up cleared either way.
bool Document::Load(const std::string& path) {
  FILE* f = kr_fopen(path.c_str(), "rb");
  if (!f) return Parse(std::string());  // an empty text has no root: false
  std::string bytes;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
    bytes.append(buf, n);
    // Reading stops once the bytes pass kMaxBytes, and Parse then refuses them.
    if (bytes.size() > kMaxBytes) break;
  }
  fclose(f);
  return Parse(bytes);
}

namespace {

// Attribute values that have raw bytes are written as read. Double quotes are used unless the raw
// bytes hold one; such a value can only have been read between single quotes.
void Write(const Element& e, std::string* out) {
  *out += '<';
  *out += e.name();
  for (const auto& a : e.attrs()) {
    *out += a.lead;
    *out += a.name;
    *out += a.sep;
    if (!a.has_raw) {
      *out += '"' + Escape(a.value, true) + '"';
    } else {
      const char q = a.raw.find('"') == std::string::npos ? '"' : '\'';
      *out += q;
      *out += a.raw;
      *out += q;
    }
  }
  *out += e.tail();
  // "/>" is written only for an element that has no children and was not read with an end tag. An
  // element read as "<a></a>" keeps its end tag even when emptied.
  if (!e.HasChildren() && !e.end_tag()) {
    *out += "/>";
    return;
  }
  *out += '>';
  for (const auto& c : e.children()) {
    switch (c->kind) {
      case Node::kElement: Write(*static_cast<const Element*>(c.get()), out); break;
      // Nodes that were read write back their raw bytes. Created nodes, with empty raw, are
      // escaped from their text.
      case Node::kText: *out += c->raw.empty() ? Escape(c->text, false) : c->raw; break;
      // CDATA content is written unescaped, exactly as held.
      case Node::kCData: *out += "<![CDATA[" + c->text + "]]>"; break;
      case Node::kOther: *out += c->text; break;
    }
  }
  *out += "</";
  *out += e.name();
  *out += e.end_tail();
  *out += '>';
}

}  // namespace

// Without a root only the prolog and epilog are written.
std::string Document::Serialize() const {
  std::string out = prolog_;
  if (root_) Write(*root_, &out);
  out += epilog_;
  return out;
}

// Writes "path.new" first, so a failed write leaves the file at path untouched.
bool Document::Save(const std::string& path) const {
  if (!root_ || path.empty()) return false;
  const std::string bytes = Serialize();
  const std::string temp = path + ".new";
  FILE* f = kr_fopen(temp.c_str(), "wb");
  if (!f) return false;
  const bool written = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose is checked because buffered bytes may only be written at close. On any failure the
  // temporary file is removed.
  if (fclose(f) != 0 || !written || kr_replace_file(temp.c_str(), path.c_str()) != 0) {
    kr_remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace krtool::xml

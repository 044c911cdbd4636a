// A small XML document object model for the tool's XML files (the parts-info
// link file, the model-number index and lists, the matching list): load with
// white space kept, elements by name or by a "PARENT/CHILD" path, attributes
// in their order, element text, created and removed elements, save. Texts
// stay in the bytes of the file (code page 932 for the tool's own files): the
// markup characters never occur as trail bytes of a double-byte character, so
// the bytes are read and written unchanged. What a document holds besides
// elements and text (declaration, processing instructions, comments, CDATA,
// a document type) is kept as it was read.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace krtool::xml {

class Element;

struct Node {
  enum Kind { kElement, kText, kCData, kOther };
  explicit Node(Kind k) : kind(k) {}
  virtual ~Node() = default;
  Kind kind;
  // Text: the decoded text; CDATA: its content; other: the markup as read.
  std::string text;
  // Text as read, written back unchanged (empty for created nodes).
  std::string raw;
  Element* parent = nullptr;
};

class Element : public Node {
 public:
  explicit Element(std::string name) : Node(kElement), name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  // False when the attribute is absent.
  bool GetAttr(const std::string& name, std::string* value) const;
  std::string Attr(const std::string& name) const;
  // Replaces the value, or adds the attribute after the others.
  void SetAttr(const std::string& name, const std::string& value);
  struct Attr_ {
    std::string name, value;
    // The value between its quotes as read; cleared when the value is set.
    std::string raw;
    bool has_raw = false;
    std::string lead = " ", sep = "=";  // white space before the name, the "=" with its spaces
  };
  const std::vector<Attr_>& attrs() const { return attrs_; }

  // The text of the element and all its descendants, in document order.
  std::string Text() const;

  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  bool HasChildren() const { return !children_.empty(); }
  Element* FirstChildElement(const std::string& name) const;
  // Elements below this one selected by a path of names separated by "/":
  // "A" gives every descendant named A, "A/B" every B whose parent is an A
  // below this element, in document order.
  std::vector<Element*> Select(const std::string& path);

  Node* Append(std::unique_ptr<Node> node);
  Element* AppendElement(const std::string& name);
  // Removes a direct child; false when it is not one.
  bool Remove(Node* child);
  void RemoveAllChildren() { children_.clear(); }

  // White space before the end of the start tag, and whether the element
  // was read with an end tag (written so again even when it loses its
  // children); created elements have neither.
  const std::string& tail() const { return tail_; }
  bool end_tag() const { return end_tag_; }
  const std::string& end_tail() const { return end_tail_; }

 private:
  friend class Parser;
  std::string name_;
  std::vector<Attr_> attrs_;
  std::string tail_, end_tail_;
  bool end_tag_ = false;
  std::vector<std::unique_ptr<Node>> children_;
};

class Document {
 public:
  // False on malformed input (the document is empty then). Input over
  // kMaxBytes or nested deeper than kMaxDepth is refused.
  bool Parse(const std::string& bytes);
  bool Load(const std::string& path);
  // The document as bytes: what stood around the root element as read, the
  // elements with their attributes in order (values re-escaped).
  std::string Serialize() const;
  // Writes a temporary file beside the path and renames it over the path.
  bool Save(const std::string& path) const;

  Element* root() const { return root_.get(); }

  static constexpr size_t kMaxBytes = 256u << 20;
  static constexpr int kMaxDepth = 256;

 private:
  std::string prolog_, epilog_;
  std::unique_ptr<Element> root_;
};

// Markup-escaped text for an attribute value or element text.
std::string Escape(const std::string& text, bool attribute);

}  // namespace krtool::xml

// The tool's XML reader takes files of other programs (trading-company
// lists, partner lists, the link file): any bytes are read or refused, a
// document read is written back to the same bytes, and reading what it
// writes after a change gives the same elements and attributes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kr_port.h"
#include "xml_dom.h"

namespace {

std::string Shape(krtool::xml::Element* e) {
  std::string out = "<" + e->name();
  for (const auto& a : e->attrs()) out += " " + a.name + "=" + a.value;
  out += ">" + std::to_string(e->Text().size());
  for (const auto& c : e->children())
    if (c->kind == krtool::xml::Node::kElement)
      out += Shape(static_cast<krtool::xml::Element*>(c.get()));
  return out + "</>";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 65536) return 0;
  kr_set_mbcp(data[0] & 1 ? 932 : 0);
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  krtool::xml::Document doc;
  if (!doc.Parse(bytes)) {
    if (doc.root()) std::abort();
    return 0;
  }
  if (doc.Serialize() != bytes) std::abort();
  // A change: every element gets an attribute with the markup characters.
  for (krtool::xml::Element* e : doc.root()->Select(doc.root()->name()))
    e->SetAttr("F", "<&\"'>\t");
  doc.root()->SetAttr("F", "<&\"'>\r\n");
  doc.root()->AppendElement("NEW")->SetAttr("A", "x");
  krtool::xml::Document again;
  if (!again.Parse(doc.Serialize())) std::abort();
  if (Shape(again.root()) != Shape(doc.root())) std::abort();
  return 0;
}

// The stand-in host's drawing as readable text, for reviews and golden files.
// Object ids are printed as numbers relative to the first object of the
// drawing so that two runs print the same text.
#include <cstdio>
#include <string>

#include "host_model.h"
#include "host_state.h"

namespace zrxhost {

// Prints v with six decimals and then trims trailing zeros after the point, so 1.5 prints as "1.5"
// rather than "1.500000".
std::string FormatNumber(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // Whole numbers are left with a bare point once their zeros go: "2.000000" becomes "2." and then
  // "2".
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative value such as -0.0000001 prints as "-0.000000" and trims to "-0". It becomes
  // "0" here so that it prints the same as zero.
  if (s == "-0") s = "0";
  return s;
}

namespace {

std::string num(double v) { return FormatNumber(v); }

std::string point(const double* p) { return "(" + num(p[0]) + "," + num(p[1]) + "," + num(p[2]) + ")"; }

// Subtracting 0xFF turns an id of 0x100 into "#1". A zero id prints "#null" instead of a number.
std::string ref(ZcDbObjectId id) { return id ? "#" + std::to_string(id - 0xFF) : "#null"; }

// An id that finds no object prints "?" instead of failing, so a dangling layer or linetype id
// still gives a line.
std::string name_of(ZcDbObjectId id) {
  const ZcDbObject* o = Lookup(id);
  return o ? ToUtf8(o->name) : "?";
}

std::string quoted(const char16_t* text) { return "\"" + ToUtf8(text ? text : u"") + "\""; }

std::string items(const std::vector<ZcResBuf>& list) {
  std::string out;
  for (const ZcResBuf& rb : list) {
    out += " " + std::to_string(rb.code) + "=";
    // Group code 1010 carries a point. Every other code prints its text, and a null text shows as
    // "".
    out += rb.code == 1010 ? point(rb.point) : quoted(rb.text);
  }
  return out;
}

const char* class_name(int cls) {
  switch (cls) {
    case kClassLine: return "LINE";
    case kClassPoint: return "POINT";
    case kClassCircle: return "CIRCLE";
    case kClassArc: return "ARC";
    case kClassEllipse: return "ELLIPSE";
    case kClassDictionary: return "DICTIONARY";
    case kClassXrecord: return "XRECORD";
    case kClassGroup: return "GROUP";
    case kClassText: return "TEXT";
    case kClassLeader: return "LEADER";
    default: return "OBJECT";
  }
}

// Appends one entity in three parts. The first line holds class-specific geometry, the indented
// second line holds the common properties and reactors, and then one line follows per xdata block
// and per link. Classes without a case here get only their id and class name on the first line.
void entity(std::string* out, const ZcDbObject& e) {
  *out += ref(e.id) + " " + class_name(e.cls);
  switch (e.cls) {
    case kClassLine: *out += " " + point(e.p1) + "-" + point(e.p2); break;
    case kClassPoint: *out += " " + point(e.p1); break;
    case kClassCircle: *out += " c=" + point(e.p1) + " r=" + num(e.radius); break;
    case kClassArc:
      *out += " c=" + point(e.p1) + " r=" + num(e.radius) + " a=" + num(e.start) + ".." + num(e.end);
      break;
    case kClassEllipse:
      *out += " c=" + point(e.p1) + " major=" + point(e.p2) + " ratio=" + num(e.ratio) +
              " t=" + num(e.start) + ".." + num(e.end);
      break;
    case kClassText:
      *out += " " + point(e.p1) + " " + quoted(e.contents.c_str()) + " h=" + num(e.height);
      break;
    case kClassLeader:
      *out += " style=" + name_of(e.dim_style) + " vertices=";
      // Vertices are joined with "-", so two vertices print as (0,0,0)-(1,1,0).
      for (size_t i = 0; i < e.vertices.size(); ++i) *out += (i ? "-" : "") + point(e.vertices[i].data());
      *out += " annotation=" + ref(e.annotation) + (e.evaluated ? " evaluated" : "");
      break;
  }
  if (e.highlighted) *out += " highlighted";
  *out += "\n    layer=" + name_of(e.layer) + " color=" + std::to_string(e.color) +
          " linetype=" + name_of(e.linetype) + " ltscale=" + num(e.linetype_scale) +
          " weight=" + std::to_string(e.line_weight);
  *out += " reactors=";
  for (size_t i = 0; i < e.reactors.size(); ++i) *out += (i ? "," : "") + ref(e.reactors[i]);
  *out += "\n";
  for (const auto& block : e.xdata) *out += "    xdata " + ToUtf8(block.first) + ":" + items(block.second) + "\n";
  for (const auto& l : e.links)
    *out += "    link " + quoted(l.name.c_str()) + " " + quoted(l.description.c_str()) + " " +
            quoted(l.sub_location.c_str()) + "\n";
}

// Prints each entry whose object exists, by its key. Erased entries are still shown, marked
// "erased", with xrecord items or group description and members. The function then recurses into
// nested dictionaries two spaces deeper.
void dictionary(std::string* out, const ZcDbObject& d, const std::string& indent) {
  for (const auto& entry : d.entries) {
    const ZcDbObject* o = Lookup(entry.second);
    if (!o) continue;
    *out += indent + ToUtf8(entry.first) + " " + ref(o->id) + " " + class_name(o->cls) +
            (o->erased ? " erased" : "");
    if (o->cls == kClassXrecord) *out += items(o->items);
    if (o->cls == kClassGroup) {
      *out += " description=" + quoted(o->description.c_str()) + " members=";
      for (size_t i = 0; i < o->members.size(); ++i) *out += (i ? "," : "") + ref(o->members[i]);
    }
    *out += "\n";
    // The group dictionary is not descended into here because DumpDrawing prints it under its own
    // heading.
    if (o->cls == kClassDictionary && o->id != Database()->group_dict)
      dictionary(out, *o, indent + "  ");
  }
}

// Prints the names of a table's records on one line. Unlike dictionary, erased records are left
// out.
void table(std::string* out, const char* title, ZcDbObjectId id) {
  *out += std::string(title) + ":";
  for (const auto& entry : Lookup(id)->entries) {
    const ZcDbObject* o = Lookup(entry.second);
    if (!o || o->erased) continue;
    *out += " " + ToUtf8(o->name);
  }
  *out += "\n";
}

}  // namespace

std::string DumpDrawing() {
  const ZcDbDatabase* db = Database();
  std::string out = "model space:\n";
  // Entities follow the order of the model-space member list, and erased or unknown ids are
  // skipped.
  for (ZcDbObjectId id : Lookup(db->model_space)->members) {
    const ZcDbObject* e = Lookup(id);
    if (!e || e->erased) continue;
    out += "  ";
    entity(&out, *e);
  }
  out += "named objects:\n";
  dictionary(&out, *Lookup(db->named_objects), "  ");
  out += "groups:\n";
  dictionary(&out, *Lookup(db->group_dict), "  ");
  table(&out, "layers", db->layer_table);
  table(&out, "linetypes", db->linetype_table);
  table(&out, "applications", db->regapp_table);
  out += "current: layer=" + name_of(db->current_layer) + " linetype=" + name_of(db->current_linetype) +
         " color=" + std::to_string(db->current_color) + " weight=" +
         std::to_string(db->current_line_weight) + "\n";
  return out;
}

}  // namespace zrxhost

// The ENTITIES section and the plan of a file: which elements become
// entities, their handles and groups, the title texts and the handle seed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <unordered_map>

#include "bxrbase/element_types.h"
#include "bxrbase/context.h"
#include "bxrbase/data_records.h"
#include "bxrbase/modelname.h"
#include "bxrbase/strings.h"
#include "dxf_host.h"
#include "dxf_settings.h"
#include "dxf_writer.h"
#include "bxrbase/geometry_records.h"
#include "krres_ids.h"
#include "bxrbase/program_records.h"

namespace krdxf {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr uint32_t kObjectsBeforeGroups = 4;  // three dictionaries and the line style

// Major radius, ratio and the angle offset of an ellipse's major axis.
struct EllipseAxes {
  double major, ratio, offset;
};
EllipseAxes axes_of(double rx, double ry) {
  if (rx >= ry) return {rx, ry / rx, 0.0};
  return {ry, rx / ry, 90.0};
}

void collect_titles(DxfPlan* plan) {
  char maker[kNameFieldSize] = {}, product[kNameFieldSize] = {};
  bxrcurrentdb* owner = plan->dd->owner;
  if (owner) {
    bxrgetMakerNameFromData(owner, maker, sizeof maker);
    bxrgetHinnMeiFromData(owner, product, sizeof product);
  }
  char first[kTitleSize] = {};
  if (!bxrIsStrNullSpace(product)) {
    std::snprintf(first, sizeof first, "%s / %s", maker, product);
  } else if (Host().maker_parts_name(first, sizeof first, " / ") <= 0) {
    return;
  }
  first[sizeof first - 1] = '\0';
  plan->titles.emplace_back(first);
  char model[kTitleSize] = {};
  if (bxrGetPartsModelName(model, sizeof model) <= 0) return;
  char second[kTitleSize] = {};
  Host().format_text(second, sizeof second, KRRES_S_DXF_MODEL_TITLE, model);
  second[sizeof second - 1] = '\0';
  plan->titles.emplace_back(second);
}

// The placement of every written point: less the drawing's origin.
matrix3x3 placement(double origin_x, double origin_y) {
  matrix3x3 m;
  matrix3x3SetIdentity(&m);
  translate2(-origin_x, -origin_y, &m);
  rotates2(0.0, 0.0, 0.0, &m);
  return m;
}

bool finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// A point is written placed: both the stored and the placed numbers must
// be finite (a huge coordinate less a huge origin overflows).
bool finite_point(double x, double y, const matrix3x3& place) {
  if (!finite({x, y})) return false;
  transformPoint2(&x, &y, &place);
  return finite({x, y});
}

// Ellipses and elliptic arcs become entities only with both radii.
bool has_axes(double rx, double ry) { return rx != 0.0 && ry != 0.0; }

// Whether element `index` of type `type` becomes an entity (lines, points,
// circles, arcs, and ellipses and elliptic arcs with both radii), and
// whether every number of it that reaches the file is finite.
struct ElementCheck {
  bool written;
  bool finite;
};
ElementCheck check_element(EleData* store, int index, int type, const matrix3x3& place) {
  switch (type) {
    case BXR_ELE_LINE: {
      lineEle e{};
      bxrgetlineEle(index, &e, store);
      return {true, finite_point(e.x1, e.y1, place) && finite_point(e.x2, e.y2, place)};
    }
    case BXR_ELE_POINT: {
      pointEle e{};
      bxrgetpointEle(index, &e, store);
      return {true, finite_point(e.x, e.y, place)};
    }
    case BXR_ELE_CIRCLE: {
      circleEle e{};
      bxrgetcircleEle(index, &e, store);
      return {true, finite_point(e.cx, e.cy, place) && finite({e.r})};
    }
    case BXR_ELE_ARC: {
      arcEle e{};
      bxrgetarcEle(index, &e, store);
      return {true, finite_point(e.cx, e.cy, place) && finite({e.r, e.start, e.end})};
    }
    case BXR_ELE_ELLIPSE: {
      ellcirEle e{};
      bxrgetellcirEle(index, &e, store);
      return {has_axes(e.rx, e.ry),
              finite_point(e.cx, e.cy, place) && finite({e.rx, e.ry, e.angle})};
    }
    case BXR_ELE_ELLARC: {
      ellarcEle e{};
      bxrgetellarcEle(index, &e, store);
      return {has_axes(e.rx, e.ry),
              finite_point(e.cx, e.cy, place) && finite({e.rx, e.ry, e.angle, e.start, e.end})};
    }
    default:
      return {false, true};
  }
}

// The frame's numbers and those derived from it for the view.
bool frame_is_finite(const DxfFrame& f) {
  return finite({f.x0, f.y0, f.x1, f.y1, (f.x0 + f.x1) * 0.5, (f.y0 + f.y1) * 0.5,
                 std::fabs(f.x1 - f.x0), std::fabs(f.y1 - f.y0)});
}

class EntityWriter {
 public:
  EntityWriter(DxfStream& out, DxfHandles& handles, const DxfPlan& plan)
      : out_(out), handles_(handles), plan_(plan),
        place_(placement(plan.origin_x, plan.origin_y)) {
    static constexpr const char* kSubclasses[kSubclassCount] = {"AcDbLine", "AcDbPoint",
                                                                "AcDbCircle", "AcDbEllipse"};
    for (int k = 0; k < kSubclassCount; ++k)
      for (int slot = 0; slot <= kLineTypeSlots; ++slot)
        fixed_[k][slot] = out_.Joined({"100", "AcDbEntity", "  8", "0", "100", kSubclasses[k],
                                       "  6", DxfLineTypeName(slot)});
  }

  // Element `index` of the store (which holds it) when it becomes an entity.
  void Element(int index) {
    EleData* store = plan_.store;
    const EleRecord& record = store->eles[index];
    switch (record.type) {
      case BXR_ELE_LINE: {
        lineEle e{};
        bxrgetlineEle(index, &e, store);
        Header(index, record, "LINE", kLine);
        Point(" 10", " 20", " 30", e.x1, e.y1);
        Point(" 11", " 21", " 31", e.x2, e.y2);
        break;
      }
      case BXR_ELE_POINT: {
        pointEle e{};
        bxrgetpointEle(index, &e, store);
        Header(index, record, "POINT", kPoint);
        Point(" 10", " 20", " 30", e.x, e.y);
        break;
      }
      case BXR_ELE_CIRCLE: {
        circleEle e{};
        bxrgetcircleEle(index, &e, store);
        Header(index, record, "CIRCLE", kCircle);
        Point(" 10", " 20", " 30", e.cx, e.cy);
        out_.Real(" 40", e.r);
        break;
      }
      case BXR_ELE_ARC: {
        arcEle e{};
        bxrgetarcEle(index, &e, store);
        Header(index, record, "ARC", kCircle);
        Point(" 10", " 20", " 30", e.cx, e.cy);
        out_.Real(" 40", e.r);
        out_.Pair("100", "AcDbArc");
        out_.Real(" 50", e.start);
        out_.Real(" 51", e.end);
        break;
      }
      case BXR_ELE_ELLIPSE: {
        ellcirEle e{};
        bxrgetellcirEle(index, &e, store);
        if (!has_axes(e.rx, e.ry)) break;
        Ellipse(index, record, e.cx, e.cy, e.rx, e.ry, e.angle);
        out_.Real(" 41", 0.0);
        out_.Real(" 42", 6.283185307179586);
        break;
      }
      case BXR_ELE_ELLARC: {
        ellarcEle e{};
        bxrgetellarcEle(index, &e, store);
        if (!has_axes(e.rx, e.ry)) break;
        const EllipseAxes a = Ellipse(index, record, e.cx, e.cy, e.rx, e.ry, e.angle);
        double start = e.start, end = e.end;
        bxrcheckellipseAngle(&start, &end, e.rx, e.ry);
        out_.Real(" 41", (start - a.offset) * kPi / 180.0);
        out_.Real(" 42", (end - a.offset) * kPi / 180.0);
        break;
      }
      default:
        break;
    }
  }

  void Title(const std::string& text, double y) {
    out_.Pair("  0", "TEXT");
    WriteHandlePair(out_, handles_);
    out_.Pair("100", "AcDbEntity");
    out_.Pair("  8", "0");
    out_.Pair("100", "AcDbText");
    out_.Pair("  6", "CONTINUOUS");
    out_.Int(" 62", 7);
    out_.Pair(" 10", "0.0");
    out_.Real(" 20", y);
    out_.Pair(" 30", "0.0");
    out_.Pair(" 40", "6.0");
    out_.Pair("  1", text.c_str());
    out_.Pair("  7", "KestrelFont");
    out_.Pair("100", "AcDbText");
  }

 private:
  enum Subclass { kLine, kPoint, kCircle, kEllipse, kSubclassCount };

  void Header(int index, const EleRecord& record, std::string_view name, Subclass subclass) {
    const int line_type = record.lineType;
    out_.Pair("  0", name);
    WriteHandlePair(out_, handles_);
    // The pairs between the handle and the colour, with the line type's
    // name, written as one block; any line type outside the slots is
    // written as DxfLineTypeName writes it, which the last block holds.
    const int slot = line_type >= 0 && line_type < kLineTypeSlots ? line_type : kLineTypeSlots;
    out_.Text(fixed_[subclass][slot]);
    out_.Int(" 62", DxfAciForColour(index, line_type, record.colour));
  }

  void Point(std::string_view cx, std::string_view cy, std::string_view cz, double x, double y) {
    transformPoint2(&x, &y, &place_);
    out_.Real(cx, x);
    out_.Real(cy, y);
    out_.Pair(cz, "0.0");
  }

  EllipseAxes Ellipse(int index, const EleRecord& record, double cx, double cy, double rx,
                      double ry, double rotation) {
    const EllipseAxes a = axes_of(rx, ry);
    const double phi = (rotation + a.offset) * kPi / 180.0;
    Header(index, record, "ELLIPSE", kEllipse);
    Point(" 10", " 20", " 30", cx, cy);
    out_.Real(" 11", a.major * std::cos(phi));
    out_.Real(" 21", a.major * std::sin(phi));
    out_.Pair(" 31", "0.0");
    out_.Real(" 40", a.ratio);
    return a;
  }

  DxfStream& out_;
  DxfHandles& handles_;
  const DxfPlan& plan_;
  matrix3x3 place_;
  // The fixed pairs of the header of each subclass and line type slot (the
  // last for every line type outside the slots).
  std::string fixed_[kSubclassCount][kLineTypeSlots + 1];
};

}  // namespace

bool MakePlan(DrawData* dd, DxfPlan* plan) {
  if (!dd || !dd->elements) return false;
  plan->dd = dd;
  plan->store = dd->elements;
  EleData* store = dd->elements;
  plan->element_count = bxrgeteledata_count(store);
  double max_x = 0, max_y = 0, min_x = 0, min_y = 0;
  bxrGetCurrentDrawLimit(&max_x, &max_y, &min_x, &min_y, store);
  plan->frame = {min_x - 20.0, min_y - 20.0 - 22.0, max_x + 20.0, max_y + 20.0};
  plan->min_y = min_y;
  bxrGetEledata_Org(&plan->origin_x, &plan->origin_y, &store->place.x);
  plan->code_page = DxfCodePageName(Host().code_page());
  plan->finite = frame_is_finite(plan->frame);
  const matrix3x3 place = placement(plan->origin_x, plan->origin_y);

  // Line types 0..5 take the names of the settings; any other is written
  // "CONTINUOUS", which the table holds.
  // Each entity joins the group of its common-attribute code (the drawing's
  // stamp when the element has none); the handles of a group's members are
  // chained in file order.
  bool line_type_used[kLineTypeSlots] = {};
  std::unordered_map<int32_t, uint32_t> group_of_code;
  // The group last met of each code's low byte, looked at before the map:
  // a drawing mostly uses few codes, often in turn.
  uint32_t recent[256];
  std::fill(std::begin(recent), std::end(recent), DxfPlan::kNoMember);
  plan->next_member.reserve(static_cast<size_t>(plan->element_count));
  for (int i = 0; i < plan->element_count; ++i) {
    const EleRecord& record = store->eles[i];
    const ElementCheck check = check_element(store, i, record.type, place);
    if (!check.written) continue;
    if (!check.finite) plan->finite = false;
    const int line_type = record.lineType;
    if (line_type >= 0 && line_type < kLineTypeSlots) line_type_used[line_type] = true;

    const int32_t code = record.commAttrCode != 0 ? record.commAttrCode : dd->stamp;
    const uint32_t entity = static_cast<uint32_t>(plan->entity_count++);
    plan->next_member.push_back(DxfPlan::kNoMember);
    uint32_t& seen = recent[static_cast<uint32_t>(code) & 0xFF];
    if (seen == DxfPlan::kNoMember || plan->groups[seen].code != code) {
      const auto [it, added] =
          group_of_code.try_emplace(code, static_cast<uint32_t>(plan->groups.size()));
      seen = it->second;
      if (added) {
        plan->groups.push_back({code, entity, entity});
        continue;
      }
    }
    DxfGroup& group = plan->groups[seen];
    plan->next_member[group.last] = entity;
    group.last = entity;
  }
  for (int slot = 0; slot < kLineTypeSlots; ++slot) {
    const char* name = DxfLineTypeName(slot);
    if (!line_type_used[slot] || DxfLineTypeHasRecord(name)) continue;
    bool listed = false;
    for (const std::string& extra : plan->extra_line_types)
      listed |= DxfNamesEqual(name, extra.c_str());
    if (!listed) plan->extra_line_types.emplace_back(name);
  }
  plan->first_entity_handle =
      kFirstEntityHandle + static_cast<uint32_t>(plan->extra_line_types.size());

  if (plan->element_count > 0 && Settings().titles) collect_titles(plan);

  // The seed must lie above every handle of the file; the count-based value
  // alone falls short when most elements form groups of their own.
  const uint64_t last_plus_one = uint64_t{plan->first_entity_handle} + plan->entity_count +
                                 plan->titles.size() + kObjectsBeforeGroups +
                                 plan->groups.size();
  const uint64_t by_count = static_cast<uint64_t>(plan->element_count) + kHandSeedBase;
  plan->hand_seed = static_cast<uint32_t>(last_plus_one > by_count ? last_plus_one : by_count);
  return true;
}

void WriteEntities(DxfStream& out, DxfHandles& handles, const DxfPlan& plan) {
  BeginSection(out, "ENTITIES");
  EntityWriter writer(out, handles, plan);
  for (int index = 0; index < plan.element_count; ++index) writer.Element(index);
  for (size_t i = 0; i < plan.titles.size(); ++i)
    writer.Title(plan.titles[i], plan.min_y - (i == 0 ? 11.0 : 22.0));
  EndSection(out);
}

}  // namespace krdxf

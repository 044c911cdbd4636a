// Placement of the current part's geometry and the six entity creators.
#include "place_geometry.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "acad_settings.h"
#include "bxrbase/strings.h"
#include "bxrbase/element_types.h"
#include "core_binding.h"
#include "drawing_records.h"
#include "kr_wide_text.h"

namespace krzw {

namespace {

// Radii at or below this are treated as zero, and EllipseAxes refuses them.
constexpr double kMinRadius = 1e-6;

// The attribute fields of the copy for one element, and the layer it goes to.
struct Current {
  // Values read from the database at the start of a placement, used when an element asks for the
  // current color or line weight.
  int color = 0;
  ZcDbObjectId line_type = 0;
  int line_weight = 0;
  // The layer an element gets when it doesn't name one, or when its named layer can't be found or
  // made.
  ZcDbObjectId default_layer = 0;
};

// Gives 0 when GetOrCreateLayer leaves the id unset.
ZcDbObjectId layer_by_name(const char* name) {
  ZcDbObjectId id = 0;
  GetOrCreateLayer(name, &id);
  return id;
}

// Gives a new entity the copy's attributes, appends it to model space and
// closes it; an entity that can't be appended is deleted.
ZcDbObjectId finish(ZcDbObject* entity, const KRPlacementOptions& o, int k, ZcDbObjectId record) {
  // A null entity gives 0; without a database the new entity is deleted, since nothing owns it
  // yet.
  ZcDbDatabase* db = zcdbWorkingDatabase();
  if (!entity) return 0;
  if (!db) {
    zcdbDeleteObject(entity);
    return 0;
  }
  zcdbEntitySetDatabaseDefaults(entity, db);
  zcdbEntitySetColorIndex(entity, o.color_index);
  char16_t line_type[256];
  krplug::MbToWide(o.line_type_name, line_type, 256);
  // The line type goes by id (the database's current line type, set in PlacePartGeometry) only
  // when the copy's line_types flag and index k's enabled flag are both set; otherwise it goes by
  // the name apply copied.
  if (o.line_types && KRAcadGetLineTypeEnabled(k))
    zcdbEntitySetLinetypeId(entity, o.line_type_id);
  else
    zcdbEntitySetLinetypeName(entity, line_type);
  zcdbEntitySetLinetypeScale(entity, 0.5);
  zcdbEntitySetLineWeight(entity, o.line_weight);
  // A zero layer id leaves the layer set by the database defaults.
  if (o.layer_id) zcdbEntitySetLayerId(entity, o.layer_id);
  const ZcDbObjectId id = AppendToModelSpace(entity, record);
  if (!id) {
    zcdbDeleteObject(entity);
    return 0;
  }
  zcdbClose(entity);
  return id;
}

// The part-space point, already through the placement matrix, is moved by the copy's translation
// and put on z = 0.
void at(const KRPlacementOptions& o, double x, double y, double p[3]) {
  p[0] = x + o.translate.x;
  p[1] = y + o.translate.y;
  p[2] = 0;
}

// Sets the copy's attribute fields for an element.
void apply(const ElementAttributes& a, const Current& cur, KRPlacementOptions* copy) {
  // The element's own color is used unless ChooseAttributes found both the option flag and the
  // color's enabled flag set.
  copy->color_index = static_cast<uint16_t>(a.use_current_color ? cur.color : a.color);
  bxr_strncpy(copy->line_type_name, a.line_type, sizeof copy->line_type_name);
  copy->line_weight = a.use_current_line_weight ? cur.line_weight : a.line_weight;
  copy->layer_id = cur.default_layer;
  // A named layer replaces the default only when it resolves to a nonzero id.
  if (!a.use_default_layer) {
    const ZcDbObjectId named = layer_by_name(a.layer);
    if (named) copy->layer_id = named;
  }
}

}  // namespace

// The origin (ox, oy) is moved to 0,0 first, so the rotation, mirror and scale, each given 0,0 as
// center, act about the part's origin; at() adds the move to the placement point later.
void PlacementMatrix(double ox, double oy, double angle, int mirror, double scale, matrix3x3* m) {
  matrix3x3SetIdentity(m);
  translate2(-ox, -oy, m);
  rotates2(angle, 0, 0, m);
  reflect(mirror, m);
  scales2(scale, 0, 0, m);
}

// For example, rx 10, ry 4, axis 30 gives major (8.66, 5, 0), ratio 0.4 and shift 0; rx 3, ry 6,
// axis 30 gives a major of length 6 at 120 degrees, ratio 0.5 and shift 90.
bool EllipseAxes(double rx, double ry, double axis, double major[3], double* ratio,
                 double* param_shift) {
  if (std::fabs(rx) <= kMinRadius || std::fabs(ry) <= kMinRadius) return false;
  const double a = std::fabs(rx), b = std::fabs(ry);
  const bool along_x = a >= b;
  const double length = along_x ? a : b;
  const double direction = bxr::to_radians(along_x ? axis : axis + 90.0);
  major[0] = length * std::cos(direction);
  major[1] = length * std::sin(direction);
  major[2] = 0;
  *ratio = along_x ? b / a : a / b;
  *param_shift = along_x ? 0.0 : 90.0;
  return true;
}

// c indexes the color settings and k the line type settings; each "use current" choice needs the
// copy's option flag and the setting's enabled value equal to 1.
ElementAttributes ChooseAttributes(const KRPlacementOptions& o, int c, int k) {
  ElementAttributes a;
  a.placed = KRAcadGetLineTypePlacementEnabled(k) == 1;
  a.use_current_color = o.cur_colors && KRAcadGetColorEnabled(c) == 1;
  a.color = KRAcadGetColor(c);
  a.use_current_line_type = o.line_types && KRAcadGetLineTypeEnabled(k) == 1;
  KRAcadGetLineTypeName(k, a.line_type, sizeof a.line_type);
  // An element with no line type name gets CONTINUOUS.
  if (!a.line_type[0]) bxr_strncpy(a.line_type, "CONTINUOUS", sizeof a.line_type);
  a.use_current_line_weight = o.line_weights && KRAcadGetLineWeightEnabled(k) == 1;
  a.line_weight = KRAcadGetLineWeight(k);
  a.use_default_layer = o.layers && KRAcadGetLayerEnabled(k) == 1;
  KRAcadGetLayerName(k, a.layer, sizeof a.layer);
  return a;
}

}  // namespace krzw

using krzw::KRPlacementOptions;

// Each creator returns 0 when the entity can't be made or appended, and the caller then leaves it
// out of the group.
ZcDbObjectId CreatePlacedLine(const KRPlacementOptions& o, int k, double x1, double y1, double x2,
                              double y2, ZcDbObjectId record) {
  double a[3], b[3];
  krzw::at(o, x1, y1, a);
  krzw::at(o, x2, y2, b);
  return krzw::finish(zcdbNewLine(a, b), o, k, record);
}

ZcDbObjectId CreatePlacedPoint(const KRPlacementOptions& o, int k, double x, double y,
                               ZcDbObjectId record) {
  double p[3];
  krzw::at(o, x, y, p);
  return krzw::finish(zcdbNewPoint(p), o, k, record);
}

ZcDbObjectId CreatePlacedCircle(const KRPlacementOptions& o, int k, double cx, double cy, double r,
                                ZcDbObjectId record) {
  double c[3];
  const double normal[3] = {0, 0, 1};
  krzw::at(o, cx, cy, c);
  return krzw::finish(zcdbNewCircle(c, normal, r), o, k, record);
}

ZcDbObjectId CreatePlacedArc(const KRPlacementOptions& o, int k, double cx, double cy, double r,
                             double start, double end, ZcDbObjectId record) {
  double c[3];
  krzw::at(o, cx, cy, c);
  // Arc angles come in degrees and go to the host in radians.
  return krzw::finish(zcdbNewArc(c, r, bxr::to_radians(start), bxr::to_radians(end)), o, k,
                      record);
}

ZcDbObjectId CreatePlacedEllipse(const KRPlacementOptions& o, int k, double cx, double cy,
                                 double rx, double ry, double axis, ZcDbObjectId record) {
  double major[3], ratio = 0, shift = 0;
  // A degenerate ellipse makes nothing and gives 0.
  if (!krzw::EllipseAxes(rx, ry, axis, major, &ratio, &shift)) return 0;
  double c[3];
  const double normal[3] = {0, 0, 1};
  krzw::at(o, cx, cy, c);
  return krzw::finish(zcdbNewEllipse(c, normal, major, ratio, 0.0, 2 * bxr::kPi), o, k, record);
}

ZcDbObjectId CreatePlacedEllipticArc(const KRPlacementOptions& o, int k, double cx, double cy,
                                     double rx, double ry, double axis, double start, double end,
                                     ZcDbObjectId record) {
  double major[3], ratio = 0, shift = 0;
  // With a major axis along y, element angles 0 to 90 become parameters -90 to 0 degrees before
  // conversion.
  if (!krzw::EllipseAxes(rx, ry, axis, major, &ratio, &shift)) return 0;
  double c[3];
  const double normal[3] = {0, 0, 1};
  krzw::at(o, cx, cy, c);
  // The element's angles run from its x radius; the host's parameters from
  // the major axis.
  return krzw::finish(zcdbNewEllipse(c, normal, major, ratio, bxr::to_radians(start - shift),
                                     bxr::to_radians(end - shift)),
                      o, k, record);
}

// The options are taken by value, so the per-element attributes that apply writes never reach the
// shared options; only refer_part is changed there.
void PlacePartGeometry(KRPlacementOptions copy) {
  KRPlacementOptions& shared = krzw::PlacementOptions();
  std::vector<ZcDbObjectId> ids;
  try {
    ZcDbDatabase* db = zcdbWorkingDatabase();
    if (!db) {
      shared.refer_part = 0;
      return;
    }
    // A scale of 0 is taken as 1.
    const double s = copy.translate.scale == 0 ? 1.0 : copy.translate.scale;
    const int n = Boundbxr_geteledata_count();
    double ox = 0, oy = 0;
    Boundbxr_GetEledata_Org(&ox, &oy);
    matrix3x3 m;
    krzw::PlacementMatrix(ox, oy, copy.translate.angle, copy.translate.mirror, s, &m);

    krzw::Current cur;
    cur.color = zcdbCurrentColorIndex(db);
    cur.line_type = zcdbCurrentLinetype(db);
    cur.line_weight = zcdbCurrentLineWeight(db);
    copy.line_type_id = cur.line_type;
    copy.line_weight = cur.line_weight;
    // With the layers option the default layer is the one named in the options; otherwise it is
    // the database's current layer.
    if (copy.layers) {
      cur.default_layer = krzw::layer_by_name(copy.layer_name);
    } else {
      cur.default_layer = zcdbCurrentLayer(db);
    }
    copy.layer_id = cur.default_layer;
    copy.line_type_name[0] = 0;

    ZcDbObjectId record = 0;
    if (n > 0) {
      // The record and a base point are made only when the part has elements. The point sits at
      // the placement point, in the current color or color 5, and carries the part origin as
      // xdata, which KRREFER reads back.
      record = WritePartsInfoRecord();
      copy.color_index = static_cast<uint16_t>(copy.cur_colors ? cur.color : 5);
      const ZcDbObjectId base = CreatePlacedPoint(copy, 0, 0, 0, record);
      if (base) {
        const double origin[3] = {ox, oy, 0};
        AttachPartOriginXData(base, origin);
        ids.push_back(base);
      }
    }
    for (int i = 0; i < n; ++i) {
      const int type = Boundbxr_geteledata_type(i);
      const int c = BoundbxrGetKrColorID(i);
      const int k = Boundbxr_geteledata_linetype(i);
      const krzw::ElementAttributes a = krzw::ChooseAttributes(copy, c, k);
      // Elements whose line type setting isn't enabled for placement are left out.
      if (!a.placed) continue;
      krzw::apply(a, cur, &copy);
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0, r = 0, rx = 0, ry = 0, axis = 0, st = 0, en = 0;
      ZcDbObjectId id = 0;
      switch (type) {
        case BXR_ELE_LINE:
          // When a getter fails, id stays 0 and nothing is added for the element.
          if (!Boundbxr_getline(i, &x1, &y1, &x2, &y2)) break;
          transformPoint2(&x1, &y1, &m);
          transformPoint2(&x2, &y2, &m);
          id = CreatePlacedLine(copy, k, x1, y1, x2, y2, record);
          break;
        case BXR_ELE_POINT:
          if (!Boundbxr_getpoint(i, &x1, &y1)) break;
          transformPoint2(&x1, &y1, &m);
          id = CreatePlacedPoint(copy, k, x1, y1, record);
          break;
        case BXR_ELE_CIRCLE:
          if (!Boundbxr_getcircle(i, &x1, &y1, &r)) break;
          transformPoint2(&x1, &y1, &m);
          // The center goes through the matrix, but the radius only takes the scale, since
          // rotation and mirror don't change it.
          id = CreatePlacedCircle(copy, k, x1, y1, r * s, record);
          break;
        case BXR_ELE_ARC:
          if (!Boundbxr_getarc(i, &x1, &y1, &r, &st, &en)) break;
          transformPoint2(&x1, &y1, &m);
          bxrangleTranslate(&st, &en, &copy.translate);
          id = CreatePlacedArc(copy, k, x1, y1, r * s, st, en, record);
          break;
        case BXR_ELE_ELLIPSE:
          if (!Boundbxr_getellcir(i, &x1, &y1, &rx, &ry, &axis)) break;
          transformPoint2(&x1, &y1, &m);
          bxrChangeangle(&axis, &copy.translate);
          id = CreatePlacedEllipse(copy, k, x1, y1, rx * s, ry * s, axis, record);
          break;
        case BXR_ELE_ELLARC: {
          if (!Boundbxr_getellarc(i, &x1, &y1, &rx, &ry, &axis, &st, &en)) break;
          transformPoint2(&x1, &y1, &m);
          // The angle conversion works on a scratch copy, so whatever it does to its argument
          // can't reach copy.translate, which at() still needs for later elements.
          bxrTranslate scratch = copy.translate;
          bxrEllAngleTranslate(&st, &en, &axis, &scratch);
          id = CreatePlacedEllipticArc(copy, k, x1, y1, rx * s, ry * s, axis, st, en, record);
          break;
        }
        default: break;
      }
      if (id) ids.push_back(id);
    }
    // The group holds the base point and every element made, and is made only when group is
    // exactly 1.
    if (copy.group == 1) CreatePartGroup(ids, krzw::kPartGroupStem, copy.group_text);
    // When a part is being referred to, its old placement is erased once the new one is in.
    if (shared.refer_parts && shared.refer_part) ErasePlacedPart(shared.refer_part);
  } catch (...) {
  }
  // Clearing refer_part on every path, including the early return and an exception, keeps later
  // copies in the same jig loop from erasing anything.
  shared.refer_part = 0;
}

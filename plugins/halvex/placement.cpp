// Placement of the current part's drawing into the Halvex host.
#include "placement.h"

#include <cmath>
#include <cstring>
#include <string>

#include "angles.h"
#include "bxrbase/element_types.h"
#include "core_binding.h"
#include "element_props.h"
#include "hvhost_ops.h"
#include "kr_port.h"
#include "parts_command.h"

namespace hvparts {

namespace {

// Degrees-to-radians factor, used for catalogue angles and for turns given in degrees.
constexpr double kDeg = kPi / 180.0;
// Display mode set on a replaced part's group while it is drawn one last time before deletion,
// then reset.
constexpr int kHideMode = 0x20000000;
// Buffer sizes for part information: each catalogue string goes through a 1024-byte buffer, and
// the model name is cut to 300 bytes including its terminator.
constexpr int kInfoSize = 1024;
constexpr int kIndexSize = 300;

// Layer and base-line settings shared through CurrentLayerSettings(); BuildPlacementMatrix and
// ResolveElementAttributes read them on every placement. Until changed they select the host's
// current layer, layer value 0 and the plain base-line mode with no turn.
hvset::LayerPlacementSettings g_layer_settings = {hvset::kLayerCurrent, 0, hvset::kBaseNormal};

using hvhost::GetDouble;
using hvhost::HostElementRecord;
using hvhost::SetDouble;

// Bounds-checked lookup into a settings array; an index outside 0..count-1 reads as 0, which
// callers treat as "not set" (for colours, 0 falls back to BuiltInColor).
int setting(const int* values, int count, int index) {
  return index >= 0 && index < count ? values[index] : 0;
}

// True only when no value is NaN or infinite; the transforms use it to catch bad input and
// overflowing products.
bool finite_all(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// The square root of |det| for radii and sizes, bounded both ways.
double size_factor(const double m[6]) {
  // The determinant's magnitude is the area scale, so its root is the length scale: uniform scale
  // 2 gives det 4 and factor 2, and a mirror gives det -1 and factor 1.
  const double v = std::fabs(m[0] * m[3] - m[1] * m[2]);
  // A nearly singular matrix collapses sizes to 0, and a huge one is capped at 1e50, so radii and
  // text sizes never become infinite.
  if (!std::isfinite(v) || v < 1e-17) return 0;
  if (v > 1e100) return 1e50;
  return std::sqrt(v);
}

void transform_point(HostElementRecord* out, const HostElementRecord& in, int ox, int oy,
                     const double m[6]) {
  // Maps the point stored at offsets ox/oy as x' = m0*x + m1*y + m4, y' = m2*x + m3*y + m5.
  const double x = GetDouble(in, ox), y = GetDouble(in, oy);
  // Both coordinates become 1e10 together when any input or intermediate product is not finite, so
  // a bad point is never half-transformed.
  double rx = 1e10, ry = 1e10;
  if (finite_all({m[0], m[1], m[2], m[3], m[4], m[5], x, y})) {
    const double ax = m[0] * x, by = m[1] * y, cx = m[2] * x, dy = m[3] * y;
    const double tx = ax + by + m[4], ty = cx + dy + m[5];
    if (finite_all({ax, by, cx, dy, tx, ty})) rx = tx, ry = ty;
  }
  SetDouble(out, ox, rx);
  SetDouble(out, oy, ry);
}

void transform_direction(HostElementRecord* out, const HostElementRecord& in, int oc, int os,
                         const double m[6], bool reverse = false) {
  // Directions use only the linear part of m (no translation) and are renormalised to unit length
  // afterwards, since scaling would otherwise change their length.
  const double c = GetDouble(in, oc), s = GetDouble(in, os);
  // A non-finite input leaves the direction as (1, 0).
  double rc = 1, rs = 0;
  if (finite_all({m[0], m[1], m[2], m[3], c, s})) {
    const double tc = m[0] * c + m[1] * s, ts = m[2] * c + m[3] * s;
    double len = std::sqrt(tc * tc + ts * ts);
    // A zero-length image is divided by 1 rather than 0, which keeps it at (0, 0) instead of
    // producing NaN.
    if (len == 0) len = 1;
    if (finite_all({tc, ts, len})) rc = tc / len, rs = ts / len;
  }
  // Text passes reverse when the matrix mirrors, so the reading direction flips along with the
  // geometry.
  if (reverse) rc = -rc, rs = -rs;
  SetDouble(out, oc, rc);
  SetDouble(out, os, rs);
}

// A negative determinant reverses the drawing sense of circles and arcs, so the 16-bit flag is
// swapped as 1 - flag (0 becomes 1 and 1 becomes 0); otherwise it is copied as is.
void copy_flag(HostElementRecord* out, const HostElementRecord& in, int offset, double det) {
  const int16_t flag = hvhost::GetInt16(in, offset);
  hvhost::SetInt16(out, offset, det > 0 ? flag : static_cast<int16_t>(1 - flag));
}

// Adds the placement point after the matrix has been applied. Circles and arcs only have their
// centre moved, while lines, ellipses and elliptic arcs also have their second point moved,
// because in those records that point is an absolute position and not a direction.
void offset_positions(HostElementRecord* r, double dx, double dy) {
  auto shift = [r](int ox, int oy, double x, double y) {
    SetDouble(r, ox, GetDouble(*r, ox) + x);
    SetDouble(r, oy, GetDouble(*r, oy) + y);
  };
  shift(hvhost::kFirstX, hvhost::kFirstY, dx, dy);
  if (r->type == hvhost::kLine || r->type == hvhost::kEllipse || r->type == hvhost::kEllipticArc)
    shift(hvhost::kLineEndX, hvhost::kLineEndY, dx, dy);
}

// Alignment codes mirrored: 1-3 <-> 7-9, 10 <-> 11, 4-6 stay.
int16_t mirrored_alignment(int16_t a) {
  // For example code 2 becomes 8 and code 9 becomes 3, so text anchored on one side of its box
  // stays anchored on the mirrored side.
  if (a >= 1 && a <= 3) return static_cast<int16_t>(a + 6);
  if (a >= 7 && a <= 9) return static_cast<int16_t>(a - 6);
  if (a == 10) return 11;
  if (a == 11) return 10;
  return a;
}

// Scales text sizes by the length factor and splits the stretch into two parts: along the text
// direction and across it.
void transform_text(HostElementRecord* out, const HostElementRecord& in, const double m[6], double det) {
  using namespace hvhost;
  transform_point(out, in, kTextX, kTextY, m);
  const double k = size_factor(m);
  SetDouble(out, kTextSizeA, GetDouble(in, kTextSizeA) * k);
  SetDouble(out, kTextSizeB, GetDouble(in, kTextSizeB) * k);
  double c = GetDouble(in, kTextDirCos), s = GetDouble(in, kTextDirSin);
  // A missing or zero direction is read as horizontal so that the along/across stretches below are
  // still defined.
  if (!finite_all({c, s}) || (c == 0 && s == 0)) c = 1, s = 0;
  const double along = std::hypot(m[0] * c + m[1] * s, m[2] * c + m[3] * s);
  const double across = std::hypot(-m[0] * s + m[1] * c, -m[2] * s + m[3] * c);
  double height = GetDouble(in, kTextHeight), ratio = GetDouble(in, kTextRatio);
  double spacing = GetDouble(in, kTextSpacing);
  const uint16_t flags = static_cast<uint16_t>(GetInt16(in, kTextFlags));
  // Height follows the stretch across the text and the width ratio follows along/across. For
  // example, a stretch of x by 3 on horizontal text gives along 3 and across 1, so height stays
  // the same and ratio triples. When text-flag bit 0x20 is set the spacing follows the across
  // stretch instead of the along one.
  if (along > 0 && across > 0 && std::isfinite(along) && std::isfinite(across)) {
    height *= across;
    ratio *= along / across;
    spacing *= (flags & 0x20) ? across : along;
  }
  SetDouble(out, kTextHeight, height);
  SetDouble(out, kTextRatio, ratio);
  SetDouble(out, kTextSpacing, spacing);
  // The direction is reversed whenever the determinant is not positive, matching the alignment
  // swap below.
  transform_direction(out, in, kTextDirCos, kTextDirSin, m, det <= 0);
  const uint8_t* src = reinterpret_cast<const uint8_t*>(&in);
  uint8_t* dst = reinterpret_cast<uint8_t*>(out);
  // Font name, style word with flags, and the 8-byte text pointer are copied bytewise, so the
  // placed text still refers to the same string buffer as the input record.
  std::memcpy(dst + kTextFont, src + kTextFont, kTextFontSize);
  std::memcpy(dst + kTextStyleWord, src + kTextStyleWord, 4);  // style and flags
  std::memcpy(dst + kTextPointer, src + kTextPointer, 8);
  const int16_t align = GetInt16(in, kTextAlign);
  SetInt16(out, kTextAlign, det <= 0 ? mirrored_alignment(align) : align);
}

// Host's current element attributes (layer, colour, line type, width), used as defaults and for
// current-attribute switches.
hvhost::HostElementRecord current_attributes() {
  HostElementRecord r{};
  hvhost::CurrentAttributes(&r);
  return r;
}

// The first member of the picked part's group.
hvhost::Element picked_first_member(const PlacementContext* ctx) {
  // Returns 0 when no part was picked or the picked part belongs to no group.
  const hvhost::Element g = ctx->picked_part ? hvhost::GroupOf(ctx->picked_part) : 0;
  return g ? hvhost::GroupFirstMember(g) : 0;
}

// The origin dot of the picked part and its current position.
bool picked_origin(const PlacementContext* ctx, double* x, double* y) {
  // The origin dot carries a 16-byte kBaseOrig property holding two doubles (the catalogue origin,
  // as written by PlacePartElements). Here only the dot's own position is returned; false means no
  // such dot or the element could not be read.
  uint8_t origin[16];
  const hvhost::Element dot =
      ctx->picked_part ? hvprop::FindInGroup(ctx->picked_part, hvprop::kGroupMorvik, hvprop::kBaseOrig,
                                             origin, sizeof origin)
                       : 0;
  HostElementRecord r{};
  if (!dot || !hvhost::GetElement(dot, &r)) return false;
  *x = GetDouble(r, hvhost::kFirstX);
  *y = GetDouble(r, hvhost::kFirstY);
  return true;
}

// Uniform scale about the origin, with no translation.
void scale_matrix(double s, double out[6]) {
  out[0] = s, out[1] = 0, out[2] = 0, out[3] = s, out[4] = 0, out[5] = 0;
}

void rotate_by(double m[6], double degrees) {
  double r[6];
  // MatrixApply applies the rotation after what m already holds.
  RotationFromDirection(std::cos(degrees * kDeg), std::sin(degrees * kDeg), r);
  MatrixApply(m, r);
}

// Feeds each (x, y, code) triple through WriteSnapMarks, threading the snap state; once the state
// reaches 3, further points leave it unchanged.
void append_snaps(PlacementContext* ctx, hvhost::Element e, SnapState* snap, const double* points,
                  const int* codes, int count) {
  for (int i = 0; i < count; ++i)
    snap->state = WriteSnapMarks(ctx, e, snap, points[2 * i], points[2 * i + 1], codes[i]);
}

// Copies the current catalogue part's data into text properties on the finished group. Each value
// is fetched into a freshly zeroed buffer.
void write_part_information(hvhost::Element group) {
  char buf[kInfoSize];
  auto put = [group, &buf](const char* name) {
    // The last byte is forced to 0 so the text stays terminated even if a getter fills the whole
    // buffer.
    buf[sizeof buf - 1] = 0;
    hvprop::WriteTextProperty(group, hvprop::kGroupMorvik, name, buf);
  };
  std::memset(buf, 0, sizeof buf);
  // Option data lines are joined with CR LF.
  BoundbxrGetCurPartsOptionDataStr(buf, sizeof buf, "\r\n", 0);
  put(hvprop::kPartsOptionData);
  std::memset(buf, 0, sizeof buf);
  BoundbxrGetCurPartsID(buf, sizeof buf);
  put(hvprop::kPartsId);
  std::memset(buf, 0, sizeof buf);
  // The model name is fetched with a 300-byte limit and terminated there, even though the buffer
  // is larger.
  BoundbxrGetPartsModelName(buf, kIndexSize);
  buf[kIndexSize - 1] = 0;
  put(hvprop::kPartsIndex);
  std::memset(buf, 0, sizeof buf);
  BoundbxrGetPartsName(buf, sizeof buf);
  put(hvprop::kHinnmei2);
  std::memset(buf, 0, sizeof buf);
  // The two-name field is joined with a tab.
  BoundbxrGetHinnMeis(buf, sizeof buf, "\t");
  put(hvprop::kHinnmei1);
  std::memset(buf, 0, sizeof buf);
  BoundbxrGetMakerName(buf, sizeof buf);
  put(hvprop::kMakerName);
  std::memset(buf, 0, sizeof buf);
  BoundbxrGetClassName(buf, sizeof buf);
  put(hvprop::kClassName);
  std::memset(buf, 0, sizeof buf);
  BoundbxrGetCurrentCatURL(buf, sizeof buf);
  put(hvprop::kMakerInfoLink);
}

}  // namespace

// Returns a reference, so edits made by callers take effect on the next matrix build and attribute
// resolution.
hvset::LayerPlacementSettings& CurrentLayerSettings() { return g_layer_settings; }

void MatrixIdentity(double m[6]) {
  m[0] = 1, m[1] = 0, m[2] = 0, m[3] = 1, m[4] = 0, m[5] = 0;
}

// Composes in place with s applied after m: the new linear part is S*M and the new translation is
// S*t_m + t_s. For example, rotating m and then applying a scale-2 s doubles the rotated result.
void MatrixApply(double m[6], const double s[6]) {
  const double a = s[0] * m[0] + s[1] * m[2], b = s[0] * m[1] + s[1] * m[3];
  const double c = s[2] * m[0] + s[3] * m[2], d = s[2] * m[1] + s[3] * m[3];
  const double e = s[0] * m[4] + s[1] * m[5] + s[4], f = s[2] * m[4] + s[3] * m[5] + s[5];
  m[0] = a, m[1] = b, m[2] = c, m[3] = d, m[4] = e, m[5] = f;
}

// (c, s) is the direction of the turn; a zero or non-finite direction gives the identity, and a
// non-unit vector would also scale.
void RotationFromDirection(double c, double s, double out[6]) {
  MatrixIdentity(out);
  if (!finite_all({c, s}) || (c == 0 && s == 0)) return;
  out[0] = c, out[1] = -s, out[2] = s, out[3] = c;
}

// Reflection across the line through the origin at angle θ, with c = cos θ and s = sin θ, giving
// [cos 2θ, sin 2θ; sin 2θ, -cos 2θ]. With θ = 90, x is negated; with θ = 180, y is negated.
void ReflectionFromDirection(double c, double s, double out[6]) {
  MatrixIdentity(out);
  if (!finite_all({c, s})) return;
  const double p = c * c - s * s, q = 2 * c * s;
  out[0] = p, out[1] = q, out[2] = q, out[3] = -p;
}

// Builds the part's placement matrix in this order: user turn, user scale, x mirror, y mirror,
// base-line turn, then layer scale. Each step is applied after the previous ones, so the layer
// scale also scales everything before it.
void BuildPlacementMatrix(PlacementContext* ctx) {
  double* m = ctx->matrix;
  double step[6];
  MatrixIdentity(m);
  // The angle is in degrees and is only used when its switch is on and it is nonzero.
  if (ctx->angle_on && ctx->angle != 0) rotate_by(m, ctx->angle);
  if (ctx->scale_on) {
    scale_matrix(ctx->scale, step);
    MatrixApply(m, step);
  }
  if (ctx->x_mirror) {
    ReflectionFromDirection(std::cos(90 * kDeg), std::sin(90 * kDeg), step);
    MatrixApply(m, step);
  }
  if (ctx->y_mirror) {
    ReflectionFromDirection(std::cos(180 * kDeg), std::sin(180 * kDeg), step);
    MatrixApply(m, step);
  }
  double ox = 0, oy = 0;
  // In change mode the new part lands on the picked part's origin dot, and base-line projection is
  // skipped. Without that dot, the placement point is left as it was.
  if (ctx->change_mode && ctx->picked_part) {
    if (picked_origin(ctx, &ox, &oy)) ctx->place_x = ox, ctx->place_y = oy;
  } else if (ctx->base_line) {
    // Projection always moves the placement point onto the base line, but the returned angle only
    // turns the part in the rotate mode.
    const double angle = ProjectOntoBaseLine(ctx);
    if (g_layer_settings.baseline_status == hvset::kBaseNormalRotate) rotate_by(m, angle);
  }
  // Layer scale is applied last, so the whole part, including its offsets from the origin, is
  // scaled to the layer.
  scale_matrix(ctx->layer_scale, step);
  MatrixApply(m, step);
  ctx->matrix_word = 0;
}

// Writes into a zeroed record, so any field the type case does not set stays 0.
void TransformHostElement(HostElementRecord* out, const HostElementRecord& in, const double m[6]) {
  using namespace hvhost;
  std::memset(out, 0, sizeof *out);
  // Bytes 16 to 31 of the input are carried over verbatim before any geometry is written.
  std::memcpy(reinterpret_cast<uint8_t*>(out) + 16, reinterpret_cast<const uint8_t*>(&in) + 16, 16);
  const double det = m[0] * m[3] - m[1] * m[2];
  const double k = size_factor(m);
  switch (in.type) {
    case kLine:
      transform_point(out, in, kFirstX, kFirstY, m);
      transform_point(out, in, kLineEndX, kLineEndY, m);
      break;
    case kPoint:
      transform_point(out, in, kFirstX, kFirstY, m);
      break;
    case kCircle:
      transform_point(out, in, kFirstX, kFirstY, m);
      SetDouble(out, kRadius, GetDouble(in, kRadius) * k);
      copy_flag(out, in, kCircleDirFlag, det);
      break;
    case kArc:
      transform_point(out, in, kFirstX, kFirstY, m);
      SetDouble(out, kRadius, GetDouble(in, kRadius) * k);
      transform_direction(out, in, kArcStartCos, kArcStartSin, m);
      transform_direction(out, in, kArcEndCos, kArcEndSin, m);
      copy_flag(out, in, kArcDirFlag, det);
      break;
    case kEllipse:
    case kEllipticArc:
      transform_point(out, in, kFirstX, kFirstY, m);
      transform_point(out, in, kLineEndX, kLineEndY, m);
      // The axis ratio is unchanged: the ellipse's axis end point is transformed, but the
      // minor-to-major ratio is copied as is.
      SetDouble(out, kEllipseRatio, GetDouble(in, kEllipseRatio));
      if (in.type == kEllipse) {
        copy_flag(out, in, kEllipseDirFlag, det);
      } else {
        transform_direction(out, in, kEllArcStartCos, kEllArcStartSin, m);
        transform_direction(out, in, kEllArcEndCos, kEllArcEndSin, m);
        copy_flag(out, in, kEllArcDirFlag, det);
      }
      break;
    case kText:
      transform_text(out, in, m, det);
      break;
    default:
      // The host's other kinds: their points one by one.
      for (int o = kFirstX; o + 16 <= static_cast<int>(sizeof *out); o += 16)
        transform_point(out, in, o, o + 8, m);
      break;
  }
}

// Moves ctx->place_x/place_y onto the base line element and returns its direction in degrees for
// use as a turn. Returns 0 when there is no base line, it cannot be read, or its type is not line,
// circle or arc.
double ProjectOntoBaseLine(PlacementContext* ctx) {
  HostElementRecord r{};
  if (!ctx->base_line_element || !hvhost::GetElement(ctx->base_line_element, &r)) return 0;
  // p is the placement point and q the pass point; for a line, the result lies on the line through
  // q parallel to the base line.
  const double px = ctx->place_x, py = ctx->place_y, qx = ctx->pass_x, qy = ctx->pass_y;
  if (r.type == hvhost::kLine) {
    const double x1 = GetDouble(r, hvhost::kFirstX), y1 = GetDouble(r, hvhost::kFirstY);
    const double x2 = GetDouble(r, hvhost::kLineEndX), y2 = GetDouble(r, hvhost::kLineEndY);
    // Vertical within 1e-4: only x snaps to the pass point's x, and the angle is 90.
    if (std::fabs(x1 - x2) < 1e-4) {
      ctx->place_x = qx;
      return 90;
    }
    // h is the slope; it is computed before the horizontal test, which then keeps only y and
    // returns 0.
    const double h = (y2 - y1) / (x2 - x1);
    if (std::fabs(y1 - y2) < 1e-4) {
      ctx->place_y = qy;
      return 0;
    }
    const double hh = h * h;
    // Foot of the perpendicular from p onto the line y = qy + h(x - qx). For example, with h = 1,
    // q = (0, 0) and p = (2, 0), the result is (1, 1).
    ctx->place_x = ((py - qy) * h + hh * qx + px) / (hh + 1);
    ctx->place_y = ((px - qx) * h + hh * py + qy) / (hh + 1);
    const double a = std::atan(h) / kDeg;
    // Negative slopes get 180 added: h = 1 gives 45, h = -1 gives 135.
    return h > 0 ? a : a + 180;
  }
  if (r.type == hvhost::kCircle || r.type == hvhost::kArc) {
    const double cx = GetDouble(r, hvhost::kFirstX), cy = GetDouble(r, hvhost::kFirstY);
    // The new radius is the pass point's distance from the centre, and the placement point keeps
    // its own direction from the centre.
    const double d = std::hypot(qx - cx, qy - cy);
    const double dx = px - cx, dy = py - cy;
    // The direction of the real offsets (a horizontal offset below 1 still
    // counts); straight up or down, and the centre itself, as before.
    const double phi = dx != 0 ? std::atan2(dy, dx) : (dy > 0 ? kPi / 2 : -kPi / 2);
    ctx->place_x = cx + d * std::cos(phi);
    ctx->place_y = cy + d * std::sin(phi);
    // The 90 subtracted makes the part's turn tangent to the circle: a point straight right of the
    // centre (phi 0) gives -90.
    return phi / kDeg - 90;
  }
  return 0;
}

// Fallback colour per catalogue colour index when no colour is stored for it; an index outside
// 0..15 gives 4.
int BuiltInColor(int k) {
  static const int kTable[16] = {4, 1, 12, 9, 10, 11, 13, 8, 15, 1, 4, 5, 2, 3, 6, 7};
  return k >= 0 && k < 16 ? kTable[k] : 4;
}

// 0 when the host gives no layer info or the number is outside 0..kLayerNumbers-1; callers must
// treat 0 as 1.
double LayerScaleOf(int layer_number) {
  const hvhost::HostLayerInfo* info = hvhost::LayerInfo(hvhost::CurrentDatabase());
  if (!info || layer_number < 0 || layer_number >= hvhost::kLayerNumbers) return 0;
  return info->scale[layer_number];
}

// 1.0 when the current layer is out of range or its scale is 0.
double CurrentLayerScale() {
  const hvhost::HostLayerInfo* info = hvhost::LayerInfo(hvhost::CurrentDatabase());
  double scale = 0;
  if (info && info->current_layer < hvhost::kLayerNumbers) scale = info->scale[info->current_layer];
  return scale == 0 ? 1.0 : scale;
}

// Sets ctx layer, colour, line type and width for catalogue line type l and colour k.
void ResolveElementAttributes(PlacementContext* ctx, int l, int k) {
  const hvset::PlacementSettings& s = CurrentPlacementSettings();
  const HostElementRecord cur = current_attributes();
  HostElementRecord first{};
  const hvhost::Element member = ctx->change_mode ? picked_first_member(ctx) : 0;
  // Layer precedence: the picked part's first member (change mode), then the specified layer
  // (toggle on and settings say specified), then the host's current layer.
  if (member && hvhost::GetElement(member, &first))
    ctx->layer = first.layer;
  else if (ctx->layer_toggle && g_layer_settings.layer_status == hvset::kLayerSpecified)
    ctx->layer = static_cast<uint16_t>(g_layer_settings.layer);
  else
    ctx->layer = cur.layer;
  // The host's current colour is used only when both the context switch and the per-colour setting
  // are on. Otherwise the stored colour is used, with a stored 0 falling back to BuiltInColor.
  if (ctx->current_color && setting(s.current_color, hvset::kColors, k)) {
    ctx->color = cur.color;
  } else {
    const int c = setting(s.color, hvset::kColors, k);
    ctx->color = static_cast<uint16_t>(c ? c : BuiltInColor(k));
  }
  // Line type and width follow the same rule, except that a stored 0 is used as is; there is no
  // built-in fallback table.
  ctx->line_type = static_cast<uint8_t>(ctx->current_line_type && setting(s.current_line_type, hvset::kLineTypes, l)
                                            ? cur.line_type
                                            : setting(s.line_type, hvset::kLineTypes, l));
  ctx->line_width = static_cast<uint8_t>(ctx->current_width && setting(s.current_line_width, hvset::kLineTypes, l)
                                             ? cur.line_width
                                             : setting(s.line_width, hvset::kLineTypes, l));
}

// Records up to two snap points on placed elements, which together with the origin fix the part's
// position and turn. The state runs from 1 to 2 to 3. States 0 and 3, preview mode 2, or a null
// element return the state unchanged.
int WriteSnapMarks(PlacementContext* ctx, hvhost::Element e, SnapState* snap, double x, double y, int code) {
  const int state = snap->state;
  if (ctx->mode == 2 || !e || state > 2 || state < 1) return state;
  const hvhost::HostTolerance& tol = hvhost::EntryTolerance();
  // Host's entry tolerance is the distance below which two points count as the same.
  const double eps = tol.distance;
  // Distances from the part's origin: a snap point there says nothing about
  // the part's turn.
  const double d0 = std::hypot(x - snap->ox, y - snap->oy);
  if (d0 <= eps) return state;
  // Property layout: x and y as little-endian doubles, then the 16-bit feature code, for 18 bytes.
  uint8_t data[18];
  kr_put_lef64(data, x);
  kr_put_lef64(data + 8, y);
  kr_put_le16(data + 16, static_cast<uint16_t>(code));
  // The first usable point is remembered so the second one can be checked against it.
  if (state == 1) {
    snap->x1 = x, snap->y1 = y;
    hvprop::WriteProperty(e, hvprop::kGroupMorvik, hvprop::kSnap1, data, sizeof data);
    return 2;
  }
  // Side lengths of the triangle origin, first snap, candidate. d1 comes from the stored first
  // point, so the order of calls matters.
  const double d1 = std::hypot(snap->x1 - snap->ox, snap->y1 - snap->oy);
  const double d2 = std::hypot(x - snap->x1, y - snap->y1);
  if (d2 <= eps) return state;
  const double largest = std::fmax(d0, std::fmax(d1, d2));
  // Collinear test: if the longest side equals the sum of the other two within tolerance, the
  // points lie on one line and the candidate is skipped. For example, origin (0,0), first (10,0)
  // and candidate (20,0) give 20 against 10+10.
  if (std::fabs(largest - (d0 + d1 + d2 - largest)) <= eps) return state;
  hvprop::WriteProperty(e, hvprop::kGroupMorvik, hvprop::kSnap2, data, sizeof data);
  return 3;
}

// Returns the position of a feature code on an element, using the same codes PlacePartElements
// attaches: 16 point, 33/34 line start/end, 49 circle centre, 65 arc centre, 66/67 arc start/end.
// Returns false on a type mismatch or an unknown code.
bool SnapFeaturePosition(const HostElementRecord& r, int code, double* x, double* y) {
  using namespace hvhost;
  const double cx = GetDouble(r, kFirstX), cy = GetDouble(r, kFirstY);
  switch (code) {
    case 16:
      if (r.type != kPoint) return false;
      *x = cx, *y = cy;
      return true;
    case 33:
    case 49:
    case 65:
      if (r.type != (code == 33 ? kLine : code == 49 ? kCircle : kArc)) return false;
      *x = cx, *y = cy;
      return true;
    case 34:
      if (r.type != kLine) return false;
      *x = GetDouble(r, kLineEndX), *y = GetDouble(r, kLineEndY);
      return true;
    case 66:
    case 67: {
      if (r.type != kArc) return false;
      const double rad = GetDouble(r, kRadius);
      // The sine is read 8 bytes after the chosen cosine offset.
      const int oc = code == 66 ? kArcStartCos : kArcEndCos;
      *x = cx + rad * GetDouble(r, oc);
      *y = cy + rad * GetDouble(r, oc + 8);
      return true;
    }
    default:
      return false;
  }
}

// Places every catalogue element of the current part. In mode 1 elements are appended to the
// database, and the return value counts them including the origin dot. In any other mode they are
// only shown as host feedback, and 0 is returned.
int PlacePartElements(PlacementContext* ctx) {
  const hvset::PlacementSettings& s = CurrentPlacementSettings();
  BuildPlacementMatrix(ctx);
  const int n = Boundbxr_geteledata_count();
  std::memset(ctx->model_name, 0, sizeof ctx->model_name);
  BoundbxrGetPartsModelName(ctx->model_name, sizeof ctx->model_name);
  ctx->model_name[sizeof ctx->model_name - 1] = 0;
  double x0 = 0, y0 = 0;
  SnapState snap = {0, 0, 0, 0, 0};
  // The catalogue origin is subtracted from every coordinate below, so the part's origin maps to
  // the placement point.
  Boundbxr_GetEledata_Org(&x0, &y0);
  snap.ox = x0, snap.oy = y0;
  // Defaults for elements handled before the per-element resolve; in preview mode these are the
  // only attributes used.
  ResolveElementAttributes(ctx, 0, 9);
  const bool append = ctx->mode == 1;
  const int db = hvhost::CurrentDatabase();
  int count = 0;
  auto finish_record = [ctx](HostElementRecord* r) {
    r->host_value = static_cast<uint16_t>(hvhost::HostValue());
    r->layer = ctx->layer;
    r->color = ctx->color;
    r->line_type = ctx->line_type;
    r->line_width = ctx->line_width;
  };
  if (append) {
    // The first step message is sent even for an empty part, before the early return.
    hvhost::Step(hvhost::kMsgStep1698, 0, -1);
    if (n <= 0) return 0;
    hvhost::Step(hvhost::kMsgStep2098, 1, db);
    hvhost::Step(hvhost::kMsgStep2156, 0, db);
    // Change mode removes the picked part's whole group after drawing it once in the hide mode.
    if (ctx->change_mode && ctx->picked_part) {
      const hvhost::Element g = hvhost::GroupOf(ctx->picked_part);
      if (g) {
        hvhost::SetDisplayMode(g, kHideMode);
        hvhost::DrawElement(g);
        hvhost::ResetDisplayMode(g, kHideMode);
        hvhost::DeleteElement(db, g);
      }
    }
    // Setting 0 means an origin dot is added. Snap recording starts at state 1 only once that dot
    // exists, so parts placed without it get no snap properties.
    if (!s.orig_dot_status) {
      HostElementRecord dot{};
      dot.type = hvhost::kPoint;
      finish_record(&dot);
      HostElementRecord placed;
      TransformHostElement(&placed, dot, ctx->matrix);
      offset_positions(&placed, ctx->place_x, ctx->place_y);
      const hvhost::Element e = hvhost::AppendElement(db, &placed);
      if (e) {
        ++count;
        uint8_t origin[16];
        kr_put_lef64(origin, x0);
        kr_put_lef64(origin + 8, y0);
        // The dot stores the catalogue origin, which picked_origin later finds by this property.
        hvprop::WriteProperty(e, hvprop::kGroupMorvik, hvprop::kBaseOrig, origin, sizeof origin);
        hvhost::DrawElement(e);
        if (ctx->mark_list) hvhost::MarkOne(ctx->mark_list, e);
        snap.state = 1;
      }
    }
    // The download record is written once per context, on its first appended placement.
    if (!ctx->download_logged) {
      BoundbxrWriteOnLineDownloadInfo(1);
      ctx->download_logged = 1;
    }
  }
  for (int i = 0; i < n; ++i) {
    const int t = Boundbxr_geteledata_type(i);
    const int color = BoundbxrGetKrColorID(i);
    const int l = Boundbxr_geteledata_linetype(i);
    // Attributes are resolved before the line-type check, so skipped elements still overwrite the
    // context attributes.
    if (append) ResolveElementAttributes(ctx, l, color);
    // Line types outside 0..5, or turned off in the placement status, are left out entirely.
    if (l < 0 || l >= hvset::kLineTypes || !s.place_status[l]) continue;
    HostElementRecord r{};
    double points[6] = {};
    int codes[3] = {};
    int snaps = 0;
    int feedback = -1;
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;
    switch (t) {
      case BXR_ELE_LINE:
        if (!Boundbxr_getline(i, &a, &b, &c, &d)) continue;
        r.type = hvhost::kLine;
        // Geometry is made relative to the catalogue origin, while the snap points keep catalogue
        // coordinates, matching snap.ox/oy.
        SetDouble(&r, hvhost::kFirstX, a - x0), SetDouble(&r, hvhost::kFirstY, b - y0);
        SetDouble(&r, hvhost::kLineEndX, c - x0), SetDouble(&r, hvhost::kLineEndY, d - y0);
        points[0] = a, points[1] = b, points[2] = c, points[3] = d;
        codes[0] = 33, codes[1] = 34, snaps = 2, feedback = 0;
        break;
      case BXR_ELE_POINT:
        if (!Boundbxr_getpoint(i, &a, &b)) continue;
        r.type = hvhost::kPoint;
        SetDouble(&r, hvhost::kFirstX, a - x0), SetDouble(&r, hvhost::kFirstY, b - y0);
        points[0] = a, points[1] = b, codes[0] = 16, snaps = 1;
        break;
      case BXR_ELE_CIRCLE:
        if (!Boundbxr_getcircle(i, &a, &b, &c)) continue;
        r.type = hvhost::kCircle;
        SetDouble(&r, hvhost::kFirstX, a - x0), SetDouble(&r, hvhost::kFirstY, b - y0);
        SetDouble(&r, hvhost::kRadius, c);
        points[0] = a, points[1] = b, codes[0] = 49, snaps = 1, feedback = 2;
        break;
      case BXR_ELE_ARC:
        if (!Boundbxr_getarc(i, &a, &b, &c, &d, &e)) continue;
        r.type = hvhost::kArc;
        SetDouble(&r, hvhost::kFirstX, a - x0), SetDouble(&r, hvhost::kFirstY, b - y0);
        SetDouble(&r, hvhost::kRadius, c);
        // Catalogue arc angles are in degrees and are stored as unit direction cosines and sines.
        SetDouble(&r, hvhost::kArcStartCos, std::cos(d * kDeg)), SetDouble(&r, hvhost::kArcStartSin, std::sin(d * kDeg));
        SetDouble(&r, hvhost::kArcEndCos, std::cos(e * kDeg)), SetDouble(&r, hvhost::kArcEndSin, std::sin(e * kDeg));
        points[0] = a, points[1] = b;
        points[2] = a + c * std::cos(d * kDeg), points[3] = b + c * std::sin(d * kDeg);
        points[4] = a + c * std::cos(e * kDeg), points[5] = b + c * std::sin(e * kDeg);
        codes[0] = 65, codes[1] = 66, codes[2] = 67, snaps = 3, feedback = 3;
        break;
      case BXR_ELE_ELLIPSE:
      case BXR_ELE_ELLARC: {
        const bool arc = t == BXR_ELE_ELLARC;
        if (arc ? !Boundbxr_getellarc(i, &a, &b, &c, &d, &e, &f, &g) : !Boundbxr_getellcir(i, &a, &b, &c, &d, &e))
          continue;
        r.type = arc ? hvhost::kEllipticArc : hvhost::kEllipse;
        SetDouble(&r, hvhost::kFirstX, a - x0), SetDouble(&r, hvhost::kFirstY, b - y0);
        // The second point is the axis end: centre plus c along angle e. Ratio d/c is 0 when c is
        // 0. Arc angles f and g are relative to the axis, hence f + e.
        SetDouble(&r, hvhost::kLineEndX, a - x0 + c * std::cos(e * kDeg));
        SetDouble(&r, hvhost::kLineEndY, b - y0 + c * std::sin(e * kDeg));
        SetDouble(&r, hvhost::kEllipseRatio, c != 0 ? d / c : 0);
        if (arc) {
          SetDouble(&r, hvhost::kEllArcStartCos, std::cos((f + e) * kDeg));
          SetDouble(&r, hvhost::kEllArcStartSin, std::sin((f + e) * kDeg));
          SetDouble(&r, hvhost::kEllArcEndCos, std::cos((g + e) * kDeg));
          SetDouble(&r, hvhost::kEllArcEndSin, std::sin((g + e) * kDeg));
        }
        // Ellipses and elliptic arcs get no snap points.
        feedback = arc ? 5 : 4;
        break;
      }
      default:
        continue;
    }
    finish_record(&r);
    HostElementRecord placed;
    TransformHostElement(&placed, r, ctx->matrix);
    offset_positions(&placed, ctx->place_x, ctx->place_y);
    // Preview only sends elements with a feedback kind; points (kind -1) are never previewed.
    if (!append) {
      if (feedback >= 0) hvhost::FeedbackElement(feedback, &placed);
      continue;
    }
    const hvhost::Element h = hvhost::AppendElement(db, &placed);
    if (!h) continue;
    ++count;
    // Each appended element gets the model name property when the name is nonempty.
    if (ctx->model_name[0]) hvprop::WriteTextProperty(h, hvprop::kGroupMorvik, hvprop::kModelName, ctx->model_name);
    hvhost::DrawElement(h);
    if (ctx->mark_list) hvhost::MarkOne(ctx->mark_list, h);
    if (!s.orig_dot_status) append_snaps(ctx, h, &snap, points, codes, snaps);
  }
  return append ? count : 0;
}

// Places the model-number text at the placement point plus (x, y). Starts from the host's current
// text attributes, then applies the text settings. Returns the appended element, or 0 in preview,
// on empty text or on failure.
hvhost::Element PlaceModelNumberText(PlacementContext* ctx, double x, double y, const char* text, int) {
  using namespace hvhost;
  if (!text || !*text) return 0;
  const hvset::PartsTextSettings& t = CurrentTextSettings();
  uint8_t attr[kTextAttrSize] = {};
  CurrentTextAttributes(attr);
  uint8_t info[kDrawingInfoSize] = {};
  DrawingInfo(CurrentDatabase(), info);
  // Drawing scale from the host drawing info; 0 or non-finite becomes 1.
  double s = kr_get_lef64(info + kDrawingInfoScale);
  if (s == 0 || !std::isfinite(s)) s = 1;
  const uint16_t attr_flags = kr_get_le16(attr + kTextAttrFlags);
  // With flag bit 1 set, heights are held in real size, so typed values are divided by the drawing
  // scale: 5 at scale 10 becomes 0.5.
  const bool real_size = attr_flags & 1;
  HostElementRecord r{};
  r.type = kText;
  r.host_value = static_cast<uint16_t>(HostValue());
  double height = kr_get_lef64(attr + kTextAttrHeight), ratio = kr_get_lef64(attr + kTextAttrRatio);
  double spacing = kr_get_lef64(attr + kTextAttrSpacing);
  uint16_t flags = attr_flags;
  int16_t style = static_cast<int16_t>(kr_get_le16(attr + kTextAttrStyle));
  if (t.use_style) {
    uint8_t st[kTextStyleSize] = {};
    // Style values override only when the host returns the style; otherwise the current attributes
    // stay in use.
    if (TextStyle(t.style, st)) {
      std::memcpy(reinterpret_cast<uint8_t*>(&r) + kTextFont, st + kTextStyleName, kTextFontSize);
      height = kr_get_lef64(st + kTextStyleHeight);
      ratio = kr_get_lef64(st + kTextStyleRatio);
      spacing = kr_get_lef64(st + kTextStyleSpacing);
      flags = kr_get_le16(st + kTextStyleFlags);
      style = static_cast<int16_t>(t.style);
    }
  }
  double v = 0;
  if (t.use_height && hvset::ReadLeadingNumber(t.height.c_str(), &v)) height = real_size ? v / s : v;
  if (t.use_char_ratio && hvset::ReadLeadingNumber(t.char_ratio.c_str(), &v)) ratio = real_size ? v / s : v;
  if (t.use_interval && hvset::ReadLeadingNumber(t.interval.c_str(), &v)) spacing = v;
  r.color = static_cast<uint16_t>(t.use_color ? t.color : ctx->color);
  // Layer values of 1024 and up have 1024 removed before taking the block. For example, 1061 gives
  // 37, block 2, and layer 1061 & 15 = 5, so 2*16 + 5 = 37.
  const int resolved = ctx->layer >= 1024 ? ctx->layer - 1024 : ctx->layer;
  const int block = t.use_block ? t.block : resolved / 16;
  const int layer = t.use_layer ? t.layer : (ctx->layer & 15);
  r.layer = static_cast<uint16_t>(block * 16 + layer);
  // Bold and italic replace the two low flag bits; the other bits keep the style's or host's
  // value.
  flags = static_cast<uint16_t>((flags & ~3u) | (t.bold ? 1u : 0u) | (t.italic ? 2u : 0u));
  double layer_scale = LayerScaleOf(r.layer);
  if (layer_scale == 0) layer_scale = 1;
  // Plot mode 0 converts real-size values back up by the drawing scale, and mode 1 divides by the
  // layer scale (and by the drawing scale if not real size). Without the setting, the host's own
  // plot mode 1 divides by the layer scale.
  if (t.use_plot_mode) {
    if (t.plot_mode == 0 && real_size) height *= s, ratio *= s;
    if (t.plot_mode == 1) {
      height /= layer_scale, ratio /= layer_scale;
      if (!real_size) height /= s, ratio /= s;
    }
  } else if (kr_get_le16(attr + kTextAttrPlotMode) == 1) {
    height /= layer_scale, ratio /= layer_scale;
  }
  SetDouble(&r, kTextHeight, height);
  SetDouble(&r, kTextRatio, ratio);
  SetDouble(&r, kTextSpacing, spacing);
  SetDouble(&r, kTextDirCos, 1);
  SetInt16(&r, kTextStyleWord, style);
  SetInt16(&r, kTextFlags, static_cast<int16_t>(flags));
  SetInt16(&r, kTextAlign, static_cast<int16_t>(t.alignment));
  // The record holds the address of the caller's text, so that text must stay alive while the host
  // uses the record.
  const uint64_t pointer = reinterpret_cast<uintptr_t>(text);
  std::memcpy(reinterpret_cast<uint8_t*>(&r) + kTextPointer, &pointer, 8);
  // Only user scale and layer scale apply: the model text is never turned or mirrored with the
  // part.
  double m[6], step[6];
  MatrixIdentity(m);
  if (ctx->scale_on) {
    scale_matrix(ctx->scale, step);
    MatrixApply(m, step);
  }
  scale_matrix(layer_scale, step);
  MatrixApply(m, step);
  HostElementRecord placed;
  TransformHostElement(&placed, r, m);
  SetDouble(&placed, kTextX, GetDouble(placed, kTextX) + ctx->place_x + x);
  SetDouble(&placed, kTextY, GetDouble(placed, kTextY) + ctx->place_y + y);
  if (ctx->mode != 1) {
    // The preview divides height and ratio by the layer scale again before showing the feedback.
    SetDouble(&placed, kTextHeight, GetDouble(placed, kTextHeight) / layer_scale);
    SetDouble(&placed, kTextRatio, GetDouble(placed, kTextRatio) / layer_scale);
    FeedbackElement(10, &placed);
    return 0;
  }
  Call(kMsgLinkString, 0, reinterpret_cast<intptr_t>(text));
  const Element e = AppendElement(CurrentDatabase(), &placed);
  if (!e) return 0;
  DrawElement(e);
  // With a nonzero group status the text is not marked, so it stays out of the part's group.
  if (ctx->mark_list && !t.group_status) MarkOne(ctx->mark_list, e);
  return e;
}

// Closes a placement: groups all marked elements, attaches part information and frees the mark
// list. Clearing mark_list makes a second call do nothing beyond the step message.
void FinishPartGroup(PlacementContext* ctx) {
  ctx->text_pending = 0;
  hvhost::Step(hvhost::kMsgStep1677, 4, 1);
  if (!ctx->mark_list) return;
  const HostElementRecord cur = current_attributes();
  uint8_t text_attr[hvhost::kTextAttrSize] = {};
  hvhost::CurrentTextAttributes(text_attr);
  HostElementRecord group{};
  group.type = hvhost::kGroup;
  group.host_value = static_cast<uint16_t>(hvhost::HostValue());
  // The group takes the resolved part layer but the host's current colour, line type and width.
  group.layer = ctx->layer;
  group.color = cur.color;
  group.line_type = cur.line_type;
  group.line_width = cur.line_width;
  const hvhost::Element g = hvhost::CreateGroup(ctx->mark_list, &group);
  // Part information is written only when the group was created, but the marks are grouped and
  // freed either way.
  if (g) write_part_information(g);
  hvhost::MarkGrouped(ctx->mark_list);
  hvhost::MarkFree(ctx->mark_list);
  ctx->mark_list = 0;
}

}  // namespace hvparts

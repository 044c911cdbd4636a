// The element renderer over a canvas.
#include "element_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bxrbase/facade.h"
#include "bxrbase/geometry_records.h"
#include "core_api.h"
#include "bxrbase/geometry_isect.h"

namespace krdraw {
namespace {

// Size of an element's text buffer, of each formatted distance part and of the joined distance
// text.
constexpr int kTextSize = 1024;

// What one redraw needs of the view transform.
struct Frame {
  // The base matrix taken with argument 1 maps drawing units to canvas logical units. The visible
  // rectangle stays in drawing units for the meets test, which runs before any transform.
  matrix3x3 up;
  double scale;
  LRect canvas;
  DrawRect visible;
};

// Built once per redraw, not once per element.
Frame make_frame(Canvas& canvas, const bxrShowDrawInfo& info) {
  Frame f;
  bxrGetBaseMatrix(1, &info, &f.up);
  f.scale = ViewScale(info);
  f.canvas = canvas.Bounds();
  f.visible = VisibleRect(canvas, info);
  return f;
}

// The geometry of one element in drawing units.
struct Geometry {
  int type = 0;
  double v[8] = {};  // line x1 y1 x2 y2; point and text x y; circle cx cy r;
                     // arc cx cy r start end; ellipse cx cy rx ry angle
                     // (start end for the elliptic arc)
  char text[kTextSize] = {};
};

// Elements of other types get no geometry read. In a full redraw they are neither linked into the
// show chain nor given -1.
bool drawn_type(int type) {
  switch (type) {
    case BXR_ELE_LINE:
    case BXR_ELE_POINT:
    case BXR_ELE_CIRCLE:
    case BXR_ELE_ARC:
    case BXR_ELE_TEXT:
    case BXR_ELE_ELLIPSE:
    case BXR_ELE_ELLARC:
      return true;
    default:
      return false;
  }
}

// False when the core's getter returns 0, and the element is then not drawn. A full ellipse gets
// parameter angles 0 to 360, so it is drawn as an elliptic arc over the whole turn.
bool read_geometry(int i, int type, Geometry& g) {
  g.type = type;
  double* v = g.v;
  switch (type) {
    case BXR_ELE_LINE:
      return bxr_getline(i, &v[0], &v[1], &v[2], &v[3]) != 0;
    case BXR_ELE_POINT:
      return bxr_getpoint(i, &v[0], &v[1]) != 0;
    case BXR_ELE_CIRCLE:
      return bxr_getcircle(i, &v[0], &v[1], &v[2]) != 0;
    case BXR_ELE_ARC:
      return bxr_getarc(i, &v[0], &v[1], &v[2], &v[3], &v[4]) != 0;
    case BXR_ELE_TEXT: {
      double unused[4];
      return bxr_gettext(i, &v[0], &v[1], &unused[0], &unused[1], &unused[2], &unused[3],
                         g.text) != 0;
    }
    case BXR_ELE_ELLIPSE:
      v[5] = 0;
      v[6] = 360;
      return bxr_getellcir(i, &v[0], &v[1], &v[2], &v[3], &v[4]) != 0;
    case BXR_ELE_ELLARC:
      return bxr_getellarc(i, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]) != 0;
    default:
      return false;
  }
}

// The element's box meets the visible rectangle.
bool meets(const Geometry& g, const DrawRect& r) {
  // Box test in drawing units. A line (0,0)-(10,5) against min_x 20 has x1 = 10 < 20 and is
  // skipped. Points and texts are tested by their anchor alone, and ellipses by a square of the
  // larger radius, which covers any rotation.
  const double* v = g.v;
  double x0, y0, x1, y1;
  switch (g.type) {
    case BXR_ELE_LINE:
      x0 = std::min(v[0], v[2]);
      x1 = std::max(v[0], v[2]);
      y0 = std::min(v[1], v[3]);
      y1 = std::max(v[1], v[3]);
      break;
    case BXR_ELE_POINT:
    case BXR_ELE_TEXT:
      x0 = x1 = v[0];
      y0 = y1 = v[1];
      break;
    case BXR_ELE_CIRCLE:
    case BXR_ELE_ARC:
      x0 = v[0] - v[2];
      x1 = v[0] + v[2];
      y0 = v[1] - v[2];
      y1 = v[1] + v[2];
      break;
    default: {  // ellipses, by their larger radius
      const double m = std::max(v[2], v[3]);
      x0 = v[0] - m;
      x1 = v[0] + m;
      y0 = v[1] - m;
      y1 = v[1] + m;
      break;
    }
  }
  // Touching an edge counts as meeting.
  return !(x0 > r.max_x || x1 < r.min_x || y0 > r.max_y || y1 < r.min_y);
}

LPoint logical(double x, double y) { return {bxrdoubletoint(x), bxrdoubletoint(y)}; }

// Moves (x, y) along the line through it and (ox, oy) onto the first canvas
// border it lies beyond: left, right, bottom, top.
void clip_end(double* x, double* y, double ox, double oy, const LRect& r) {
  // Only the first border in the order left, right, bottom, top is applied. An end beyond the left
  // border is moved onto it even when it is also below the bottom.
  const double x1 = *x, y1 = *y;
  if (x1 < r.left) {
    *y = bxrGetLineY(r.left, y1, x1, y1, ox, oy);
    *x = r.left;
  } else if (x1 > r.right) {
    *y = bxrGetLineY(r.right, y1, x1, y1, ox, oy);
    *x = r.right;
  } else if (y1 < r.bottom) {
    *x = bxrGetLineX(x1, r.bottom, x1, y1, ox, oy);
    *y = r.bottom;
  } else if (y1 > r.top) {
    *x = bxrGetLineX(x1, r.top, x1, y1, ox, oy);
    *y = r.top;
  }
}

// The second end is clipped toward the already clipped first end, so the two clip_end calls must
// keep this order.
void draw_clipped_line(Canvas& canvas, const Frame& f, const double* v) {
  double x1 = v[0], y1 = v[1], x2 = v[2], y2 = v[3];
  transformPoint2(&x1, &y1, &f.up);
  transformPoint2(&x2, &y2, &f.up);
  clip_end(&x1, &y1, x2, y2, f.canvas);
  clip_end(&x2, &y2, x1, y1, f.canvas);
  const LPoint line[2] = {logical(x1, y1), logical(x2, y2)};
  canvas.Polyline(line, 2);
}

// An X mark 20 logical units (2 mm) wide: four strokes from the centre to the corners.
void draw_point_mark(Canvas& canvas, LPoint p) {
  const LPoint corners[4] = {
      {p.x - 10, p.y - 10}, {p.x - 10, p.y + 10}, {p.x + 10, p.y - 10}, {p.x + 10, p.y + 10}};
  for (const LPoint& c : corners) {
    const LPoint stroke[2] = {p, c};
    canvas.Polyline(stroke, 2);
  }
}

// The points of an arc or elliptic arc at the angles a0, trunc(a0) + 1
// (twice), every whole degree up to trunc(a1 - 0.5) - 1, and a1; `at` gives
// the point of an angle.
template <typename At>
void degree_polyline(Canvas& canvas, double a0, double a1, At at) {
  // Reused across calls on one thread so each arc does not allocate.
  static thread_local std::vector<LPoint> points;
  points.clear();
  points.push_back(at(a0));
  // With a0 = 10.3 and a1 = 15.8, truncated as the comment above says: 10.3, 11, then 11 to 14,
  // then 15.8.
  const int first = bxrdoubletoint(a0) + 1;
  points.push_back(at(first));
  const int last = bxrdoubletoint(a1 - 0.5) - 1;
  for (int i = first; i <= last; ++i) points.push_back(at(i));
  points.push_back(at(a1));
  canvas.Polyline(points.data(), static_cast<int>(points.size()));
}

void draw_arc(Canvas& canvas, double cx, double cy, double r, double a0, double a1) {
  // An arc from 350 to 10 becomes 350 to 370, which runs through 0 degrees.
  if (a0 > a1) a1 += 360;
  const auto at = [&](double a) {
    const double rad = bxr::to_radians(a);
    return logical(cx + r * std::cos(rad), cy + r * std::sin(rad));
  };
  // Spans of one degree or less, such as 30 to 30.8, become a single chord.
  if (a1 > a0 + 1) {
    degree_polyline(canvas, a0, a1, at);
  } else {
    const LPoint segment[2] = {at(a0), at(a1)};
    canvas.Polyline(segment, 2);
  }
}

void draw_ellipse(Canvas& canvas, const Frame& f, const double* v) {
  double cx = v[0], cy = v[1];
  transformPoint2(&cx, &cy, &f.up);
  // Radii are scaled to logical units. v[4] is the rotation angle, applied about the centre for
  // each sampled point.
  const double r1 = v[2] * f.scale, r2 = v[3] * f.scale;
  double t0 = v[5], t1 = v[6];
  bxrcheckellipseAngle(&t0, &t1, v[2], v[3]);
  matrix3x3 rot;
  matrix3x3SetIdentity(&rot);
  rotates2(v[4], 0, 0, &rot);
  const auto at = [&](double t) {
    const double rad = bxr::to_radians(t);
    double x = r1 * std::cos(rad), y = r2 * std::sin(rad);
    transformPoint2(&x, &y, &rot);
    return logical(x + cx, y + cy);
  };
  // Unlike draw_arc, there is no single-chord case; every ellipse goes through the degree
  // sampling.
  degree_polyline(canvas, t0, t1, at);
}

void draw_geometry(Canvas& canvas, const Frame& f, const Geometry& g, int colour) {
  const double* v = g.v;
  switch (g.type) {
    case BXR_ELE_LINE:
      draw_clipped_line(canvas, f, v);
      break;
    case BXR_ELE_POINT:
      draw_point_mark(canvas, ToLogical(f.up, v[0], v[1]));
      break;
    case BXR_ELE_TEXT: {
      const LPoint p = ToLogical(f.up, v[0], v[1]);
      canvas.Text(p.x, p.y, g.text, colour);
      break;
    }
    case BXR_ELE_CIRCLE:
    case BXR_ELE_ARC: {
      double cx = v[0], cy = v[1];
      transformPoint2(&cx, &cy, &f.up);
      const double r = v[2] * f.scale;
      if (g.type == BXR_ELE_ARC) {
        draw_arc(canvas, cx, cy, r, v[3], v[4]);
      } else {
        // Top is cy + r because logical y grows upwards.
        const int left = bxrdoubletoint(cx - r), top = bxrdoubletoint(cy + r);
        const int right = bxrdoubletoint(cx + r), bottom = bxrdoubletoint(cy - r);
        // Start and end lie on the same ray, which a GDI Arc draws as the whole circle.
        canvas.Arc(left, top, right, bottom, left, bottom, left, bottom);
      }
      break;
    }
    default:
      // Only ellipses and elliptic arcs reach here, since drawn_type filters every other type out
      // earlier.
      draw_ellipse(canvas, f, v);
      break;
  }
}

// A cross 24 units wide at the logical origin, the canvas centre. Each polyline runs out and back.
void draw_centre_cross(Canvas& canvas) {
  canvas.BeginPen(kColourCross, PenStyle::Solid);
  const LPoint vertical[3] = {{0, 12}, {0, -12}, {0, 12}};
  const LPoint horizontal[3] = {{12, 0}, {-12, 0}, {12, 0}};
  canvas.Polyline(vertical, 3);
  canvas.Polyline(horizontal, 3);
  canvas.EndPen();
}

// A solid pen in XOR for one figure.
struct XorPen {
  Canvas& canvas;
  XorPen(Canvas& c, int colour) : canvas(c) {
    canvas.SetXor(true);
    canvas.BeginPen(colour, PenStyle::Solid);
  }
  ~XorPen() {
    canvas.EndPen();
    canvas.SetXor(false);
  }
};

}  // namespace

PenStyle PenStyleOfLineType(int line_type) {
  switch (line_type) {
    case 1:
      return PenStyle::Dash;
    case 2:
      return PenStyle::Dot;
    case 3:
      return PenStyle::DashDot;
    case 4:
      return PenStyle::DashDotDot;
    default:
      return PenStyle::Solid;
  }
}

// With bit 0x40 set, CAD colour 5 gives 5 and CAD colour 0 gives `colour`. Unlike ElementColour, a
// negative CAD colour is not used here.
int ColourByLineType(int bits, int cad_colour, int colour) {
  return (bits & kFuncColorByLineType) && cad_colour > 0 ? cad_colour : colour;
}

int ElementColour(RenderHost& host, const ViewLook& look, int i, int line_type) {
  int colour = bxr_geteledata_color(i);
  if (look.bits & kFuncColorByLineType) {
    const int cad = host.CadColourOfLineType(line_type);
    if (cad != 0) colour = cad;
  }
  if (look.attr_highlight == 1 && bxr_geteledata_commattrcode(i) == look.attr_code)
    colour = kColourSelected;
  if (bxr_geteledata_status(i) == 1) colour = kColourSelected;
  return colour;
}

int DrawAllElements(Canvas& canvas, RenderHost& host, const bxrShowDrawInfo& info,
                    const ViewLook& look) {
  // The background and cross are drawn even for an empty store.
  canvas.FillBackground();
  draw_centre_cross(canvas);
  const int count = bxr_geteledata_count();
  if (count <= 0) {
    host.ShowMessage(nullptr, 0);
    return 0;
  }
  const Frame f = make_frame(canvas, info);
  DrawOriginMarker(canvas, info);

  // The Geometry holds a 1 KB text buffer and is reused on this thread.
  static thread_local Geometry g;
  int last = -1;
  for (int i = 0; i < count; ++i) {
    const int type = bxr_geteledata_type(i);
    const int line_type = bxr_geteledata_linetype(i);
    const int colour = ElementColour(host, look, i, line_type);
    // The pen is set for every element, including those of types not drawn, and released after
    // each one.
    canvas.BeginPen(colour, PenStyleOfLineType(line_type));
    if (drawn_type(type)) {
      // Show chain example, elements 0, 1 and 2 with 1 outside the visible rectangle. 0 starts the
      // chain and gets next -2. 1 gets -1 and 0 gets -2 again. Then 0 links to 2, and 2 gets -2,
      // which is overwritten when a later element links.
      if (read_geometry(i, type, g) && meets(g, f.visible)) {
        draw_geometry(canvas, f, g, colour);
        if (last < 0)
          bxr_Seteledata_StartShowIndex(i);
        else
          bxr_Seteledata_NextShowIndex(last, i);
        last = i;
      } else {
        bxr_Seteledata_NextShowIndex(i, -1);
      }
      if (last >= 0) bxr_Seteledata_NextShowIndex(last, -2);
    }
    canvas.EndPen();
  }
  // Attention messages start 40 units right of the left edge and 20 below the top.
  DrawAttentionMsgs(canvas, host, f.canvas.left + 40, f.canvas.top - 20);
  host.ShowMessage(nullptr, 0);
  ShowDistMarks(canvas, host, info, 3);
  return 1;
}

int DrawPartialElements(Canvas& canvas, RenderHost& host, const bxrShowDrawInfo& info, int from,
                        int to, int mode) {
  // Mode 1 first erases the range with mode -1, then falls through and draws it in own colours,
  // since 1 is not -1.
  if (mode == 1) DrawPartialElements(canvas, host, info, from, to, -1);
  const int count = bxr_geteledata_count();
  from = std::max(from, 0);
  // from = -5, to = 3 becomes 0..3. A `to` beyond the count is cut to the count.
  to = std::min(to, count);
  if (from >= to || to <= 0) return 0;
  const Frame f = make_frame(canvas, info);
  static thread_local Geometry g;
  for (int i = from; i < to; ++i) {
    const int type = bxr_geteledata_type(i);
    const int line_type = bxr_geteledata_linetype(i);
    int colour = kColourErase;
    PenStyle style = PenStyle::Solid;
    if (mode != -1) {
      colour = bxr_geteledata_status(i) == 1 ? kColourSelected : bxr_geteledata_color(i);
      style = PenStyleOfLineType(line_type);
    }
    canvas.BeginPen(colour, style);
    // Unlike the full redraw, ellipses skip the visibility test here.
    if (drawn_type(type) && read_geometry(i, type, g) &&
        (type == BXR_ELE_ELLIPSE || type == BXR_ELE_ELLARC || meets(g, f.visible)))
      draw_geometry(canvas, f, g, colour);
    canvas.EndPen();
  }
  host.ShowMessage(nullptr, 0);
  return 1;
}

void DrawXorRect(Canvas& canvas, int px1, int py1, int px2, int py2) {
  const LPoint a = canvas.ToLogical(px1, py1);
  const LPoint b = canvas.ToLogical(px2, py2);
  XorPen pen(canvas, kColourBand);
  // Closed outline: the fifth point returns to the first corner.
  const LPoint outline[5] = {a, {a.x, b.y}, b, {b.x, a.y}, a};
  canvas.Polyline(outline, 5);
}

void DrawXorMarker(Canvas& canvas, int x, int y, int colour) {
  XorPen pen(canvas, colour);
  // Two diagonals 40 units long, each with a 2-unit hook, plus circles of radius 10 and 20 below.
  const LPoint down[3] = {{x + 20, y + 20}, {x - 20, y - 20}, {x - 22, y - 22}};
  const LPoint up[3] = {{x - 20, y + 20}, {x + 20, y - 20}, {x + 22, y - 22}};
  canvas.Polyline(down, 3);
  canvas.Polyline(up, 3);
  for (int r : {10, 20}) canvas.Arc(x - r, y + r, x + r, y - r, x - r, y - r, x - r, y - r);
}

void DrawXorGuideLine(Canvas& canvas, bool horizontal, int at) {
  const LRect b = canvas.Bounds();
  XorPen pen(canvas, kColourGuide);
  // The guide spans the whole canvas.
  const LPoint line[2] = {horizontal ? LPoint{b.left, at} : LPoint{at, b.top},
                          horizontal ? LPoint{b.right, at} : LPoint{at, b.bottom}};
  canvas.Polyline(line, 2);
}

void DrawOriginMarker(Canvas& canvas, const bxrShowDrawInfo& info) {
  double x = 0, y = 0;
  bxr_GetEledata_Org(&x, &y);
  matrix3x3 up;
  bxrGetBaseMatrix(1, &info, &up);
  const LPoint p = ToLogical(up, x, y);
  DrawXorMarker(canvas, p.x, p.y, kColourOrigin);
}

std::string DistanceText(RenderHost& host, double dx, double dy, double distance, double angle) {
  const double values[4] = {dx, dy, distance, angle};
  std::string joined;
  for (int k = 0; k < 4; ++k) {
    char part[kTextSize] = {};
    host.FormatValue(kDistanceStrings[k], values[k], part, sizeof part);
    if (k) joined += ' ';
    joined += part;
  }
  char text[kTextSize];
  // Each part can be up to 1023 bytes, so the joined text is cut to the buffer by bxr_strncpy.
  bxr_strncpy(text, joined.c_str(), sizeof text);
  return text;
}

void ShowDistMarks(Canvas& canvas, RenderHost& host, const bxrShowDrawInfo& info, int mode) {
  const int status = BxrGDist_GetStaus();
  double sx = 0, sy = 0, ex = 0, ey = 0;
  BxrGDist_GetStartPos(&sx, &sy);
  BxrGDist_GetEndPos(&ex, &ey);
  matrix3x3 up;
  bxrGetBaseMatrix(1, &info, &up);
  const LPoint s = ToLogical(up, sx, sy);
  const LPoint e = ToLogical(up, ex, ey);
  // Mode 3: status 1 shows the start only; status 2 shows start, end and distance. Any other
  // status refreshes only the message line. Modes 1 and 2 ignore the status.
  const bool start = mode == 1 || (mode == 3 && (status == 1 || status == 2));
  const bool end = mode == 2 || (mode == 3 && status == 2);
  if (mode == 3 && !start) {
    host.ShowMessage(nullptr, 0);
    return;
  }
  if (start) DrawXorMarker(canvas, s.x, s.y, kColourStartMark);
  if (end) DrawXorMarker(canvas, e.x, e.y, kColourEndMark);
  // Horizontal guide through the start's y, vertical guide through the end's x.
  if (start) DrawXorGuideLine(canvas, true, s.y);
  if (end) {
    DrawXorGuideLine(canvas, false, e.x);
    double dx = 0, dy = 0, distance = 0, angle = 0;
    BxrGDist_GetDistInfo(&dx, &dy, &distance, &angle);
    host.ShowMessage(DistanceText(host, dx, dy, distance, angle).c_str(), 1);
  }
}

void DrawAttentionMsgs(Canvas& canvas, RenderHost& host, int x, int y) {
  if (!host.IsMainView()) return;
  // Every read below depends on this active data base. It is reset to 0 at the end.
  bxrSetActiveDB(host.AttentionDataBase());
  const int row = bxr_CurrentPartsIndex(1, 0);
  const bool font = canvas.BeginFont(kAttentionHeight, kAttentionWeight);
  const int vars = bxr_GetVarCount();
  int shown = 0;
  for (int var = 0; var < vars; ++var) {
    const char* message = bxr_GetVarAttentionMsg(var);
    if (!message || bxrIsStrNullSpace(message)) continue;
    // Whether a variable's message is hidden is looked up per variable for the current part row.
    if (bxr_GetCurrentDataAttentionMsgNoShowStatus(var, row) != 0) continue;
    // Each shown message sits kAttentionSpacing units below the previous one. Skipped variables
    // leave no gap.
    canvas.Text(x, y - kAttentionSpacing * shown, message, kColourSelected);
    ++shown;
  }
  // The font is released only if BeginFont succeeded.
  if (font) canvas.EndFont();
  bxrSetActiveDB(0);
}

}  // namespace krdraw

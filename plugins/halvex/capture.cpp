// Capture of marked Halvex elements into a drawing program.
#include "capture.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "angles.h"
#include "core_binding.h"
#include "element_props.h"
#include "hvhost_ops.h"
#include "parts_command.h"

namespace hvparts {

namespace {

// A difference in x or y smaller in magnitude than this counts as zero in AxisDegrees.
constexpr double kAxisTolerance = 1e-5;
constexpr int kSelectCursor = 89;

using hvhost::GetDouble;

// The converted formula of one coordinate: read whole, blanks cut at both
// ends, converted by the core; empty without the property.
std::string formula(hvhost::Element e, const char* name) {
  // The buffer is zero-filled and read with one byte less than its size, so the text stays
  // terminated even when the property fills the read.
  std::vector<char> text(kFormulaReadSize, 0);
  if (!hvprop::ReadProperty(e, hvprop::kGroupMorvik, name, text.data(), kFormulaReadSize - 1)) return {};
  std::string t(text.data());
  // Trailing blanks are cut first; for an all-blank text end is npos and the whole text is erased.
  const size_t end = t.find_last_not_of(' ');
  t.erase(end == std::string::npos ? 0 : end + 1);
  // Leading blanks are cut next; for example "  x+1 " becomes "x+1".
  t.erase(0, t.find_first_not_of(' ') == std::string::npos ? t.size() : t.find_first_not_of(' '));
  if (t.empty()) return {};
  std::vector<char> converted(kFormulaConvertedSize, 0);
  BoundbxrgCalcStrChange(t.c_str(), converted.data());
  // The last byte of the core's output is forced to zero, so the text taken from it always ends
  // inside the buffer.
  converted[kFormulaConvertedSize - 1] = 0;
  return converted.data();
}

// The format attribute lets the compiler check the arguments against the format string.
std::string printf_line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printf_line(const char* format, ...) {
  va_list args, copy;
  va_start(args, format);
  va_copy(copy, args);
  // The first pass, on a copy of the arguments, only measures the length. The second pass writes
  // into a string of that size; the +1 leaves room for vsnprintf's terminator. A failing format
  // gives an empty string.
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, args);
  va_end(args);
  return out;
}

// The two angles of an arc from its directions, exchanged for a clockwise one.
void arc_angles(const hvhost::HostElementRecord& r, int start_cos, int end_cos, int flag_offset,
                double* a, double* b) {
  *a = DirectionDegrees(GetDouble(r, start_cos), GetDouble(r, start_cos + 8));
  *b = DirectionDegrees(GetDouble(r, end_cos), GetDouble(r, end_cos + 8));
  // A direction flag of 1 exchanges the start and end angles.
  if (hvhost::GetInt16(r, flag_offset) == 1) std::swap(*a, *b);
}

}  // namespace

int ProgramColor(int c) {
  // Unlisted host colours (0, 4, 14 and every value outside 1 to 15) all map to 10.
  switch (c) {
    case 1: return 9;
    case 2: return 12;
    case 3: return 13;
    case 5: return 11;
    case 6: return 14;
    case 7: return 15;
    case 8: return 7;
    case 9: return 3;
    case 10: return 4;
    case 11: return 5;
    case 12: return 2;
    case 13: return 6;
    case 15: return 8;
    default: return 10;
  }
}

int ProgramLineType(int host_line_type) {
  // Only the low byte of the host line type is used; for example 0x0105 and 5 both give 3.
  // Unlisted values give 0.
  switch (host_line_type & 0xFF) {
    case 1: case 4: return 2;
    case 2: case 3: return 1;
    case 5: case 6: case 10: return 3;
    case 7: case 8: case 9: case 11: case 12: case 13: case 14: return 4;
    default: return 0;
  }
}

double DirectionDegrees(double c, double s) {
  // Non-finite input, or a zero vector, gives 0 degrees.
  if (!std::isfinite(c) || !std::isfinite(s) || (c == 0 && s == 0)) return 0;
  const double a = std::atan2(s, c) * 180.0 / kPi;
  // atan2 returns values in [-180, 180]; -180 becomes 180, so every result lies in (-180, 180].
  return a <= -180 ? a + 360 : a;
}

double AxisDegrees(double dx, double dy) {
  // For positive dx the result is atan of the slope, in (-90, 90); for negative dx, 180 is added.
  // For example, dx -1, dy -1 gives 45 + 180 = 225.
  if (dx > kAxisTolerance) return std::atan(dy / dx) * 180.0 / kPi;
  if (dx < -kAxisTolerance) return std::atan(dy / dx) * 180.0 / kPi + 180;
  // When dx is near zero, only the sign of dy decides between 90 and 270; when both are near zero
  // the result is 0.
  if (dy > kAxisTolerance) return 90;
  if (dy < -kAxisTolerance) return 270;
  return 0;
}

std::string CaptureLine(hvhost::Element e, const hvhost::HostElementRecord& r, int n, double ox, double oy,
                        int* command_type) {
  using namespace hvhost;
  const int lt = ProgramLineType(r.line_type);
  const int col = ProgramColor(r.color);
  // Every coordinate is relative to the origin and is followed directly by its formula text, which
  // is empty when the element has none.
  const double cx = GetDouble(r, kFirstX) - ox, cy = GetDouble(r, kFirstY) - oy;
  const std::string spx = formula(e, hvprop::kSpx), spy = formula(e, hvprop::kSpy);
  switch (r.type) {
    case kLine:
      *command_type = 1;
      // Every line starts with n, the command type, the line type, the colour, an angle field (0
      // except for ellipses) and 0; a line holds start and end points with their four formulas.
      return printf_line("%d,%d,%d,%d,%d,%d,%f%s,%f%s,%f%s,%f%s,,", n, 1, lt, col, 0, 0, cx, spx.c_str(), cy,
                         spy.c_str(), GetDouble(r, kLineEndX) - ox, formula(e, hvprop::kEpx).c_str(),
                         GetDouble(r, kLineEndY) - oy, formula(e, hvprop::kEpy).c_str());
    case kPoint:
      *command_type = 2;
      // Points carry line type 0 and only their position.
      return printf_line("%d,%d,%d,%d,%d,%d,%f%s,%f%s,,,,", n, 2, 0, col, 0, 0, cx, spx.c_str(), cy, spy.c_str());
    case kCircle:
      *command_type = 3;
      // A circle gives its centre and radius.
      return printf_line("%d,%d,%d,%d,%d,%d,%f%s,%f%s,%f,,,", n, 3, lt, col, 0, 0, cx, spx.c_str(), cy,
                         spy.c_str(), GetDouble(r, kRadius));
    case kArc: {
      double a, b;
      arc_angles(r, kArcStartCos, kArcEndCos, kArcDirFlag, &a, &b);
      *command_type = 4;
      // An arc gives its centre, radius and the two angles from arc_angles.
      return printf_line("%d,%d,%d,%d,%d,%d,%f%s,%f%s,%f,%f,%f,", n, 4, lt, col, 0, 0, cx, spx.c_str(), cy,
                         spy.c_str(), GetDouble(r, kRadius), a, b);
    }
    case kEllipse:
    case kEllipticArc: {
      // Both ellipse kinds take the major axis from the first point to the line-end point: its
      // direction gives the axis angle and its length the major value. For example, dx 3, dy 4 and
      // ratio 0.5 give major 5 and minor 2.5.
      const double dx = GetDouble(r, kLineEndX) - GetDouble(r, kFirstX);
      const double dy = GetDouble(r, kLineEndY) - GetDouble(r, kFirstY);
      const double axis = AxisDegrees(dx, dy);
      const double major = std::hypot(dx, dy), minor = major * GetDouble(r, kEllipseRatio);
      if (r.type == kEllipse) {
        *command_type = 11;
        return printf_line("%d,%d,%d,%d,%f,%d,%f%s,%f%s,%f,%f,,", n, 11, lt, col, axis, 0, cx, spx.c_str(), cy,
                           spy.c_str(), major, minor);
      }
      // The elliptic arc's angles are measured from the axis by subtracting the axis angle from
      // each direction.
      double a = DirectionDegrees(GetDouble(r, kEllArcStartCos), GetDouble(r, kEllArcStartSin)) - axis;
      double b = DirectionDegrees(GetDouble(r, kEllArcEndCos), GetDouble(r, kEllArcEndSin)) - axis;
      if (GetInt16(r, kEllArcDirFlag) == 1) std::swap(a, b);
      *command_type = 12;
      return printf_line("%d,%d,%d,%d,%f,%d,%f%s,%f%s,%f,%f,%f,%f", n, 12, lt, col, axis, 0, cx, spx.c_str(), cy,
                         spy.c_str(), major, minor, a, b);
    }
    default:
      *command_type = 0;
      // Other element types give an empty line, which CaptureMarkedElements skips.
      return {};
  }
}

int CaptureMarkedElements(int list, double ox, double oy) {
  // The new view is created before the list is opened, so it exists even when opening fails and 0
  // is returned.
  BoundbxrCreateNewDrawView();
  // The count is taken before reading, so the result is the number of marked elements, not the
  // number of lines added.
  const int count = hvhost::MarkCount(list);
  if (!hvhost::MarkOpen(list)) return 0;
  WaitCursor(true);
  int n = 1;
  for (hvhost::Element e = hvhost::MarkRead(list); e; e = hvhost::MarkRead(list)) {
    hvhost::HostElementRecord r{};
    // Unreadable records and uncaptured types use no line number, so the numbers of the added
    // lines run on from 1 without gaps.
    if (!hvhost::GetElement(e, &r)) continue;
    int type = 0;
    const std::string line = CaptureLine(e, r, n, ox, oy, &type);
    if (line.empty()) continue;
    BoundbxrAddPrgCmd(type, line.c_str());
    ++n;
  }
  hvhost::MarkClose(list);
  WaitCursor(false);
  Boundbxr_SetCurrentEleData();
  return count;
}

void CaptureStep(PlacementContext* ctx) {
  int list = 0;
  // drop ends the host's marking and frees the list, then resets list so a later call frees
  // nothing.
  auto drop = [&list]() {
    hvhost::DropMarking();
    if (list) hvhost::MarkFree(list);
    list = 0;
  };
  for (bool again = true; again;) {
    again = false;
    hvhost::Call(hvhost::kMsgSelectMode, 3, 0x10006F);
    hvhost::Call(hvhost::kMsgSelectMode, 12, 1);
    hvhost::Cursor(kSelectCursor);
    hvhost::HostSelection s = {0, 0, 0};
    hvhost::CallWith(hvhost::kMsgSelect, 1, &s);
    // Status 5 with sub-status 5 discards the selection and selects again; any status other than 3
    // ends the step.
    if (s.status == 5 && s.sub_status == 5) {
      list = s.mark_list;
      drop();
      again = true;
      continue;
    }
    if (s.status != 3) break;
    list = s.mark_list;
    // The origin: the first marked element that carries both coordinates.
    double ox = 0, oy = 0;
    bool found = false;
    if (hvhost::MarkOpen(list)) {
      // The search stops at the first element with both origin properties; an element with only
      // one of them does not stop it.
      for (hvhost::Element e = hvhost::MarkRead(list); e && !found; e = hvhost::MarkRead(list))
        found = hvprop::ReadDoubleProperty(e, hvprop::kGroupOrigin, hvprop::kOrgPx, &ox) &&
                hvprop::ReadDoubleProperty(e, hvprop::kGroupOrigin, hvprop::kOrgPy, &oy);
      hvhost::MarkClose(list);
    }
    // When an element stores an origin, the capture runs without asking for a point.
    if (found) {
      CaptureMarkedElements(list, ox, oy);
      break;
    }
    // Otherwise the user is prompted, and the first picked point becomes the origin.
    hvhost::Prompt(CommandString(8).c_str());
    while (hvhost::NextEvent(&ctx->event)) {
      const int kind = hvhost::EventKindOf(ctx->event);
      if (kind == hvhost::kEventPoint) {
        CaptureMarkedElements(list, hvhost::EventX(ctx->event), hvhost::EventY(ctx->event));
        break;
      }
      if (kind != hvhost::kEventCommand) continue;
      const int code = hvhost::EventWord(ctx->event, 2);
      // Command 1 leaves without capturing; commands 2 and 4 drop the selection and restart the
      // selection; other commands keep the loop waiting.
      if (code == 1) break;
      if (code == 2 || code == 4) {
        drop();
        again = true;
        break;
      }
    }
  }
  // Every path out of the loop ends here, including an exhausted event stream, so the marking is
  // dropped and the list freed once.
  drop();
  hvhost::Prompt(CommandString(9).c_str());
}

}  // namespace hvparts

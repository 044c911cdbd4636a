// The record readers of the DXF reader: the file's pairs of group code and
// value are read in turn; a pair of code 0 ends the record before it and
// names the next one, whose codes are gathered up to its own end and turned
// into program lines.
#include "dxf_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>

#include "dxf_settings.h"
#include "bxrbase/geometry_records.h"
#include "kr_port.h"
#include "bxrbase/program_records.h"

namespace krdxf {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr size_t kNameKeep = kLayerNameSize - 1;
// A normal whose x and y both lie below this takes the world y axis for its
// x axis (the arbitrary axis rule of DXF).
constexpr double kArbitraryAxisLimit = 1.0 / 64.0;

enum class Kind { None, Line, Layer, LwPolyline, Point, Circle, Arc, Ellipse };

struct RecordName {
  std::string_view word;
  Kind kind;
};
constexpr RecordName kRecordNames[] = {
    {"line", Kind::Line},   {"layer", Kind::Layer},   {"lwpolyline", Kind::LwPolyline},
    {"point", Kind::Point}, {"circle", Kind::Circle}, {"arc", Kind::Arc},
    {"ellipse", Kind::Ellipse},
};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The two names are the same bytes: short names, as most are, compared
// here rather than by the library, those of 8 to 16 bytes as their first
// and last eight.
bool same_name(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  if (n > 16) return a == b;
  if (n >= 8) {
    uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, a.data(), 8);
    std::memcpy(&b0, b.data(), 8);
    std::memcpy(&a1, a.data() + n - 8, 8);
    std::memcpy(&b1, b.data() + n - 8, 8);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
  }
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The line is the lower-case word, compared without regard to case.
bool is_word(std::string_view line, std::string_view word) {
  if (line.size() != word.size()) return false;
  for (size_t i = 0; i < line.size(); ++i)
    if (lower(line[i]) != word[i]) return false;
  return true;
}

Kind kind_of(std::string_view name) {
  for (const RecordName& r : kRecordNames)
    if (is_word(name, r.word)) return r.kind;
  return Kind::None;
}

// The codes a record of this kind takes with their values.
constexpr bool takes(Kind kind, int code) {
  if (kind == Kind::Layer) return code == 2 || code == 6 || code == 62;
  switch (code) {
    case 8: case 6: case 62: return true;
    case 10: case 20: return true;
    case 11: case 21: return kind == Kind::Line || kind == Kind::Ellipse;
    case 30: return kind == Kind::Circle || kind == Kind::Arc;
    case 38: case 70: return kind == Kind::LwPolyline;
    case 40: return kind == Kind::Circle || kind == Kind::Arc || kind == Kind::Ellipse;
    case 41: case 42: return kind == Kind::Ellipse;
    case 50: case 51: return kind == Kind::Arc;
    case 210: case 220: case 230:
      return kind == Kind::Circle || kind == Kind::Arc || kind == Kind::LwPolyline ||
             kind == Kind::Ellipse;
    default: return false;
  }
}

// What a record of this kind does with the value of a code other than 0.
enum class Use : uint8_t { None, Real, Text };
constexpr Use use_of_code(Kind kind, int code) {
  if (kind == Kind::None || !takes(kind, code)) return Use::None;
  if (kind == Kind::Layer || code == 6 || code == 8 || code == 62 || code == 70) return Use::Text;
  return Use::Real;
}

// The same, looked up in a table of the codes below kUseCodes.
constexpr int kUseCodes = 256;
constexpr int kKinds = static_cast<int>(Kind::Ellipse) + 1;
using UseTable = std::array<std::array<Use, kUseCodes>, kKinds>;
constexpr UseTable make_use_table() {
  UseTable table{};
  for (int k = 0; k < kKinds; ++k)
    for (int code = 0; code < kUseCodes; ++code) table[k][code] = use_of_code(static_cast<Kind>(k), code);
  return table;
}
constexpr UseTable kUse = make_use_table();
constexpr bool none_taken_from(int first) {
  for (int k = 0; k < kKinds; ++k)
    for (int code = first; code < 1100; ++code)
      if (takes(static_cast<Kind>(k), code)) return false;
  return true;
}
static_assert(none_taken_from(kUseCodes), "the table holds every code a record takes");

Use use_of(Kind kind, int code) {
  return static_cast<unsigned>(code) < kUseCodes ? kUse[static_cast<int>(kind)][code] : Use::None;
}

// A value as a NUL-ended text for the parsers that want one.
class Text {
 public:
  explicit Text(std::string_view v) {
    const size_t n = v.size() < sizeof text_ ? v.size() : sizeof text_ - 1;
    std::memcpy(text_, v.data(), n);
    text_[n] = '\0';
  }
  const char* c_str() const { return text_; }

 private:
  char text_[kLineSize];
};

// An integer value as the C library's decimal conversion reads it, held
// within the int range.
int parse_int(std::string_view text) {
  // One or two digits alone, as colour numbers are, at once.
  if (!text.empty() && text.size() <= 2) {
    const unsigned first = static_cast<unsigned char>(text[0]) - unsigned{'0'};
    if (first <= 9) {
      if (text.size() == 1) return static_cast<int>(first);
      const unsigned second = static_cast<unsigned char>(text[1]) - unsigned{'0'};
      if (second <= 9) return static_cast<int>(first * 10 + second);
    }
  }
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    if (v > INT_MAX) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// A real value as the port's decimal parser reads it (blanks, a sign,
// digits with a fraction and an exponent; no hexadecimal, infinity or NaN;
// no digits read as 0), parsed in place.
double parse_real(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  const bool digit = first < last && *first >= '0' && *first <= '9';
  const bool point_digit = last - first >= 2 && first[0] == '.' && first[1] >= '0' && first[1] <= '9';
  if (!digit && !point_digit) return 0.0;
  // Most values are plain decimals of few significant digits once their
  // trailing zeros are gone ("12.5000000000000000").
  double value = 0.0;
  if (kr_parse_plain_decimal(first, last, &value)) return negative ? -value : value;
  const auto r = std::from_chars(first, last, value, std::chars_format::general);
  // Beyond the range of a double: the port's parser gives what strtod gives.
  if (r.ec != std::errc()) return kr_parse_decimal(Text(text).c_str(), nullptr);
  return negative ? -value : value;
}

// The plane of an entity drawn in its own coordinate system: its x and y
// axes and its normal in world coordinates, by the arbitrary axis rule.
struct Plane {
  double ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0}, n[3] = {0, 0, 1};
  bool world = true;   // the world's own plane: points stand as they are
  bool flipped = false;  // seen from below: turning is reversed in the world
};

void cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

bool unit(double v[3]) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(length > 0) || !std::isfinite(length)) return false;
  for (int k = 0; k < 3; ++k) v[k] /= length;
  return true;
}

Plane plane_of(double nx, double ny, double nz) {
  Plane p;
  // The normal of nearly every entity: the world's z axis, whatever its length.
  if (nx == 0 && ny == 0 && nz > 0) return p;
  double n[3] = {nx, ny, nz};
  // A missing or unusable normal is the world's z axis.
  if (!unit(n) || (n[0] == 0 && n[1] == 0 && n[2] > 0)) return p;
  p.world = false;
  p.flipped = n[2] < 0;
  std::memcpy(p.n, n, sizeof n);
  static const double kWorldY[3] = {0, 1, 0}, kWorldZ[3] = {0, 0, 1};
  if (std::fabs(n[0]) < kArbitraryAxisLimit && std::fabs(n[1]) < kArbitraryAxisLimit)
    cross(kWorldY, n, p.ax);
  else
    cross(kWorldZ, n, p.ax);
  unit(p.ax);
  cross(n, p.ax, p.ay);
  return p;
}

// The world x and y of a point of the plane (its own x, y and z).
void to_world(const Plane& p, double x, double y, double z, double* wx, double* wy) {
  if (p.world) {
    *wx = x;
    *wy = y;
    return;
  }
  *wx = x * p.ax[0] + y * p.ay[0] + z * p.n[0];
  *wy = x * p.ax[1] + y * p.ay[1] + z * p.n[1];
}

// The world direction, in degrees from 0 up to 360, of an angle of the plane.
double world_angle(const Plane& p, double degrees) {
  double world;
  if (p.n[0] == 0 && p.n[1] == 0) {
    // Seen from straight below, the angle mirrors about the world's y axis.
    world = 180.0 - degrees;
  } else {
    const double a = degrees * kPi / 180.0;
    double x, y;
    to_world(p, std::cos(a), std::sin(a), 0, &x, &y);
    world = std::atan2(y, x) * 180.0 / kPi;
  }
  world = std::fmod(world, 360.0);
  return world < 0 ? world + 360.0 : world;
}

struct Vertex {
  double x, y;
  int line_type, colour;  // as known when the vertex was complete
};

// The attributes and numbers of the record being read.
struct RecordValues {
  Kind kind = Kind::None;
  int line_type = 0;
  int colour = 15;
  bool bad = false;  // a value that gave no finite number: the record is dropped
  double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0;  // 10 20 30 11 21
  double r = 0, a1 = 0, a2 = 0;                    // 40 50 51
  double major = 0, minor = 0, rotation = 0, start = 0, end = 0;  // ellipse
  double nx = 0, ny = 0, nz = 1;                  // 210 220 230
  double elevation = 0;                           // 38
  int flags = 0;                                  // 70
  int layer_aci = 0;                              // LAYER: 62
};

// The record being read: its numbers, and its vertices and names, whose
// memory is kept from one record to the next.
struct Record : RecordValues {
  std::vector<Vertex> vertices;                   // LWPOLYLINE
  std::string layer_name, layer_line_type;        // LAYER: 2 and 6

  void Start(Kind k) {
    static_cast<RecordValues&>(*this) = RecordValues{};
    kind = k;
    vertices.clear();
    layer_name.clear();
    layer_line_type.clear();
  }
};

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct LayerAttributes {
  int line_type;
  int colour;
};

class Parser {
 public:
  Parser(FILE* file, DxfProgram* program, const DxfLimits& limits)
      : in_(file), out_(program), limits_(limits) {}

  DxfRead Run() {
    DxfRead result;
    for (;;) {
      if (WholePairs(&result) || Pair(&result)) return result;
    }
  }

 private:
  // The pairs that lie whole in the chunk, in the form nearly every file
  // has: a code of three characters, then its value, every line ended the
  // way the first one is, by CR LF or by LF. They are taken here with the
  // read position in locals; the first pair of any other form (or not
  // whole in the chunk) is left, untouched, to Pair. True when the run
  // ended, with *result set.
  bool WholePairs(DxfRead* result) {
    if (!in_.in_step()) return false;
    const char* const p = in_.cursor();
    const char* const end = in_.limit();  // a NUL follows
    if (end - p < 6) return false;
    return p[3] == '\r' ? PairsEndedBy<true>(p, end, result) : PairsEndedBy<false>(p, end, result);
  }

  // WholePairs for lines ended by CR LF (crlf) or LF. Each line is known to
  // end in the one form, so the next line starts at a fixed distance from
  // the end of this one: the test of the form only leaves the loop, and
  // reading runs on without waiting for it.
  template <bool crlf>
  bool PairsEndedBy(const char* p, const char* const end, DxfRead* result) {
    constexpr int kEnd = crlf ? 2 : 1;  // bytes of a line end
    // A line end of the form at q (q[1] may be the NUL after the chunk).
    const auto ends_at = [](const char* q) {
      if constexpr (crlf) {
        return q[0] == '\r' && q[1] == '\n';
      } else {
        return q[0] == '\n';
      }
    };
    const auto view = [](const char* from, const char* to) {
      const size_t length = static_cast<size_t>(to - from);
      return std::string_view(from, length < kLineSize - 1 ? length : kLineSize - 1);
    };
    bool ended = false;
    while (end - p >= 6) {
      if (!ends_at(p + 3)) break;
      const int code = DxfThreeDigitCode(static_cast<unsigned char>(p[0]),
                                         static_cast<unsigned char>(p[1]),
                                         static_cast<unsigned char>(p[2]));
      if (code < 0) break;
      const char* const value = p + 3 + kEnd;
      const char* stop;
      if (code == 0) {
        stop = DxfFindLineEnd(value, end);
        if (stop == end || !ends_at(stop)) break;
        if (!Finish()) {
          *result = status_;
          ended = true;
          break;
        }
        const std::string_view name = view(value, stop);
        if (is_word(name, "eof")) {
          *result = DxfRead::Read;
          ended = true;
          break;
        }
        record_.Start(kind_of(name));
      } else {
        const Use use = use_of(record_.kind, code);
        if (use == Use::Real) {
          double number;
          stop = DxfPlainRealLine(value, end, &number);
          if (!stop || !ends_at(stop)) break;
          // A plain decimal is always finite.
          if (!TakeNumber(code, number)) {
            *result = status_;
            ended = true;
            break;
          }
        } else {
          stop = DxfFindLineEnd(value, end);
          if (stop == end || !ends_at(stop)) break;
          if (use == Use::Text) Take(code, view(value, stop));
        }
      }
      p = stop + kEnd;
    }
    // Every pair taken ended in a whole line end within the chunk.
    in_.TakeTo(p);
    return ended;
  }

  // One pair of any form, or a line that is no code; true when the run
  // ended, with *result set.
  bool Pair(DxfRead* result) {
    const auto end_of_file = [&](int r) {
      *result = r < 0 ? DxfRead::ReadError : DxfRead::Read;
      return true;
    };
    int code;
    int r = in_.NextCode(&code);
    if (r <= 0) return end_of_file(r);
    if (code == 0) {
      if (!Finish()) {
        *result = status_;
        return true;
      }
      r = in_.Next();
      if (r <= 0) return end_of_file(r);
      const std::string_view name = in_.line();
      if (is_word(name, "eof")) return end_of_file(0);
      record_.Start(kind_of(name));
      return false;
    }
    if (code == kNoGroupCode) {
      // A line "EOF" out of step ends the file; any other line that is no
      // code is passed over alone, so the pairs fall in step again.
      return is_word(in_.line(), "eof") && end_of_file(0);
    }
    const Use use = use_of(record_.kind, code);
    if (use == Use::Real) {
      // Numbers are read straight from the file where they are plain.
      double number;
      if (in_.NextPlainReal(&number)) {
        // A plain decimal is always finite.
        if (TakeNumber(code, number)) return false;
        *result = status_;
        return true;
      }
    }
    r = use == Use::None ? in_.Skip() : in_.Next();
    if (r <= 0) return end_of_file(r);
    if (use == Use::Real) {
      if (!TakeReal(code, parse_real(in_.line()))) {
        *result = status_;
        return true;
      }
    } else if (use == Use::Text) {
      Take(code, in_.line());
    }
    return false;
  }

  bool Fail(DxfRead why) {
    status_ = why;
    return false;
  }

  // Within the bounds of what one file may hold.
  bool Held() {
    const uint64_t allowed = limits_.held_floor + limits_.held_per_file_byte * in_.consumed();
    const uint64_t held = out_->held() + kCoreBytesPerCommand * out_->size() + layer_bytes_ +
                          record_.vertices.capacity() * sizeof(Vertex);
    if (held > allowed) return Fail(DxfRead::TooLarge);
    return true;
  }

  // A value of a code the record takes as text or an integer.
  void Take(int code, std::string_view value) {
    Record& v = record_;
    if (v.kind == Kind::Layer) {
      if (code == 2) v.layer_name.assign(value.substr(0, kNameKeep));
      if (code == 6) v.layer_line_type.assign(value.substr(0, kNameKeep));
      if (code == 62) v.layer_aci = parse_int(value);
      return;
    }
    switch (code) {
      case 8: LookupLayer(value); break;
      case 6: v.line_type = LineTypeNumber(value); break;
      case 62: v.colour = ColourForAci(parse_int(value)); break;
      case 70: v.flags = parse_int(value); break;
      default: break;
    }
  }

  // A real number of a code the record takes; one that is not finite drops
  // the record.
  bool TakeReal(int code, double value) {
    if (!std::isfinite(value)) record_.bad = true;
    return TakeNumber(code, value);
  }
  // The same for a value known to be finite.
  bool TakeNumber(int code, double value) {
    Record& v = record_;
    switch (code) {
      case 10: v.x1 = value; break;
      case 20:
        v.y1 = value;
        if (v.kind == Kind::LwPolyline) {
          if (v.vertices.size() > static_cast<size_t>(limits_.commands))
            return Fail(DxfRead::TooManyElements);
          v.vertices.push_back({v.x1, v.y1, v.line_type, v.colour});
          return Held();
        }
        break;
      case 30: v.z1 = value; break;
      case 11: v.x2 = value; break;
      case 21:
        v.y2 = value;
        if (v.kind == Kind::Ellipse) {
          v.major = std::sqrt(std::fabs(v.x2 * v.x2 + v.y2 * v.y2));
          v.rotation = bxratan(v.x2, v.y2);
        }
        break;
      case 38: v.elevation = value; break;
      case 40:
        if (v.kind == Kind::Ellipse)
          v.minor = value * v.major;
        else
          v.r = value;
        break;
      case 41: v.start = value * 180.0 / kPi; break;
      case 42: v.end = value * 180.0 / kPi; break;
      case 50: v.a1 = value; break;
      case 51: v.a2 = value; break;
      case 210: v.nx = value; break;
      case 220: v.ny = value; break;
      case 230: v.nz = value; break;
      default: break;
    }
    return true;
  }

  // Entities mostly name the layer and line type of the entity before, so
  // the last name of each is kept with its answer.
  void LookupLayer(std::string_view name) {
    name = name.substr(0, kNameKeep);
    if (!last_layer_known_ || !same_name(name, last_layer_)) {
      auto it = layers_.find(name);
      last_layer_found_ = it != layers_.end();
      if (last_layer_found_) last_layer_attributes_ = it->second;
      last_layer_.assign(name);
      last_layer_known_ = true;
    }
    if (!last_layer_found_) return;
    record_.line_type = last_layer_attributes_.line_type;
    record_.colour = last_layer_attributes_.colour;
  }

  int LineTypeNumber(std::string_view name) {
    if (!last_line_type_known_ || !same_name(name, last_line_type_)) {
      last_line_type_number_ = DxfLineTypeNumber(Text(name).c_str());
      last_line_type_.assign(name);
      last_line_type_known_ = true;
    }
    return last_line_type_number_;
  }

  // Appends one command: type, line type, colour, the rotation of an
  // ellipse, and the operands.
  bool Emit(int type, int line_type, int colour, const double* rotation,
            std::initializer_list<double> operands) {
    if (out_->size() >= limits_.commands) return Fail(DxfRead::TooManyElements);
    BxrPrgElementRecord r{type, line_type, colour, 0, rotation ? *rotation : 0.0, {}};
    std::copy(operands.begin(), operands.end(), r.operands);
    out_->Append(r);
    return Held();
  }

  bool Segment(int line_type, int colour, const Plane& p, double x1, double y1, double x2,
               double y2) {
    double wx1, wy1, wx2, wy2;
    to_world(p, x1, y1, record_.elevation, &wx1, &wy1);
    to_world(p, x2, y2, record_.elevation, &wx2, &wy2);
    return Emit(BXR_PRG_LINE, line_type, colour, nullptr, {wx1, wy1, wx2, wy2});
  }

  // Ends the record being read: its program lines, or its layer.
  bool Finish() {
    Record& v = record_;
    const Kind kind = v.kind;
    v.kind = Kind::None;
    if (kind == Kind::None) return true;
    if (kind == Kind::Layer) {
      if (++layer_records_ > limits_.layers) return Fail(DxfRead::TooManyLayers);
      // The first record of a name answers for it.
      const auto [it, added] = layers_.try_emplace(
          v.layer_name, LayerAttributes{DxfLineTypeNumber(v.layer_line_type.c_str()),
                                        ColourForAci(v.layer_aci)});
      (void)it;
      if (added) {
        layer_bytes_ += v.layer_name.size() + sizeof(LayerAttributes) + 4 * sizeof(void*);
        last_layer_known_ = false;  // the name may now be found
      }
      return Held();
    }
    // Finite values can still give an axis or angle beyond the range.
    if (kind == Kind::Ellipse)
      for (double x : {v.major, v.minor, v.start, v.end})
        if (!std::isfinite(x)) v.bad = true;
    const Plane plane = plane_of(v.nx, v.ny, v.nz);
    if (v.bad) return true;
    const int lt = v.line_type, c = v.colour;
    switch (kind) {
      case Kind::Line:
        return Emit(BXR_PRG_LINE, lt, c, nullptr, {v.x1, v.y1, v.x2, v.y2});
      case Kind::Point:
        return Emit(BXR_PRG_POINT, lt, c, nullptr, {v.x1, v.y1});
      case Kind::Circle: {
        double cx, cy;
        to_world(plane, v.x1, v.y1, v.z1, &cx, &cy);
        return Emit(BXR_PRG_CIRCLE, lt, c, nullptr, {cx, cy, v.r});
      }
      case Kind::Arc: {
        double cx, cy;
        to_world(plane, v.x1, v.y1, v.z1, &cx, &cy);
        double a1 = v.a1, a2 = v.a2;
        if (!plane.world) {
          // Turning about a normal that points down runs clockwise in the
          // world, so the world's arc runs from the end to the start.
          a1 = world_angle(plane, plane.flipped ? v.a2 : v.a1);
          a2 = world_angle(plane, plane.flipped ? v.a1 : v.a2);
        }
        return Emit(BXR_PRG_ARC, lt, c, nullptr, {cx, cy, v.r, a1, a2});
      }
      case Kind::LwPolyline: {
        const std::vector<Vertex>& p = v.vertices;
        for (size_t i = 1; i < p.size(); ++i)
          if (!Segment(p[i].line_type, p[i].colour, plane, p[i - 1].x, p[i - 1].y, p[i].x,
                       p[i].y))
            return false;
        if ((v.flags & 1) && !p.empty())
          return Segment(lt, c, plane, p.back().x, p.back().y, p.front().x, p.front().y);
        return true;
      }
      case Kind::Ellipse: {
        if (v.start == 0.0 && v.end == 360.0)
          return Emit(BXR_PRG_ELLIPSE, lt, c, &v.rotation, {v.x1, v.y1, v.major, v.minor});
        // The centre and the axis stand in world coordinates; a normal that
        // points down turns the parameters the other way.
        double from = v.start, to = v.end;
        if (plane.flipped) {
          from = 0.0 - v.end;
          to = 0.0 - v.start;
        }
        const double s = from * kPi / 180.0, e = to * kPi / 180.0;
        const double start = bxratan(v.major * std::cos(s), v.minor * std::sin(s));
        const double end = bxratan(v.major * std::cos(e), v.minor * std::sin(e));
        return Emit(BXR_PRG_ELLARC, lt, c, &v.rotation,
                    {v.x1, v.y1, v.major, v.minor, start, end});
      }
      default:
        return true;
    }
  }

  DxfLineReader in_;
  DxfProgram* out_;
  const DxfLimits limits_;
  Record record_;
  DxfRead status_ = DxfRead::Read;
  // LAYER records of this file by name.
  std::unordered_map<std::string, LayerAttributes, NameHash, std::equal_to<>> layers_;
  int layer_records_ = 0;
  uint64_t layer_bytes_ = 0;
  // The last layer name looked up and what it gave.
  std::string last_layer_;
  bool last_layer_known_ = false, last_layer_found_ = false;
  LayerAttributes last_layer_attributes_{};
  // The last line type name read and its number.
  std::string last_line_type_;
  bool last_line_type_known_ = false;
  int last_line_type_number_ = 0;
};

}  // namespace

DxfRead ParseDxf(FILE* file, DxfProgram* program, const DxfLimits& limits) {
  if (!file || !program) return DxfRead::ReadError;
  // Room for the commands the rest of the file is likely to give, when its
  // size can be known: even short entities take this many bytes a command.
  constexpr int64_t kFileBytesPerCommand = 32;
  const int64_t at = kr_ftell64(file);
  if (at >= 0 && kr_fseek64(file, 0, SEEK_END) == 0) {
    const int64_t end = kr_ftell64(file);
    if (kr_fseek64(file, at, SEEK_SET) != 0) return DxfRead::ReadError;
    if (end > at)
      program->Reserve(static_cast<int>(
          std::min<int64_t>((end - at) / kFileBytesPerCommand, limits.commands)));
  }
  Parser parser(file, program, limits);
  return parser.Run();
}

}  // namespace krdxf

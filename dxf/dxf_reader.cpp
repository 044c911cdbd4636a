// The record readers of the DXF reader: each reads the group codes of one
// record up to its code 0 and turns it into program lines.
#include "dxf_reader.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "bxrstr.h"
#include "dxf_settings.h"
#include "geometry/bxrgeom.h"
#include "kr_port.h"
#include "programs/bxrprg.h"

namespace krdxf {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr size_t kProgramLineSize = 16384;

enum class Kind { Line, Layer, LwPolyline, Point, Circle, Arc, Ellipse };

struct RecordName {
  const char* word;
  Kind kind;
};
constexpr RecordName kRecordNames[] = {
    {"line", Kind::Line},   {"layer", Kind::Layer},   {"lwpolyline", Kind::LwPolyline},
    {"point", Kind::Point}, {"circle", Kind::Circle}, {"arc", Kind::Arc},
    {"ellipse", Kind::Ellipse},
};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_word(const char* line, const char* word) {
  for (; *line && *word; ++line, ++word)
    if (lower(*line) != *word) return false;
  return *line == *word;
}

// An integer value as the C library's decimal conversion reads it, held
// within the int range.
int parse_int(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  long long v = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    v = v * 10 + (*text - '0');
    if (v > INT_MAX) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Result of a record reader.
enum class Record { Complete, Dropped, EofLine, ReadError };

// The attributes and values of the record being read.
struct Values {
  int line_type = 0;
  int colour = 15;
  bool bad = false;  // a value that gave no finite number: the record is dropped
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // 10 20 11 21
  double r = 0, a1 = 0, a2 = 0;            // 40 50 51
  double major = 0, minor = 0, rotation = 0, start = 0, end = 0;  // ellipse
  int flags = 0;                                                  // 70
  // LWPOLYLINE
  bool have_vertex = false;
  double first_x = 0, first_y = 0, last_x = 0, last_y = 0;
  // LAYER
  DxfLayerRecord layer{};
};

class Parser {
 public:
  Parser(FILE* file, std::vector<DxfCommand>* commands) : in_(file), out_(commands) {}

  int Run() {
    for (;;) {
      const int r = in_.Next();
      if (r < 0) return 0;
      if (r == 0) return 1;
      const char* line = in_.line();
      if (is_word(line, "eof")) return 1;
      for (const RecordName& name : kRecordNames) {
        if (!is_word(line, name.word)) continue;
        const Record result = ReadRecord(name.kind);
        if (result == Record::ReadError) return 0;
        if (result == Record::EofLine) return 1;
        break;
      }
    }
  }

 private:
  // The codes a record of this kind takes with their values.
  static bool Takes(Kind kind, int code) {
    if (kind == Kind::Layer) return code == 2 || code == 6 || code == 62;
    if (code == 8 || code == 6 || code == 62) return true;
    switch (kind) {
      case Kind::Line: return code == 10 || code == 20 || code == 11 || code == 21;
      case Kind::Point: return code == 10 || code == 20;
      case Kind::Circle: return code == 10 || code == 20 || code == 40;
      case Kind::Arc: return code == 10 || code == 20 || code == 40 || code == 50 || code == 51;
      case Kind::LwPolyline: return code == 90 || code == 70 || code == 10 || code == 20;
      case Kind::Ellipse:
        return code == 10 || code == 20 || code == 11 || code == 21 || code == 40 ||
               code == 41 || code == 42;
      default: return false;
    }
  }

  static int CodeOf(Kind kind, const char* line) {
    static const int kCodes[] = {2, 6, 8, 10, 11, 20, 21, 40, 41, 42, 50, 51, 62, 70, 90};
    for (int code : kCodes)
      if (Takes(kind, code) && IsDxfGroupCode(line, code)) return code;
    return -1;
  }

  Record ReadRecord(Kind kind) {
    Values v;
    pending_.clear();
    for (int examined = 0; examined < kRecordLines; ++examined) {
      int r = in_.Next();
      if (r < 0) return Record::ReadError;
      if (r == 0) return Record::Dropped;
      const char* line = in_.line();
      if (is_word(line, "eof")) return Record::EofLine;
      if (IsDxfGroupCode(line, 0)) {
        Finish(kind, v);
        return Record::Complete;
      }
      const int code = CodeOf(kind, line);
      if (code < 0) continue;
      r = in_.Next();
      if (r < 0) return Record::ReadError;
      if (r == 0) return Record::Dropped;
      Take(kind, code, in_.line(), v);
    }
    return Record::Dropped;
  }

  static double Real(const char* text, Values& v) {
    const double value = kr_parse_decimal(text, nullptr);
    if (!std::isfinite(value)) v.bad = true;
    return value;
  }

  void Take(Kind kind, int code, const char* value, Values& v) {
    if (kind == Kind::Layer) {
      if (code == 2) bxr_strncpy(v.layer.name, value, kLayerNameSize);
      if (code == 6) bxr_strncpy(v.layer.lineType, value, kLayerNameSize);
      if (code == 62) v.layer.aci = parse_int(value);
      return;
    }
    switch (code) {
      case 8: LookupLayer(value, v); break;
      case 6: v.line_type = DxfLineTypeNumber(value); break;
      case 62: v.colour = ColourForAci(parse_int(value)); break;
      case 10: v.x1 = Real(value, v); break;
      case 20:
        v.y1 = Real(value, v);
        if (kind == Kind::LwPolyline) Vertex(v);
        break;
      case 11: v.x2 = Real(value, v); break;
      case 21:
        v.y2 = Real(value, v);
        if (kind == Kind::Ellipse) {
          v.major = std::sqrt(std::fabs(v.x2 * v.x2 + v.y2 * v.y2));
          v.rotation = bxratan(v.x2, v.y2);
        }
        break;
      case 40:
        if (kind == Kind::Ellipse)
          v.minor = Real(value, v) * v.major;
        else
          v.r = Real(value, v);
        break;
      case 41: v.start = Real(value, v) * 180.0 / kPi; break;
      case 42: v.end = Real(value, v) * 180.0 / kPi; break;
      case 50: v.a1 = Real(value, v); break;
      case 51: v.a2 = Real(value, v); break;
      case 70: v.flags = parse_int(value); break;
      default: break;  // 90: the vertex count is not needed
    }
  }

  void LookupLayer(const char* name, Values& v) {
    char key[kLayerNameSize];
    bxr_strncpy(key, name, kLayerNameSize);
    for (const DxfLayerRecord& layer : layers_) {
      if (std::strcmp(layer.name, key) != 0) continue;
      v.line_type = DxfLineTypeNumber(layer.lineType);
      v.colour = ColourForAci(layer.aci);
      return;
    }
  }

  void Vertex(Values& v) {
    if (!v.have_vertex) {
      v.have_vertex = true;
      v.first_x = v.last_x = v.x1;
      v.first_y = v.last_y = v.y1;
      return;
    }
    Segment(v, v.last_x, v.last_y, v.x1, v.y1);
    v.last_x = v.x1;
    v.last_y = v.y1;
  }

  void Segment(const Values& v, double x1, double y1, double x2, double y2) {
    Emit(BXR_PRG_LINE, "%d,%d,%d,%d,%d,%d,%f,%f,%f,%f,,", v.line_type, v.colour, 0, 0, x1, y1,
         x2, y2);
  }

  // Formats one program line into the record's pending lines; the line
  // number is the count of commands before it.
  template <typename... Args>
  void Emit(int type, const char* format, Args... args) {
    char text[kProgramLineSize];
    const int number = static_cast<int>(out_->size() + pending_.size());
    std::snprintf(text, sizeof text, format, number, type, args...);
    pending_.push_back({type, text});
  }

  void Finish(Kind kind, Values& v) {
    const int lt = v.line_type, c = v.colour;
    switch (kind) {
      case Kind::Layer:
        layers_.push_back(v.layer);
        return;
      case Kind::Line:
        Emit(BXR_PRG_LINE, "%d,%d,%d,%d,%d,%d,%f,%f,%f,%f,,", lt, c, 0, 0, v.x1, v.y1, v.x2,
             v.y2);
        break;
      case Kind::Point:
        Emit(BXR_PRG_POINT, "%d,%d,%d,%d,%d,%d,%f,%f,,,,", lt, c, 0, 0, v.x1, v.y1);
        break;
      case Kind::Circle:
        Emit(BXR_PRG_CIRCLE, "%d,%d,%d,%d,%d,%d,%f,%f,%f,,,", lt, c, 0, 0, v.x1, v.y1, v.r);
        break;
      case Kind::Arc:
        Emit(BXR_PRG_ARC, "%d,%d,%d,%d,%d,%d,%f,%f,%f,%f,%f,", lt, c, 0, 0, v.x1, v.y1, v.r,
             v.a1, v.a2);
        break;
      case Kind::LwPolyline:
        if ((v.flags & 1) && v.have_vertex)
          Emit(BXR_PRG_LINE, "%d,%d,%d,%d,%d,%d,%f,%f,%f,%f,,", lt, c, 0, 0, v.last_x, v.last_y,
               v.first_x, v.first_y);
        break;
      case Kind::Ellipse:
        // Finite values can still give an axis or angle beyond the range.
        for (double x : {v.major, v.minor, v.start, v.end})
          if (!std::isfinite(x)) v.bad = true;
        if (v.start == 0.0 && v.end == 360.0) {
          Emit(BXR_PRG_ELLIPSE, "%d,%d,%d,%d,%f,%d,%f,%f,%f,%f,,", lt, c, v.rotation, 0, v.x1,
               v.y1, v.major, v.minor);
        } else {
          const double s = v.start * kPi / 180.0, e = v.end * kPi / 180.0;
          const double start = bxratan(v.major * std::cos(s), v.minor * std::sin(s));
          const double end = bxratan(v.major * std::cos(e), v.minor * std::sin(e));
          Emit(BXR_PRG_ELLARC, "%d,%d,%d,%d,%f,%d,%f,%f,%f,%f,%f,%f", lt, c, v.rotation, 0,
               v.x1, v.y1, v.major, v.minor, start, end);
        }
        break;
    }
    if (v.bad) {
      pending_.clear();
      return;
    }
    out_->insert(out_->end(), pending_.begin(), pending_.end());
    pending_.clear();
  }

  DxfLineReader in_;
  std::vector<DxfCommand>* out_;
  std::vector<DxfCommand> pending_;      // lines of the record being read
  std::vector<DxfLayerRecord> layers_;   // LAYER records of this file
};

}  // namespace

int ParseDxf(FILE* file, std::vector<DxfCommand>* commands) {
  if (!file || !commands) return 0;
  Parser parser(file, commands);
  return parser.Run();
}

}  // namespace krdxf

// A canvas that records what the element renderer draws, a render host with
// settable answers, and an element store of its own for a test.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "bxrbase/facade.h"
#include "draw_canvas.h"
#include "element_renderer.h"

namespace drawtest {

struct Op {
  enum Kind { kFill, kPen, kEndPen, kXor, kPolyline, kArc, kText, kFont, kEndFont };
  Op(Kind k) : kind(k) {}
  Kind kind;
  int colour = 0;
  krdraw::PenStyle style = krdraw::PenStyle::Solid;
  bool xor_on = false;
  std::vector<krdraw::LPoint> points;  // polyline points; arc box and start, end
  std::string text;
  int height = 0, weight = 0;
};

// A canvas of w x h pixels, two logical units a pixel, its origin at the
// centre as the view's device context places it.
class RecordingCanvas : public krdraw::Canvas {
 public:
  RecordingCanvas(int w = 400, int h = 300) : w_(w), h_(h) {}
  krdraw::LRect Bounds() override {
    const krdraw::LPoint a = ToLogical(0, 0), b = ToLogical(w_, h_);
    return {a.x, a.y, b.x, b.y};
  }
  krdraw::LPoint ToLogical(int px, int py) override {
    return {(px - (w_ + 2) / 2) * 2, ((h_ + 2) / 2 - py) * 2};
  }
  void FillBackground() override { ops.push_back({Op::kFill}); }
  void BeginPen(int colour, krdraw::PenStyle style) override {
    Op op{Op::kPen};
    op.colour = colour;
    op.style = style;
    ops.push_back(op);
    pen_ = colour;
  }
  void EndPen() override { ops.push_back({Op::kEndPen}); }
  void SetXor(bool on) override {
    Op op{Op::kXor};
    op.xor_on = on;
    ops.push_back(op);
  }
  void Polyline(const krdraw::LPoint* p, int n) override {
    Op op{Op::kPolyline};
    op.colour = pen_;
    op.points.assign(p, p + n);
    ops.push_back(op);
  }
  void Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye) override {
    Op op{Op::kArc};
    op.colour = pen_;
    op.points = {{l, t}, {r, b}, {xs, ys}, {xe, ye}};
    ops.push_back(op);
  }
  void Text(int x, int y, const char* text, int colour) override {
    Op op{Op::kText};
    op.colour = colour;
    op.points = {{x, y}};
    op.text = text;
    ops.push_back(op);
  }
  bool BeginFont(int height, int weight) override {
    Op op{Op::kFont};
    op.height = height;
    op.weight = weight;
    ops.push_back(op);
    return true;
  }
  void EndFont() override { ops.push_back({Op::kEndFont}); }

  // The drawing operations (polylines, arcs, texts) of one kind or all.
  std::vector<Op> Drawn() const {
    std::vector<Op> out;
    for (const Op& op : ops)
      if (op.kind == Op::kPolyline || op.kind == Op::kArc || op.kind == Op::kText)
        out.push_back(op);
    return out;
  }
  int Count(Op::Kind kind) const {
    int n = 0;
    for (const Op& op : ops) n += op.kind == kind;
    return n;
  }

  std::vector<Op> ops;

 private:
  int w_, h_;
  int pen_ = -1;
};

class FakeHost : public krdraw::RenderHost {
 public:
  int CadColourOfLineType(int line_type) override {
    return line_type >= 0 && line_type < 8 ? cad[line_type] : 0;
  }
  bool IsMainView() override { return main_view; }
  int AttentionDataBase() override { return 0; }
  int ShowMessage(const char* text, int flag) override {
    messages.push_back(text ? text : "<null>");
    flags.push_back(flag);
    return 1;
  }
  void FormatValue(int id, double value, char* out, int size) override {
    if (format) {
      format(id, value, out, size);
      return;
    }
    std::snprintf(out, static_cast<size_t>(size), "s%d=%.2f", id, value);
  }

  int cad[8] = {};
  bool main_view = false;
  std::vector<std::string> messages;
  std::vector<int> flags;
  void (*format)(int, double, char*, int) = nullptr;
};

// A current data context with an empty drawing of its own for one test.
struct Drawing {
  Drawing() {
    bxr_currentdb_ini(1);
    ok = bxr_NewDrawView(0x77) == 1;
  }
  ~Drawing() { bxr_currentdb_free(); }
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;
  bool ok = false;
};

}  // namespace drawtest

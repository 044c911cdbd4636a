// The element renderer: draws the core's current element store onto a
// canvas through the view transform (full and partial redraws with the show
// chain), the colour an element gets, the XOR figures of rubber bands,
// measuring and origin markers, the measuring marks with their distance text
// and the attention messages of the part's variables.
#pragma once

#include <string>

#include "bxrbase/element_types.h"
#include "draw_canvas.h"
#include "bxrbase/geometry_records.h"
#include "view_transform.h"

namespace krdraw {

// Draw-function bits of a view.
enum DrawFunction {
  kFuncOrigin = 0x01,
  kFuncMeasure = 0x02,
  kFuncPan = 0x04,
  kFuncZoomRect = 0x08,
  kFuncRefit = 0x10,
  kFuncPrgStep = 0x20,
  kFuncColorByLineType = 0x40,
  kFuncSelRect = 0x80,
};

// Colour numbers the renderer uses.
enum FixedColour {
  kColourErase = 0,
  kColourCross = 6,
  kColourGuide = 7,
  kColourSelected = 12,
  kColourEndMark = 13,
  kColourBand = 13,
  kColourStartMark = 14,
  kColourOrigin = 15,
};

// What the renderer asks of the window it draws for.
class RenderHost {
 public:
  virtual ~RenderHost() = default;
  // The CAD colour of a line type (0: none).
  virtual int CadColourOfLineType(int line_type) = 0;
  // True for the browser's main draw view, the only one with attention
  // messages.
  virtual bool IsMainView() = 0;
  // The data base whose attention messages are drawn (0: the default one).
  virtual int AttentionDataBase() = 0;
  // Paints the view's message line (text null: what it shows by itself).
  virtual int ShowMessage(const char* text, int flag) = 0;
  // Formats resource string `id` with one double into out (size bytes).
  virtual void FormatValue(int id, double value, char* out, int size) = 0;
};

// What the full redraw reads of the view.
struct ViewLook {
  int bits = 0;
  int attr_highlight = 0;
  int attr_code = 0;
};

// The colour of element i in a full redraw (the later rule wins): its own
// colour; with colour by line type the line type's CAD colour unless 0; with
// the attribute highlight on and its common attribute code equal to the
// view's, 12; selected (status 1), 12.
int ElementColour(RenderHost& host, const ViewLook& look, int i, int line_type);
// The colour of an element of line type `line_type` and colour `colour`:
// the CAD colour of the line type when colouring by line type is on and that
// colour is above 0, else `colour`.
int ColourByLineType(int bits, int cad_colour, int colour);

// Full redraw: background, centre cross, origin marker, every element that
// meets the visible rectangle (linked into the show chain; the others get
// -1), attention messages, message line and measuring marks. 1 when
// elements were drawn, 0 for an empty store.
int DrawAllElements(Canvas& canvas, RenderHost& host, const bxrShowDrawInfo& info,
                    const ViewLook& look);

// Draws elements from .. to - 1 over the canvas (the range is kept inside
// the store). Mode -1 erases them in colour 0; mode 1 erases, then draws;
// others draw in their own colour or 12 when selected. The show chain is
// not touched. 1 when elements were drawn.
int DrawPartialElements(Canvas& canvas, RenderHost& host, const bxrShowDrawInfo& info, int from,
                        int to, int mode);

// XOR figures.
void DrawXorRect(Canvas& canvas, int px1, int py1, int px2, int py2);  // corners in pixels
void DrawXorMarker(Canvas& canvas, int x, int y, int colour);
void DrawXorGuideLine(Canvas& canvas, bool horizontal, int at);
// The origin marker of the current element store.
void DrawOriginMarker(Canvas& canvas, const bxrShowDrawInfo& info);

// Measuring marks: 1 start, 2 end with the distance text, 3 the marks of
// the current measuring status (or the message line alone).
void ShowDistMarks(Canvas& canvas, RenderHost& host, const bxrShowDrawInfo& info, int mode);
// The distance text: strings 1 to 4 each formatted with dx, dy, the
// distance and the angle, joined by blanks, at most 1023 bytes (never a
// double-byte character cut in half).
std::string DistanceText(RenderHost& host, double dx, double dy, double distance, double angle);

// Attention messages of the variables, from (x, y) downwards, in the main
// view only.
void DrawAttentionMsgs(Canvas& canvas, RenderHost& host, int x, int y);

// Resource strings of the distance text.
constexpr int kDistanceStrings[4] = {1, 2, 3, 4};
// Attention messages: font height and weight, line spacing.
constexpr int kAttentionHeight = 46;
constexpr int kAttentionWeight = 700;
constexpr int kAttentionSpacing = 51;

}  // namespace krdraw

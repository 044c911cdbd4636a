// Capture of marked Halvex elements as the drawing program of a new view of
// the current part: one program line per line, point, circle, arc, ellipse
// and elliptic arc, coordinates relative to an origin and extended by the
// formulas that the parameter editor stored on the elements.
#pragma once

#include <string>

#include "hvhost_records.h"
#include "placement_context.h"

namespace hvparts {

// The formula text of a coordinate is read whole (at most this many
// characters) and converted by the core into a buffer of its maximum.
constexpr int kFormulaReadSize = 1024;
constexpr int kFormulaConvertedSize = 2050;

// Program colour and line type of a host colour and host line type.
int ProgramColor(int host_color);
int ProgramLineType(int host_line_type);
// An arc's direction (cosine, sine) as degrees in (-180, 180].
double DirectionDegrees(double c, double s);
// The axis angle of an ellipse seen from its centre, in [0, 360).
double AxisDegrees(double dx, double dy);

// The program line of one host element with line number n, and its command
// type; an empty line for elements that are not captured.
std::string CaptureLine(hvhost::Element element, const hvhost::HostElementRecord& r, int n,
                        double ox, double oy, int* command_type);

// Captures the marked elements into a new view; the number of marked
// elements, 0 when the list can't be opened.
int CaptureMarkedElements(int mark_list, double ox, double oy);

// The capture step of the get-CAD-data window's result 4: selection, the
// origin, the capture.
void CaptureStep(PlacementContext* ctx);

}  // namespace hvparts

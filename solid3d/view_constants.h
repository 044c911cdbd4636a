// The colours and the trihedron corner of the 3D view by name. Their stored
// numbers follow an older numbering of Open CASCADE's enumerations; they are
// pinned here to the names they stood for, so the view keeps its look
// whatever the library's own numbering.
#pragma once

#include <Aspect_TypeOfTriedronPosition.hxx>
#include <Quantity_NameOfColor.hxx>

namespace kr3d::colors {

constexpr Quantity_NameOfColor kSolid = Quantity_NOC_SKYBLUE;        // 450: displayed shapes
constexpr Quantity_NameOfColor kHighlight = Quantity_NOC_YELLOW;     // 510: picked edges
constexpr Quantity_NameOfColor kVertexPair = Quantity_NOC_GREEN;     // 229: first vertex; trihedron
constexpr Quantity_NameOfColor kViewerBack = Quantity_NOC_GRAY30;    // 158: the viewer's background
constexpr Quantity_NameOfColor kWindowBack = Quantity_NOC_SLATEBLUE2;  // 457: the window's background
constexpr Quantity_NameOfColor kWindowFirst = Quantity_NOC_MATRAGRAY;  // 2: the window as created
constexpr Quantity_NameOfColor kViewBack = Quantity_NOC_BLACK;       // 0: the view's background

// Position 2 of the older numbering: the upper left corner.
constexpr Aspect_TypeOfTriedronPosition kTrihedronCorner = Aspect_TOTP_LEFT_UPPER;

}  // namespace kr3d::colors

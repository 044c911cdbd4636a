// Element type codes of the element store: each element carries the type of
// the drawing command that produced it. Writers, viewers and CAD plug-ins
// switch on these; the values are the ones stored and passed across modules.
#pragma once

enum {
  BXR_ELE_LINE = 1,
  BXR_ELE_POINT = 2,
  BXR_ELE_CIRCLE = 3,
  BXR_ELE_ARC = 4,
  BXR_ELE_TEXT = 5,
  BXR_ELE_ELLIPSE = 11,
  BXR_ELE_ELLARC = 12,
};

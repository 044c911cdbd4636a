// The angle constant of the solid builders (the drawing programs give their
// angles in degrees; the modelling kernel takes radians).
#pragma once

namespace kr3d {

inline constexpr double kPi = 3.141592653589793;

}  // namespace kr3d

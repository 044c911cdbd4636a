// Length comparisons with the 1e-5 tolerance as the intersection sources
// use them: equality and "v lies between a and b".
#pragma once

#include "geometry/bxrgeom.h"

namespace bxr::isect {

inline bool eq(double a, double b) { return bxrIsequalofLen(a, b) != 0; }
inline bool in_range(double a, double b, double v) { return BxrIsinLenlimit(a, b, v) != 0; }

}  // namespace bxr::isect

// The circle constant the parts command's geometry turns angles with.
#pragma once

namespace hvparts {

constexpr double kPi = 3.14159265358979323846;

}  // namespace hvparts

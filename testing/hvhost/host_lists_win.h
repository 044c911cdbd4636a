// The host's list boxes of colours (kind 0), line types (1), widths (2),
// layer blocks (6) and layers (7): combo boxes of the global class
// "HVBLIST" that fill themselves by the kind given as their window text.
#pragma once

namespace hvsim {

void RegisterHostListClass();

}  // namespace hvsim

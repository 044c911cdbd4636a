// Without a host platform there is no transport until a test installs one.
#include "hvhost_call.h"

namespace hvhost {
const Transport* PlatformTransport() { return nullptr; }
}  // namespace hvhost

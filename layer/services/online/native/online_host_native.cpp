// The online client has no transport natively: the portable logic is driven
// by the hosts that tests install.
#include "../online_host.h"

namespace krlayer {

void PlatformOnlineHost(OnlineHost* host) { *host = OnlineHost(); }

}  // namespace krlayer

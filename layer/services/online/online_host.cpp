// The online client's host: filled once from the platform, replaceable by tests.
#include "online_host.h"

namespace krlayer {

namespace {
OnlineHost make_platform_host() {
  OnlineHost host;
  PlatformOnlineHost(&host);
  return host;
}
}  // namespace

OnlineHost& Host() {
  static OnlineHost host = make_platform_host();
  return host;
}

void ResetHost() { Host() = make_platform_host(); }

}  // namespace krlayer

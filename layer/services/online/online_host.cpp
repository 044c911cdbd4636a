// The online client's host: filled once from the platform, replaceable by tests.
#include "online_host.h"

#include "online_requests.h"

namespace krlayer {

namespace {
int single_maker_id_set() { return SingleMakerRecord().id.empty() ? 0 : 1; }

OnlineHost make_platform_host() {
  OnlineHost host;
  PlatformOnlineHost(&host);
  // The single-maker steps of the login are the online client's own.
  host.catalog.single_maker_mode_fetch_name = KRGetSpecifiedMakerNameFromServer;
  host.catalog.single_maker_id_set = single_maker_id_set;
  host.catalog.load_single_maker_no_logins = bxrLoadSpecifiedMakerNoLogins;
  return host;
}
}  // namespace

OnlineHost& Host() {
  static OnlineHost host = make_platform_host();
  return host;
}

void ResetHost() { Host() = make_platform_host(); }

}  // namespace krlayer

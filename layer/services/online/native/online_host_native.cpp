// The online client has no transport natively: the portable logic is driven
// by the hosts that tests install.
#include "../online_host.h"
#include "layer_utils.h"
#include "../online_requests.h"

namespace krlayer {

void PlatformOnlineHost(OnlineHost* host) {
  *host = OnlineHost();
  host->transport.url_encode = bxrUrlEncode;
  host->state.read_database_status = bxrReadDataBaseStatus;
  host->catalog.forget_last_catalog_list = bxrClearLastCatInfoBuf;
}

}  // namespace krlayer

// The download log: the report of a part handed to a CAD program while
// online, sent as one request on the login address.
#include "online_dllog.h"

#include <cstdlib>
#include <cstring>

#include "online_host.h"
#include "online_requests.h"
#include "online_session.h"

namespace krlayer {

namespace {

bool build(const DownloadReport& r, const std::string& options, char* buf, int size) {
  const OnlineSession& s = Session();
  if (!bxrMakeOnLineRequestURL(nullptr, s.user_id.c_str(), s.login_key, "WriteDLInfo", buf, size))
    return false;
  RequestParams p;
  p.Number("&CatID=", r.cat_id).Text("&MakerName=", r.maker_name.c_str());
  p.Text("&CatName=", r.cat_name.c_str()).Number("&PartsID=", r.parts_row_id);
  p.Text("&DL_PartsID=", r.parts_id.c_str(), kLongRequestSize).Text("&PartsName=", r.model_name.c_str());
  p.Text("&OptionData=", options.c_str());
  const size_t used = std::strlen(buf);
  if (!p.ok() || used + p.text().size() >= static_cast<size_t>(size)) {
    std::memset(buf, 0, static_cast<size_t>(size));
    return false;
  }
  std::memcpy(buf + used, p.text().data(), p.text().size());
  return true;
}

}  // namespace

bool BuildDownloadReport(const DownloadReport& report, char* buf, int size) {
  if (!buf || size <= 0) return false;
  std::memset(buf, 0, static_cast<size_t>(size));
  // A report that does not fit goes without its option data rather than cut
  // through a value.
  return build(report, report.options, buf, size) || build(report, "", buf, size);
}

int SendDownloadReport(int report_flag, const DownloadReport& report) {
  const OnlineSession& s = Session();
  if (!report_flag || !s.download_report || !s.online) return 0;
  if (report.parts_id.empty() || report.model_name.empty()) return 0;
  char request[kLongRequestSize];
  if (!BuildDownloadReport(report, request, sizeof request)) return 0;
  OnlineHost& h = Host();
  int length = 0, status = 0;
  char* payload = h.transport.get_reply ? h.transport.get_reply(request, &length, 1, &status) : nullptr;
  if (h.windows.lock_windows) h.windows.lock_windows(1);
  if (!payload) return 0;
  std::free(payload);
  return 1;
}

}  // namespace krlayer

// Reply frame, payload assembly, reply pairs, request split, addresses and
// cookie texts of the online client.
#include "online_wire.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "kr_port.h"

namespace krlayer {

namespace {
constexpr size_t kMarkerLen = 8;     // "bxrikrok"
constexpr size_t kRefusedLen = 9;    // "bxrikrerr"
constexpr size_t kFrameHeader = 12;  // marker and length
constexpr size_t kReplyValueMax = 1023;

int lower(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }
}  // namespace

int ReplyStatusMessage(int status) {
  switch (status) {
    case kReplyStatusRefused: return 21;
    case kReplyStatusEmpty: return 22;
    case kReplyStatusNoMemory: return 23;
    default: return 24;
  }
}

uint32_t FramedPayload::Append(const char* bytes, size_t count) {
  if (!data || !bytes || held >= length) return 0;
  const size_t room = length - held;
  const size_t take = count < room ? count : room;
  std::memcpy(data + held, bytes, take);
  held += static_cast<uint32_t>(take);
  return static_cast<uint32_t>(take);
}

char* FramedPayload::Release() {
  char* out = data;
  data = nullptr;
  length = held = 0;
  return out;
}

void FramedPayload::Free() {
  std::free(data);
  data = nullptr;
  length = held = 0;
}

int ParseFrame(const char* chunk, size_t count, FramedPayload* out) {
  if (!out) return kReplyStatusNoMemory;
  out->Free();
  if (!chunk) return kReplyStatusNoFrame;
  if (count >= kRefusedLen && std::memcmp(chunk, kReplyRefused, kRefusedLen) == 0)
    return kReplyStatusRefused;
  if (count < kFrameHeader || std::memcmp(chunk, kReplyOk, kMarkerLen) != 0)
    return kReplyStatusNoFrame;
  const uint32_t length = kr_get_le32(reinterpret_cast<const uint8_t*>(chunk) + kMarkerLen);
  if (length == 0) return kReplyStatusEmpty;
  if (length > kMaxFramedPayload) return kReplyStatusNoMemory;
  out->data = static_cast<char*>(std::calloc(static_cast<size_t>(length) + 1, 1));
  if (!out->data) return kReplyStatusNoMemory;
  out->length = length;
  out->held = 0;
  out->Append(chunk + kFrameHeader, count - kFrameHeader);
  return kReplyStatusOk;
}

long FindAfterDataFileMarker(const char* bytes, size_t count) {
  const size_t n = sizeof kDataFileMarker - 1;
  if (!bytes || count < n) return -1;
  for (size_t i = 0; i + n <= count; ++i)
    if (std::memcmp(bytes + i, kDataFileMarker, n) == 0) return static_cast<long>(i + n);
  return -1;
}

int ProgressPercent(int64_t written, int64_t total) {
  if (total <= 0 || written <= 0) return 0;
  if (written >= total) return 100;
  // written < total here, so written * 100 cannot pass 100 * total; divide
  // first when the product would overflow.
  if (written > INT64_MAX / 100) return static_cast<int>(written / (total / 100 + 1));
  return static_cast<int>(written * 100 / total);
}

void ForEachReplyPairImpl(const char* payload, size_t count,
                          void (*visit)(void*, const std::string&, const std::string&),
                          void* self) {
  if (!payload || !visit) return;
  size_t pos = 0;
  while (pos < count) {
    // A pair is complete only when its ";" arrived.
    const void* semi = std::memchr(payload + pos, ';', count - pos);
    if (!semi) break;
    const size_t end = static_cast<size_t>(static_cast<const char*>(semi) - payload);
    const void* eq = std::memchr(payload + pos, '=', end - pos);
    std::string key, value;
    if (eq) {
      const size_t e = static_cast<size_t>(static_cast<const char*>(eq) - payload);
      key.assign(payload + pos, e - pos);
      size_t vlen = end - (e + 1);
      if (vlen > kReplyValueMax) vlen = kReplyValueMax;
      value.assign(payload + e + 1, vlen);
      // A zero byte ends the value as it would end the text.
      const size_t zero = value.find('\0');
      if (zero != std::string::npos) value.resize(zero);
      visit(self, key, value);
    }
    pos = end + 1;
  }
}

bool ReplyKeyIs(const std::string& key, const char* name) {
  const size_t n = std::strlen(name);
  if (key.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (lower(static_cast<unsigned char>(key[i])) != lower(static_cast<unsigned char>(name[i])))
      return false;
  return true;
}

int ReplyNumber(const std::string& value) {
  size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
  int64_t n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    n = n * 10 + (value[i] - '0');
    if (n > static_cast<int64_t>(INT_MAX) + 1) n = static_cast<int64_t>(INT_MAX) + 1;
  }
  if (negative) n = -n;
  if (n > INT_MAX) n = INT_MAX;
  if (n < INT_MIN) n = INT_MIN;
  return static_cast<int>(n);
}

void SplitRequest(const std::string& path, const std::string& extra, int server_type,
                  std::string* request_path, std::string* body) {
  const std::string query = (!extra.empty() && extra[0] == '?') ? extra.substr(1) : extra;
  *request_path = path;
  *body = query;
  if (server_type != 1 || path.size() < 3) return;
  const std::string tail = path.substr(path.size() - 3);
  if (!ReplyKeyIs(tail, "dll")) return;
  const size_t amp = extra.find('&');
  if (amp == std::string::npos) return;
  *request_path = path + extra.substr(0, amp);
  *body = extra.substr(amp);
}

bool StartsWithNoCase(const char* text, const char* prefix) {
  if (!text || !prefix) return false;
  for (; *prefix; ++text, ++prefix)
    if (!*text || lower(static_cast<unsigned char>(*text)) != lower(static_cast<unsigned char>(*prefix)))
      return false;
  return true;
}


namespace {
// 0 = Sunday.
int weekday(int y, int m, int d) {
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + t[(m - 1) % 12] + d) % 7;
}
}  // namespace

DateTime CookieExpiry(const DateTime& now) {
  DateTime t = now;
  if (t.month >= 1 && t.month <= 11) {
    t.month += 1;
    if (t.day > 27) t.day = 28;
  } else {
    t.year += 1;
    t.month = 1;
  }
  return t;
}

std::string CookieExpiryText(const DateTime& utc_now) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  const DateTime t = CookieExpiry(utc_now);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s,%02d-%02d-%04d %02d:%02d:%02d GMT",
                kDays[weekday(t.year, t.month, t.day)], t.day, t.month, t.year, t.hour, t.minute,
                t.second);
  return buf;
}

std::string ServerCookieTarget(const std::string& server_address, const char* page_url) {
  if (!page_url || server_address.size() <= 8) return {};
  size_t p = 0;
  if (StartsWithNoCase(server_address.c_str(), "http://")) p = 7;
  else if (StartsWithNoCase(server_address.c_str(), "https://")) p = 8;
  const size_t slash = server_address.find('/', p + 1);
  const std::string cut = slash == std::string::npos ? server_address : server_address.substr(0, slash);
  const std::string host = cut.substr(p);
  if (StartsWithNoCase(page_url, host.c_str())) return {};
  return cut;
}

}  // namespace krlayer

extern "C" {

char* bxrParseOnLineReply(const char* chunk, int* count, int* length, int* status) {
  if (!length) {
    if (status) *status = krlayer::kReplyStatusNoMemory;
    if (count) *count = 0;
    return nullptr;
  }
  *length = 0;
  if (!chunk || !count || !status) {
    if (status) *status = krlayer::kReplyStatusNoFrame;
    if (count) *count = 0;
    return nullptr;
  }
  const size_t n = *count > 0 ? static_cast<size_t>(*count) : 0;
  krlayer::FramedPayload payload;
  const int st = krlayer::ParseFrame(chunk, n, &payload);
  if (n >= 12 && std::memcmp(chunk, krlayer::kReplyOk, 8) == 0)
    *length = static_cast<int>(kr_get_le32(reinterpret_cast<const uint8_t*>(chunk) + 8) & 0x7FFFFFFF);
  if (st != krlayer::kReplyStatusOk) {
    *count = 0;
    if (st != krlayer::kReplyStatusEmpty) *length = 0;
    *status = st;
    return nullptr;
  }
  *count = static_cast<int>(payload.held);
  return payload.Release();
}

int bxrNormalizeHTTPURL(const char* url, char* out, int size) {
  if (!url || !out || size < 8) return 0;
  const bool keep = krlayer::StartsWithNoCase(url, "http") ||
                    krlayer::StartsWithNoCase(url, "file://") ||
                    krlayer::StartsWithNoCase(url, "about:blank");
  std::string text = keep ? std::string(url) : std::string("http://") + url;
  if (text.size() >= static_cast<size_t>(size)) {
    out[0] = '\0';
    return 0;
  }
  std::memmove(out, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size());
}

int bxrStrStartsWith(const char* text, const char* prefix) {
  if (!text || !prefix) return 0;
  const size_t n = std::strlen(prefix);
  return std::strncmp(text, prefix, n) == 0 && std::strlen(text) >= n ? 1 : 0;
}

int bxrGetCookieExpiryDate(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  std::memset(buf, 0, static_cast<size_t>(size));
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &now);
#else
  gmtime_r(&now, &utc);
#endif
  krlayer::DateTime t;
  t.year = utc.tm_year + 1900;
  t.month = utc.tm_mon + 1;
  t.day = utc.tm_mday;
  t.hour = utc.tm_hour;
  t.minute = utc.tm_min;
  t.second = utc.tm_sec;
  const std::string text = krlayer::CookieExpiryText(t);
  if (text.size() >= static_cast<size_t>(size)) return 0;
  std::memcpy(buf, text.c_str(), text.size());
  return static_cast<int>(text.size());
}

}  // extern "C"

// The wire side of the online client that needs no platform: the reply frame
// of the parts service, the assembly of framed payloads from read chunks, the
// reply-pair list of the session request, the path/body split of a request,
// address normalising, cookie texts and download progress.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace krlayer {

constexpr int kOnlineChunk = 0x6000;           // replies are read in chunks of this size
constexpr uint32_t kMaxFramedPayload = 64u << 20;  // larger announced lengths are refused
constexpr int64_t kMaxRawReply = 256ll << 20;      // raw replies held in memory stop here
constexpr const char kReplyOk[] = "bxrikrok";      // 8 characters, no terminator on the wire
constexpr const char kReplyRefused[] = "bxrikrerr";
constexpr const char kDataFileMarker[] = "<DATAFILE>";

// Reply statuses of a framed reply.
enum ReplyStatus : int {
  kReplyStatusOk = 0,
  kReplyStatusRefused = 1,
  kReplyStatusEmpty = 2,
  kReplyStatusNoMemory = 5,
  kReplyStatusNoFrame = 9,
};

// The message that reports a reply status (21, 22, 23 or 24).
int ReplyStatusMessage(int status);

// A framed payload under assembly: allocated once at the announced length
// (plus a zero byte); bytes past that length are dropped.
struct FramedPayload {
  char* data = nullptr;  // malloc'd, length + 1 bytes, zero-filled
  uint32_t length = 0;   // announced length
  uint32_t held = 0;     // bytes stored so far
  // Appends up to the announced length; returns the bytes stored.
  uint32_t Append(const char* bytes, size_t count);
  // Hands the buffer over (the caller frees it with free()).
  char* Release();
  void Free();
};

// Checks the frame at the start of a first chunk of `count` bytes. On success
// fills `out` (with the payload bytes of the chunk) and returns kReplyStatusOk;
// otherwise returns the status and leaves `out` empty. A chunk that begins
// with the success marker but is shorter than the 12 bytes of marker and
// length has no frame.
int ParseFrame(const char* chunk, size_t count, FramedPayload* out);

// Offset of the first byte after "<DATAFILE>" in the bytes (searched as bytes,
// zero bytes included), or -1 when the marker is not there.
long FindAfterDataFileMarker(const char* bytes, size_t count);

// Download progress in percent: 0 for an unknown (0 or negative) total, never
// above 100, without overflow.
int ProgressPercent(int64_t written, int64_t total);

// One key of the session reply and its value (at most 1023 characters kept).
// The payload is a list of "key=value;" pairs; text after the last ";" is not
// read. `visit` is called for each complete pair in order.
template <typename Visit>
void ForEachReplyPair(const char* payload, size_t count, Visit visit);
void ForEachReplyPairImpl(const char* payload, size_t count,
                          void (*visit)(void* self, const std::string& key, const std::string& value),
                          void* self);
template <typename Visit>
void ForEachReplyPair(const char* payload, size_t count, Visit visit) {
  ForEachReplyPairImpl(payload, count,
                       [](void* self, const std::string& key, const std::string& value) {
                         (*static_cast<Visit*>(self))(key, value);
                       },
                       &visit);
}
// Case-insensitive comparison of a reply key with a known name.
bool ReplyKeyIs(const std::string& key, const char* name);
// A decimal number of a reply value (leading blanks and sign allowed, no
// hexadecimal); 0 when there is none. Values outside 32 bits are clamped.
int ReplyNumber(const std::string& value);

// Splits a request into the path that goes into the request line and the body.
// `path` is the address's path, `extra` the part from "?" on. With server type
// 1 and a path ending in "dll" (case ignored, at least 3 characters) the first
// parameter stays in the path and the body begins at the first "&".
void SplitRequest(const std::string& path, const std::string& extra, int server_type,
                  std::string* request_path, std::string* body);

// Case-insensitive prefix test.
bool StartsWithNoCase(const char* text, const char* prefix);

// A calendar date and time.
struct DateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// The cookie expiry one month ahead: months 1 to 11 go one up with a day above
// 27 taken as 28; December goes to January of the next year.
DateTime CookieExpiry(const DateTime& now);
// Expiry text "Wdy,DD-MM-YYYY HH:MM:SS GMT" of a UTC time (English day names).
std::string CookieExpiryText(const DateTime& utc_now);

// The host part ("scheme://host") of a service address for the server
// cookie, per the page test: empty when no cookie is set for the page.
std::string ServerCookieTarget(const std::string& server_address, const char* page_url);

}  // namespace krlayer

extern "C" {
// Checks the frame of the first chunk of a reply; see ParseFrame. `count` is
// in/out (bytes of the chunk in, payload bytes copied out); the payload is
// malloc'd (length + 1 bytes) and freed by the caller.
char* bxrParseOnLineReply(const char* chunk, int* count, int* length, int* status);
// Copies a URL, putting "http://" in front unless it begins (case ignored)
// with "http", "file://" or "about:blank". Returns the output length, 0 for bad
// arguments, an output size below 8 or an address that does not fit.
int bxrNormalizeHTTPURL(const char* url, char* out, int size);
// Byte-wise, case-sensitive prefix test; 0 for null arguments.
int bxrStrStartsWith(const char* text, const char* prefix);
// The cookie expiry text of now, in the caller's buffer; its length.
int bxrGetCookieExpiryDate(char* buf, int size);
}

// Reply framing, payload assembly, downloads into files, the request split,
// addresses and cookie texts of the online client.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kr_port.h"
#include "kr_test_util.h"
#include "online_reply.h"
#include "online_wire.h"

namespace {

std::string frame(const std::string& payload, uint32_t length) {
  std::string out = "bxrikrok";
  uint8_t le[4];
  kr_put_le32(le, length);
  out.append(reinterpret_cast<const char*>(le), 4);
  return out + payload;
}

// A reply served in the chunk sizes given (the last size repeats).
class Scripted : public krlayer::ReplySource {
 public:
  Scripted(std::string bytes, std::vector<size_t> sizes, size_t fail_after = SIZE_MAX)
      : bytes_(std::move(bytes)), sizes_(std::move(sizes)), fail_after_(fail_after) {}
  bool Read(void* buf, uint32_t size, uint32_t* got) override {
    if (reads_++ >= fail_after_) return false;
    size_t n = bytes_.size() - pos_;
    const size_t step = sizes_[std::min(reads_ - 1, sizes_.size() - 1)];
    n = std::min({n, step, static_cast<size_t>(size)});
    std::memcpy(buf, bytes_.data() + pos_, n);
    pos_ += n;
    *got = static_cast<uint32_t>(n);
    return true;
  }

 private:
  std::string bytes_;
  std::vector<size_t> sizes_;
  size_t fail_after_;
  size_t pos_ = 0;
  size_t reads_ = 0;
};

struct Sink : krlayer::DownloadSink {
  std::vector<int> texts, percents;
  void Status(int id) override { texts.push_back(id); }
  void Progress(int p) override { percents.push_back(p); }
};

std::string file_text(const std::string& path) {
  const auto bytes = krtest::read_file(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST(OnlineFrame, StatusOfTheFirstChunk) {
  struct Case {
    std::string chunk;
    int status;
    int length;
    int count;
  } cases[] = {
      {"bxrikrerr", 1, 0, 0},
      {"bxrikrerrSOMETHING", 1, 0, 0},
      {"bxrikrok", 9, 0, 0},
      {"bxrikrokAB", 9, 0, 0},
      {"xxxxxxxxxxxxxxxxxx", 9, 0, 0},
      {"", 9, 0, 0},
      {frame("", 0), 2, 0, 0},
      {frame("hello", 5), 0, 5, 5},
      {frame("hel", 5), 0, 5, 3},
      {frame("hello world", 5), 0, 5, 5},
      {frame("", 0xFFFFFFF0u), 5, 0, 0},
  };
  for (const Case& c : cases) {
    int count = static_cast<int>(c.chunk.size()), length = -1, status = 0;
    char* payload = bxrParseOnLineReply(c.chunk.data(), &count, &length, &status);
    EXPECT_EQ(status, c.status) << c.chunk;
    EXPECT_EQ(count, c.count) << c.chunk;
    if (c.status == 0) {
      ASSERT_NE(payload, nullptr);
      EXPECT_EQ(length, c.length);
      EXPECT_EQ(payload[c.count], '\0');
    } else {
      EXPECT_EQ(payload, nullptr);
    }
    std::free(payload);
  }
  int status = 0, count = 3;
  EXPECT_EQ(bxrParseOnLineReply("abc", &count, nullptr, &status), nullptr);
  EXPECT_EQ(status, 5);
  int length = 0;
  EXPECT_EQ(bxrParseOnLineReply(nullptr, &count, &length, &status), nullptr);
  EXPECT_EQ(status, 9);
}

TEST(OnlineFrame, PayloadIsAssembledFromChunksAndCutAtItsLength) {
  std::string payload(70000, '\0');
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>('a' + i % 26);
  Scripted src(frame(payload, 70000) + "EXTRA BYTES", {0x6000, 1000, 0x6000});
  int length = 0, status = 0;
  char* got = krlayer::ReadFramedReply(src, &length, &status);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(length, 70000);
  EXPECT_EQ(std::string(got, 70000), payload);
  EXPECT_EQ(got[70000], '\0');
  std::free(got);

  // A short first read of the header is completed before the frame is judged.
  Scripted split(frame("LoginStatus=26;", 15), {5, 4, 100});
  got = krlayer::ReadFramedReply(split, &length, &status);
  ASSERT_NE(got, nullptr);
  EXPECT_STREQ(got, "LoginStatus=26;");
  std::free(got);

  // A failed read after the frame gives nothing.
  Scripted broken(frame(payload, 70000), {0x6000}, 2);
  EXPECT_EQ(krlayer::ReadFramedReply(broken, &length, &status), nullptr);
  Scripted refused("bxrikrerr", {100});
  EXPECT_EQ(krlayer::ReadFramedReply(refused, &length, &status), nullptr);
  EXPECT_EQ(status, 1);
}

TEST(OnlineFrame, RawReplyGrowsAndEndsWithAZero) {
  std::string body(0x6000 * 2 + 17, 'x');
  Scripted src(body, {0x6000});
  int64_t length = 0;
  char* got = krlayer::ReadRawReply(src, &length);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(length, static_cast<int64_t>(body.size()));
  EXPECT_EQ(got[body.size()], '\0');
  std::free(got);
  Scripted empty("", {10});
  EXPECT_EQ(krlayer::ReadRawReply(empty, &length), nullptr);
}

TEST(OnlineDownload, FramedDownloadKeepsExactlyTheBytesAfterTheMarker) {
  krtest::TempDir dir;
  const std::string data("\x00\x01" "binary" "\x00" "data" "\xff", 14);
  const std::string path = dir.file("part.dat");
  // The marker is found as bytes even after a zero byte in the chunk.
  Scripted src(frame(std::string("\x00", 1) + "<DATAFILE>" + data, 25), {0x6000});
  std::atomic<int> cancel{0};
  Sink sink;
  EXPECT_EQ(krlayer::FramedDownload(src, path.c_str(), 14, cancel, sink), krlayer::kDlDone);
  EXPECT_EQ(file_text(path), data);
  EXPECT_EQ(sink.texts.back(), krlayer::kDlTextDone);
  EXPECT_EQ(sink.percents.back(), 100);

  // Without a total the progress stays at 0; later chunks are appended.
  Scripted chunks(frame("<DATAFILE>" + std::string(50000, 'q'), 50010), {0x6000});
  Sink quiet;
  EXPECT_EQ(krlayer::FramedDownload(chunks, path.c_str(), 0, cancel, quiet), krlayer::kDlDone);
  EXPECT_EQ(file_text(path), std::string(50000, 'q'));
  for (int p : quiet.percents) EXPECT_EQ(p, 0);
}

TEST(OnlineDownload, BadStartCancelAndFailedRead) {
  krtest::TempDir dir;
  const std::string path = dir.file("none.dat");
  std::atomic<int> cancel{0};
  Sink sink;
  Scripted refused("bxrikrerr no", {100});
  EXPECT_EQ(krlayer::FramedDownload(refused, path.c_str(), 10, cancel, sink), krlayer::kDlFailed);
  EXPECT_FALSE(kr_file_exists(path.c_str()));

  std::atomic<int> cancelled{1};
  Scripted ok(frame("<DATAFILE>abc", 13), {100});
  EXPECT_EQ(krlayer::FramedDownload(ok, path.c_str(), 3, cancelled, sink), krlayer::kDlCancelled);
  EXPECT_EQ(sink.texts.back(), krlayer::kDlTextCancelled);

  Scripted broken(frame("<DATAFILE>abc", 13), {8, 100}, 1);
  EXPECT_EQ(krlayer::FramedDownload(broken, path.c_str(), 3, cancel, sink), krlayer::kDlFailed);
  EXPECT_EQ(sink.texts.back(), krlayer::kDlTextReadFailed);

  Scripted raw("raw reply", {4});
  EXPECT_EQ(krlayer::RawDownload(raw, path.c_str(), cancel), krlayer::kDlDone);
  EXPECT_EQ(file_text(path), "raw reply");
  int64_t bytes = 0;
  Scripted again("again", {2});
  EXPECT_TRUE(krlayer::ReplyToFile(again, path.c_str(), &bytes));
  EXPECT_EQ(bytes, 5);
  Scripted to_missing("x", {1});
  EXPECT_FALSE(krlayer::ReplyToFile(to_missing, dir.file("no/such/dir.dat").c_str(), &bytes));
}

TEST(OnlineDownload, ProgressNeverDividesByZeroOrOverflows) {
  EXPECT_EQ(krlayer::ProgressPercent(10, 0), 0);
  EXPECT_EQ(krlayer::ProgressPercent(10, -5), 0);
  EXPECT_EQ(krlayer::ProgressPercent(50, 200), 25);
  EXPECT_EQ(krlayer::ProgressPercent(300, 200), 100);
  EXPECT_EQ(krlayer::ProgressPercent(INT64_MAX - 1, INT64_MAX), 99);
}

TEST(OnlineReplyPairs, CompletePairsOnly) {
  std::vector<std::pair<std::string, std::string>> seen;
  const std::string reply = "LoginStatus=26;LoginKey=77;Broken;KRMsgText=a=b;Tail=lost";
  krlayer::ForEachReplyPair(reply.data(), reply.size(),
                            [&](const std::string& k, const std::string& v) { seen.emplace_back(k, v); });
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_pair(std::string("LoginStatus"), std::string("26")));
  EXPECT_EQ(seen[1].second, "77");
  EXPECT_EQ(seen[2], std::make_pair(std::string("KRMsgText"), std::string("a=b")));
  const std::string longer = "AccessID=" + std::string(3000, 'z') + ";";
  krlayer::ForEachReplyPair(longer.data(), longer.size(),
                            [&](const std::string&, const std::string& v) { EXPECT_EQ(v.size(), 1023u); });
  EXPECT_TRUE(krlayer::ReplyKeyIs("loginstatus", "LoginStatus"));
  EXPECT_FALSE(krlayer::ReplyKeyIs("LoginStatusX", "LoginStatus"));
  EXPECT_EQ(krlayer::ReplyNumber(" -12x"), -12);
  EXPECT_EQ(krlayer::ReplyNumber("99999999999"), 2147483647);
}

TEST(OnlineRequest, PathAndBodySplit) {
  struct Case {
    const char* path;
    const char* extra;
    int server_type;
    const char* want_path;
    const char* want_body;
  } cases[] = {
      {"/kr/login.DLL", "?KrUserID=u&StepStatus=", 1, "/kr/login.DLL?KrUserID=u", "&StepStatus="},
      {"/kr/login.dll", "?KrUserID=u&StepStatus=", 0, "/kr/login.dll", "KrUserID=u&StepStatus="},
      {"/kr/login.dll", "?KrUserID=u", 1, "/kr/login.dll", "KrUserID=u"},
      {"/kr/login.cgi", "?a=1&b=2", 1, "/kr/login.cgi", "a=1&b=2"},
      {"ll", "?a=1&b=2", 1, "ll", "a=1&b=2"},
  };
  for (const Case& c : cases) {
    std::string path, body;
    krlayer::SplitRequest(c.path, c.extra, c.server_type, &path, &body);
    EXPECT_EQ(path, c.want_path);
    EXPECT_EQ(body, c.want_body);
  }
}

TEST(OnlineAddress, NormaliseAndPrefix) {
  char out[64];
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"www.example.jp/a", "http://www.example.jp/a"},
               {"HTTPS://x.jp", "HTTPS://x.jp"},
               {"file://c:/a.htm", "file://c:/a.htm"},
               {"about:blank", "about:blank"}};
  for (const Case& c : cases) {
    EXPECT_EQ(bxrNormalizeHTTPURL(c.in, out, sizeof out), static_cast<int>(std::strlen(c.out)));
    EXPECT_STREQ(out, c.out);
  }
  EXPECT_EQ(bxrNormalizeHTTPURL("x.jp", out, 7), 0);
  std::strcpy(out, "in.jp");
  EXPECT_EQ(bxrNormalizeHTTPURL(out, out, sizeof out), 12);  // in place
  EXPECT_STREQ(out, "http://in.jp");
  EXPECT_EQ(bxrStrStartsWith("bxrikrok!", "bxrikrok"), 1);
  EXPECT_EQ(bxrStrStartsWith("bxrik", "bxrikrok"), 0);
  EXPECT_EQ(bxrStrStartsWith("BXRIKROK", "bxrikrok"), 0);
  EXPECT_EQ(bxrStrStartsWith(nullptr, "a"), 0);
}

TEST(OnlineCookie, ExpiryAndTarget) {
  krlayer::DateTime jan31{2025, 1, 31, 13, 5, 9};
  EXPECT_EQ(krlayer::CookieExpiryText(jan31), "Fri,28-02-2025 13:05:09 GMT");
  krlayer::DateTime dec15{2024, 12, 15, 0, 0, 0};
  EXPECT_EQ(krlayer::CookieExpiryText(dec15), "Wed,15-01-2025 00:00:00 GMT");
  char text[64];
  EXPECT_GT(bxrGetCookieExpiryDate(text, sizeof text), 20);
  EXPECT_NE(std::strstr(text, " GMT"), nullptr);

  EXPECT_EQ(krlayer::ServerCookieTarget("http://127.0.0.1:8080/kr/login.dll", "http://other.jp/page"),
            "http://127.0.0.1:8080");
  EXPECT_EQ(krlayer::ServerCookieTarget("http://127.0.0.1/kr/login.dll", "127.0.0.1/cat.htm"), "");
  EXPECT_EQ(krlayer::ServerCookieTarget("http://a", "http://b"), "");
}

}  // namespace

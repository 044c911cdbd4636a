// Streaming a section with DATA_ATTR, and a part's views, to an output function.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "container_fixture.h"
#include "kr_port.h"

using ctest::Bytes;
using ctest::le32;
using ctest::list;
using ctest::put_file;
using krtest::read_file;

namespace {

struct Sink {
  std::vector<Bytes> pieces;
  int fail_at = -1;  // refuse this piece
  Bytes joined() const {
    Bytes all;
    for (const auto& p : pieces) all.insert(all.end(), p.begin(), p.end());
    return all;
  }
};

int BXR_CDECL collect(void* context, const void* data, int size) {
  auto* sink = static_cast<Sink*>(context);
  if (static_cast<int>(sink->pieces.size()) == sink->fail_at) return 0;
  const auto* p = static_cast<const unsigned char*>(data);
  sink->pieces.emplace_back(p, p + size);
  return 1;
}

class Stream : public ::testing::Test {
 protected:
  krtest::TempDir dir;
  std::string dat = dir.file("parts.dat");
  std::string streamed = dir.file("streamed.dat");

  void add(const Bytes& data, const char* name) {
    std::string src = dir.file("src.bin");
    ASSERT_TRUE(put_file(src, data));
    ASSERT_EQ(WriteBxrCpmpressFile(1, src.c_str(), dat.c_str(), name), 1);
  }
  Bytes extract(const std::string& path, const char* name) {
    std::string out = dir.file("out.bin");
    kr_remove(out.c_str());
    EXPECT_EQ(WriteBxrexpandedFile(path.c_str(), out.c_str(), name), 1) << name;
    return read_file(out);
  }
};

TEST_F(Stream, SectionWithDataAttr) {
  Bytes big = ctest::noise(2 * 16384 + 10, 9);  // three chunks
  add(Bytes{'a', 'b'}, "BXRDATA");
  add(big, "V10");
  ASSERT_EQ(bxrSetComPressFileID(dat.c_str(), 321), 1);
  Sink sink;
  ASSERT_EQ(WriteBxrDataDrawToFunc(dat.c_str(), "V10", collect, &sink), 1);
  EXPECT_EQ(sink.pieces.size(), 11u);  // header, block header, 2 x 3 chunks, attr chunk, directory
  ASSERT_TRUE(put_file(streamed, sink.joined()));
  EXPECT_EQ(list(streamed), (std::vector<std::string>{"V10", "DATA_ATTR"}));
  EXPECT_EQ(extract(streamed, "V10"), big);
  int64_t size = 0, mtime = 0;
  ASSERT_TRUE(kr_file_stat(dat.c_str(), &size, &mtime));
  std::string attr = "[DATA_ATTR]\r\nFSIZE=" + std::to_string(size) + "\r\nUPDATE=" +
                     std::to_string(static_cast<int32_t>(mtime)) + "\r\n[DATA_ATTR_END]\r\n";
  EXPECT_EQ(extract(streamed, "DATA_ATTR"), Bytes(attr.begin(), attr.end()));
  // The header comes along; the section starts at 224; the block header is
  // {224 + stored + a + 4, d, 2, 0}.
  Bytes s = read_file(streamed);
  Bytes original = read_file(dat);
  EXPECT_EQ(Bytes(s.begin(), s.begin() + 208), Bytes(original.begin(), original.begin() + 208));
  EXPECT_EQ(bxrGetComPressFileID(streamed.c_str()), 321);
  EXPECT_EQ(sink.pieces[1].size(), 16u);
  int32_t stored = 0;
  for (int i = 0; i < 3; ++i) stored += 4 + static_cast<int32_t>(sink.pieces[3 + 2 * i].size());
  int32_t a = le32(sink.pieces[8], 0);
  EXPECT_EQ(le32(s, 208), 224 + stored + a + 4);
  EXPECT_EQ(le32(s, 212), static_cast<int32_t>(sink.pieces[10].size()));
  EXPECT_EQ(le32(s, 216), 2);
  EXPECT_EQ(le32(s, 220), 0);
  EXPECT_EQ(le32(s, 224), static_cast<int32_t>(sink.pieces[3].size()));
}

TEST_F(Stream, EndChunkIsSentAsTwoPieces) {
  add(ctest::noise(16384, 2), "V0");
  Sink sink;
  ASSERT_EQ(WriteBxrDataDrawToFunc(dat.c_str(), "V0", collect, &sink), 1);
  ASSERT_EQ(sink.pieces.size(), 2u + 4 + 2 + 1);
  EXPECT_EQ(sink.pieces[4], Bytes(4, 0));  // the end chunk's length
  EXPECT_TRUE(sink.pieces[5].empty());
}

TEST_F(Stream, PlainFilesAndFailures) {
  std::string text = ctest::sample_text(40000, 3);
  ASSERT_TRUE(put_file(dat, text));
  Sink sink;
  ASSERT_EQ(WriteBxrDataDrawToFunc(dat.c_str(), "ANY", collect, &sink), 1);
  ASSERT_EQ(sink.pieces.size(), 3u);
  EXPECT_EQ(sink.pieces[0].size(), 16384u);
  EXPECT_EQ(sink.joined(), Bytes(text.begin(), text.end()));

  Sink none;
  EXPECT_EQ(WriteBxrdataALLDrawToFunc(dat.c_str(), "V", collect, &none), 0);
  EXPECT_EQ(WriteBxrDataDrawToFunc(dir.file("missing").c_str(), "A", collect, &none), 0);
  EXPECT_EQ(WriteBxrdataALLDrawToFunc(dir.file("missing").c_str(), "V", collect, &none), 0);
  EXPECT_EQ(WriteBxrDataDrawToFunc(dat.c_str(), "A", nullptr, &none), 0);
  EXPECT_TRUE(none.pieces.empty());

  kr_remove(dat.c_str());
  add(Bytes{'x'}, "A");
  EXPECT_EQ(WriteBxrDataDrawToFunc(dat.c_str(), "B", collect, &none), 0);
  EXPECT_TRUE(none.pieces.empty());
  // A refused piece is a failed stream.
  Sink refusing;
  refusing.fail_at = 2;
  EXPECT_EQ(WriteBxrDataDrawToFunc(dat.c_str(), "A", collect, &refusing), 0);
  EXPECT_EQ(refusing.pieces.size(), 2u);
}

TEST_F(Stream, Views) {
  Bytes v0 = ctest::noise(100, 1), v2 = ctest::noise(20000, 2), v7 = ctest::noise(5, 3);
  add(Bytes{'d'}, "BXRDATA");
  add(v2, "V12");
  add(Bytes{'n'}, "V18");  // not a view of V1
  add(v0, "V10");
  add(v7, "V17");
  Sink sink;
  ASSERT_EQ(WriteBxrdataALLDrawToFunc(dat.c_str(), "V1", collect, &sink), 1);
  ASSERT_TRUE(put_file(streamed, sink.joined()));
  // Digit order, not directory order.
  EXPECT_EQ(list(streamed), (std::vector<std::string>{"V10", "V12", "V17"}));
  EXPECT_EQ(extract(streamed, "V10"), v0);
  EXPECT_EQ(extract(streamed, "V12"), v2);
  EXPECT_EQ(extract(streamed, "V17"), v7);
  Bytes s = read_file(streamed);
  EXPECT_EQ(le32(s, 216), 3);
  EXPECT_EQ(le32(s, 208) + le32(s, 212), static_cast<int32_t>(s.size()));

  // None found: the header, the block header {224, 0, 0, 0} and an empty directory piece.
  Sink empty;
  ASSERT_EQ(WriteBxrdataALLDrawToFunc(dat.c_str(), "W", collect, &empty), 1);
  ASSERT_EQ(empty.pieces.size(), 3u);
  EXPECT_TRUE(empty.pieces[2].empty());
  Bytes e = empty.joined();
  ASSERT_EQ(e.size(), 224u);
  EXPECT_EQ(le32(e, 208), 224);
  EXPECT_EQ(le32(e, 212), 0);
  EXPECT_EQ(le32(e, 216), 0);
}

}  // namespace

// Container layout byte for byte, and the section operations on it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "bxrcode_format/codec.h"
#include "bxrcode_format/format.h"
#include "container_fixture.h"

#ifdef _WIN32
#include <direct.h>
#include <windows.h>
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using ctest::Bytes;
using ctest::le32;
using ctest::list;
using krtest::read_file;
using ctest::put_file;

namespace {

// Compresses one whole source block the way the container is expected to store it, so tests can
// compare a chunk's bytes with an independent packing; the buffer starts at kMaxCompressed and is
// cut to the count bxrcompressblock returns.
Bytes packed_of(const Bytes& src) {
  Bytes out(bxr::kMaxCompressed);
  out.resize(static_cast<size_t>(bxrcompressblock(src.data(), out.data(), static_cast<int>(src.size()))));
  return out;
}

// One 68-byte directory record as the tests read it: three little-endian fields at offsets 0, 4
// and 8, then the name from offset 12, which leaves a name field of 56 bytes.
struct Entry {
  int32_t reserved, stored, pos;
  std::string name;
};

// Expands the directory of the block header at `at` of a file's bytes.
std::vector<Entry> directory(const Bytes& file, size_t at) {
  // A block header holds four little-endian fields: directory position, packed directory length,
  // entry count and, at +12, the next block header; only the first three are read here.
  int32_t pos = le32(file, at), len = le32(file, at + 4), count = le32(file, at + 8);
  std::vector<Entry> entries;
  // A zero or negative count means there is no directory to read, so nothing is expanded and the
  // list stays empty.
  if (count <= 0) return entries;
  Bytes table(bxr::kBlockSize);
  // The whole directory is one codec block: at 240 entries it expands to 240 * 68 = 16320 bytes,
  // which fits the 16384-byte buffer, while 241 entries would need 16388.
  int n = bxrexpandblock(file.data() + pos, table.data(), len);
  EXPECT_EQ(n, count * 68);
  for (int i = 0; i < count; ++i) {
    const unsigned char* e = table.data() + i * 68;
    Bytes raw(e, e + 68);
    entries.push_back({le32(raw, 0), le32(raw, 4), le32(raw, 8),
                       std::string(reinterpret_cast<const char*>(e + 12))});
  }
  return entries;
}

// Each test gets its own temporary folder; dat is the container path, source() writes a source
// file, add() appends it as a new section in mode 1, and extract() unpacks a section to out.bin.
class Container : public ::testing::Test {
 protected:
  krtest::TempDir dir;
  std::string dat = dir.file("parts.dat");

  std::string source(const Bytes& data, const std::string& name = "src.txt") {
    std::string p = dir.file(name);
    EXPECT_TRUE(put_file(p, data));
    return p;
  }
  std::string source(const std::string& text, const std::string& name = "src.txt") {
    return source(Bytes(text.begin(), text.end()), name);
  }
  int add(const Bytes& data, const char* name) {
    return WriteBxrCpmpressFile(1, source(data).c_str(), dat.c_str(), name);
  }
  int add(const std::string& text, const char* name) {
    return add(Bytes(text.begin(), text.end()), name);
  }
  Bytes extract(const char* name, int* ok = nullptr) {
    std::string out = dir.file("out.bin");
    // Removing out.bin first means a failed extraction reads back as missing or empty rather than
    // as an earlier call's output, and it lets tests check that no output file was created.
    kr_remove(out.c_str());
    int r = WriteBxrexpandedFile(dat.c_str(), out.c_str(), name);
    if (ok) *ok = r;
    return read_file(out);
  }
};

// 100 bytes of noise are less than one chunk, so the section is exactly one chunk at 224 with no
// end chunk, and its stored size c + 4 also counts the length field.
TEST_F(Container, NewContainerWithOneSection) {
  Bytes src = ctest::noise(100, 1);
  ASSERT_EQ(add(src, "BXRDATA"), 1);
  Bytes f = read_file(dat);
  Bytes c = packed_of(src);
  const int32_t cl = static_cast<int32_t>(c.size());
  // Header: magic, ID 0, update ID 1, attribute, reserved, version, reserved, empty title.
  EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "BXR2");
  EXPECT_EQ(le32(f, 4), 0);
  EXPECT_EQ(le32(f, 8), 1);
  // Bytes 12 to 207 hold the attribute, reserved, version, reserved and title fields, the title
  // starting at 28, and all of them are zero in a new container.
  for (size_t i = 12; i < 208; ++i) ASSERT_EQ(f[i], 0) << i;
  // Block header {228 + c, d, 1, 0}; chunk length and bytes; directory at the end.
  EXPECT_EQ(le32(f, 208), 228 + cl);
  EXPECT_EQ(le32(f, 216), 1);
  EXPECT_EQ(le32(f, 220), 0);
  EXPECT_EQ(le32(f, 224), cl);
  EXPECT_EQ(Bytes(f.begin() + 228, f.begin() + 228 + cl), c);
  // The file ends with the directory: its position 228 + c plus the packed directory length at 212
  // gives the file size.
  EXPECT_EQ(f.size(), static_cast<size_t>(228 + cl + le32(f, 212)));
  auto d = directory(f, 208);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].reserved, 0);
  EXPECT_EQ(d[0].stored, cl + 4);
  // pos names the section's first chunk, that is its length field at 224, not the packed bytes at
  // 228.
  EXPECT_EQ(d[0].pos, 224);
  EXPECT_EQ(d[0].name, "BXRDATA");
  EXPECT_EQ(extract("BXRDATA"), src);
}

// A chunk holds at most 16384 source bytes, and a zero-length end chunk follows when the last
// chunk is full: 16384 bytes give {16384, 0}, 16385 bytes give {16384, 1}, and an empty source is
// only the end chunk.
TEST_F(Container, ChunkingAndTheEndChunk) {
  struct Case {
    size_t size;
    std::vector<int> full_chunks_then_rest;  // source bytes per chunk; 0 = end chunk
  } cases[] = {
      {0, {0}},
      {5, {5}},
      {16384, {16384, 0}},
      {16385, {16384, 1}},
      {32768, {16384, 16384, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    kr_remove(dat.c_str());
    Bytes src = ctest::noise(c.size, 3);
    ASSERT_EQ(add(src, "S"), 1);
    Bytes f = read_file(dat);
    // Chunks start at 224, right after the first block header; each is a 4-byte packed length
    // followed by the packed bytes, and stored sums 4 + length over all of them, the end chunk
    // included.
    size_t at = 224, from = 0;
    int32_t stored = 0;
    for (int piece : c.full_chunks_then_rest) {
      Bytes part(src.begin() + from, src.begin() + from + piece);
      Bytes expect = piece ? packed_of(part) : Bytes{};
      ASSERT_EQ(le32(f, at), static_cast<int32_t>(expect.size()));
      EXPECT_EQ(Bytes(f.begin() + at + 4, f.begin() + at + 4 + expect.size()), expect);
      at += 4 + expect.size();
      from += piece;
      stored += 4 + static_cast<int32_t>(expect.size());
    }
    EXPECT_EQ(le32(f, 208), static_cast<int32_t>(at));  // directory right behind
    auto d = directory(f, 208);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].stored, stored);
    EXPECT_EQ(extract("S"), src);
  }
}

TEST_F(Container, LaterSectionsTakeThePlaceOfTheDirectory) {
  ASSERT_EQ(add(std::string("first"), "A"), 1);
  int32_t old_dir = le32(read_file(dat), 208);
  ASSERT_EQ(add(ctest::sample_text(20000, 2), "B"), 1);
  Bytes f = read_file(dat);
  auto d = directory(f, 208);
  ASSERT_EQ(d.size(), 2u);
  // The second section is written where the first directory stood, and the rewritten directory
  // follows it.
  EXPECT_EQ(d[1].pos, old_dir);
  EXPECT_EQ(le32(f, 208), d[1].pos + d[1].stored);
  EXPECT_EQ(list(dat), (std::vector<std::string>{"A", "B"}));
}

// A block holds 240 directory entries; the 241st section opens a second block, whose header is
// chained from offset 220 of the first.
TEST_F(Container, BlocksOf240Entries) {
  for (int i = 0; i < 241; ++i) {
    std::string name = "S" + std::to_string(i);
    ASSERT_EQ(add("text of " + name, name.c_str()), 1) << i;
    if (i == 239) {
      // The 240th addition: directory, then a new empty block header behind it.
      Bytes f = read_file(dat);
      int32_t dir = le32(f, 208), len = le32(f, 212), next = le32(f, 220);
      EXPECT_EQ(le32(f, 216), 240);
      EXPECT_EQ(next, dir + len);
      EXPECT_EQ(f.size(), static_cast<size_t>(next + 16));
      // The new empty block header is {next + 16, 0, 0, 0}: its directory position points just
      // past itself, and it has no directory, no entries and no further block.
      EXPECT_EQ(le32(f, next), next + 16);
      EXPECT_EQ(le32(f, next + 4), 0);
      EXPECT_EQ(le32(f, next + 8), 0);
      EXPECT_EQ(le32(f, next + 12), 0);
    }
  }
  Bytes f = read_file(dat);
  int32_t next = le32(f, 220);
  auto second = directory(f, static_cast<size_t>(next));
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].pos, next + 16);  // the 241st section starts right after the header
  EXPECT_EQ(second[0].name, "S240");
  EXPECT_EQ(le32(f, next + 12), 0);

  auto names = list(dat);
  ASSERT_EQ(names.size(), 241u);
  EXPECT_EQ(names[240], "S240");
  char name[56];
  // The iterator counts indices from 1 within each block, so after the first call and 239 more the
  // index is 240.
  int idx = -1;
  bxrsectioniter* it = bxrgetfirstsectionname(dat.c_str(), name, &idx);
  for (int i = 1; i < 240; ++i) idx = bxrgetnextsectionname(it, name, idx);
  EXPECT_EQ(idx, 240);
  EXPECT_EQ(bxrgetnextsectionname(it, name, idx), 1);  // the 241st, from the next block
  EXPECT_STREQ(name, "S240");
  EXPECT_EQ(bxrgetnextsectionname(it, name, 1), -1);
  bxrclosecompressfile(it);

  // bxrsearchsection also returns the index within the block that holds the name, so S0 and S240
  // both give 1.
  EXPECT_EQ(bxrsearchsection(dat.c_str(), "S0"), 1);
  EXPECT_EQ(bxrsearchsection(dat.c_str(), "S239"), 240);
  EXPECT_EQ(bxrsearchsection(dat.c_str(), "S240"), 1);
  EXPECT_EQ(extract("S240"), Bytes({'t', 'e', 'x', 't', ' ', 'o', 'f', ' ', 'S', '2', '4', '0'}));
  // One more goes into the second block without touching the first.
  Bytes before(f.begin(), f.begin() + next);
  ASSERT_EQ(add(std::string("x"), "S241"), 1);
  Bytes after = read_file(dat);
  EXPECT_EQ(Bytes(after.begin(), after.begin() + next), before);
  EXPECT_EQ(le32(after, next + 8), 2);
}

TEST_F(Container, DuplicateNamesAndRewrite) {
  ASSERT_EQ(add(std::string("one"), "BXRDATA"), 1);
  ASSERT_EQ(add(std::string("other"), "V10"), 1);
  ASSERT_EQ(add(std::string("two"), "BXRDATA"), 1);
  EXPECT_EQ(list(dat), (std::vector<std::string>{"BXRDATA", "V10", "BXRDATA"}));
  // When names repeat, both the search and the extraction find the section that was added first.
  EXPECT_EQ(bxrsearchsection(dat.c_str(), "BXRDATA"), 1);
  EXPECT_EQ(extract("BXRDATA"), Bytes({'o', 'n', 'e'}));
  EXPECT_EQ(bxrsearchsection(dat.c_str(), "bxrdata"), -1);  // names compare exactly

  // The rewrite drops both earlier BXRDATA sections, keeps V10 and appends the new data at the
  // end.
  ASSERT_EQ(ReWriteBxrCpmpressFile(1, source(std::string("three")).c_str(), dat.c_str(), "BXRDATA"), 1);
  EXPECT_EQ(list(dat), (std::vector<std::string>{"V10", "BXRDATA"}));
  EXPECT_EQ(extract("BXRDATA"), Bytes({'t', 'h', 'r', 'e', 'e'}));
}

TEST_F(Container, DeletionCompactsLikeAFreshContainer) {
  // Deleting B from A, B, C gives the bytes of a container built from A and C;
  // the same holds across a full block (242 sections less one).
  struct Case {
    int sections;
    int removed;
  } cases[] = {{3, 1}, {242, 5}, {241, 240}, {1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sections);
    std::string fresh = dir.file("fresh.dat");
    kr_remove(dat.c_str());
    kr_remove(fresh.c_str());
    for (int i = 0; i < c.sections; ++i) {
      std::string name = "N" + std::to_string(i);
      std::string src = source(ctest::sample_text(i == 1 ? 17000 : 40 + i, i));
      ASSERT_EQ(WriteBxrCpmpressFile(1, src.c_str(), dat.c_str(), name.c_str()), 1);
      if (i != c.removed) {
        ASSERT_EQ(WriteBxrCpmpressFile(1, src.c_str(), fresh.c_str(), name.c_str()), 1);
      }
    }
    std::string removed = "N" + std::to_string(c.removed);
    ASSERT_EQ(bxrDelSectionFromCompressFile(dat.c_str(), removed.c_str()), 1);
    Bytes got = read_file(dat);
    if (c.sections == 1) {
      // Nothing remains: header and block header {224, 0, 0, 0}, no directory.
      ASSERT_EQ(got.size(), 224u);
      EXPECT_EQ(le32(got, 208), 224);
      EXPECT_EQ(le32(got, 212), 0);
      EXPECT_EQ(le32(got, 216), 0);
      char name[56];
      // next starts at 5 to show that the call resets it to -1 when the container has no section.
      int next = 5;
      EXPECT_EQ(bxrgetfirstsectionname(dat.c_str(), name, &next), nullptr);
      EXPECT_EQ(next, -1);
      // Sections can be added again.
      ASSERT_EQ(add(std::string("again"), "N9"), 1);
      EXPECT_EQ(list(dat), std::vector<std::string>{"N9"});
    } else {
      EXPECT_EQ(got, read_file(fresh));
    }
    // The deletion writes dat.tmp, and after a successful run that file must be gone.
    EXPECT_FALSE(kr_file_exists((dat + ".tmp").c_str()));
  }
}

TEST_F(Container, DeletingAMissingNameStillRewritesAndKeepsTheHeader) {
  ASSERT_EQ(add(std::string("one"), "A"), 1);
  ASSERT_EQ(add(std::string("two"), "B"), 1);
  ASSERT_EQ(bxrSetComPressFileID(dat.c_str(), 4711), 1);
  ASSERT_EQ(bxrSetComPressFileUpdateID(dat.c_str(), 9), 1);
  ASSERT_EQ(bxrSetComPressFileTitle(dat.c_str(), "Hexagon bolts"), 1);
  // A rewrite drops the bytes of the first, shorter directory left inside.
  size_t before = read_file(dat).size();
  // Deleting a name that is not present still returns 1, and the ID, update ID and title set above
  // must come through the rewrite unchanged.
  ASSERT_EQ(bxrDelSectionFromCompressFile(dat.c_str(), "NOPE"), 1);
  EXPECT_LE(read_file(dat).size(), before);
  EXPECT_EQ(list(dat), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(bxrGetComPressFileID(dat.c_str()), 4711);
  EXPECT_EQ(bxrGetComPressFileUpdateID(dat.c_str()), 9);
  char title[200];
  // The title getter returns the number of bytes it copied, 13 for this title.
  EXPECT_EQ(bxrGetComPressFileTitle(dat.c_str(), title, sizeof title), 13);
  EXPECT_STREQ(title, "Hexagon bolts");
}

#ifndef _WIN32
TEST_F(Container, DeletionReplacesTheFileByRename) {
  ASSERT_EQ(add(std::string("one"), "A"), 1);
  ASSERT_EQ(add(std::string("two"), "B"), 1);
  Bytes old = read_file(dat);
  // A second name of the old file keeps the old bytes: the container was
  // replaced by a new file, not rewritten in place.
  std::string link_path = dir.file("link.dat");
  // link() gives the same file a second name; had the container been rewritten in place, the link
  // would show the new bytes too.
  ASSERT_EQ(link(dat.c_str(), link_path.c_str()), 0);
  ASSERT_EQ(bxrDelSectionFromCompressFile(dat.c_str(), "A"), 1);
  EXPECT_EQ(read_file(link_path), old);
  EXPECT_EQ(list(dat), std::vector<std::string>{"B"});
}
#endif

TEST_F(Container, FailedDeletionLeavesTheContainerAlone) {
  ASSERT_EQ(add(std::string("one"), "A"), 1);
  Bytes old = read_file(dat);
  // The temporary file's name is taken by a folder: nothing can be written.
  std::string tmp = dat + ".tmp";
#ifdef _WIN32
  ASSERT_EQ(_mkdir(tmp.c_str()), 0);
#else
  ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
#endif
  // A failed deletion returns 0 and leaves the folder where it is, so the test removes it itself
  // before the second case.
  EXPECT_EQ(bxrDelSectionFromCompressFile(dat.c_str(), "A"), 0);
  EXPECT_EQ(read_file(dat), old);
  EXPECT_TRUE(kr_file_exists(tmp.c_str()));
  kr_remove(tmp.c_str());
#ifdef _WIN32
  _rmdir(tmp.c_str());
#else
  rmdir(tmp.c_str());
#endif
  // A corrupt section fails the copy: the temporary file goes, the container stays.
  ASSERT_EQ(add(std::string("two"), "B"), 1);
  Bytes f = read_file(dat);
  // 40000 is more than one chunk can hold, so copying A into the temporary file fails; deleting B
  // then returns 0 and dat.tmp is removed.
  ctest::set_le32(f, 224, 40000);  // A's chunk length
  ASSERT_TRUE(put_file(dat, f));
  EXPECT_EQ(bxrDelSectionFromCompressFile(dat.c_str(), "B"), 0);
  EXPECT_EQ(read_file(dat), f);
  EXPECT_FALSE(kr_file_exists(tmp.c_str()));
}

TEST_F(Container, HeaderFields) {
  ASSERT_EQ(add(std::string("x"), "A"), 1);
  struct Field {
    // Each header field is given as getter, setter and byte offset, and each setter must change
    // only those 4 bytes.
    int (*get)(const char*);
    int (*set)(const char*, int);
    size_t offset;
  } fields[] = {
      {bxrGetComPressFileID, bxrSetComPressFileID, 4},
      {bxrGetComPressFileUpdateID, bxrSetComPressFileUpdateID, 8},
      {bxrGetComPressFileAttr, bxrSetComPressFileAttr, 12},
      {bxrGetComPressFileVerNo, bxrSetComPressFileVerNo, 20},
  };
  std::string plain = source(ctest::sample_text(300, 1), "plain.txt");
  Bytes plain_bytes = read_file(plain);
  int value = -7;
  for (const auto& fl : fields) {
    SCOPED_TRACE(fl.offset);
    Bytes before = read_file(dat);
    ASSERT_EQ(fl.set(dat.c_str(), value), 1);
    Bytes after = read_file(dat);
    EXPECT_EQ(fl.get(dat.c_str()), value);
    EXPECT_EQ(le32(after, fl.offset), value);
    ctest::set_le32(before, fl.offset, value);
    EXPECT_EQ(after, before);  // nothing else changed
    // On a file that is not a container the getter gives 0, and the setter returns 0 and leaves
    // the file untouched, which is checked after the loop.
    EXPECT_EQ(fl.get(plain.c_str()), 0);
    EXPECT_EQ(fl.set(plain.c_str(), 5), 0);
    EXPECT_EQ(fl.get(dir.file("missing.dat").c_str()), 0);
    EXPECT_EQ(fl.get(nullptr), 0);
    // The values run -7, 979, 3937 and 12811, so each field gets a different value.
    value = value * 3 + 1000;
  }
  EXPECT_EQ(read_file(plain), plain_bytes);
  // The update ID was set second, to -7 * 3 + 1000 = 979, and the later setters of other fields
  // did not touch it.
  EXPECT_EQ(bxrGetComPressFileUpdateID(dat.c_str()), -7 * 3 + 1000);
}

TEST_F(Container, Title) {
  ASSERT_EQ(add(std::string("x"), "A"), 1);
  // The title field runs from 28 to 207, 180 bytes, so of a 200-character title at most 179
  // characters plus the terminating zero are kept.
  std::string long_title(200, 'T');
  ASSERT_EQ(bxrSetComPressFileTitle(dat.c_str(), long_title.c_str()), 1);
  Bytes f = read_file(dat);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.data() + 28)), std::string(179, 'T'));
  EXPECT_EQ(f[28 + 179], 0);
  char buf[256];
  EXPECT_EQ(bxrGetComPressFileTitle(dat.c_str(), buf, sizeof buf), 179);
  char small[10];
  std::memset(small, 'x', sizeof small);
  // A buffer of 10 receives 9 bytes and a terminator, and the return value is that count.
  EXPECT_EQ(bxrGetComPressFileTitle(dat.c_str(), small, sizeof small), 9);
  EXPECT_STREQ(small, "TTTTTTTTT");
  EXPECT_EQ(bxrGetComPressFileTitle(dat.c_str(), nullptr, 10), 0);
  EXPECT_EQ(bxrGetComPressFileTitle(dat.c_str(), buf, 0), 0);
  // A shorter title clears the rest of the field.
  ASSERT_EQ(bxrSetComPressFileTitle(dat.c_str(), "Nuts"), 1);
  f = read_file(dat);
  for (size_t i = 28 + 4; i < 208; ++i) ASSERT_EQ(f[i], 0) << i;
  // A double-byte character is never cut in half.
  kr_set_mbcp(932);
  ASSERT_EQ(bxrSetComPressFileTitle(dat.c_str(), "A\x83\x7B\x83\x8B\x83\x67"), 1);  // Aボルト
  char four[4];
  EXPECT_EQ(bxrGetComPressFileTitle(dat.c_str(), four, sizeof four), 3);
  EXPECT_STREQ(four, "A\x83\x7B");
  char three[3];
  EXPECT_EQ(bxrGetComPressFileTitle(dat.c_str(), three, sizeof three), 1);
  EXPECT_STREQ(three, "A");
  // Resets the code page so that later tests are not affected.
  kr_set_mbcp(0);
}

TEST_F(Container, PlainFilesAndShortFiles) {
  std::string text = ctest::sample_text(5000, 4);
  // dat now points at a plain text file: without the container magic the whole file is copied out,
  // whatever section name is asked for.
  dat = source(text, "plain.dat");
  int ok = 0;
  Bytes copy = extract("ANY", &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(copy, Bytes(text.begin(), text.end()));
  EXPECT_EQ(bxrsearchsection(dat.c_str(), "ANY"), -1);
  char name[56];
  int next = 0;
  EXPECT_EQ(bxrgetfirstsectionname(dat.c_str(), name, &next), nullptr);
  EXPECT_EQ(next, -1);

  // 207 bytes is one short of the 208-byte header, so the extraction fails and leaves no output
  // file.
  dat = source(std::string(207, 'x'), "short.dat");
  extract("ANY", &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_FALSE(kr_file_exists(dir.file("out.bin").c_str()));
  // A header without a block header is a container whose sections can't be read.
  std::string magic = "BXR2" + std::string(204, '\0');
  dat = source(magic, "headonly.dat");
  EXPECT_EQ(bxrsearchsection(dat.c_str(), "A"), -1);
  EXPECT_EQ(bxrgetfirstsectionname(dat.c_str(), name, &next), nullptr);
}

TEST_F(Container, OldMagicIsAccepted) {
  ASSERT_EQ(add(std::string("old data"), "BXRDATA"), 1);
  Bytes f = read_file(dat);
  // The older magic is read the same way as BXR2, and adding a section keeps it rather than
  // replacing it.
  std::memcpy(f.data(), "KRS1", 4);
  ASSERT_TRUE(put_file(dat, f));
  EXPECT_EQ(bxrsearchsection(dat.c_str(), "BXRDATA"), 1);
  EXPECT_EQ(extract("BXRDATA"), Bytes({'o', 'l', 'd', ' ', 'd', 'a', 't', 'a'}));
  ASSERT_EQ(add(std::string("more"), "V10"), 1);
  Bytes now = read_file(dat);
  EXPECT_EQ(std::string(now.begin(), now.begin() + 4), "KRS1");
  EXPECT_EQ(list(dat), (std::vector<std::string>{"BXRDATA", "V10"}));
}

TEST_F(Container, ArgumentChecks) {
  std::string src = source(std::string("x"));
  // Null or empty source, container or section names are refused with 0, and so is a missing
  // source; none of these calls creates the container.
  EXPECT_EQ(WriteBxrCpmpressFile(1, nullptr, dat.c_str(), "A"), 0);
  EXPECT_EQ(WriteBxrCpmpressFile(1, "", dat.c_str(), "A"), 0);
  EXPECT_EQ(WriteBxrCpmpressFile(1, src.c_str(), nullptr, "A"), 0);
  EXPECT_EQ(WriteBxrCpmpressFile(1, src.c_str(), "", "A"), 0);
  EXPECT_EQ(WriteBxrCpmpressFile(1, src.c_str(), dat.c_str(), nullptr), 0);
  EXPECT_EQ(WriteBxrCpmpressFile(1, src.c_str(), dat.c_str(), ""), 0);
  EXPECT_EQ(WriteBxrCpmpressFile(1, dir.file("none.txt").c_str(), dat.c_str(), "A"), 0);
  EXPECT_FALSE(kr_file_exists(dat.c_str()));
  EXPECT_EQ(bxrsearchsection(nullptr, "A"), -1);
  EXPECT_EQ(bxrsearchsection(dat.c_str(), nullptr), -1);
  EXPECT_EQ(bxrsearchsection(dat.c_str(), "A"), -1);
  EXPECT_EQ(bxrDelSectionFromCompressFile(dat.c_str(), "A"), 0);
  EXPECT_EQ(bxrDelSectionFromCompressFile(nullptr, "A"), 0);
  EXPECT_EQ(WriteBxrexpandedFile(dat.c_str(), dir.file("o").c_str(), "A"), 0);
  char name[56];
  // A null next index and a null iterator are refused, and closing a null iterator must simply
  // return.
  EXPECT_EQ(bxrgetfirstsectionname(dat.c_str(), name, nullptr), nullptr);
  EXPECT_EQ(bxrgetnextsectionname(nullptr, name, 1), -1);
  bxrclosecompressfile(nullptr);
  ASSERT_EQ(add(std::string("x"), "A"), 1);
  // An unknown section name fails the extraction and creates no output file.
  EXPECT_EQ(WriteBxrexpandedFile(dat.c_str(), dir.file("o").c_str(), "B"), 0);
  EXPECT_FALSE(kr_file_exists(dir.file("o").c_str()));
}

TEST_F(Container, AppendModeCopiesBytesUnchanged) {
  std::string src = source(std::string("tail bytes"));
  ASSERT_TRUE(put_file(dat, std::string("head ")));
  // Mode 0 appends the source bytes to the file as they are, with no header, packing or directory;
  // on a missing file it creates one holding just the 10 source bytes.
  ASSERT_EQ(WriteBxrCpmpressFile(0, src.c_str(), dat.c_str(), "A"), 1);
  Bytes f = read_file(dat);
  EXPECT_EQ(std::string(f.begin(), f.end()), "head tail bytes");
  kr_remove(dat.c_str());
  ASSERT_EQ(WriteBxrCpmpressFile(0, src.c_str(), dat.c_str(), "A"), 1);
  EXPECT_EQ(read_file(dat).size(), 10u);
}

// ---- Mended faults ------------------------------------------------------

TEST_F(Container, UnknownWriteModeIsRefused) {
  std::string src = source(std::string("x"));
  // Only modes 0 and 1 are accepted; the others shown return 0 for both add and rewrite and create
  // no file.
  for (int mode : {2, -1, 100}) {
    EXPECT_EQ(WriteBxrCpmpressFile(mode, src.c_str(), dat.c_str(), "A"), 0);
    EXPECT_EQ(ReWriteBxrCpmpressFile(mode, src.c_str(), dat.c_str(), "A"), 0);
  }
  EXPECT_FALSE(kr_file_exists(dat.c_str()));
  // A refused rewrite deletes nothing.
  ASSERT_EQ(add(std::string("keep"), "A"), 1);
  EXPECT_EQ(ReWriteBxrCpmpressFile(7, src.c_str(), dat.c_str(), "A"), 0);
  EXPECT_EQ(list(dat), std::vector<std::string>{"A"});
}

TEST_F(Container, AddingToAFileThatIsNoContainerIsRefused) {
  struct Case {
    const char* name;
    Bytes content;
  } cases[] = {
      {"plain text", ctest::noise(1000, 5)},
      {"short file", Bytes{'h', 'e', 'l', 'l', 'o'}},
      {"wrong magic", Bytes(300, 'Z')},
  };
  std::string src = source(std::string("x"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Add and rewrite both refuse each of these non-container files, and the file's bytes must
    // stay as they were.
    ASSERT_TRUE(put_file(dat, c.content));
    EXPECT_EQ(WriteBxrCpmpressFile(1, src.c_str(), dat.c_str(), "A"), 0);
    EXPECT_EQ(ReWriteBxrCpmpressFile(1, src.c_str(), dat.c_str(), "A"), 0);
    EXPECT_EQ(read_file(dat), c.content);
  }
  // A header whose block header is cut off is a damaged container: adding
  // starts it anew.
  ASSERT_TRUE(put_file(dat, "BXR2" + std::string(204, '\0')));
  EXPECT_EQ(WriteBxrCpmpressFile(1, src.c_str(), dat.c_str(), "A"), 1);
  EXPECT_EQ(list(dat), std::vector<std::string>{"A"});
  // An empty file holds nothing to lose: it becomes a container.
  ASSERT_TRUE(put_file(dat, Bytes{}));
  EXPECT_EQ(WriteBxrCpmpressFile(1, src.c_str(), dat.c_str(), "A"), 1);
  EXPECT_EQ(list(dat), std::vector<std::string>{"A"});
}

TEST_F(Container, NamesThatDoNotFitAreRefused) {
  // The name field holds 56 bytes including the terminator, so a 55-byte name fits and a 56-byte
  // name is refused.
  std::string fits(55, 'N'), too_long(56, 'N');
  EXPECT_EQ(add(std::string("a"), fits.c_str()), 1);
  EXPECT_EQ(add(std::string("b"), too_long.c_str()), 0);
  EXPECT_EQ(ReWriteBxrCpmpressFile(1, source(std::string("c")).c_str(), dat.c_str(), too_long.c_str()), 0);
  EXPECT_EQ(list(dat), std::vector<std::string>{fits});
  EXPECT_EQ(bxrsearchsection(dat.c_str(), fits.c_str()), 1);
  EXPECT_EQ(bxrsearchsection(dat.c_str(), too_long.c_str()), -1);
  // A 56-byte name is no prefix match of a 55-byte one.
  EXPECT_EQ(bxrDelSectionFromCompressFile(dat.c_str(), too_long.c_str()), 1);
  EXPECT_EQ(list(dat), std::vector<std::string>{fits});
}

// ---- Corrupt containers -------------------------------------------------

TEST_F(Container, CorruptContainersAreReadSafelyAndNeverChanged) {
  // Each case overwrites one field of the first block header: the count at 216, the directory
  // length at 212, the directory position at 208 or the next block at 220, where the value 208
  // points the chain back at the header itself.
  struct Case {
    const char* name;
    size_t offset;
    int32_t value;
  } cases[] = {
      {"count above 240", 216, 241},
      {"negative count", 216, -1},
      {"directory length above 32768", 212, 40000},
      {"negative directory length", 212, -5},
      {"directory position past the end", 208, 1 << 30},
      {"directory position 0", 208, 0},
      {"chain pointing backwards", 220, 208},
      {"chain pointing into the void", 220, 1 << 30},
  };
  std::string src = source(ctest::sample_text(3000, 6));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kr_remove(dat.c_str());
    ASSERT_EQ(add(std::string("one"), "A"), 1);
    Bytes f = read_file(dat);
    ctest::set_le32(f, c.offset, c.value);
    ASSERT_TRUE(put_file(dat, f));
    // Adding and deleting must both refuse and leave the corrupt bytes unchanged; listing may give
    // at most the one readable name, and extracting B must fail.
    EXPECT_EQ(WriteBxrCpmpressFile(1, src.c_str(), dat.c_str(), "B"), 0);
    EXPECT_EQ(bxrDelSectionFromCompressFile(dat.c_str(), "A"), 0);
    EXPECT_EQ(read_file(dat), f);
    EXPECT_LE(list(dat).size(), 1u);
    int ok = 1;
    extract("B", &ok);
    EXPECT_EQ(ok, 0);
  }
}

TEST_F(Container, EmptyBlockPointingPastTheEndIsRefused) {
  ASSERT_EQ(add(std::string("one"), "A"), 1);
  ASSERT_EQ(bxrDelSectionFromCompressFile(dat.c_str(), "A"), 1);
  Bytes f = read_file(dat);
  // An emptied container is only the header and {224, 0, 0, 0}; moving its directory position far
  // past the end must stop an addition instead of letting it write there.
  ASSERT_EQ(f.size(), 224u);
  ctest::set_le32(f, 208, 1 << 30);
  ASSERT_TRUE(put_file(dat, f));
  EXPECT_EQ(add(std::string("two"), "B"), 0);
  EXPECT_EQ(read_file(dat), f);
}

TEST_F(Container, CorruptChunksFailExtraction) {
  struct Case {
    const char* name;
    int32_t chunk_length;
  } cases[] = {{"oversized", 40000}, {"negative", -3}, {"past the stored size", 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kr_remove(dat.c_str());
    ASSERT_EQ(add(ctest::sample_text(500, 1), "A"), 1);
    Bytes f = read_file(dat);
    // Offset 224 is the length field of A's first chunk.
    ctest::set_le32(f, 224, c.chunk_length);
    ASSERT_TRUE(put_file(dat, f));
    int ok = 1;
    extract("A", &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_FALSE(kr_file_exists(dir.file("out.bin").c_str()));
  }
}

#ifndef _WIN32
TEST_F(Container, SourceReadErrorRestoresTheContainer) {
  ASSERT_EQ(add(std::string("one"), "A"), 1);
  Bytes old = read_file(dat);
  // A folder opens for reading but fails on the first read.
  EXPECT_EQ(WriteBxrCpmpressFile(1, dir.path().c_str(), dat.c_str(), "B"), 0);
  EXPECT_EQ(read_file(dat), old);
  EXPECT_EQ(list(dat), std::vector<std::string>{"A"});
  // A container it would have created is not left behind.
  std::string fresh = dir.file("fresh.dat");
  EXPECT_EQ(WriteBxrCpmpressFile(1, dir.path().c_str(), fresh.c_str(), "B"), 0);
  EXPECT_FALSE(kr_file_exists(fresh.c_str()));
}

// The file may grow by a little more than one chunk: the next chunk's write
// fails halfway through the addition (the size limit of the process, with
// its signal ignored, turns into a failed write).
class GrowthLimit {
 public:
  // Saves the current file size limit and the SIGXFSZ handler, ignores the signal so that a write
  // past the limit fails instead of ending the process, then lowers the soft limit to size bytes.
  explicit GrowthLimit(size_t size) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved_;
    limit.rlim_cur = static_cast<rlim_t>(size);
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Restores the saved limit before the old handler, so no write made under the old handler can
  // still run into the lowered limit.
  ~GrowthLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  struct rlimit saved_;
  void (*old_handler_)(int);
};

TEST_F(Container, AdditionThatFailsHalfwayLeavesTheFileByteIdentical) {
  struct Case {
    const char* name;
    bool exists;
    Bytes before;
  } cases[] = {
      {"container", true, {}},
      {"damaged container", true, {}},
      {"empty file", true, {}},
      {"no file", false, {}},
  };
  ASSERT_EQ(add(ctest::sample_text(3000, 6), "A"), 1);
  ASSERT_EQ(add(ctest::sample_text(500, 7), "C"), 1);
  cases[0].before = read_file(dat);
  // The damaged container is the magic followed by 0x5A filler up to 215 bytes, cut off inside the
  // block header, which an addition replaces with a new container.
  cases[1].before = Bytes{'B', 'X', 'R', '2'};
  cases[1].before.resize(215, 0x5A);
  // Incompressible, several chunks: the first one fits, a later one not.
  std::string big = source(ctest::noise(5 * 16384, 3), "big.bin");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kr_remove(dat.c_str());
    if (c.exists) {
      ASSERT_TRUE(put_file(dat, c.before));
    }
    int result = -1;
    {
      // The limit holds only inside this scope, so the checks below and the later writes run under
      // the saved limit.
      GrowthLimit limit(c.before.size() + 20000);
      result = WriteBxrCpmpressFile(1, big.c_str(), dat.c_str(), "B");
    }
    EXPECT_EQ(result, 0);
    // A missing file must stay missing, and an existing one, even empty or damaged, must keep its
    // exact bytes.
    EXPECT_EQ(kr_file_exists(dat.c_str()), c.exists);
    if (c.exists) {
      EXPECT_EQ(read_file(dat), c.before);
    }
  }
  // Without the limit the same addition succeeds.
  kr_remove(dat.c_str());
  ASSERT_TRUE(put_file(dat, cases[0].before));
  // The same source succeeds without the limit and is appended after A and C.
  EXPECT_EQ(WriteBxrCpmpressFile(1, big.c_str(), dat.c_str(), "B"), 1);
  EXPECT_EQ(list(dat), (std::vector<std::string>{"A", "C", "B"}));
}
#endif

// A container added into itself would read its own growing output; every
// spelling of the same file is refused and the file stays as it was.
TEST_F(Container, AddingAFileToItselfIsRefusedHoweverItIsNamed) {
  ASSERT_EQ(add(ctest::sample_text(3000, 6), "A"), 1);
  const Bytes before = read_file(dat);
  const std::string sub = dir.file("sub");
#ifdef _WIN32
  ASSERT_EQ(_mkdir(sub.c_str()), 0);
  const std::string link = dir.file("link.dat");
  ASSERT_TRUE(CreateHardLinkA(link.c_str(), dat.c_str(), nullptr));
  // The separator that climbs out of sub and back into the folder that holds dat.
  const char up[] = "\\..\\";
#else
  ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
  const std::string link = dir.file("link.dat");
  ASSERT_EQ(::link(dat.c_str(), link.c_str()), 0);
  const char up[] = "/../";
#endif
  struct Case {
    const char* name;
    std::string source;
  } cases[] = {
      {"the same path", dat},
      {"through a folder and back", sub + up + "parts.dat"},
      {"a hard link", link},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each spelling is tried as the source of an addition, as the target with dat as its source,
    // in a rewrite and in append mode 0, and all four calls must return 0.
    EXPECT_EQ(WriteBxrCpmpressFile(1, c.source.c_str(), dat.c_str(), "B"), 0);
    EXPECT_EQ(WriteBxrCpmpressFile(1, dat.c_str(), c.source.c_str(), "B"), 0);
    EXPECT_EQ(ReWriteBxrCpmpressFile(1, c.source.c_str(), dat.c_str(), "A"), 0);
    EXPECT_EQ(WriteBxrCpmpressFile(0, c.source.c_str(), dat.c_str(), "B"), 0);
    EXPECT_EQ(read_file(dat), before);
  }
  EXPECT_EQ(list(dat), std::vector<std::string>{"A"});
  // Another file with the same bytes is no self-addition.
  const std::string copy = dir.file("copy.dat");
  ASSERT_TRUE(put_file(copy, before));
  // A different file with the same bytes is accepted, so the check goes by the file itself and not
  // by its contents.
  EXPECT_EQ(WriteBxrCpmpressFile(1, copy.c_str(), dat.c_str(), "B"), 1);
  EXPECT_EQ(list(dat), (std::vector<std::string>{"A", "B"}));
}

}  // namespace

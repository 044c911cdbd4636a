// The catalog transfer buffer (text and binary records) and the maker filter
// files.

#include "catalog_fixture.h"

namespace cattransfer_test {

using cattest::CatalogTest;
using cattest::kShown;
using cattest::Node;

namespace {

std::string le32s(int32_t v) {
  uint8_t b[4];
  kr_put_le32(b, static_cast<uint32_t>(v));
  return std::string(reinterpret_cast<char*>(b), 4);
}

// Builds the header that marks a tagged buffer: the tag, then the format word, then the record
// count, with body appended as given. The format defaults to 1, which these tests use for tagged
// text records; BinaryRecords passes 0 to put 264-byte records behind the same header.
std::string text_buffer(int32_t count, const std::string& body, int32_t format = 1) {
  return "BXRCATINFO" + le32s(format) + le32s(count) + body;
}

// Wraps one record's tab-separated KEY=value fields in the opening and closing tags; an empty
// fields string yields an empty record.
std::string tagged(const std::string& fields) {
  return "<KMPARTS_INFO>" + fields + "</KMPARTS_INFO>";
}

// The 264 wire bytes of a record.
std::string binary_record(int32_t id, int32_t bid, const char* title, int32_t tsel) {
  // Zero-filled, so every unset field reads 0 and the title, copied at offset 68, keeps a
  // terminating zero as long as it is shorter than the 180 bytes before offset 248.
  std::string b(264, '\0');
  uint8_t* p = reinterpret_cast<uint8_t*>(b.data());
  kr_put_le32(p + 0, static_cast<uint32_t>(bid));
  kr_put_le32(p + 20, 3);
  kr_put_le32(p + 44, static_cast<uint32_t>(id));
  std::memcpy(p + 68, title, std::strlen(title));
  // BinaryRecords expects HSLOT to read 0 despite these nonzero bytes, so the parser does not copy
  // this slot.
  std::memset(p + 248, 0x77, 8);  // the sender's caller slot
  kr_put_le32(p + 256, static_cast<uint32_t>(tsel));
  return b;
}

// Pairs the parser's return value with the list it filled; each test frees the list with
// BxrCatInfoList_Free whatever the result.
struct Parsed {
  int result;
  BxrCatInfoList list;
};

// The list is initialised before parsing so that freeing it is valid even when the parser refuses
// the buffer. A negative len passes the whole string; RefusedArguments passes size minus one to
// hide the last byte.
Parsed parse(const std::string& buf, int len = -1) {
  Parsed p;
  BxrCatInfoList_Init(&p.list);
  p.result = BxrSetMemToCatInfoBuf(&p.list, buf.data(), len < 0 ? static_cast<int>(buf.size())
                                                                  : len);
  return p;
}

}  // namespace

// For each case the return value and list.count must both equal the expected count, which can be
// lower than the header's count: an empty record is skipped (3 announced, 2 kept), a record
// without its closing tag or after a zero byte ends reading, and a huge count stops where the
// bytes run out.
TEST(CatTransfer, TextRecords) {
  struct Case {
    const char* name;
    std::string buf;
    int count;
    int64_t cfmt;
  };
  // CTIME 3000000000 lies above the int32 range and UTIME=-1 below zero; both land in unsigned
  // fields (UTIME reads back as 0xffffffff). The title ends in two high-bit bytes, which must come
  // back unchanged.
  const std::string full = tagged(
      "KRINFO_ID=12\tKRINFO_BID=496\tKRINFO_ATTR=67\tKRINFO_ACR=4\tKRINFO_FCID=744\t"
      "KRINFO_CTIME=3000000000\tKRINFO_HICTIME=1\tKRINFO_DL=5\tKRINFO_LSUM=6\t"
      "KRINFO_NID=992\tKRINFO_PID=248\tKRINFO_PREID=1240\tKRINFO_SDID=10001\t"
      "KRINFO_UTIME=-1\tKRINFO_HIUTIME=2\tKRINFO_TSEL=1\tKRINFO_OTHER=9\t"
      "KRINFO_TITLE=Hex bolts \x95\x5c");
  const Case cases[] = {
      {"full record", text_buffer(1, full), 1, 0},
      {"first record only CFMT",
       text_buffer(2, tagged("KRINFO_CFMT=1700000000") + "\r\n" + tagged("KRINFO_ID=3")), 2,
       1700000000},
      {"empty record skipped",
       text_buffer(3, tagged("KRINFO_ID=1") + tagged("") + tagged("KRINFO_ID=2")), 2, 0},
      {"unknown key counts", text_buffer(1, tagged("FOO=1")), 1, 0},
      {"missing closing tag ends reading",
       text_buffer(3, tagged("KRINFO_ID=1") + "<KMPARTS_INFO>KRINFO_ID=2"), 1, 0},
      {"count smaller than records", text_buffer(1, tagged("KRINFO_ID=1") + tagged("KRINFO_ID=2")),
       1, 0},
      {"zero byte ends the text",
       text_buffer(2, tagged("KRINFO_ID=1") + std::string(1, '\0') + tagged("KRINFO_ID=2")), 1, 0},
      {"huge count bounded by the bytes", text_buffer(0x7fffffff, tagged("KRINFO_ID=1")), 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Parsed p = parse(c.buf);
    EXPECT_EQ(c.count, p.result);
    EXPECT_EQ(c.count, p.list.count);
    EXPECT_EQ(c.cfmt, p.list.cfmtime);
    BxrCatInfoList_Free(&p.list);
  }

  Parsed p = parse(text_buffer(1, full));
  ASSERT_EQ(1, p.result);
  const CatInfo& r = p.list.info[0];
  EXPECT_EQ(12, r.ID);
  EXPECT_EQ(496, r.BID);
  EXPECT_EQ(67u, r.ATTR);
  EXPECT_EQ(4u, r.ACR);
  EXPECT_EQ(744, r.FCID);
  EXPECT_EQ(3000000000u, r.CTIME);
  EXPECT_EQ(1u, r.HICTIME);
  EXPECT_EQ(5, r.DL);
  EXPECT_EQ(6, r.LSUM);
  EXPECT_EQ(992, r.NID);
  EXPECT_EQ(248, r.PID);
  EXPECT_EQ(1240, r.PREID);
  EXPECT_EQ(10001, r.SDID);
  EXPECT_EQ(0xffffffffu, r.UTIME);
  EXPECT_EQ(2u, r.HIUTIME);
  EXPECT_EQ(1, r.TSEL);
  EXPECT_STREQ("Hex bolts \x95\x5c", r.TITLE);
  BxrCatInfoList_Free(&p.list);

  // A record holding only CFMT sets the list's cfmtime yet leaves every byte of its own CatInfo
  // zero, while still counting as a record.
  Parsed z = parse(text_buffer(2, tagged("KRINFO_CFMT=5") + tagged("KRINFO_ID=3")));
  ASSERT_EQ(2, z.result);
  CatInfo zero;
  std::memset(&zero, 0, sizeof zero);
  EXPECT_EQ(0, std::memcmp(&zero, &z.list.info[0], sizeof zero)) << "first record all zero";
  EXPECT_EQ(3, z.list.info[1].ID);
  BxrCatInfoList_Free(&z.list);
}

TEST(CatTransfer, TitleIsCutAt179BytesWithoutSplittingACharacter) {
  // Sets the multibyte code page before the title cut. Traced: 200 x's keep 179; 178 y's plus a
  // two-byte pair make 180 bytes, and since the pair would straddle byte 179 it is dropped whole,
  // leaving 178; 177 y's plus the pair make exactly 179 and are kept.
  bxrbase_setmbcp(932);
  struct Case {
    std::string title;
    std::string stored;
  } cases[] = {
      {std::string(200, 'x'), std::string(179, 'x')},
      {std::string(178, 'y') + "\x95\x5c", std::string(178, 'y')},
      {std::string(177, 'y') + "\x83\x5c", std::string(177, 'y') + "\x83\x5c"},
  };
  for (const Case& c : cases) {
    Parsed p = parse(text_buffer(1, tagged("KRINFO_TITLE=" + c.title)));
    ASSERT_EQ(1, p.result);
    EXPECT_EQ(c.stored, std::string(p.list.info[0].TITLE));
    BxrCatInfoList_Free(&p.list);
  }
}

// Overflow clamps to INT32_MAX or INT32_MIN. Leading spaces and a plus sign are accepted and
// digits are read up to the first non-digit, so "+42abc" gives 42; no digits gives 0. The record
// is still counted.
TEST(CatTransfer, DecimalFieldsSaturateInsteadOfOverflowing) {
  struct Case {
    const char* text;
    int32_t id;
  } cases[] = {
      {"KRINFO_ID=99999999999999999999999", 2147483647},
      {"KRINFO_ID=-99999999999999999999999", -2147483647 - 1},
      {"KRINFO_ID=  +42abc", 42},
      {"KRINFO_ID=abc", 0},
      {"KRINFO_ID=", 0},
  };
  for (const Case& c : cases) {
    Parsed p = parse(text_buffer(1, tagged(c.text)));
    ASSERT_EQ(1, p.result) << c.text;
    EXPECT_EQ(c.id, p.list.info[0].ID) << c.text;
    BxrCatInfoList_Free(&p.list);
  }
}

// Without the tag the buffer starts with the bare count word. The parsed count is the smaller of
// that count and the whole 264-byte records present, and a zero or negative count gives 0. A
// header with no count word, or fewer than 4 bytes, gives 0.
TEST(CatTransfer, BinaryRecords) {
  const std::string r1 = binary_record(1, 248, "One", 0);
  const std::string r2 = binary_record(2, 496, "Two", 1);
  const std::string r3 = binary_record(3, 744, "Three", 0);
  struct Case {
    const char* name;
    std::string buf;
    int count;
  };
  const Case cases[] = {
      {"no header, count 5, three records", le32s(5) + r1 + r2 + r3, 3},
      {"no header, partial fourth record", le32s(5) + r1 + r2 + r3 + r1.substr(0, 100), 3},
      {"no header, count 2", le32s(2) + r1 + r2 + r3, 2},
      {"header, binary format", text_buffer(3, r1 + r2 + r3, 0), 3},
      {"huge count", le32s(0x7fffffff) + r1, 1},
      {"count 0", le32s(0) + r1, 0},
      {"negative count", le32s(-1) + r1, 0},
      {"no whole record", le32s(1) + r1.substr(0, 263), 0},
      {"header cut short", std::string("BXRCATINFO") + le32s(1), 0},
      {"count cut short", std::string("\x01\x00", 2), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Parsed p = parse(c.buf);
    EXPECT_EQ(c.count, p.result);
    // Whenever records are parsed the first is always r1 and the second r2, whose TSEL is 1.
    if (c.count > 0) {
      EXPECT_EQ(1, p.list.info[0].ID);
      EXPECT_STREQ("One", p.list.info[0].TITLE);
      EXPECT_EQ(0, p.list.info[0].HSLOT) << "the sender's slot is not kept";
      if (c.count > 1) {
        EXPECT_EQ(1, p.list.info[1].TSEL);
      }
    }
    BxrCatInfoList_Free(&p.list);
  }
}

// A null list, a null buffer, a zero or negative length, or a header count of zero each return 0
// without writing to the list, so the preset count 5 and cfmtime 6 survive. info is null, so
// nothing needs freeing.
TEST(CatTransfer, RefusedArgumentsLeaveTheListUntouched) {
  const std::string buf = text_buffer(1, tagged("KRINFO_ID=1"));
  BxrCatInfoList list;
  list.count = 5;
  list.cfmtime = 6;
  list.info = nullptr;
  EXPECT_EQ(0, BxrSetMemToCatInfoBuf(nullptr, buf.data(), static_cast<int>(buf.size())));
  EXPECT_EQ(0, BxrSetMemToCatInfoBuf(&list, nullptr, 10));
  EXPECT_EQ(0, BxrSetMemToCatInfoBuf(&list, buf.data(), 0));
  EXPECT_EQ(0, BxrSetMemToCatInfoBuf(&list, buf.data(), -5));
  const std::string none = text_buffer(0, tagged("KRINFO_ID=1"));
  EXPECT_EQ(0, BxrSetMemToCatInfoBuf(&list, none.data(), static_cast<int>(none.size())));
  EXPECT_EQ(5, list.count);
  EXPECT_EQ(6, list.cfmtime);
  // A length shorter than the buffer hides the rest of it.
  Parsed p = parse(buf, static_cast<int>(buf.size()) - 1);
  // Cutting the last byte leaves the closing tag incomplete, so no record is kept.
  EXPECT_EQ(0, p.result);
  BxrCatInfoList_Free(&p.list);
}

// ---- Maker filter files ---------------------------------------------------------

class MakerFilterTest : public CatalogTest {
 protected:
  // With null text, nothing is written and only the path is returned, so the file is absent; this
  // lets the filter fall back on the file's name.
  std::string mif(const std::string& name, const char* text) {
    std::string path = dir_.file(name);
    if (text) {
      EXPECT_TRUE(krtest::write_file(path, std::string(text)));
    }
    return path;
  }
};

TEST_F(MakerFilterTest, MakerAllowedAndFirstShownMaker) {
  struct Case {
    const char* name;
    const char* text;  // null: the file does not exist
    std::vector<std::pair<int, int>> allowed;
    int first;
  };
  // A missing file named by a number allows just that maker, and 0 is not allowed. Any other
  // missing name means no filter. HIDEMAKERSTATUS=1 turns the list into the hidden set. A later
  // MAKERIDLIST replaces an earlier one, empty or non-numeric entries are dropped, "4=6" yields 4
  // and 6, and a file with no list allows nothing.
  const Case cases[] = {
      {"12.mif", nullptr, {{12, 1}, {13, 0}, {0, 0}}, 12},
      {"makers.mif", nullptr, {{12, 1}, {5, 1}}, 0},
      {"hide.mif", "HIDEMAKERSTATUS=1\r\nMAKERIDLIST=5,7\r\n", {{5, 0}, {7, 0}, {6, 1}, {0, 1}}, 0},
      {"show.mif", "MAKERIDLIST=5,7 HIDEMAKERSTATUS=0", {{5, 1}, {7, 1}, {6, 0}, {0, 0}}, 5},
      {"later.mif", "MAKERIDLIST=5\nMAKERIDLIST=8,9", {{5, 0}, {8, 1}, {9, 1}}, 8},
      {"zero.mif", "MAKERIDLIST=0,,x,3", {{0, 0}, {3, 1}}, 0},
      {"empty.mif", "\n", {{1, 0}}, 0},
      {"noise.mif", "garbage MAKERIDLIST=4=6 trailing", {{4, 1}, {6, 1}, {5, 0}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = mif(c.name, c.text);
    for (auto [id, allowed] : c.allowed) EXPECT_EQ(allowed, bxrMakerAllowed(id, path.c_str())) << id;
    EXPECT_EQ(c.first, bxrFirstShownMaker(path.c_str()));
  }
  // A null or blank path means no filter: every maker is allowed and no first maker is shown.
  EXPECT_EQ(1, bxrMakerAllowed(99, nullptr));
  EXPECT_EQ(1, bxrMakerAllowed(99, "  "));
  EXPECT_EQ(0, bxrFirstShownMaker(nullptr));
}

TEST_F(MakerFilterTest, LongTokensAndListsAreCut) {
  // The list is 14 bytes, then "1," pairs up to 1040 bytes; 88 starts at byte 1040 and so lies
  // beyond the 1023 bytes kept. 99 is therefore not allowed while 7 is. The 9000-byte token
  // between does not stop HIDEMAKERSTATUS=0 from being read.
  std::string list = "MAKERIDLIST=7,";
  while (list.size() < 1040) list += "1,";
  list += "88,99";  // lies past 1023 bytes of the list
  std::string path = mif("long.mif", (list + " " + std::string(9000, 'q') + " HIDEMAKERSTATUS=0").c_str());
  BxrMakerFilter f;
  ASSERT_TRUE(bxrMakerFilterReadFile(path.c_str(), &f));
  EXPECT_EQ(1023u, f.makers.size());
  EXPECT_EQ(1, bxrMakerAllowed(7, path.c_str()));
  EXPECT_EQ(0, bxrMakerAllowed(99, path.c_str()));
}

// When the file is missing, its numeric name is taken as a CatID. makers gets that id; classes
// gets the class above the first maker on its path, or the record itself when the path has no
// maker. An id outside the index, or a non-numeric name, leaves both lists empty.
TEST_F(MakerFilterTest, SearchFilterOfAMissingFileNamedByAMaker) {
  build({{-1, kShown, "Class"},                              // 1
         {0, kShown | BXRCAT_ATTR_MAKER, "Maker"},           // 2
         {1, kShown, "Item"},                                // 3
         {-1, kShown, "Loose"}});                            // 4
  struct Case {
    const char* name;
    std::string makers, classes;
  } cases[] = {
      {"2.mif", "2", "1"},   // the maker's parent class
      {"3.mif", "3", "1"},   // an item: the class above its maker
      {"4.mif", "4", "4"},   // no maker on the path: the record itself
      {"9.mif", "", ""},     // not in the index
      {"abc.mif", "", ""},
  };
  for (const Case& c : cases) {
    BxrMakerFilter f;
    bxrMakerFilterLoad(dir_.file(c.name).c_str(), &f);
    EXPECT_EQ(c.makers, f.makers) << c.name;
    EXPECT_EQ(c.classes, f.classes) << c.name;
    EXPECT_EQ(0, f.hide);
  }
  BxrMakerFilter f;
  // With hide set, being listed rejects a class: 4 fails and 5 passes.
  f.classes = "3,4";
  f.hide = 1;
  EXPECT_EQ(0, bxrMakerFilterClassTest(4, f));
  EXPECT_EQ(1, bxrMakerFilterClassTest(5, f));
  EXPECT_EQ(1, bxrMakerFilterMakerTest(4, f)) << "an empty list passes everything";
}

}  // namespace cattransfer_test

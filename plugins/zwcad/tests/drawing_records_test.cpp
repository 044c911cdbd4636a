// Placed-part records: record keys, record texts, groups, extended data,
// hyperlinks, layer and line type lookups, erasing a placed part.
#include <cstring>
#include <ctime>

#include "bxrbase/strings.h"
#include "drawing_records.h"
#include "zw_fixture.h"

namespace {

using zwtest::ZwTest;

// 2026-12-14 13:05:09 local time.
time_t fixed_clock() {
  // mktime takes years since 1900 and months from 0. A tm_isdst of -1 lets it decide daylight
  // saving itself.
  struct tm t = {};
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 14;
  t.tm_hour = 13;
  t.tm_min = 5;
  t.tm_sec = 9;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

// The scripted random values, returned in order and repeated from the start when used up.
std::vector<int> g_draws;
size_t g_next_draw = 0;
int scripted_random() { return g_draws[g_next_draw++ % g_draws.size()]; }

class Records : public ZwTest {
 protected:
  // A fixed clock and scripted draws make record keys predictable. The support folder supplies the
  // host files, such as the line type file.
  void SetUp() override {
    ZwTest::SetUp();
    g_next_draw = 0;
    krzw::SetRecordKeySource(fixed_clock, scripted_random);
    zrxhost::SetSupportFolder(KR_TEST_SOURCE_DIR "/../../testing/zrxhost");
  }
  // Restores the default key source and code page 0, so later tests are not affected.
  void TearDown() override {
    krzw::SetRecordKeySource(nullptr, nullptr);
    bxrbase_setmbcp(0);
    ZwTest::TearDown();
  }
  // A line in model space carrying `record` among its reactors.
  ZcDbObjectId Line(ZcDbObjectId record) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 1, 0};
    ZcDbObject* e = zcdbNewLine(a, b);
    const ZcDbObjectId id = AppendToModelSpace(e, record);
    zcdbClose(e);
    return id;
  }
  static bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
};

// A key is the 14 time digits, a hyphen and four digits from the draw, 19 characters in all: the
// draw 10042 gives "-0042". A buffer of 10 is too small, so the key is cleared and 0 is returned.
TEST_F(Records, KeyIsTimeAndFourDigitsAndACollidingKeyIsDrawnAgain) {
  g_draws = {10042};
  char16_t key[64];
  EXPECT_EQ(MakeRecordKey(key, 64), 19);
  EXPECT_EQ(zrxhost::ToUtf8(key), "20261214130509-0042");
  EXPECT_EQ(MakeRecordKey(key, 10), 0);  // does not fit: nothing
  EXPECT_EQ(key[0], 0);
  EXPECT_EQ(MakeRecordKey(nullptr, 64), 0);

  // The first record takes 0005. The second draws 5 twice more, which collides, and then takes 7,
  // giving 0007.
  g_draws = {5, 5, 5, 7};
  g_next_draw = 0;
  ASSERT_NE(WritePartsInfoRecord(), 0);
  ASSERT_NE(WritePartsInfoRecord(), 0);
  const std::string dump = zrxhost::DumpDrawing();
  EXPECT_TRUE(Has(dump, "20261214130509-0005 ")) << dump;
  EXPECT_TRUE(Has(dump, "20261214130509-0007 ")) << dump;
  // No object may remain open after records are written.
  EXPECT_EQ(zrxhost::OpenObjects(), 0);
}

// The record holds eight type-1 texts in a fixed order, each "KEY=value", built from the fake
// core's default part data.
TEST_F(Records, RecordHoldsEightTextsInOrder) {
  g_draws = {1};
  const ZcDbObjectId record = WritePartsInfoRecord();
  ASSERT_NE(record, 0);
  ZcDbObject* x = nullptr;
  ASSERT_EQ(zcdbOpenObject(&x, record, kForRead, 0), eOk);
  ZcResBuf* list = nullptr;
  zcdbXrecordGetData(x, &list);
  zcdbClose(x);
  std::vector<std::string> texts;
  for (ZcResBuf* rb = list; rb; rb = rb->next) {
    EXPECT_EQ(rb->code, 1);
    texts.push_back(zrxhost::ToUtf8(rb->text));
  }
  // The caller owns the list returned by zcdbXrecordGetData and must free it.
  zcutRelRb(list);
  const std::vector<std::string> want = {
      "CLASSN=Bolts",           "MAKERN=ISO",
      "PARTSN1=Hexagon/Bolts",  "PARTSN2=ISO 4017",
      "PARTSN3=M6x20",          "PARTSID=DBS=1\tCATID=5\t",
      "PARTSOD=d=6\r\tl=20\r\t", "MAKERLK=http://example.test/p?id=5"};
  EXPECT_EQ(texts, want);
}

// Under code page 932, the 1500-byte maker name is cut to 1023 bytes. The model name is cut to 299
// bytes: "x" plus 149 two-byte characters is 1 + 298 bytes, and the cut never falls inside a
// character.
TEST_F(Records, LongValuesAreCutToTheirFieldNotStoredEmpty) {
  bxrbase_setmbcp(932);
  // 1023 bytes of value fit with any key; the model name is cut to 299
  // bytes without splitting a double-byte character.
  zwtest::Fake().maker = std::string(1500, 'm');
  std::string model = "x";
  for (int i = 0; i < 200; ++i) model += "\x95\x5C";  // 表
  zwtest::Fake().model = model;
  g_draws = {1};
  const ZcDbObjectId line = Line(WritePartsInfoRecord());
  char value[2048];
  ASSERT_NE(GetPartsInfoValue(line, "MAKERN=", value, sizeof value), 0);
  EXPECT_EQ(std::strlen(value), 1023u);
  ASSERT_NE(GetPartsInfoValue(line, "PARTSN3=", value, sizeof value), 0);
  EXPECT_EQ(std::strlen(value), 299u);  // "x" and 149 whole characters
  EXPECT_EQ(std::string(value), model.substr(0, 299));
}

// A key matches as a prefix of the first text that begins with it, and the rest of that text is
// returned. The result is the record's id, or 0 when there is no match or the entity carries no
// record. A 4-byte buffer cuts "ISO 4017" to "ISO".
TEST_F(Records, InfoValueLookups) {
  g_draws = {1};
  const ZcDbObjectId record = WritePartsInfoRecord();
  const ZcDbObjectId line = Line(record);
  const ZcDbObjectId loose = Line(0);
  char value[64];
  struct Case {
    ZcDbObjectId entity;
    const char* key;
    int size;
    ZcDbObjectId want;
    const char* text;
  } cases[] = {
      {line, "PARTSN2=", 64, record, "ISO 4017"},
      {line, "PARTSN", 64, record, "1=Hexagon/Bolts"},  // the first text that begins with it
      {line, "NOSUCH=", 64, 0, ""},
      {loose, "PARTSN2=", 64, 0, ""},
      {line, "PARTSN2=", 4, record, "ISO"},
      {line, nullptr, 64, 0, ""},
  };
  for (const Case& c : cases) {
    // Filling the buffer with "junk" first shows that a failed lookup leaves it empty.
    std::strcpy(value, "junk");
    EXPECT_EQ(GetPartsInfoValue(c.entity, c.key, value, c.size), c.want) << (c.key ? c.key : "null");
    if (c.key) {
      EXPECT_STREQ(value, c.text) << c.key;
    }
  }
  // For a picked entity, the result is the entity's id rather than the record's.
  const ZcEntName picked = {line, 0};
  EXPECT_EQ(GetPickedPartsInfoValue(&picked, "MAKERN=", value, 64), line);
}

// Only file addresses, in any letter case, are split, and the split is at the first '?'. Any other
// address stays whole, with an empty sub-address.
TEST_F(Records, HyperlinkSplitsOnlyFileAddresses) {
  struct Case {
    const char* url;
    const char* name;
    const char* sub;
  } cases[] = {
      {"file://x/p.htm?id=5", "file://x/p.htm", "?id=5"},
      {"FILE:///C:/cat/p.htm?a=1?b=2", "FILE:///C:/cat/p.htm", "?a=1?b=2"},
      {"http://example.test/p?id=5", "http://example.test/p?id=5", ""},
      {"file://x/p.htm", "file://x/p.htm", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    std::string name, sub;
    krzw::SplitCatalogUrl(c.url, &name, &sub);
    EXPECT_EQ(name, c.name) << c.url;
    EXPECT_EQ(sub, c.sub) << c.url;
  }
  // Appending an entity adds a hyperlink from the current catalogue address. Its description is
  // built as PARTSN2(MAKERN):PARTSN3, here "ISO 4017(ISO):M6x20".
  zwtest::Fake().url = "file://x/p.htm?id=5";
  Line(0);
  zwtest::Fake().url = "";
  Line(0);  // no address: no hyperlink
  const std::string dump = zrxhost::DumpDrawing();
  EXPECT_TRUE(Has(dump, "link \"file://x/p.htm\" \"ISO 4017(ISO):M6x20\" \"?id=5\"\n")) << dump;
  // The first and last "link " positions match, so only one hyperlink was made.
  EXPECT_EQ(dump.find("link "), dump.rfind("link "));
}

// Under code page 932, a 0x5C trail byte inside a double-byte character is not read as a
// backslash. A real backslash after it is still refused. The empty name is not refused.
TEST_F(Records, RefusedLayerNames) {
  bxrbase_setmbcp(932);
  struct Case {
    const char* name;
    bool refused;
  } cases[] = {
      {"A/B", true},        {"A=B", true},   {"A`", true},
      {"a<b", true},        {"PARTS-A", false}, {"\x95\x5C", false},  // 表: trail byte 0x5C
      {"\x95\x5C\\", true}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(krzw::IsRefusedLayerName(c.name), c.refused) << c.name;
  // Every character listed in kRefusedLayerChars refuses a name on its own.
  for (const char* p = krzw::kRefusedLayerChars; *p; ++p) {
    const char name[3] = {'L', *p, 0};
    EXPECT_TRUE(krzw::IsRefusedLayerName(name)) << name;
  }
}

// A found layer gives kLayerFound and its id. A refused or blank name gives kNameRefused and sets
// the id to 0. A new name gives eOk and creates the layer, and asking for it again finds the same
// id. Without a database, the lookup gives kNoTable.
TEST_F(Records, GetOrCreateLayerStatuses) {
  bxrbase_setmbcp(932);
  ZcDbObjectId id = 99;
  EXPECT_EQ(GetOrCreateLayer(krzw::kCurrentLayerName, &id), krzw::kLayerFound);
  EXPECT_EQ(id, zcdbCurrentLayer(zcdbWorkingDatabase()));
  EXPECT_EQ(GetOrCreateLayer("A/B", &id), krzw::kNameRefused);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(GetOrCreateLayer("  ", &id), krzw::kNameRefused);
  EXPECT_EQ(GetOrCreateLayer("\x95\x5C", &id), eOk);  // 表 is made
  const ZcDbObjectId made = id;
  EXPECT_NE(made, 0);
  EXPECT_EQ(GetOrCreateLayer("\x95\x5C", &id), krzw::kLayerFound);
  EXPECT_EQ(id, made);
  EXPECT_EQ(FindLayerId("NOSUCH", &id), eKeyNotFound);
  const std::string dump = zrxhost::DumpDrawing();
  EXPECT_TRUE(Has(dump, "layers: 0 表\n")) << dump;
  zrxhost::HostOptions().has_database = false;
  EXPECT_EQ(FindLayerId("0", &id), krzw::kNoTable);
  // No object may be left open by any of these lookups.
  EXPECT_EQ(zrxhost::OpenObjects(), 0);
}

// Loading from the host file returns 1 only when a line type is added. It returns 0 when the type
// is already present, unknown, or null.
TEST_F(Records, LineTypesLoadOnceFromTheHostFile) {
  EXPECT_EQ(LoadLineTypeFromFile("DASHED", nullptr), 1);
  EXPECT_EQ(LoadLineTypeFromFile("DASHED", nullptr), 0);  // present already
  EXPECT_EQ(LoadLineTypeFromFile("NOSUCH", nullptr), 0);
  EXPECT_EQ(LoadLineTypeFromFile(nullptr, nullptr), 0);
  ZcDbObjectId id = 0;
  ZcDbObjectId none = 5;
  // A null name gives eInvalidInput and zeroes the output id.
  EXPECT_EQ(FindLineTypeId(nullptr, &none), eInvalidInput);
  EXPECT_EQ(none, 0);
  // The lookup ignores letter case: "dashed" finds DASHED.
  EXPECT_EQ(FindLineTypeId("dashed", &id), eOk);
  krzw::CurrentAcadSettings().line_type[1][0] = 0;
  std::strcpy(krzw::CurrentAcadSettings().line_type[1], "HIDDEN");
  LoadMappedLineTypes();
  LoadDefaultLineTypes();
  // The table holds each name once, in the order loaded: DASHED was already present, and HIDDEN
  // comes from the changed setting.
  EXPECT_TRUE(Has(zrxhost::DumpDrawing(),
                  "linetypes: ByBlock ByLayer Continuous DASHED CENTER HIDDEN DASHED2 DIVIDE\n"))
      << zrxhost::DumpDrawing();
  char name[64];
  EXPECT_EQ(GetSymbolRecordName(id, name, sizeof name), eOk);
  EXPECT_STREQ(name, "DASHED");
  struct Case {
    ZcDbObjectId id;
    char* buf;
    int size;
    int want;
  } cases[] = {{id, nullptr, 64, eInvalidInput},
               {id, name, 0, eInvalidInput},
               {0, name, 64, eNullObjectId},
               {Line(0), name, 64, eNotThatKindOfClass}};
  // A null buffer or zero size gives eInvalidInput, id 0 gives eNullObjectId, and a non-symbol
  // entity gives eNotThatKindOfClass.
  for (const Case& c : cases) EXPECT_EQ(GetSymbolRecordName(c.id, c.buf, c.size), c.want);
}

// An empty entity list makes no group and returns 0. After the group named KESTRELACAD_GROUP1 is
// erased, the next group takes that free number again, so no number 3 is ever reached.
TEST_F(Records, GroupNamesTakeTheFirstFreeNumberAgain) {
  std::vector<ZcDbObjectId> groups;
  for (int i = 0; i < 3; ++i) groups.push_back(CreatePartGroup({Line(0)}, "KESTRELACAD_GROUP", "M6"));
  EXPECT_EQ(CreatePartGroup({}, "KESTRELACAD_GROUP", "none"), 0);
  zrxhost::EraseById(groups[1]);
  CreatePartGroup({Line(0), Line(0)}, "KESTRELACAD_GROUP", "again");
  const std::string dump = zrxhost::DumpDrawing();
  EXPECT_TRUE(Has(dump, "KESTRELACAD_GROUP1 ")) << dump;
  EXPECT_TRUE(Has(dump, "description=\"again\"")) << dump;
  const size_t again = dump.find("description=\"again\"");
  // The nearest group name before the "again" description is number 1, so the reused name belongs
  // to that new group.
  EXPECT_EQ(dump.rfind("KESTRELACAD_GROUP1 ", again), dump.rfind("KESTRELACAD_GROUP", again) - 0)
      << dump;
  EXPECT_FALSE(Has(dump, "KESTRELACAD_GROUP3")) << dump;
  // A description longer than 256 characters is left empty.
  CreatePartGroup({Line(0)}, "STEM", std::string(300, 'd').c_str());
  EXPECT_TRUE(Has(zrxhost::DumpDrawing(), "STEM #")) << zrxhost::DumpDrawing();
  EXPECT_TRUE(Has(zrxhost::DumpDrawing(), "description=\"\"")) << zrxhost::DumpDrawing();
}

// The origin is stored as extended data under KESTREL_2 on the base point, and a second attach
// appends another point. A part's base point and origin are found through the point in its group.
TEST_F(Records, BasePointOriginAndErase) {
  g_draws = {1};
  const ZcDbObjectId record = WritePartsInfoRecord();
  const double p[3] = {5, 6, 0};
  ZcDbObject* base = zcdbNewPoint(p);
  const ZcDbObjectId base_id = AppendToModelSpace(base, record);
  zcdbClose(base);
  const double origin[3] = {1.5, -2, 0};
  AttachPartOriginXData(base_id, origin);
  const double second[3] = {9, 9, 0};
  AttachPartOriginXData(base_id, second);  // appended after the first
  const ZcDbObjectId line = Line(record);
  const ZcDbObjectId ungrouped = Line(record);
  CreatePartGroup({base_id, line}, "KESTRELACAD_GROUP", "M6");

  double got[3] = {};
  // The line finds the base point (5,6) through its group, and the origin from the first stored
  // point.
  EXPECT_EQ(GetPartBasePoint(line, got), 1);
  EXPECT_EQ(got[0], 5);
  EXPECT_EQ(GetPartOriginXData(line, got), 1);
  EXPECT_EQ(got[0], 1.5);
  EXPECT_EQ(got[1], -2);
  // A part placed without a group: record and links, but no base point.
  EXPECT_EQ(GetPartBasePoint(ungrouped, got), 0);
  EXPECT_EQ(GetPartOriginXData(ungrouped, got), 0);
  // The failed lookup zeroes the output.
  EXPECT_EQ(got[0], 0);
  // Erasing a part with no group erases nothing and returns 0.
  EXPECT_EQ(ErasePlacedPart(ungrouped), 0);
  EXPECT_TRUE(Has(zrxhost::DumpDrawing(), "xdata KESTREL_2: 1001=\"KESTREL_2\" 1010=(1.5,-2,0) 1010=(9,9,0)"))
      << zrxhost::DumpDrawing();

  // Erasing the grouped part removes its group members, its record and the group. The ungrouped
  // line that shares the record stays in model space.
  EXPECT_EQ(ErasePlacedPart(line), 1);
  const std::string dump = zrxhost::DumpDrawing();
  EXPECT_EQ(zrxhost::ModelSpaceIds(), std::vector<ZcDbObjectId>{ungrouped});
  EXPECT_TRUE(Has(dump, "XRECORD erased")) << dump;
  EXPECT_TRUE(Has(dump, "KESTRELACAD_GROUP #")) << dump;
  EXPECT_TRUE(Has(dump, "GROUP erased")) << dump;
  EXPECT_EQ(zrxhost::OpenObjects(), 0);
}

// Without a database, nothing is written and each call returns 0.
TEST_F(Records, NoDatabaseWritesNothing) {
  zrxhost::HostOptions().has_database = false;
  EXPECT_EQ(WritePartsInfoRecord(), 0);
  const double a[3] = {0, 0, 0};
  ZcDbObject* e = zcdbNewPoint(a);
  EXPECT_EQ(AppendToModelSpace(e, 0), 0);
  // The point was never appended, so the test must delete it itself.
  zcdbDeleteObject(e);
  EXPECT_EQ(CreatePartGroup({1}, "G", "d"), 0);
}

}  // namespace

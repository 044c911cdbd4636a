// Access rights and attribute flags written into a generated catalog and
// read back by the project's independent catalog reader.
#include <map>

#include "bxrbase/catalog_records.h"
#include "catalog_rights.h"
#include "parts_links.h"
#include "tool_fixture.h"

namespace tooltest {
namespace {

class Rights : public ToolRun {
 protected:
  // 1 class, 2 catalog (0x05), 3 sub-folder (0x21), 4 part below it,
  // 5 a sibling catalog outside the subtree.
  void SetUp() override {
    ToolRun::SetUp();
    std::vector<GenNode> nodes = {
        {-1, kShown, "Class", 0, {}, 0},   {0, kShown, "Catalog", 0, {}, 0x05},
        {1, kShown, "Sub", 0, {}, 0x21},   {2, kShown, "Part", 0, {}, 0x01},
        {0, kShown, "Other", 0, {}, 0x04},
    };
    Generate(nodes);
  }
  // "id attr acr lsum" per record, from the independent reader.
  std::map<int, std::string> Records() {
    std::string out;
    EXPECT_EQ(0, RunPython("check_outputs.py",
                           {"records", db_ + "/kestrel.tdm", db_ + "/kestrel.tdi"}, &out))
        << out;
    std::map<int, std::string> r;
    size_t at = 0;
    while (at < out.size()) {
      const size_t end = out.find('\n', at);
      const std::string line = out.substr(at, end - at);
      r[std::stoi(line)] = line.substr(line.find(' ') + 1);
      at = end + 1;
    }
    return r;
  }
  std::string Acr(int id) {
    const std::string rec = Records()[id];
    const size_t a = rec.find("acr=");
    return rec.substr(a + 4, 4);
  }
};

TEST_F(Rights, ChangingTheSubtreeGrantsAndWithdrawsOnlyTheChangedBits) {
  ASSERT_TRUE(krtool::ApplyAccessRights(2, 0x06, krtool::RightsScope::kChangeSubtree));
  EXPECT_EQ("0x06", Acr(2));
  EXPECT_EQ("0x22", Acr(3));  // 0x21: gains 0x02, loses 0x01
  EXPECT_EQ("0x02", Acr(4));
  EXPECT_EQ("0x04", Acr(5));  // outside the subtree
}

TEST_F(Rights, ReplacingTheRecordOrTheSubtree) {
  // An empty right list stores 0 on the record alone.
  ASSERT_TRUE(krtool::ApplyAccessRights(2, 0, krtool::RightsScope::kRecord));
  EXPECT_EQ("0x00", Acr(2));
  EXPECT_EQ("0x21", Acr(3));
  ASSERT_TRUE(krtool::ApplyAccessRights(2, 0x18, krtool::RightsScope::kReplaceSubtree));
  for (int id : {2, 3, 4}) EXPECT_EQ("0x18", Acr(id)) << id;
  EXPECT_FALSE(krtool::ApplyAccessRights(99, 0x01, krtool::RightsScope::kRecord));
}

TEST(Editions, TheRqmEditionIsShownOnlyWhenHeld) {
  std::string offered;
  for (const krtool::Edition& e : krtool::Editions())
    if (e.offered) offered += std::to_string(e.bit) + " ";
  EXPECT_EQ("1 32 2 4 8 ", offered);
  std::string held;
  for (const krtool::Edition& e : krtool::GrantedEditions(0x31)) held += std::to_string(e.bit) + " ";
  EXPECT_EQ("1 32 16 ", held);  // table order
}

TEST_F(Rights, AttributeFlagsOfflineAndOnline) {
  auto record = [](int id) {
    CatInfo r{};
    EXPECT_TRUE(bxrGetCatInfoByCatID(id, &r)) << id;
    return r;
  };
  // The raw 3D flag on the part: one write, and the ancestors derive 0x08.
  krtool::AttrChoice choice;
  const krtool::AttrResult r = krtool::ApplyCatalogAttributes(record(4), choice, nullptr);
  EXPECT_EQ(0, r.writes);  // nothing differs
  choice.raw3d = true;
  const krtool::AttrResult raw = krtool::ApplyCatalogAttributes(record(4), choice, nullptr);
  EXPECT_TRUE(raw.ok);
  EXPECT_EQ(1, raw.writes);
  std::map<int, std::string> recs = Records();
  for (int id : {1, 2, 3, 4}) EXPECT_NE(std::string::npos, recs[id].find("attr=0x0b")) << recs[id];
  EXPECT_NE(std::string::npos, recs[5].find("attr=0x03"));
  // The maker and standard flags: one write of both.
  choice.maker = choice.jis = true;
  EXPECT_EQ(1, krtool::ApplyCatalogAttributes(record(4), choice, nullptr).writes);
  EXPECT_NE(std::string::npos, Records()[4].find("attr=0x5b"));
  // Offline a record the database does not hold is a failure.
  CatInfo unknown{};
  unknown.ID = 99;
  unknown.ATTR = 0x48;
  EXPECT_FALSE(krtool::ApplyCatalogAttributes(unknown, choice, nullptr).ok);

  // Online: the requests carry the new flags and their kinds; nothing is
  // written locally, and a failed request is reported.
  std::vector<std::string> sent;
  int answer = 1;
  auto online = [&](int id, uint32_t attr, int kind) {
    sent.push_back(std::to_string(id) + ":" + std::to_string(attr) + ":" + std::to_string(kind));
    return answer;
  };
  krtool::AttrChoice off;
  EXPECT_TRUE(krtool::ApplyCatalogAttributes(record(4), off, online).ok);
  EXPECT_EQ((std::vector<std::string>{"4:11:0", "4:3:2"}), sent);
  EXPECT_NE(std::string::npos, Records()[4].find("attr=0x5b"));
  // The service's catalogs are not in the local database: the flags start
  // from the record as selected.
  sent.clear();
  EXPECT_TRUE(krtool::ApplyCatalogAttributes(unknown, off, online).ok);
  EXPECT_EQ((std::vector<std::string>{"99:8:0", "99:0:2"}), sent);
  answer = 0;
  EXPECT_FALSE(krtool::ApplyCatalogAttributes(record(4), off, online).ok);
  EXPECT_FALSE(krtool::ApplyCatalogAttributes(unknown, off, online).ok);
}

}  // namespace
}  // namespace tooltest

namespace tooltest {
namespace {

// The link count of a catalog follows the links stored for it.
TEST_F(Rights, StoredLinksSetTheLinkCountOfTheRecord) {
  const std::string xml = dir_.file("links.xml");
  ASSERT_EQ(krtool::InitResult::kCreated, krtool::InitPartsInfoXmlFile(xml));
  CatInfo rec{};
  ASSERT_TRUE(bxrGetCatInfoByCatID(3, &rec));
  EXPECT_EQ(0, krtool::StoreCatalogLinks(xml, &rec, {{"http://a", "A"}}));
  EXPECT_NE(std::string::npos, Records()[3].find("lsum=1"));
  EXPECT_EQ(0, krtool::StoreCatalogLinks(xml, &rec, {}));
  EXPECT_NE(std::string::npos, Records()[3].find("lsum=0"));
  // A file that cannot be written leaves the record alone.
  EXPECT_EQ(1, krtool::StoreCatalogLinks(dir_.file("none.xml"), &rec, {{"http://b", ""}}));
  EXPECT_NE(std::string::npos, Records()[3].find("lsum=0"));
  std::string tree;
  EXPECT_EQ(0, RunPython("check_outputs.py", {"tree", xml}, &tree)) << tree;
  EXPECT_EQ("/PARTS\n/PARTS/MPARTS\n/PARTS/MPARTS/MPART ID=3\n", tree);
}

}  // namespace
}  // namespace tooltest

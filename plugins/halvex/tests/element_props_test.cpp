// Element properties: the refusals before the host is called, the reader's
// buffer rules, the group search and the origin pair's own group id.
#include <cstring>

#include "element_props.h"
#include "hv_fixture.h"
#include "hvhost_ops.h"

namespace {

using hvtest::HvTest;

// Tests the property helpers on one line element added in SetUp. It checks which writes and reads
// are refused before any host call, how ReadProperty fills, cuts and clears its buffer, and how
// FindInGroup walks a group. It also checks that the origin pair under kGroupOrigin stays apart
// from the same names under 10070. PropertyCount reads the host's own table, so it sees what was
// actually stored.
class PropsTest : public HvTest {
 protected:
  void SetUp() override {
    HvTest::SetUp();
    line_ = hvsim::AddElement(hvsim::LineRecord(0, 0, 10, 0));
  }
  size_t PropertyCount(hvhost::Element e) { return hvsim::Host().elements[e].properties.size(); }
  hvhost::Element line_;
};

// A 33-character name is accepted and a 34-character one refused. Each refused case must leave
// both the property count and the host log unchanged, which shows the refusal comes before any
// host call.
TEST_F(PropsTest, NameLengthAndRefusalsBeforeTheHost) {
  const std::string name33(33, 'N'), name34(34, 'N');
  EXPECT_EQ(1, hvprop::WriteTextProperty(line_, 10070, name33.c_str(), "a"));
  EXPECT_NE(nullptr, hvsim::FindProperty(line_, 10070, name33));
  struct Case {
    const char* what;
    hvhost::Element element;
    int group;
    const char* name;
    const void* data;
    int length;
  } cases[] = {
      {"34-character name", line_, 10070, name34.c_str(), "a", 2},
      {"group 0", line_, 0, "P", "a", 2},
      {"no name", line_, 10070, nullptr, "a", 2},
      {"no data", line_, 10070, "P", nullptr, 2},
      {"length 0", line_, 10070, "P", "a", 0},
      {"length -1", line_, 10070, "P", "a", -1},
      {"no element", 0, 10070, "P", "a", 2},
  };
  for (const Case& c : cases) {
    const size_t before = PropertyCount(line_);
    const size_t log_before = hvsim::Host().log.size();
    EXPECT_EQ(0, hvprop::WriteProperty(c.element, c.group, c.name, c.data, c.length)) << c.what;
    EXPECT_EQ(before, PropertyCount(line_)) << c.what;
    EXPECT_EQ(log_before, hvsim::Host().log.size()) << c.what;
  }
  // A read of a 34-character name is refused as well.
  char buf[8];
  EXPECT_EQ(0, hvprop::ReadProperty(line_, 10070, name34.c_str(), buf, sizeof buf));
}

TEST_F(PropsTest, EmptyTextIsOneNulAndReaderClearsAndCuts) {
  ASSERT_EQ(1, hvprop::WriteTextProperty(line_, 10070, "E", ""));
  EXPECT_EQ(std::vector<uint8_t>{0}, hvsim::FindProperty(line_, 10070, "E")->data);

  const std::string formula = "+" + std::string(40, 'w');
  ASSERT_EQ(1, hvprop::WriteTextProperty(line_, 10070, hvprop::kSpx, formula.c_str()));
  char small[8];
  std::memset(small, 'Z', sizeof small);
  int stored = 0;
  ASSERT_EQ(1, hvprop::ReadProperty(line_, 10070, hvprop::kSpx, small, sizeof small, &stored));
  // The 42-byte formula does not fit in 8 bytes, so the buffer gets the first 8 with no NUL, and
  // stored still reports the full size.
  EXPECT_EQ(0, std::memcmp(small, formula.data(), sizeof small));
  EXPECT_EQ(static_cast<int>(formula.size() + 1), stored);  // the whole text can be taken
  EXPECT_EQ(static_cast<int>(formula.size() + 1), hvprop::PropertyLength(line_, 10070, hvprop::kSpx));

  char big[64];
  std::memset(big, 'Z', sizeof big);
  ASSERT_EQ(1, hvprop::WriteTextProperty(line_, 10070, "S", "ab"));
  ASSERT_EQ(1, hvprop::ReadProperty(line_, 10070, "S", big, sizeof big));
  EXPECT_STREQ("ab", big);
  EXPECT_EQ(0, big[40]);  // cleared beyond the stored bytes

  std::memset(big, 'Z', sizeof big);
  // An absent name returns 0 and still leaves an empty text in the buffer.
  EXPECT_EQ(0, hvprop::ReadProperty(line_, 10070, "ABSENT", big, sizeof big));
  EXPECT_EQ(0, big[0]);
}

TEST_F(PropsTest, OriginPairOnlyUnderItsOwnGroup) {
  ASSERT_EQ(1, hvprop::WriteDoubleProperty(line_, 10070, hvprop::kOrgPx, 5.0));
  double v = 0;
  // A value written under 10070 is not found under kGroupOrigin.
  EXPECT_EQ(0, hvprop::ReadDoubleProperty(line_, hvprop::kGroupOrigin, hvprop::kOrgPx, &v));
  ASSERT_EQ(1, hvprop::WriteDoubleProperty(line_, hvprop::kGroupOrigin, hvprop::kOrgPx, 7.25));
  ASSERT_EQ(1, hvprop::ReadDoubleProperty(line_, hvprop::kGroupOrigin, hvprop::kOrgPx, &v));
  EXPECT_EQ(7.25, v);
  // The second delete finds nothing, and the copy under 10070 survives both deletes.
  EXPECT_EQ(1, hvprop::DeleteProperty(line_, hvprop::kGroupOrigin, hvprop::kOrgPx));
  EXPECT_EQ(0, hvprop::DeleteProperty(line_, hvprop::kGroupOrigin, hvprop::kOrgPx));
  EXPECT_NE(nullptr, hvsim::FindProperty(line_, 10070, hvprop::kOrgPx));
}

// Both a and b carry the name, yet the search from b answers a, the earlier member in host order,
// not b itself. An element outside any group finds nothing, not even its own property.
TEST_F(PropsTest, GroupSearchFindsFirstMemberInHostOrder) {
  const hvhost::Element a = hvsim::AddElement(hvsim::PointRecord(1, 1));
  const hvhost::Element b = hvsim::AddElement(hvsim::PointRecord(2, 2));
  hvsim::MakeGroup({line_, a, b});
  hvprop::WriteTextProperty(b, 10070, "BASEORIG", "b");
  hvprop::WriteTextProperty(a, 10070, "BASEORIG", "a");
  char buf[8];
  EXPECT_EQ(a, hvprop::FindInGroup(b, 10070, "BASEORIG", buf, sizeof buf));
  EXPECT_STREQ("a", buf);
  EXPECT_EQ(0, hvprop::FindInGroup(b, 10070, "NONE", buf, sizeof buf));
  const hvhost::Element loose = hvsim::AddElement(hvsim::PointRecord(3, 3));
  hvprop::WriteTextProperty(loose, 10070, "BASEORIG", "x");
  EXPECT_EQ(0, hvprop::FindInGroup(loose, 10070, "BASEORIG", buf, sizeof buf));
}

}  // namespace

// The edition's rights that the host's application code gives the core.
#include <gtest/gtest.h>

#include "core_api.h"
#include "edition_rights.h"
#include "online_session.h"
#include "settings_fixture.h"

using layertest::SettingsTest;

namespace {

// Puts the core's rights back after a test.
class KeepRights {
 public:
  KeepRights() : edit_(BxrgEditRight(nullptr)), out_(BxrgOutDataRight(nullptr)),
                 access_(BxrgPartsAccessRight(nullptr)), product_(bxrGetProductType()) {}
  ~KeepRights() {
    BxrgEditRight(&edit_);
    BxrgOutDataRight(&out_);
    BxrgPartsAccessRight(&access_);
    bxrSetProductType(product_);
  }

 private:
  int edit_, out_, access_, product_;
};

}  // namespace

TEST(EditionRights, FromTheApplicationCodeBits) {
  struct Case {
    int code;
    const char* accr;  // SET/ACCR, null when missing
    krbrowser::EditionRights want;
  } cases[] = {
      // 0x8 refuses editing and DXF output whatever 0x1, 0x4 and 0x10 say.
      {0x8 | 0x1 | 0x4, nullptr, {3, 1, 1}},
      {0x8, nullptr, {3, 1, 1}},
      {0x8 | 0x10, nullptr, {3, 1, 1}},
      // Without 0x4 editing is off (0x1); without 0x1 DXF output is off (0x2).
      {0x1, nullptr, {0x1, 0, 1}},
      {0x4, nullptr, {0x2, 0, 1}},
      {0x1 | 0x4, nullptr, {0, 0, 1}},
      {0, nullptr, {3, 0, 1}},
      // 0x10 gives the out-data right.
      {0x10, nullptr, {3, 1, 1}},
      {0x1 | 0x4 | 0x10, nullptr, {0, 1, 1}},
      // 0x1000000 takes the parts access right from SET/ACCR; a value of 0
      // or below, a non-number and a missing value give 1.
      {0x1000000 | 0x5, "3", {0, 0, 3}},
      {0x1000000 | 0x5, "0", {0, 0, 1}},
      {0x1000000 | 0x5, "-2", {0, 0, 1}},
      {0x1000000 | 0x5, "abc", {0, 0, 1}},
      {0x1000000 | 0x5, nullptr, {0, 0, 1}},
      // 0x2000000 gives 2 only without 0x1000000.
      {0x2000000 | 0x5, nullptr, {0, 0, 2}},
      {0x3000000 | 0x5, "5", {0, 0, 5}},
      {0x3000000 | 0x5, nullptr, {0, 0, 1}},
      // SET/ACCR means nothing without 0x1000000.
      {0x5, "7", {0, 0, 1}},
      // The standalone program and the parts view for outside hosts.
      {0x21080033, nullptr, {0x1, 1, 1}},
      {0x21000221, nullptr, {0x1, 0, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(krbrowser::RightsFromCode(c.code, c.accr), c.want)
        << std::hex << c.code << " ACCR " << (c.accr ? c.accr : "(missing)");
  }
}

TEST_P(SettingsTest, EditionRightsReachTheCoreAndTheLocalProductType) {
  KeepRights keep;
  struct Case {
    int code;
    const char* accr;
    int edit, out, access;
  } cases[] = {
      {0x21080033, "3", 0x1, 1, 3},
      {0x21080033, "0", 0x1, 1, 1},
      {0x21080033, "abc", 0x1, 1, 1},
      {0x21080033, nullptr, 0x1, 1, 1},
      {0x2000000 | 0x8, "9", 3, 1, 2},
      {0x21000221, "4", 0x1, 0, 4},
  };
  for (const auto& c : cases) {
    Ini("bxrinfo.ini", "SET", "ACCR", c.accr ? c.accr : "");
    EXPECT_EQ(bxrSetKestrelRightByProductType(c.code), 1);
    EXPECT_EQ(BxrgEditRight(nullptr), c.edit) << std::hex << c.code;
    EXPECT_EQ(BxrgOutDataRight(nullptr), c.out) << std::hex << c.code;
    EXPECT_EQ(BxrgPartsAccessRight(nullptr), c.access) << std::hex << c.code;
    EXPECT_EQ(bxrGetProductType(), c.code);
  }
}

// Line-type colours and maker-link switches: ini defaults, stored values read
// over them, what the colours dialog stores, and the getters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kr_port.h"
#include "ltcolor_settings.h"
#include "settings_fixture.h"

using krlayer::kRootCurrentUser;

namespace {

class LtColorTest : public layertest::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    base_ = UseKeyword() + "\\KRSETTING";
    saved_ = krbrowser::LtColorLive();
  }
  void TearDown() override {
    krbrowser::SetLtColorLive(saved_);
    SettingsTest::TearDown();
  }
  void PutInt(const char* name, int value) {
    std::vector<unsigned char> b(4);
    kr_put_le32(b.data(), static_cast<uint32_t>(value));
    PutBinary(kRootCurrentUser, base_, name, b);
  }
  // The stored int, or -999 when the value is missing.
  int Stored(const char* name) {
    bool found = false;
    const auto raw = Raw(kRootCurrentUser, base_, name, &found);
    if (!found) return -999;
    EXPECT_EQ(raw.size(), 4u) << name;
    return raw.size() == 4 ? kr_get_le32s(raw.data()) : -998;
  }
  // A fresh keyword, so that no stored value of an earlier case is seen, and
  // the LTCOLOR keys of the main ini file all blank.
  void Fresh(int n) {
    const std::string keyword = Unique("kw" + std::to_string(n));
    Ini("bxrinfo.ini", "SET", "KEYNAME", keyword);
    Track(std::string(krlayer::kProductKey) + "\\" + keyword);
    base_ = std::string(krlayer::kProductKey) + "\\" + keyword + "\\KRSETTING";
    for (int t = 0; t < krbrowser::kLineTypeCount; ++t) Ini("bxrinfo.ini", "LTCOLOR", std::to_string(t), "");
  }
  void PartsUrl(bool on) { Ini("bxrinfo.ini", "FUNC", "PARTSURL", on ? "1" : "0"); }
  std::vector<int> LiveColours() {
    std::vector<int> out;
    for (int t = 0; t < krbrowser::kLineTypeCount; ++t) out.push_back(bxrGetCADColorIDByLineType(t));
    return out;
  }
  std::string base_;
  krbrowser::LtColorRecord saved_;
};

TEST_P(LtColorTest, DefaultsFromIniAndStoredValues) {
  struct Case {
    const char* what;
    std::vector<const char*> ltcolor;  // per line type; null: no key
    std::vector<int> stored;           // per line type; -999: no value
    std::vector<int> expected;
  } cases[] = {
      {"built-in", {}, {}, {10, 14, 14, 11, 11, 11}},
      {"ini overrides; 0, text, negative and 16 keep the built-in",
       {"3", "7", "0", "abc", "-2", "16"}, {}, {3, 7, 14, 11, 11, 11}},
      {"stored over ini; 0 stored means none; out of range ignored",
       {"3"}, {5, 0, -999, 16, -1, 15}, {5, 0, 14, 11, 11, 15}},
  };
  int n = 0;
  for (const Case& c : cases) {
    Fresh(++n);
    for (size_t t = 0; t < c.ltcolor.size(); ++t)
      if (c.ltcolor[t]) Ini("bxrinfo.ini", "LTCOLOR", std::to_string(t), c.ltcolor[t]);
    for (size_t t = 0; t < c.stored.size(); ++t)
      if (c.stored[t] != -999) PutInt(("KRCOLORID" + std::to_string(t)).c_str(), c.stored[t]);
    EXPECT_EQ(bxrLoadLtColorSettings(), 1);
    EXPECT_EQ(LiveColours(), c.expected) << c.what;
    EXPECT_EQ(krbrowser::LtColorDefaults().colour[0], c.ltcolor.empty() ? 10 : 3) << c.what;
    // Only the line types 0..5 have a colour.
    for (int t : {-1, 6, -2147483647 - 1, 100}) EXPECT_EQ(bxrGetCADColorIDByLineType(t), 0) << t;
  }
}

TEST_P(LtColorTest, MakerLinkSwitchesFollowTheFeature) {
  struct Case {
    bool parts_url;
    int stored_mode, stored_real;  // -999: not stored
    int mode, real;                // the getters after loading
  } cases[] = {
      {false, 0, 0, 1, 0},      // without the feature the mode is 1 and the flag is read
      {false, -999, -999, 1, 0},
      {true, -999, 1, 0, 1},    // mode 0 by default: the flag getter answers 1
      {true, 1, 0, 1, 0},
      {true, 1, -999, 1, 0},
      {true, 0, 0, 0, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    Fresh(++n);
    PartsUrl(c.parts_url);
    if (c.stored_mode != -999) PutInt("MLSHOWMODE", c.stored_mode);
    if (c.stored_real != -999) PutInt("MLSHOWREALTIMES", c.stored_real);
    bxrLoadLtColorSettings();
    EXPECT_EQ(bxrGetMakerLinkShowMode(), c.mode) << c.parts_url << " " << c.stored_mode;
    EXPECT_EQ(bxrGetMakerLinkRealTimes(), c.real) << c.parts_url << " " << c.stored_real;
  }
}

TEST_P(LtColorTest, ConfirmedDialogStoresWhatTheFeatureAllows) {
  struct Case {
    bool parts_url;
    bool mode_ticked, real_ticked;
    int mode, real;                       // record after confirming
    int stored_mode, stored_real;         // -999: not written
  } cases[] = {
      {false, false, false, 1, 0, -999, 0},  // no feature: mode forced to 1, never written
      {true, false, true, 0, 1, 0, -999},    // mode 0: flag 1, not written
      {true, true, true, 1, 1, 1, 1},
      {true, true, false, 1, 0, 1, 0},
  };
  const int selection[krbrowser::kLineTypeCount] = {0, 4, -1, 14, 15, 9};
  int n = 0;
  for (const Case& c : cases) {
    Fresh(++n);
    PartsUrl(c.parts_url);
    const krbrowser::LtColorRecord r =
        krbrowser::LtColorFromDialog(krbrowser::LtColorDefaults(), selection, c.mode_ticked, c.real_ticked);
    // Item i is colour i + 1; no selection or past the table stores 0.
    EXPECT_EQ(std::vector<int>(r.colour, r.colour + 6), (std::vector<int>{1, 5, 0, 15, 0, 10}));
    EXPECT_EQ(r.show_mode, c.mode);
    EXPECT_EQ(r.real_times, c.real);
    krbrowser::SaveLtColorRecord(r);
    EXPECT_EQ(Stored("KRCOLORID1"), 5);
    EXPECT_EQ(Stored("KRCOLORID2"), 0);
    EXPECT_EQ(Stored("MLSHOWMODE"), c.stored_mode);
    EXPECT_EQ(Stored("MLSHOWREALTIMES"), c.stored_real);
    // What was stored comes back on the next load.
    bxrLoadLtColorSettings();
    EXPECT_EQ(LiveColours(), (std::vector<int>{1, 5, 0, 15, 0, 10}));
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, LtColorTest, LAYER_SETTINGS_BACKENDS,
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

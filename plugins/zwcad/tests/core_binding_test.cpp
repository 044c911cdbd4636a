// The run-time binding: all or nothing, neutral results while unbound.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core_binding.h"
#include "fake_core.h"

namespace {

// Counts calls to the release callback, so a test can see when a bound module is freed.
int g_released = 0;
void count_release(void*) { ++g_released; }
// Only its address is used, as the module handle given to BindModule and compared by the fake.
int g_marker;

class Binding : public ::testing::Test {
 protected:
  // BindFake resets the fake's state. The unbinds around it make every test start with both
  // libraries unbound and the release count at zero.
  void SetUp() override {
    krbind::Unbind(krbind::kBase);
    krbind::Unbind(krbind::kLayer);
    zwtest::BindFake();
    krbind::Unbind(krbind::kBase);
    krbind::Unbind(krbind::kLayer);
    g_released = 0;
  }
};

// While unbound, each wrapper returns a neutral value without calling anything: -1 for element
// type and line kind, and 0 or null for the rest.
TEST_F(Binding, NeutralResultsWhileUnbound) {
  double x = 7, y = 7;
  char buf[8] = "x";
  struct Case {
    const char* what;
    long long got;
    long long want;
  } cases[] = {
      {"element type", Boundbxr_geteledata_type(0), -1},
      {"line kind", Boundbxr_geteledata_linetype(0), -1},
      {"element count", Boundbxr_geteledata_count(), 0},
      {"origin", Boundbxr_GetEledata_Org(&x, &y), 0},
      {"model name", BoundbxrGetPartsModelName(buf, sizeof buf), 0},
      {"app code", BoundBxrgAppCode(nullptr), 0},
      {"same parts", BoundbxrIsSameParts("a", "a", nullptr, nullptr), 0},
      {"create kestrel", BoundBxrCreateKestrel(nullptr, 0, buf), 0},
      {"exit", BoundBxrExitCmd(), 0},
      {"keyword", BoundBxrGetAppKeyWord(0, buf, sizeof buf), 0},
      {"colour id", BoundbxrGetKrColorID(3), 0},
      {"cat url", BoundbxrGetCurrentCatURL(buf, sizeof buf), 0},
      {"data version", BoundKRSetDataVerNo(1, 2), 0},
      {"solid slot", reinterpret_cast<long long>(BoundKRSolid_GetPSOILDID(0, 0, nullptr, 0)), 0},
      {"no-reset status",
       reinterpret_cast<long long>(BoundKRSolid_SetDataNoResetStatus(nullptr, 1)), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // The origin wrapper left x at 7, so it wrote no output.
  EXPECT_EQ(x, 7);  // nothing was called
  // The void wrappers must also do nothing while unbound; the fake's call count proves it.
  BoundKROpenOnLineSiryou(nullptr);
  BoundKRSolid_SolidCmdList_Free(nullptr);
  EXPECT_EQ(zwtest::Fake().open_docs_calls, 0);
}

// The fake holds one element, whose line kind is 2. Both libraries are bound with count_release,
// so each later unbind counts one release.
TEST_F(Binding, EveryNameResolvedBindsAndForwards) {
  zwtest::Fake().elements = {{1, 3, 2, {0, 0, 1, 1}}};
  ASSERT_EQ(krbind::BindModule(krbind::kBase, &g_marker, zwtest::FakeResolve, count_release), 1);
  ASSERT_EQ(krbind::BindModule(krbind::kLayer, &g_marker, zwtest::FakeResolve, count_release), 1);
  EXPECT_EQ(Boundbxr_geteledata_count(), 1);
  EXPECT_EQ(Boundbxr_geteledata_linetype(0), 2);
  // Index 5 is past the only element, so the fake itself returns -1, the same value the unbound
  // wrapper gives.
  EXPECT_EQ(Boundbxr_geteledata_type(5), -1);  // the library's own answer
  char url[64];
  EXPECT_GT(BoundbxrGetCurrentCatURL(url, sizeof url), 0);
  EXPECT_STREQ(url, zwtest::Fake().url.c_str());
  BoundKROpenOnLineSiryou(&g_marker);
  EXPECT_EQ(zwtest::Fake().open_docs_owner, &g_marker);
  // Each unbind releases its module once, which gives 2. After that, the wrappers fall back to
  // neutral results.
  krbind::Unbind(krbind::kBase);
  krbind::Unbind(krbind::kLayer);
  EXPECT_EQ(g_released, 2);
  EXPECT_EQ(Boundbxr_geteledata_count(), 0);
}

// For each library, leaving out either its first or its last name makes BindModule return 0. The
// module is released once, and the library stays unbound. MissingNames then reports exactly that
// one name.
TEST_F(Binding, OneMissingNameRefusesTheWholeLibrary) {
  for (krbind::Library lib : {krbind::kBase, krbind::kLayer}) {
    // Testing the first and the last name covers both ends of each name list.
    for (const char* missing : {krbind::Names(lib)[0], krbind::Names(lib)[krbind::NameCount(lib) - 1]}) {
      zwtest::Fake().missing = missing;
      g_released = 0;
      EXPECT_EQ(krbind::BindModule(lib, &g_marker, zwtest::FakeResolve, count_release), 0) << missing;
      EXPECT_EQ(g_released, 1) << missing;  // the module is freed again
      EXPECT_FALSE(krbind::IsBound(lib));
      const char* names[4] = {};
      EXPECT_EQ(krbind::MissingNames(lib, &g_marker, zwtest::FakeResolve, names, 4), 1);
      EXPECT_STREQ(names[0], missing);
    }
  }
  // The missing name is cleared, but nothing is bound, so the wrappers still give neutral results.
  zwtest::Fake().missing.clear();
  EXPECT_EQ(Boundbxr_geteledata_count(), 0);
  EXPECT_EQ(BoundBxrGetSysColor(1), 0);
}

// Unbinding a library that is not bound, or unbinding the same library twice, releases nothing
// more. Only the one real bind is released.
TEST_F(Binding, UnbindingTwiceOrNeverBoundDoesNothing) {
  krbind::Unbind(krbind::kLayer);
  krbind::Unbind(krbind::kLayer);
  ASSERT_EQ(krbind::BindModule(krbind::kBase, &g_marker, zwtest::FakeResolve, count_release), 1);
  UnbindBxrBaseLibrary();
  UnbindBxrBaseLibrary();
  EXPECT_EQ(g_released, 1);
}

// The name lists keep a fixed order and length; spot checks pin both the counts and a few
// positions.
TEST_F(Binding, NameListsHoldTheBoundNamesInOrder) {
  EXPECT_EQ(krbind::NameCount(krbind::kBase), 43);
  EXPECT_EQ(krbind::NameCount(krbind::kLayer), 33);
  EXPECT_STREQ(krbind::kBaseNames[10], "bxr_GetEledata_Org");
  EXPECT_STREQ(krbind::kBaseNames[42], "KRSolid_ReSetDataNoResetStatus");
  EXPECT_STREQ(krbind::kLayerNames[24], "KROpenOnLineSiryou");
  EXPECT_STREQ(krbind::kLayerNames[32], "KRsetSpecifiedMakerFileName");
}

}  // namespace

// Load and unload, command registration, the menu timer and KRDOC.
#include "plugin_entry.h"
#include "zw_fixture.h"

namespace {

using zwtest::ZwTest;

// Flattens each registered command into "group/global/local/flags" so that the registration can be
// compared as a list.
std::vector<std::string> commands() {
  std::vector<std::string> names;
  for (const zrxhost::Command& c : zrxhost::Commands())
    names.push_back(zrxhost::ToUtf8(c.group) + "/" + zrxhost::ToUtf8(c.global_name) + "/" +
                    zrxhost::ToUtf8(c.local_name) + "/" + std::to_string(c.flags));
  return names;
}

// Both libraries are unbound and the fake loader is installed, so that loading the plug-in does
// the binding itself. TearDown unloads the plug-in and restores the platform's loader.
class Entry : public ZwTest {
 protected:
  void SetUp() override {
    ZwTest::SetUp();
    krbind::Unbind(krbind::kBase);
    krbind::Unbind(krbind::kLayer);
    zwtest::UseFakeLoader(true);
  }
  void TearDown() override {
    krzw::EntryPoint(kZcrxUnloadAppMsg, nullptr);
    zwtest::UseFakeLoader(false);
    ZwTest::TearDown();
  }
};

// A stored prefix goes in front of the group and every command name, and a prefix of blanks is
// ignored. The cases share one store, so the "XX" value is replaced by the blanks in the next
// case.
TEST_F(Entry, PrefixOfCommandNames) {
  struct Case {
    const char* prefix;  // null: not stored
    std::vector<std::string> want;
  } cases[] = {
      {nullptr,
       {"KESTRELACAD_GROUP/KR2D/KR2D/1", "KESTRELACAD_GROUP/KRREFER/KRREFER/1",
        "KESTRELACAD_GROUP/KRLEADER/KRLEADER/1", "KESTRELACAD_GROUP/KRLIST/KRLIST/1",
        "KESTRELACAD_GROUP/KRDOC/KRDOC/1"}},
      {"XX",
       {"XXKESTRELACAD_GROUP/XXKR2D/XXKR2D/1", "XXKESTRELACAD_GROUP/XXKRREFER/XXKRREFER/1",
        "XXKESTRELACAD_GROUP/XXKRLEADER/XXKRLEADER/1", "XXKESTRELACAD_GROUP/XXKRLIST/XXKRLIST/1",
        "XXKESTRELACAD_GROUP/XXKRDOC/XXKRDOC/1"}},
      {"   ", {"KESTRELACAD_GROUP/KR2D/KR2D/1", "KESTRELACAD_GROUP/KRREFER/KRREFER/1",
               "KESTRELACAD_GROUP/KRLEADER/KRLEADER/1", "KESTRELACAD_GROUP/KRLIST/KRLIST/1",
               "KESTRELACAD_GROUP/KRDOC/KRDOC/1"}},
  };
  for (const Case& c : cases) {
    if (c.prefix) PutText("", "CMDNAMEKEY", c.prefix);
    // Each load registers five commands with flags 1, one reactor and one 4000 ms timer, and
    // leaves the resource depth at 0. Unloading removes the commands and the reactor and unbinds
    // both libraries.
    ASSERT_EQ(krzw::EntryPoint(kZcrxInitAppMsg, nullptr), kZcrxRetOk);
    EXPECT_EQ(commands(), c.want) << (c.prefix ? c.prefix : "none");
    EXPECT_EQ(zrxhost::ReactorCount(), 1);
    EXPECT_EQ(zrxhost::ResourceDepth(), 0);
    EXPECT_EQ(zrxhost::Timers().size(), 1u);
    EXPECT_EQ(zrxhost::Timers()[0].milliseconds, 4000u);
    EXPECT_EQ(krzw::EntryPoint(kZcrxUnloadAppMsg, nullptr), kZcrxRetOk);
    EXPECT_TRUE(commands().empty()) << (c.prefix ? c.prefix : "none");
    EXPECT_EQ(zrxhost::ReactorCount(), 0);
    EXPECT_FALSE(krbind::IsBound(krbind::kBase));
    EXPECT_FALSE(krbind::IsBound(krbind::kLayer));
  }
}

TEST_F(Entry, LoadReadsOptionsAndSettingsAndUnloadSavesTheOptions) {
  // Stored values: mirror 7 is read as 0 and groupcmd 5 as 1. Colour entry 12 takes the stored
  // 250, while entry 11 keeps 4.
  PutInt("KESTRELACAD\\INSERT", "mirror", 7);
  PutInt("KESTRELACAD\\INSERT", "groupcmd", 5);
  PutInt("KESTRELACAD\\ACADCOLOR", "12", 250);
  ASSERT_EQ(krzw::EntryPoint(kZcrxInitAppMsg, nullptr), kZcrxRetOk);
  EXPECT_EQ(krzw::PlacementOptions().translate.mirror, 0);
  EXPECT_EQ(krzw::PlacementOptions().group, 1);
  EXPECT_EQ(KRAcadGetColor(12), 250);
  EXPECT_EQ(KRAcadGetColor(11), 4);
  krzw::PlacementOptions().translate.mirror = 2;
  // Unloading calls the core's exit once and saves the options, so reading them again gives the
  // mirror value 2.
  ASSERT_EQ(krzw::EntryPoint(kZcrxUnloadAppMsg, nullptr), kZcrxRetOk);
  EXPECT_EQ(zwtest::Fake().exit_calls, 1);
  krzw::LoadPlacementOptions();
  EXPECT_EQ(krzw::PlacementOptions().translate.mirror, 2);
  // An unknown message still returns ok.
  EXPECT_EQ(krzw::EntryPoint(77, nullptr), kZcrxRetOk);
}

TEST_F(Entry, ALayerLackingANameRefusesTheLoad) {
  PutInt("KESTRELACAD\\INSERT", "mirror", 3);
  // One name missing from the layer library refuses the load with the layer message. The base
  // library is left unbound too, and nothing is registered, started or saved.
  zwtest::Fake().missing = "KROpenOnLineSiryou";
  EXPECT_EQ(krzw::EntryPoint(kZcrxInitAppMsg, nullptr), kZcrxRetError);
  EXPECT_EQ(zrxhost::ToUtf8(zrxhost::CommandLine()), "\nLayerDllのﾛｰﾄﾞが失敗しました。\n");
  EXPECT_FALSE(krbind::IsBound(krbind::kBase));
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(zrxhost::ReactorCount(), 0);
  EXPECT_TRUE(zrxhost::Timers().empty());
  // Nothing was saved: the stored options stay as they were.
  EXPECT_EQ(GetText("KESTRELACAD\\INSERT", "groupcmd"), "<missing>");
  zrxhost::ClearRecords();
  // A name missing from the base library gives the base message instead.
  zwtest::Fake().missing = "bxr_getarc";
  EXPECT_EQ(krzw::EntryPoint(kZcrxInitAppMsg, nullptr), kZcrxRetError);
  EXPECT_EQ(zrxhost::ToUtf8(zrxhost::CommandLine()), "\nBaseDllのﾛｰﾄﾞが失敗しました。\n");
}

TEST_F(Entry, MissingServicesAreSkipped) {
  // Without the command stack or the dynamic linker the load still succeeds, with no command
  // registered and no app unlocked.
  zrxhost::HostOptions().has_command_stack = false;
  zrxhost::HostOptions().has_dynamic_linker = false;
  EXPECT_EQ(krzw::EntryPoint(kZcrxInitAppMsg, nullptr), kZcrxRetOk);
  EXPECT_TRUE(commands().empty());
  EXPECT_TRUE(zrxhost::UnlockedApps().empty());
}

TEST_F(Entry, MenuTimerLoadsTheStoredMenuOnce) {
  struct Case {
    const char* stored;
    int host_result;
    const char* sent;   // null: nothing sent
    const char* after;  // the stored value afterwards
    bool message;       // a line on the command line
  } cases[] = {
      {"C:\\menus\\parts.mnu", 0, "(Command \"_Menuload\" \"C:/menus/parts.mnu\") ", "", false},
      {"C:\\menus\\parts.mnu", 5, "(Command \"_Menuload\" \"C:/menus/parts.mnu\") ",
       "C:\\menus\\parts.mnu", false},
      {"", 0, nullptr, "", false},
      {"  ", 0, nullptr, "  ", false},
      {"C:\\m\") (Command \"_Quit", 0, nullptr, "C:\\m\") (Command \"_Quit", true},
      {"C:\\m\n.mnu", 0, nullptr, "C:\\m\n.mnu", true},
  };
  // The stored menu path is sent as a Menuload command with its backslashes turned into slashes. A
  // host result of 0 clears the stored value, while any other result keeps it. An empty or blank
  // value sends nothing. A value with a quote or a line break is not sent, is kept, and prints a
  // line.
  for (const Case& c : cases) {
    // Reset per case so that the sent texts, timers and command line start empty.
    zrxhost::Reset();
    PutText("", "ZWMENU", c.stored);
    zrxhost::HostOptions().send_string_result = c.host_result;
    ASSERT_EQ(krzw::EntryPoint(kZcrxInitAppMsg, nullptr), kZcrxRetOk);
    // The timer fires once and then removes itself.
    EXPECT_EQ(zrxhost::FireTimers(), 1);
    EXPECT_TRUE(zrxhost::Timers().empty()) << "the timer fires once";
    if (c.sent) {
      ASSERT_EQ(zrxhost::SentTexts().size(), 1u) << c.stored;
      EXPECT_EQ(zrxhost::ToUtf8(zrxhost::SentTexts()[0]), c.sent);
    } else {
      EXPECT_TRUE(zrxhost::SentTexts().empty()) << c.stored;
    }
    EXPECT_EQ(GetText("", "ZWMENU"), c.after) << c.stored;
    EXPECT_EQ(!zrxhost::CommandLine().empty(), c.message) << c.stored;
    krzw::EntryPoint(kZcrxUnloadAppMsg, nullptr);
  }
}

TEST_F(Entry, KrdocOpensTheDocumentsWithTheMainWindow) {
  ASSERT_EQ(krzw::EntryPoint(kZcrxInitAppMsg, nullptr), kZcrxRetOk);
  // The lower-case name still runs KRDOC, which opens the documents once with the host's main
  // window as owner.
  EXPECT_TRUE(zrxhost::RunCommand(u"krdoc"));
  EXPECT_EQ(zwtest::Fake().open_docs_calls, 1);
  EXPECT_EQ(zwtest::Fake().open_docs_owner, zdsw_zcadMainWnd());
}

}  // namespace

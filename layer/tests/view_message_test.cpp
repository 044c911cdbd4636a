// What a draw view's message line shows: a given text, the program's last
// message in its colour, the service's web link, or nothing.
#include <gtest/gtest.h>

#include <string>

#include "bxrbase/facade.h"
#include "online_session.h"
#include "recording_canvas.h"
#include "view_message.h"

namespace {

using krdraw::ViewMessage;

class ViewMessageLine : public ::testing::Test {
 protected:
  void TearDown() override { bxrClearOnLineMsg(); }
  drawtest::Drawing drawing_;
};

// The given text wins over everything. A text of only spaces counts as none and gives way to the
// link set here, because no program messages have been added yet.
TEST_F(ViewMessageLine, GivenTextThenProgramMessageThenLinkThenNothing) {
  ASSERT_TRUE(drawing_.ok);
  bxrSetOnLineMsg("News", "https://example.com/news");
  ViewMessage m = krdraw::ChooseViewMessage("Distance 5");
  EXPECT_EQ(m.kind, ViewMessage::kGiven);
  EXPECT_EQ(m.text, "Distance 5");

  // The link's caption, not its URL, becomes the text.
  m = krdraw::ChooseViewMessage("   ");
  EXPECT_EQ(m.kind, ViewMessage::kLink);
  EXPECT_EQ(m.text, "News");

  // The program's messages: the last one, in its colour.
  ASSERT_EQ(bxrAddPrgCmd(14, "1,14,0,4,,0,first"), 1);
  // Both adds must report 1. Of the two messages, the one added later ("second", colour 9) is
  // shown, even though a link is still set.
  ASSERT_EQ(bxrAddPrgCmd(14, "2,14,0,9,,0,second"), 1);
  // The test requires this call to return 1 before the choice sees the added messages.
  ASSERT_EQ(bxr_SetCurrentEleData(), 1);
  m = krdraw::ChooseViewMessage(nullptr);
  EXPECT_EQ(m.kind, ViewMessage::kProgram);
  EXPECT_EQ(m.text, "second");
  EXPECT_EQ(m.colour, 9);

  // With the draw data under 0x77 deleted and the online message cleared, there is nothing left to
  // choose, so the text is empty.
  bxrgDelDrawDataByID(0x77);
  bxrClearOnLineMsg();
  m = krdraw::ChooseViewMessage(nullptr);
  EXPECT_EQ(m.kind, ViewMessage::kNone);
  EXPECT_TRUE(m.text.empty());
}

// Only http and https count, in any letter case. A bare "http", other schemes, a blank caption or
// an empty URL all fail. When no link is shown, ChooseViewMessage falls back to kNone.
TEST_F(ViewMessageLine, OnlyWebAddressesAreShownAsLinks) {
  struct Case {
    const char* caption;
    const char* url;
    bool shown;
  } cases[] = {
      {"News", "http://example.com", true},
      {"News", "HTTP://x", true},
      {"News", "HttpS://x/y", true},
      {"News", "ftp://x", false},
      {"News", "httpx:", false},
      {"News", "http", false},
      {"News", "file:///c:/windows", false},
      {"News", "javascript:alert(1)", false},
      {"  ", "http://example.com", false},
      {"News", "", false},
  };
  for (const Case& c : cases) {
    // Cleared before each case so a link from the previous case cannot stand in for this one.
    bxrClearOnLineMsg();
    bxrSetOnLineMsg(c.caption, c.url);
    std::string caption, url;
    EXPECT_EQ(krdraw::ServiceLinkShown(&caption, &url), c.shown) << c.url;
    EXPECT_EQ(krdraw::ChooseViewMessage(nullptr).kind,
              c.shown ? ViewMessage::kLink : ViewMessage::kNone)
        << c.url;
    if (c.shown) {
      // The URL is only compared when a link is shown.
      EXPECT_EQ(url, c.url);
    }
  }
}

}  // namespace

// The estimate and direct-order form, the service's reply and what the
// program makes of it.
#include <gtest/gtest.h>

#include <string>

#include "kr_port.h"
#include "online_forms.h"

namespace krpartslist {
namespace {

// "部品表" (parts list) in code page 932.
const char kTitle[] = "\x95\x94\x95\x69\x95\x5C";

// Expects the rows in list order with fields named NAME[i], every pair ending in "&" including the
// last. Cells left empty are not sent at all, so row 1 has no CPARTSCODE, MAKERPARTSCODE or BIKOU.
// The login key and remarks are percent-encoded ("&" as %26, "=" as %3D), and each byte of the
// title is sent as %XX.
TEST(OnlineFormTest, BodyCarriesLoginTitleAndNonEmptyCellsOfEveryRow) {
  // Code page 932 makes the title's bytes read as double-byte characters. The EXPECT below does
  // not abort the test, so the reset at the end still runs.
  kr_set_mbcp(932);
  PartsList list;
  list.Head().estimate_number = 41;
  // The index cell "  1" and the count "3", which the list holds as "  3", keep their two leading
  // blanks, sent as "++".
  AddPartsRow(&list, 0, 12, "SMC", "Bolt", "M6-20", "", "a&b", "", "3", "C-1", "", kMergeNever, 0);
  // A row without model code, maker number or remarks.
  AddPartsRow(&list, 0, 0, "ACME", "Nut", "", "", "", "", "10", "", "D=2", kMergeNever, 0);
  OnlineFormInput input;
  input.user_id = "alice";
  input.login_key = "k&y=1";
  // kFormDirectOrder is sent as AMODE=1. RegMNo takes the head's estimate number 41 and RegDONo
  // its order number 0.
  input.mode = kFormDirectOrder;
  input.title = kTitle;
  input.list = &list;
  EXPECT_EQ(BuildOnlineFormBody(input),
            "UID=alice&PWD=k%26y%3D1&AMODE=1&RegMNo=41&RegDONo=0&"
            "KRLTitle=%95%94%95%69%95%5C&"
            "KRMAKERID[0]=12&INDEX[0]=++1&CPARTSCODE[0]=C-1&HINNMEI[0]=Bolt&"
            "MAKERPARTSCODE[0]=M6-20&COUNT[0]=++3&MAKERNAME[0]=SMC&BIKOU[0]=a%26b&"
            "KRMAKERID[1]=0&INDEX[1]=++2&HINNMEI[1]=Nut&COUNT[1]=++10&MAKERNAME[1]=ACME&"
            "ZUBAN[1]=D%3D2&");
  kr_set_mbcp(0);
}

// With no list and a default input, only the head pairs are sent, with empty texts, AMODE=0 and
// both numbers 0.
TEST(OnlineFormTest, EmptyListSendsHeadOnly) {
  OnlineFormInput input;
  EXPECT_EQ(BuildOnlineFormBody(input),
            "UID=&PWD=&AMODE=0&RegMNo=0&RegDONo=0&KRLTitle=&");
}

TEST(PostReplyTest, ElementsAreReadIgnoringCase) {
  const std::string text =
      "<reply><Status>3</Status><mitsumorino>120</mitsumorino><DOrderNo>7</DOrderNo>"
      "<errmsg>bad row</errmsg><Location>http://h/p</Location><other>x</other></reply>";
  // Element names match whatever their case, and elements the reply does not know, such as
  // <other>, are passed over.
  const PostReply r = ParsePostReply(text.c_str(), static_cast<int>(text.size()));
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.estimate_number, 120);
  EXPECT_EQ(r.direct_order_number, 7);
  EXPECT_EQ(r.error_text, "bad row");
  EXPECT_EQ(r.location, "http://h/p");
  // Empty and missing replies read as all zero.
  const PostReply none = ParsePostReply("", 0);
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.location, "");
  // Texts are cut at 1023 bytes.
  const std::string long_text = "<ERRMSG>" + std::string(3000, 'e') + "</ERRMSG>";
  EXPECT_EQ(ParsePostReply(long_text.c_str(), static_cast<int>(long_text.size())).error_text.size(),
            1023u);
}

// With status 0 the location is used as it stands and the error is dropped. Any other status
// appends errcd and the form-encoded error, joined by "&" if the location already has "?" and by
// "?" if not. A location of blanks gives no address.
TEST(PostReplyTest, PageAddressByStatusAndQuery) {
  const struct {
    int status;
    const char* location;
    const char* error;
    const char* page;
  } cases[] = {
      {0, "http://h/p?a=1", "ignored", "http://h/p?a=1"},
      {3, "http://h/p?a=1", "no user", "http://h/p?a=1&errcd=3&errmsg=no+user"},
      {3, "http://h/p", "a&b", "http://h/p?errcd=3&errmsg=a%26b"},
      {3, "http://h/p", "", "http://h/p?errcd=3&errmsg="},
      {0, "  ", "text", ""},
  };
  for (const auto& c : cases) {
    PostReply r;
    r.status = c.status;
    r.location = c.location;
    r.error_text = c.error;
    EXPECT_EQ(ReplyPageAddress(r), c.page) << c.location << " " << c.status;
  }
  // Location 1023 bytes + "?errcd=3&errmsg=" 16 + 1023 "&" encoded as 3069 bytes = 4108, so the
  // address is cut to 4095.
  PostReply r;
  r.status = 3;
  r.location = "http://h/" + std::string(1014, 'p');
  r.error_text = std::string(1023, '&');
  EXPECT_EQ(ReplyPageAddress(r).size(), 4095u);
}

// An estimate stores the reply's estimate number. A direct order stores only a non-zero order
// number and ignores the estimate. The key is the number, or "DO_" and the order number, given
// only with a workbook name and a positive number.
TEST(PostReplyTest, NumbersGoIntoHeadDataAndTheWorkbookIsRememberedOnlyWithOne) {
  const struct {
    int mode;
    int estimate, order;
    const char* sheet;
    int head_estimate, head_order, modified;
    const char* key;
  } cases[] = {
      {kFormEstimate, 120, 0, "C:\\w\\list.xlsx", 120, 5, 1, "120"},
      {kFormEstimate, 120, 0, "", 120, 5, 1, ""},  // no workbook: nothing remembered
      {kFormDirectOrder, 120, 9, "C:\\w\\list.xlsx", 4, 9, 1, "DO_9"},
      {kFormDirectOrder, 120, 0, "C:\\w\\list.xlsx", 4, 5, 0, ""},  // no order number
      {kFormEstimate, -2, 0, "C:\\w\\list.xlsx", -2, 5, 1, ""},  // stored, not remembered
  };
  for (const auto& c : cases) {
    PartsListHeadData head;
    head.estimate_number = 4;
    head.direct_order_number = 5;
    head.sheet_name = c.sheet;
    PostReply reply;
    reply.estimate_number = c.estimate;
    reply.direct_order_number = c.order;
    const PostOutcome out = ApplyPostReply(c.mode, reply, &head);
    EXPECT_EQ(head.estimate_number, c.head_estimate);
    EXPECT_EQ(head.direct_order_number, c.head_order);
    EXPECT_EQ(head.modified, c.modified);
    EXPECT_EQ(out.workbook_key, c.key);
    // The workbook name is handed back only when a key is.
    EXPECT_EQ(out.workbook, *c.key ? c.sheet : "");
  }
}

// A location wins over the error text: once it is set, the message is empty even though "closed"
// is still in the reply.
TEST(PostReplyTest, WithoutLocationTheErrorTextOrTheGeneralMessageIsShown) {
  PartsListHeadData head;
  PostReply reply;
  PostOutcome out = ApplyPostReply(kFormEstimate, reply, &head);
  EXPECT_EQ(out.open_address, "");
  EXPECT_EQ(out.message, "");  // message 24626
  reply.error_text = "closed";
  out = ApplyPostReply(kFormEstimate, reply, &head);
  EXPECT_EQ(out.message, "closed");
  reply.location = "https://h/x";
  out = ApplyPostReply(kFormEstimate, reply, &head);
  EXPECT_EQ(out.open_address, "https://h/x");
  EXPECT_EQ(out.message, "");
}

}  // namespace
}  // namespace krpartslist

// The project list and the price information list of the online service.
#include <gtest/gtest.h>

#include <string>

#include "online_lists.h"

namespace krpartslist {
namespace {

// Hands the string's bytes with their length, so no NUL is needed.
ProjectListReader Projects(const std::string& text) {
  return ParseProjectList(text.c_str(), static_cast<int>(text.size()));
}

// Each MitsumoriDataEnd closes a row even without a Start before it, as the third project shows.
// Title and status text carry over to later rows that do not send them; the direct-order mark does
// not. Names match whatever their case.
TEST(ProjectListTest, RowsRepeatValuesNotSentAgainAndMarkDirectOrders) {
  const ProjectListReader r = Projects(
      "<KRXMLSTATUS><ERRNO>0</ERRNO>"
      "<MitsumoriDataStart></MitsumoriDataStart><mitsumorititle>Frame</mitsumorititle>"
      "<MitsumoriNo>120</MitsumoriNo><MitsumoriStatusText>quoted</MitsumoriStatusText>"
      "<MitsumoriDataEnd></MitsumoriDataEnd>"
      "<MitsumoriDataStart></MitsumoriDataStart><MitsumoriNo>9</MitsumoriNo>"
      "<DirectOrderStatus>1</DirectOrderStatus><MitsumoriDataEnd></MitsumoriDataEnd>"
      "<MitsumoriNo>10</MitsumoriNo><MitsumoriDataEnd></MitsumoriDataEnd></KRXMLSTATUS>");
  EXPECT_EQ(r.error_number, 0);
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[0].title, "Frame");
  EXPECT_FALSE(r.rows[0].direct_order);
  // The choice value is the estimate number, with "DO_" in front for a direct order.
  EXPECT_EQ(ProjectChoiceValue(r.rows[0]), "120");
  EXPECT_EQ(r.rows[1].title, "Frame");  // the second project sent no title
  EXPECT_EQ(r.rows[1].status_text, "quoted");
  EXPECT_TRUE(r.rows[1].direct_order);
  EXPECT_EQ(ProjectChoiceValue(r.rows[1]), "DO_9");
  // The direct-order status is cleared after each project.
  EXPECT_FALSE(r.rows[2].direct_order);
  EXPECT_EQ(ProjectChoiceValue(r.rows[2]), "10");
}

// An empty reply leaves the error number at -1. ERRNO and ERRMSG are found without the KRXMLSTATUS
// wrapper.
TEST(ProjectListTest, ErrorsAndMissingReply) {
  EXPECT_EQ(Projects("").error_number, -1);
  const ProjectListReader r = Projects("<ERRNO>5</ERRNO><ERRMSG>no rights</ERRMSG>");
  EXPECT_EQ(r.error_number, 5);
  EXPECT_EQ(r.error_text, "no rights");
  EXPECT_TRUE(r.rows.empty());
}

// Only entries closed by MitsumoriPriceDataEnd are counted, three here. Elements after the last
// end still fill a fourth entry. Price matches in any case, and TANKA gives the unit price.
TEST(PriceInfoListTest, CompleteEntriesAreCountedAndLaterElementsFillTheNext) {
  std::string text = "<KRXMLSTATUS><ERRNO>0</ERRNO>";
  for (int i = 1; i <= 3; ++i)
    text += "<MitsumoriPriceDataStart></MitsumoriPriceDataStart><CPartsCode>C-" +
            std::to_string(i) + "</CPartsCode><price>" + std::to_string(100 * i) +
            "</price><TANKA>" + std::to_string(10 * i) +
            "</TANKA><DeliveryDate>3 days</DeliveryDate>"
            "<MitsumoriPriceDataEnd></MitsumoriPriceDataEnd>";
  text += "<CPartsCode>C-4</CPartsCode><Price>9</Price></KRXMLSTATUS>";
  const PriceInfoList l = ParsePriceInfoList("120", text.c_str(), static_cast<int>(text.size()));
  EXPECT_EQ(l.processing_number, "120");
  EXPECT_EQ(l.error_number, 0);
  EXPECT_EQ(l.count, 3);
  ASSERT_EQ(l.entries.size(), 4u);
  EXPECT_EQ(l.entries[1].code, "C-2");
  EXPECT_EQ(l.entries[1].price, "200");
  EXPECT_EQ(l.entries[1].unit_price, "20");
  EXPECT_EQ(l.entries[1].delivery_date, "3 days");
  EXPECT_EQ(l.entries[3].code, "C-4");
  EXPECT_EQ(l.entries[3].price, "9");
}

TEST(PriceInfoListTest, NoReplyLeavesTheErrorNumberUnset) {
  // With no text there is still one empty entry. A processing number of blanks only is kept as "".
  const PriceInfoList l = ParsePriceInfoList("  ", nullptr, 0);
  EXPECT_EQ(l.error_number, -1);
  EXPECT_EQ(l.count, 0);
  EXPECT_EQ(l.processing_number, "");
  EXPECT_EQ(l.entries.size(), 1u);
  const std::string text = "<ERRNO>2</ERRNO><ERRMSG>" + std::string(2000, 'x') + "</ERRMSG>";
  const PriceInfoList e = ParsePriceInfoList("1", text.c_str(), static_cast<int>(text.size()));
  EXPECT_EQ(e.error_number, 2);
  EXPECT_EQ(e.error_text.size(), 1023u);
}

}  // namespace
}  // namespace krpartslist

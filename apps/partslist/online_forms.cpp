// Form body, reply and reply handling of the estimate request and direct order.
#include "online_forms.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "bxrlayer/url.h"
#include "bxrbase/strings.h"
#include "online_lists.h"

namespace krpartslist {

namespace {

std::string Cut(const char* text, size_t max) { return CutText(text, max); }

// The name is appended unencoded, so names must already be form-safe; every pair, the last
// included, is followed by "&".
void AddPair(std::string* body, const std::string& name, const std::string& value) {
  body->append(name).append("=").append(value).append("&");
}

// Element callback for bxrReadXMLMem: each known tag overwrites its field, so a tag sent twice
// keeps the later value; texts are cut to 1023 bytes, and 1 is returned for every element, known
// or not.
int ReadPostElement(const char* tag, const char* text, void* context) {
  auto* reply = static_cast<PostReply*>(context);
  if (SameElementName(tag, "STATUS"))
    reply->status = ParseNumber(text);
  else if (SameElementName(tag, "MITSUMORINO"))
    reply->estimate_number = ParseNumber(text);
  else if (SameElementName(tag, "DORDERNO"))
    reply->direct_order_number = ParseNumber(text);
  else if (SameElementName(tag, "ERRMSG"))
    reply->error_text = Cut(text, kReplyTextSize - 1);
  else if (SameElementName(tag, "LOCATION"))
    reply->location = Cut(text, kReplyTextSize - 1);
  return 1;
}

}  // namespace

std::string FormValue(const char* text) {
  if (!text || !*text) return "";
  const size_t len = std::strlen(text);
  // Room for each byte to become a three-character escape plus the terminator: "a&b" (3 bytes)
  // gets 11.
  std::vector<char> out(3 * len + 2, '\0');
  if (bxrUrlEncode(text, out.data(), static_cast<int>(out.size())) <= 0) return text;
  return out.data();
}

std::string BuildOnlineFormBody(const OnlineFormInput& input) {
  std::string body;
  // The login is encoded like every other value: an "&" or "=" in it would
  // otherwise end the value early.
  AddPair(&body, "UID", FormValue(input.user_id.c_str()));
  AddPair(&body, "PWD", FormValue(input.login_key.c_str()));
  AddPair(&body, "AMODE", std::to_string(input.mode));
  const PartsList* list = input.list;
  // Without a list the numbers come from a default head, and no rows follow the title.
  const PartsListHeadData head = list ? list->Head() : PartsListHeadData();
  AddPair(&body, "RegMNo", std::to_string(head.estimate_number));
  AddPair(&body, "RegDONo", std::to_string(head.direct_order_number));
  // The title is cut to 1023 bytes before encoding, so the sent value can be up to three times
  // longer.
  AddPair(&body, "KRLTitle", FormValue(Cut(input.title.c_str(), kReplyTextSize - 1).c_str()));
  if (!list) return body;
  for (int row = 0; row < list->RowCount(); ++row) {
    const std::string index = "[" + std::to_string(row) + "]";
    // Sent for every row even when empty, as "KRMAKERID[0]=&" for row 0.
    AddPair(&body, "KRMAKERID" + index, FormValue(list->Text(row, kKrMakerId)));
    for (int c = 0; c < kColumnCount; ++c) {
      if (!list->HasColumn(c)) continue;
      const char* cell = list->Cell(row, c);
      // Cell never returns null, so an empty cell is skipped here and its key is not sent.
      if (!*cell) continue;
      AddPair(&body, std::string(ListColumnKey(c)) + index, FormValue(cell));
    }
  }
  return body;
}

// Only the first 20479 bytes are read; a null text or a non-positive length yields the all-default
// reply.
PostReply ParsePostReply(const char* text, int length) {
  PostReply reply;
  if (text && length > 0)
    bxrReadXMLMem(text, length > kReplyMax ? kReplyMax : length, ReadPostElement, &reply);
  return reply;
}

std::string ReplyPageAddress(const PostReply& reply) {
  if (IsBlankText(reply.location.c_str())) return "";
  std::string address = reply.location;
  // An error status keeps the page but adds the code: location "page?a=1" with status 5 becomes
  // "page?a=1&errcd=5&errmsg=" followed by the encoded error text.
  if (reply.status != 0) {
    char tail[64];
    std::snprintf(tail, sizeof tail, "%serrcd=%d&errmsg=",
                  reply.location.find('?') != std::string::npos ? "&" : "?", reply.status);
    address += tail;
    address += FormValue(reply.error_text.c_str());
  }
  if (address.size() > static_cast<size_t>(kOpenAddressMax)) address.resize(kOpenAddressMax);
  return address;
}

PostOutcome ApplyPostReply(int mode, const PostReply& reply, PartsListHeadData* head) {
  PostOutcome outcome;
  const bool order = mode == kFormDirectOrder;
  // Any mode other than kFormDirectOrder takes the estimate number.
  outcome.number = order ? reply.direct_order_number : reply.estimate_number;
  // A zero number leaves the head data untouched.
  if (outcome.number != 0 && head) {
    if (order)
      head->direct_order_number = outcome.number;
    else
      head->estimate_number = outcome.number;
    head->modified = 1;
    // Only a positive number and a named sheet give a workbook entry: direct order 123 gives key
    // "DO_123", estimate 123 gives "123".
    if (outcome.number >= 1 && !IsBlankText(head->sheet_name.c_str())) {
      outcome.workbook_key = (order ? std::string(kDirectOrderPrefix) : std::string()) +
                             std::to_string(outcome.number);
      outcome.workbook = head->sheet_name;
    }
  }
  outcome.open_address = ReplyPageAddress(reply);
  // The error text becomes the message only when no page is opened.
  if (outcome.open_address.empty()) outcome.message = reply.error_text;
  return outcome;
}

}  // namespace krpartslist

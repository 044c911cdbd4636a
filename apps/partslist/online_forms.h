// The estimate request and the direct order as the parts list sends them: the
// form body, the service's reply, and what the program does with the reply
// (numbers into the head data, the workbook remembered for the number, the
// page to open or the message to show).
#pragma once

#include <string>

#include "parts_list.h"

namespace krpartslist {

// Request kinds: the AMODE value of the form.
constexpr int kFormEstimate = 0;
constexpr int kFormDirectOrder = 1;

constexpr int kReplyTextSize = 1024;     // error text and location of a reply
constexpr int kReplyMax = 20479;         // bytes of a reply that are kept
constexpr int kOpenAddressMax = 4095;    // the page address opened after a reply
constexpr const char* kJuchNoSection = "PARTSLIST\\JUCHNOXLSFILE";
constexpr const char* kDirectOrderPrefix = "DO_";

struct OnlineFormInput {
  std::string user_id;
  std::string login_key;
  int mode = kFormEstimate;
  std::string title;           // the list's title field
  const PartsList* list = nullptr;
};

// The form-encoded body: the login, the mode and the numbers the list already
// holds, the title, then per row its maker number and every non-empty cell of
// the shown columns in the list's column order. Every value is encoded (the
// raw text when it cannot be); the body ends with "&".
std::string BuildOnlineFormBody(const OnlineFormInput& input);

// A value as the form carries it: percent-encoded (upper-case hex, blanks as
// "+"), or the raw text when it cannot be encoded.
std::string FormValue(const char* text);

// The reply of an estimate request or direct order.
struct PostReply {
  int estimate_number = 0;      // MITSUMORINO
  int direct_order_number = 0;  // DORDERNO
  int status = 0;               // STATUS
  std::string error_text;       // ERRMSG, at most 1023 bytes
  std::string location;         // LOCATION, at most 1023 bytes
};
// Reads the reply's elements (names compared ignoring case; others ignored).
PostReply ParsePostReply(const char* text, int length);

// The page to open for a reply with a location: the location itself for
// status 0, else with "errcd" and the encoded "errmsg" appended; at most
// 4095 bytes. Empty when the location is blank.
std::string ReplyPageAddress(const PostReply& reply);

// What the program does after a reply.
struct PostOutcome {
  int number = 0;              // the number the reply brought, 0 for none
  std::string workbook_key;    // value name under PARTSLIST\JUCHNOXLSFILE; empty: nothing written
  std::string workbook;        // the value written under it
  std::string open_address;    // the page to open; empty: show a message
  std::string message;         // the error text to show; empty with no page: message 24626
};
// Stores a returned number in the head data (and marks it modified) and
// says what else is to be done.
PostOutcome ApplyPostReply(int mode, const PostReply& reply, PartsListHeadData* head);

}  // namespace krpartslist

// Readers of the project list and the price information list.
#include "online_lists.h"

#include <cstring>

#include "bxrbase/strings.h"
#include "online_forms.h"
#include "parts_list.h"

namespace krpartslist {

namespace {

// The service's lists have at most this many entries; more are not kept.
constexpr int kMaxListEntries = 100000;

// Every list text is kept to at most kListTextMax (1023) bytes.
std::string Cut(const char* text) { return CutText(text, kListTextMax); }

}  // namespace

// A null tag or name never matches; otherwise the result is SameNameIgnoringCase's.
bool SameElementName(const char* tag, const char* name) {
  return tag && name && SameNameIgnoringCase(tag, name);
}

// The cut is by bytes; shorter texts come back whole.
std::string CutText(const char* text, size_t max) {
  std::string s = text ? text : "";
  if (s.size() > max) s.resize(max);
  return s;
}

int ReadProjectElement(const char* tag, const char* text, void* context) {
  auto* r = static_cast<ProjectListReader*>(context);
  // A null reader stops with 0; every other element, known or not, returns 1.
  if (!r) return 0;
  if (SameElementName(tag, "MitsumoriTitle"))
    r->title = Cut(text);
  else if (SameElementName(tag, "MitsumoriNo"))
    r->number = Cut(text);
  else if (SameElementName(tag, "MitsumoriStatusNo"))
    r->estimate_status = ParseNumber(text);
  else if (SameElementName(tag, "DirectOrderStatus"))
    r->direct_order_status = ParseNumber(text);
  else if (SameElementName(tag, "MitsumoriStatusText"))
    r->status_text = Cut(text);
  else if (SameElementName(tag, "ERRNO"))
    r->error_number = ParseNumber(text);
  else if (SameElementName(tag, "ERRMSG"))
    r->error_text = Cut(text);
  else if (SameElementName(tag, "MitsumoriDataEnd")) {
    // Only a direct-order status of exactly 1 marks the row as a direct order; past 100000 rows
    // the end marker adds nothing but still clears that status.
    if (r->rows.size() < static_cast<size_t>(kMaxListEntries))
      r->rows.push_back({r->title, r->number, r->status_text, r->direct_order_status == 1});
    r->direct_order_status = 0;
  }
  return 1;
}

ProjectListReader ParseProjectList(const char* text, int length) {
  ProjectListReader reader;
  // Unlike the post reply, the whole length is read here.
  if (text && length > 0) bxrReadXMLMem(text, length, ReadProjectElement, &reader);
  return reader;
}

std::string ProjectChoiceValue(const ProjectRow& row) {
  // Number "4711" with direct_order set gives "DO_4711".
  return row.direct_order ? kDirectOrderPrefix + row.number : row.number;
}

void PriceInfoList::Reset(const char* number) {
  capacity = 1;
  error_number = -1;
  count = 0;
  error_text.clear();
  // A blank or null number gives an empty processing number.
  processing_number = IsBlankText(number) ? std::string() : Cut(number);
  entries.assign(1, PriceEntry());
}

int ReadPriceElement(const char* tag, const char* text, void* context) {
  auto* list = static_cast<PriceInfoList*>(context);
  if (!list) return 0;
  // Ensures an entry to fill when the list was not Reset first.
  if (list->entries.empty()) list->entries.resize(1);
  // Values always go into the last entry, the one still being filled.
  PriceEntry& current = list->entries.back();
  if (SameElementName(tag, "CPartsCode"))
    current.code = Cut(text);
  else if (SameElementName(tag, "Price"))
    current.price = Cut(text);
  else if (SameElementName(tag, "TANKA"))
    current.unit_price = Cut(text);
  else if (SameElementName(tag, "DeliveryDate"))
    current.delivery_date = Cut(text);
  else if (SameElementName(tag, "ERRNO"))
    list->error_number = ParseNumber(text);
  else if (SameElementName(tag, "ERRMSG"))
    list->error_text = Cut(text);
  else if (SameElementName(tag, "MitsumoriPriceDataEnd") && list->count < kMaxListEntries) {
    // The end marker closes the filled entry and opens an empty one, so capacity stays count + 1;
    // after 100000 entries the marker is ignored and later values overwrite the open entry.
    ++list->count;
    list->entries.emplace_back();
    list->capacity = static_cast<int>(list->entries.size());
  }
  return 1;
}

PriceInfoList ParsePriceInfoList(const char* number, const char* text, int length) {
  PriceInfoList list;
  // Reset comes first so the list holds its one open entry before any element arrives.
  list.Reset(number);
  if (text && length > 0) bxrReadXMLMem(text, length, ReadPriceElement, &list);
  return list;
}

}  // namespace krpartslist

// The project list ("GetAnkenList") and the price information list
// ("GetAnkenPriceInfoList") of the online service, read element by element
// as the online client hands them over.
#pragma once

#include <string>
#include <vector>

namespace krpartslist {

constexpr int kListTextMax = 1023;  // texts of the lists are cut here

// Reply element names are compared whole, letter case ignored.
bool SameElementName(const char* tag, const char* name);
// A reply text cut at `max` bytes (null gives "").
std::string CutText(const char* text, size_t max);

// One row of the project dialog.
struct ProjectRow {
  std::string title;
  std::string number;       // processing number
  std::string status_text;
  bool direct_order = false;
};

// The project list as the reply is read. Elements set the current values;
// the end marker of a project appends a row with them (values not sent
// again keep what the previous project had) and clears the direct-order
// status.
struct ProjectListReader {
  std::string title, number, status_text, error_text;
  int error_number = -1;
  int direct_order_status = 0;
  int estimate_status = 0;
  std::vector<ProjectRow> rows;
};
// The element callback for the online client (tag, text, ProjectListReader*).
int ReadProjectElement(const char* tag, const char* text, void* reader);
ProjectListReader ParseProjectList(const char* text, int length);

// The value a chosen row yields: its number, "DO_" and the number for a
// direct order.
std::string ProjectChoiceValue(const ProjectRow& row);

// One entry of the price information list.
struct PriceEntry {
  std::string price;          // Price
  std::string unit_price;     // TANKA
  std::string code;           // CPartsCode (in-house parts code)
  std::string delivery_date;  // DeliveryDate
};

// The price information list: `count` complete entries followed by the one
// being filled (entries.size() == count + 1).
struct PriceInfoList {
  int capacity = 1;
  int error_number = -1;
  int count = 0;
  std::string error_text;
  std::string processing_number;
  std::vector<PriceEntry> entries;

  // Starts over for a processing number (one empty entry).
  void Reset(const char* number);
};
int ReadPriceElement(const char* tag, const char* text, void* list);
PriceInfoList ParsePriceInfoList(const char* number, const char* text, int length);

}  // namespace krpartslist

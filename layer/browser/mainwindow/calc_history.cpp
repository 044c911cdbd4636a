// The calculator's history list and result text.
#include "calc_history.h"

#include <cstdio>

#include "kr_port.h"

namespace krbrowser::calc {
namespace {

// Equal without regard to the case of single-byte letters; the bytes of a
// double-byte character compare as they are.
bool equal_no_case(const std::string& a, const std::string& b) {
  // Differing lengths never match, and equal lengths let one index walk both strings.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // A lead byte and its trail byte compare exactly, so a trail byte in the letter range is not
    // folded; a lead byte in the last position falls through to the letter comparison.
    if (kr_is_lead_byte(a[i]) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string key(int n) { return "CALC" + std::to_string(n); }

}  // namespace

void Push(std::vector<std::string>* history, const std::string& expression) {
  // Only the first equal entry is erased, so a history holding at most one copy of an expression
  // still holds one after the insert.
  for (size_t i = 0; i < history->size(); ++i)
    if (equal_no_case((*history)[i], expression)) {
      history->erase(history->begin() + static_cast<long>(i));
      break;
    }
  history->insert(history->begin(), expression);
}

std::vector<std::pair<std::string, std::string>> StoreEntries(
    const std::vector<std::string>& history) {
  std::vector<std::pair<std::string, std::string>> out;
  // All twenty keys are emptied first so positions beyond the current history are cleared; the
  // later pair for a key overrides its empty text when the list is written in order.
  for (int n = 1; n <= kStoredMax; ++n) out.emplace_back(key(n), "");
  for (size_t i = 0; i < history.size() && i < static_cast<size_t>(kStoredMax); ++i)
    if (!history[i].empty())
      out.emplace_back(key(static_cast<int>(i) + 1), history[i].substr(0, kExpressionMax));
  return out;
}

std::string FormatResult(double value) {
  char text[512];
  // "%f" gives six decimals: 2.5 shows as 2.500000.
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

}  // namespace krbrowser::calc

// The calculator's expression history: newest first, an equal expression
// (without regard to case) moved to the top, the 20 newest stored under
// CALCULATE/CALC1..CALC20.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace krbrowser::calc {

constexpr int kStoredMax = 20;
constexpr size_t kExpressionMax = 1023;  // bytes of one stored expression

// Puts the expression first, deleting the first entry equal to it.
void Push(std::vector<std::string>* history, const std::string& expression);

// The keys and texts to write, in order: CALC1..CALC20 emptied, then the
// non-empty entries of the first 20 positions under CALC<position + 1>.
std::vector<std::pair<std::string, std::string>> StoreEntries(
    const std::vector<std::string>& history);

// The result as the field shows it ("%f").
std::string FormatResult(double value);

}  // namespace krbrowser::calc

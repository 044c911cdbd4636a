// Rewriting a parts-data text so that one parts row names given drawing
// sections: the row's settings line is replaced, or a new row is added after
// it (or at the end of the rows when the row index matches no line), with
// the parts data line of an added row and the raised row count.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kredit {

struct RewriteArgs {
  int row = 0;                              // index of the parts row
  std::optional<std::string> viewList;      // absent: keep the row's own (replacing)
  std::optional<std::string> sectionName;
  std::optional<std::string> section3DName;
  std::string partsText;                    // first column of an added row
  int partsID = 0;
  bool append = false;
};

// Working sizes of the arguments: longer ones are refused, never cut.
constexpr size_t kViewListMax = 9;
constexpr size_t kSectionNameMax = 55;
constexpr size_t kPartsTextMax = 299;

// True when every given text fits its working size.
bool RewriteArgsFit(const RewriteArgs& args);

// Next line of the source without its line end; false at the end.
using LineSource = std::function<bool(std::string* line)>;

// Copies the parts data of `next` (from the line holding "[DATA]" to the one
// holding "[DATA_END]") into `out` with CR LF line ends, rewritten for the
// row. Returns false when a line written would pass the line size.
bool RewriteDataText(const LineSource& next, const RewriteArgs& args, std::string* out);

}  // namespace kredit

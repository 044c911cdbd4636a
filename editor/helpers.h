// Small rules of the editor windows that need no window: the cell test of
// Find, the prefix of a toolbar button's tool tip, the names of the files a
// save writes and uploads, and the title id of a view.
#pragma once

#include <string>

namespace kredit {

// A copy with the single-byte letters upper-cased; the trail bytes of
// double-byte characters are kept as they are.
std::string MbUpper(const std::string& text);

// Find's test of one cell: with `whole_word` the cell must equal the text,
// otherwise contain it (starting at a character); case is ignored unless
// `match_case`.
bool CellMatches(const std::string& cell, const std::string& text, bool whole_word,
                 bool match_case);

// The prefix string of a toolbar button's tool tip: 80 (parts rows), 81
// (variables) or 0 for the menu text alone. `block` is the block of the
// grid's current cell (0 corner, 1 line headers, 2 top header, 3 body).
int ToolTipPrefixID(int command, int block, bool force);

// Names written into fixed buffers: the temporary file of a save (a local
// data file's path with ".etf", else "bxrkrdat.tmp" in the temp folder) and
// the upload name "<user>-<base name>-<section>". Empty when the name would
// not fit its buffer (255 and 1023 bytes), so that the save is refused.
constexpr size_t kTempNameMax = 255;
constexpr size_t kUploadNameMax = 1023;
std::string SaveTempFileName(const std::string* data_file, const std::string& temp_folder);
std::string OnlineUploadName(const std::string& user_id, const std::string& data_file,
                             const std::string& section);

// The resource string of a view's title (views 0-7), 0 for other views,
// whose title is the view number.
int ViewTitleStringID(int view);

}  // namespace kredit

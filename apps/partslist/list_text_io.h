// Whole-file reading and writing of the parts list's text files (list files
// and CSV), byte by byte with no text-mode stream in between, and the
// physical-line scanner both readers share. Portable.
#pragma once

#include <cstddef>
#include <string>

namespace krpartslist {

// The largest list or CSV file read: far above any real list, and a bound on
// what a damaged or foreign file can make the program allocate.
constexpr size_t kMaxListFileBytes = 256u << 20;

// Reads the whole file into `out`. False when it cannot be opened or read, or
// is larger than kMaxListFileBytes.
bool ReadTextFile(const char* path, std::string* out);

// Writes `bytes` into a temporary file in the path's folder and renames it
// over `path`, so an old file is only replaced by a complete new one. False
// (the old file untouched) when any step fails.
bool WriteTextFileReplacing(const char* path, const std::string& bytes);

// Physical lines of a text: each call gives the bytes up to (not including)
// the next line feed, the last line also without one. `pos` advances past the
// line feed; false at the end of the text.
bool NextPhysicalLine(const std::string& text, size_t* pos, std::string* line, bool* had_lf);

// Cuts `text` to at most `limit` bytes without splitting a double-byte
// character of the current code page.
void CutText(std::string* text, size_t limit);
// The length CutText cuts `size` bytes at `text` to.
size_t CutLength(const char* text, size_t size, size_t limit);

}  // namespace krpartslist

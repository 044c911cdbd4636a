// The rules of the draw manage dialog that need no window: the lines of a
// section copied under a new name, which lines a program export writes, the
// name of an imported section and the stored form of an imported program.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bxrbase/data_records.h"

namespace kredit {

// The lines of a section written under a new name: "[PRG]" and "[PRG_END]"
// go, the old bracket lines take the new name, "[new]" comes before the
// first other line when the section had none, and "[new_END]" ends it when
// no end line was met.
std::vector<std::string> RenameSectionLines(const std::vector<std::string>& lines,
                                            const std::string& old_name,
                                            const std::string& new_name);

// Whether an exported program keeps the line: every line but the section's
// own bracket lines and "[PRG]" / "[PRG_END]".
bool ExportKeepsLine(const std::string& line, const std::string& name);

// A parts data text: its first 1024 bytes hold "[DATA]".
bool IsDataText(const std::string& text);

// "NEW_DATA" for a parts data text, else "NEW_PRG"; while `taken` says the
// name is used, the name followed by 1, 2, 3, ...
std::string ImportSectionName(bool data_text, const std::function<bool(const std::string&)>& taken);

// The text split into lines (LF or CR LF ends a line; a last line without
// an end counts).
std::vector<std::string> SplitLines(const std::string& text);

// A text holds bracket lines when one of its lines begins with "[" and ends
// with "]".
bool HasBracketLines(const std::vector<std::string>& lines);

// The stored form of a program line as an export writes it: each comma
// field before a "//" comment whose names the parts data knows is turned
// back into variable tokens; fields without such names and the comment stay
// as they are.
std::string StoredProgramLine(const std::string& line, bxrdata* data);

// What an import stores: a parts data text or a text with bracket lines
// unchanged; a program without bracket lines in stored form, each line ended
// by CR LF.
std::string ImportText(const std::string& text, bxrdata* data);

}  // namespace kredit

// Texts of the sections that the save exports write: a drawing program from
// its commands, a drawing program made from computed elements, and the empty
// parts data. Every line ends with CR LF.
#pragma once

#include <string>

#include "bxrbase/program_records.h"

namespace kredit {

enum class SectionText { Written, Empty, TooLong };

// One line per command between "[name]" and "[name_END]"; commands of types
// other than lines, points, circles, arcs, ellipses and elliptic arcs give an
// empty line. Empty when the program has no command.
SectionText WritePrgCmdSection(const std::string& name, const bxrprg* program, std::string* out);

// The open marker line, one line per element (texts are left out), the close
// marker line. Empty when the store holds no element.
SectionText WriteEleSection(const std::string& open, const std::string& close,
                            const EleData* store, std::string* out);

// The 18 lines of parts data without variables or rows.
std::string EmptyDataText();

}  // namespace kredit

// The two changed flags of the editor windows, kept in the core's records so
// that they belong to the data they describe: the data changed flag in the
// current parts data (its third field, which the core zeroes and never
// reads) and the program changed flag in the current drawing's program (its
// caller's word).
#pragma once

namespace kredit {

// The setters return the previous value; all return 0 when the flag does
// not exist (for the program flag: no loaded parts data, no current drawing
// or no program).
int SetDataChanged(int value);
int IsDataChanged();
int SetPrgChanged(int value);
int IsPrgChanged();

}  // namespace kredit

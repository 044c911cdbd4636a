// Internal pieces of the catalog tree edits that the tests reach.
#pragma once

// Makes the record write that comes after the next n record writes of the
// tree edits fail once (n = 0: the very next one); -1 turns it off. Lets the
// tests show that an edit failing part-way leaves both catalog files as they
// were before the edit.
void bxrCatEditFailWriteAfter(int n);

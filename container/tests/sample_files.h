// A fixed sequence of container operations whose files are compared with the
// checked-in copies in tests/data (the same bytes on every platform) and read
// by the independent reader in bxrcontainer.py.
#pragma once

#include <string>
#include <vector>

namespace ctest {

// Runs the sequence in `folder` (which must exist). Writes the containers, the
// sources they were built from, and manifest.txt describing what each
// container must hold. Returns the names of the container files; an empty list
// when an operation failed (`error` tells which).
std::vector<std::string> write_sample_files(const std::string& folder, std::string* error);

}  // namespace ctest

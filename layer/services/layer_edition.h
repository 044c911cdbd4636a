// Exported readers of the edition's configuration in the main ini file.
#pragma once

#include <string>
#include "bxrlayer/edition.h"
#include "bxrlayer/edition_title.h"

namespace krlayer {
// The application title for the host's window: SET/TITLE, followed by a blank
// and the login address while online when ONLINESET/ShowURL is on; at most
// 1023 bytes. Empty when there is no title.
std::string AppWindowTitle();
}  // namespace krlayer


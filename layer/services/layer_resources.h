// Exported functions of the language resource library binding, texts, message
// boxes, dialogs, fonts, monitors and run-time bound system libraries.
#pragma once

#include <windows.h>
#include "bxrlayer/resources.h"


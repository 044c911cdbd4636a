// The online session's licence check.
#pragma once

extern "C" {

int bxrGetLicenseKeyofOnLineSetting(char* buf, int size);

}  // extern "C"

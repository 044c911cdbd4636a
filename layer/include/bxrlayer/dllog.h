// The download log of the online client.
#pragma once

extern "C" {

int bxrWriteOnLineDownloadInfo(int report_flag);

}  // extern "C"

// Reading the drawing of a parts row and view from the local data file or,
// online, from the program section downloaded into the data temp file; the
// data file name of a catalog record in the form of the online state; and
// the data-file callback through which the core finds referenced parts.
//
// The platform steps (download, repaint, grid rebuild, caption, unlock) come
// through a host record so that the reading itself is the same everywhere.
#pragma once

#include <cstdint>

#include "bxrbase/settings.h"
#include "bxrbase/settings_records.h"
#include "bxrbase/catalog_records.h"
#include "bxrlayer/readdraw.h"

namespace krlayer {

constexpr int kProgramSectionSize = 1024;  // the current program section's text
constexpr int kDataTempPathSize = 256;      // the data temp file's path

struct ReadDrawHost {
  // Downloads `section` of the data file `data_id` into the data temp file
  // and writes its path (size bytes); false when the download failed.
  bool (*download)(const char* data_id, const char* section, char* path, int size) = nullptr;
  // The path of the data temp file as downloaded before; false when it is
  // no longer there.
  bool (*downloaded)(char* path, int size) = nullptr;
  void (*draw)(void* view) = nullptr;            // repaint the view with what it holds
  void (*rebuild_grid)(int value) = nullptr;     // the data list's variable grid
  void (*caption)() = nullptr;                   // the view container's parts name
  void (*unlock)() = nullptr;                    // enable the browser's windows again
};

// The host of this process; every member may stay null.
ReadDrawHost& ReadHost();
// Fills the steps of the host record that nothing else has put with the
// platform's own (Windows only); the internet library's loading calls it, so
// that a part's data is downloaded online before any drawing was read.
void EnsureReadHost();

// Reads row and view into the draw data keyed by `view` and draws it. The
// program is read anew with `new_data`, when the section, the data ID or the
// draw data differ from the last read, or when the downloaded section is
// gone; otherwise only the current data is evaluated again. Nothing happens
// for a null data ID.
void ReadElementsByDataID(void* view, int row, int view_no, double angle, int mirror,
                          int new_data, int grid, int grid_value, const char* data_id);

// Forgets the program section read last.
void ForgetProgramSection();
// The section read last ("" when none).
const char* CurrentProgramSection();

// Fills the request's data file, maker and product names from the catalog
// (local or online as the client is); the path length, 0 when the catalog
// ID is unknown.
int FillDataFileRequest(BxrDatFileRequest* request);

}  // namespace krlayer

extern "C" {
// The data file name of a record: online its online name without folder,
// offline bxrGetDatFileName with the given folder flag. The name's length.
int bxrGetDatFileNameByStatus(int with_folder, char* buf, int size, const CatInfo* record);
// Registers bxrGetPartsInfoByCatID with the core.
void bxrRegisterDataFileCallback(void);
}

// Reading parts data and drawings from the database (or the online service) into
// a draw view.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

struct BxrDatFileRequest;

extern "C" {

// The core's data-file callback: 1 when the request's path is ready to be
// read (online the section is downloaded first), else 0 with an empty path.
int bxrGetPartsInfoByCatID(BxrDatFileRequest* request);
// The readable data file of a catalog ID for a section into out; its length.
int bxrGetDatFileNameByCatID(int cat_id, const char* section, char* out, int size);
// Loads the parts data of the catalog ID as child data of the current data.
int bxrAddChildDataFromDataBaseByCatID(int cat_id);

#ifdef _WIN32
void BxrReadEleFromDataBaseByDataID(HWND view, int row, int view_no, double angle, int mirror,
                                    int new_data, int grid, int grid_value, const char* data_id);
void BxrReadEleFromDataBaseEx(HWND view, int row, int view_no, double angle, int mirror,
                              int new_data, int grid, int grid_value);
int BxrReadEleFromDataBase(HWND view, int grid, int grid_value, int new_data, double angle,
                           int mirror);
#endif

}  // extern "C"

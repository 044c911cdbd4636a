// Edits of the catalog database: new, moved, copied and deleted items.
#pragma once

#include <cstdint>

extern "C" {

// Called by BxrCatInfo_MoveDataFileByCatID for every record of the subtree
// with the data file path before and after the change of sub-folder (full
// paths, at most 1023 bytes each); the caller moves the file when it exists.
// When the edit fails part-way it calls back once more for every file moved
// so far, latest first, with the two paths swapped, to move it back.
typedef void (*BxrMoveDataFileProc)(const char* oldpath, const char* newpath);

// ---- Tree edits -----------------------------------------------------------
int BxrAddCatInfo_ByCatID(int mode, int refcatid, const char* title, uint32_t attr, int sdid);
int BxrMoveCatInfo_ByCatID(int mode, int catid, int refcatid);
int BxrCatInfo_DelAllChildByCatID(int catid);
int BxrCatInfo_RepairDeletedAllChildByCatID(int catid);
int BxrCatInfo_ResetAllChildCatInfoSubDirIDByCatID(int catid, int sdid);
int BxrCatInfo_SetAllChildCatAccessRightByCatID(int catid, uint32_t bits, int mode);
int BxrCatInfo_SetAllChildDisplayStatusByCatID(int catid, int flag);
int BxrCatInfo_MoveDataFileByCatID(int catid, BxrMoveDataFileProc callback, int sdid);
int bxrSetCatInfoExist3DPartsParaDataState(int catid);
int bxrSetCatInfoExist3DPartsNoParaDataState(int catid);

}  // extern "C"

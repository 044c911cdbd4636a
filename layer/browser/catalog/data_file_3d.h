// Whether a data file carries a 3D drawing program: the catalog edits mark
// such items so that the browser offers the 3D view for them.
#pragma once

extern "C" {
// 1 when a section of the data file has a name beginning with "V23" (in any
// case), else 0; 0 for a null or empty path and for a file that is no
// container.
int bxrDataFileHas3DProgram(const char* data_file);
}

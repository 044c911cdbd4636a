// IGES and STEP files: reading a ready-made 3D file into a shape list and
// writing a shape list, with Open CASCADE's data exchange classes.
#pragma once

#include <TCollection_AsciiString.hxx>
#include <TopTools_ListOfShape.hxx>

namespace kr3d {

// 0 when the file was read (one shape per transferred root appended), -2
// for a blank path or a file that does not read.
int ReadIGESFile(const char* path, TopTools_ListOfShape& shapes);
int ReadSTEPFile(const char* path, TopTools_ListOfShape& shapes);

// 1 when the file was written; 0 for a blank path or a write that failed.
int WriteIGESFile(const char* path, const TopTools_ListOfShape& shapes);
int WriteSTEPFile(const char* path, const TopTools_ListOfShape& shapes);

// A path of the system's code page as the library takes it.
TCollection_AsciiString LibraryPath(const char* path);

}  // namespace kr3d

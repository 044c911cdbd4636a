// Reading and writing IGES and STEP files.
#ifdef _WIN32
// Before the library's headers, which include it with parts left out.
#define NOMINMAX
#include <windows.h>
#endif

#include "exchange.h"

#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <TCollection_ExtendedString.hxx>

#include <string>

#include "bxrbase/strings.h"

namespace kr3d {
namespace {

#ifdef _WIN32
constexpr int kWidePathSize = 2048;
#endif

// Reads with either reader: ReadFile, TransferRoots, one shape per root.
template <class Reader>
int ReadShapes(const char* path, TopTools_ListOfShape& shapes) {
  if (bxrIsStrNullSpace(path)) return -2;
  try {
    Reader reader;
    if (reader.ReadFile(LibraryPath(path).ToCString()) != IFSelect_RetDone) return -2;
    reader.TransferRoots();
    for (int i = 1; i <= reader.NbShapes(); ++i) shapes.Append(reader.Shape(i));
    return 0;
  } catch (const Standard_Failure&) {
    return -2;
  }
}

}  // namespace

TCollection_AsciiString LibraryPath(const char* path) {
  if (!path) return TCollection_AsciiString();
#ifdef _WIN32
  wchar_t wide[kWidePathSize] = {};
  if (MultiByteToWideChar(CP_ACP, 0, path, -1, wide, kWidePathSize) <= 0) wide[0] = L'\0';
  return TCollection_AsciiString(TCollection_ExtendedString(wide), '\0');
#else
  // The core's paths keep the system's folder marks; POSIX takes slashes.
  std::string p(path);
  for (char& c : p)
    if (c == '\\') c = '/';
  return TCollection_AsciiString(p.c_str());
#endif
}

int ReadIGESFile(const char* path, TopTools_ListOfShape& shapes) {
  return ReadShapes<IGESControl_Reader>(path, shapes);
}

int ReadSTEPFile(const char* path, TopTools_ListOfShape& shapes) {
  return ReadShapes<STEPControl_Reader>(path, shapes);
}

int WriteIGESFile(const char* path, const TopTools_ListOfShape& shapes) {
  if (bxrIsStrNullSpace(path)) return 0;
  try {
    IGESControl_Controller::Init();
    IGESControl_Writer writer;
    for (const TopoDS_Shape& shape : shapes) writer.AddShape(shape);
    writer.ComputeModel();
    // A file that could not be written is a failure, not a success.
    return writer.Write(LibraryPath(path).ToCString(), false) ? 1 : 0;
  } catch (const Standard_Failure&) {
    return 0;
  }
}

int WriteSTEPFile(const char* path, const TopTools_ListOfShape& shapes) {
  if (bxrIsStrNullSpace(path)) return 0;
  try {
    STEPControl_Controller::Init();
    STEPControl_Writer writer;
    for (const TopoDS_Shape& shape : shapes) writer.Transfer(shape, STEPControl_AsIs, true);
    return writer.Write(LibraryPath(path).ToCString()) == IFSelect_RetDone ? 1 : 0;
  } catch (const Standard_Failure&) {
    return 0;
  }
}

}  // namespace kr3d

// The parts list program partslist.exe.
#include <windows.h>

#include "bxrlayer/dll_search.h"
#include "list_main_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show) {
  // KrNarrowLibrarySearch runs before anything else; then the instance, command line and show
  // state go to ListProgramMain.
  KrNarrowLibrarySearch();
  return krpartslist::ListProgramMain(instance, command_line, show);
}

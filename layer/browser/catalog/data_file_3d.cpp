/*
 * Walks a data file's section names and answers whether any begins with "V23", the letter in
 * either case. The first call opens the walk and returns the first name and the next index; the
 * loop asks for further names until one matches or the index goes below 0, then the iterator is
 * closed.
 */
#include "data_file_3d.h"

#include "bxrcode/bxrcode.h"

namespace {

// Section names of the 3D programs begin with "V23" (the section key "23").
bool is_3d_program_section(const char* name) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return lower(name[0]) == 'v' && name[1] == '2' && name[2] == '3';
}

}  // namespace

extern "C" int bxrDataFileHas3DProgram(const char* data_file) {
  if (!data_file || !*data_file) return 0;
  char name[BXR_SECTION_NAME_SIZE] = {};
  int next = -1;
  bxrsectioniter* iter = bxrgetfirstsectionname(data_file, name, &next);
  bool found = iter && is_3d_program_section(name);
  while (iter && !found && next >= 0) {
    // A name left unwritten stays empty and counts as no match.
    name[0] = '\0';
    next = bxrgetnextsectionname(iter, name, next);
    found = name[0] && is_3d_program_section(name);
  }
  bxrclosecompressfile(iter);
  return found ? 1 : 0;
}

// The command line of the console helper krout: mode, owner window, DXF path
// and either the DDE service and topic (mode 1) or a suggested file name.
#pragma once

#include <cstdint>
#include <string>

namespace krcad {

struct KroutRequest {
  enum class Action { kNothing, kInsert, kSaveCopy };
  Action action = Action::kNothing;
  int mode = 0;
  int64_t owner = 0;        // the owner window handle, signed decimal
  std::string dxf_path;     // argument 3, at most 259 bytes
  std::string service;      // mode 1: argument 4
  std::string topic;        // mode 1: argument 5
  bool names_given = false; // mode 1: service and topic both present and not blank
  std::string suggested;    // other modes: argument 4, at most 259 bytes
};

// The request of argv[0..argc-1] (argv[0] the program). Fewer than two
// arguments after the program name ask for nothing; a missing or
// non-numeric mode or owner counts as 0.
KroutRequest ParseKroutArguments(int argc, const char* const* argv);

// The DXF that mode 1 inserts: the given path, or when that is empty
// "low\kracad_temp.dxf" in the temp folder; empty when it would not fit 260
// bytes.
std::string KroutDxfPath(const std::string& given, const std::string& temp_folder);

}  // namespace krcad

// The DXF reader: the lines, polylines, points, circles, arcs and ellipses of
// a DXF file become the program lines of a drawing program of the core. It
// knows a small subset of DXF: the entity names below, group codes written
// right-aligned in three or four characters, and LAYER records for the
// colours and line types of the entities on them. It tracks no sections.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bxrdata.h"

namespace krdxf {

constexpr int kReadChunk = 4095;   // bytes asked of each read
constexpr int kLineSize = 4096;    // a line of at most 4095 characters
constexpr int kRecordLines = 400;  // lines a record reader examines at most
constexpr int kLayerNameSize = 256;

// Lines end at CR or LF; line ends before a line's first character are
// skipped, so CR LF pairs and empty lines give no lines. A line longer than
// 4095 characters keeps its first 4095; the rest up to its end is dropped.
class DxfLineReader {
 public:
  explicit DxfLineReader(FILE* file) : file_(file) {}
  // 1 with the next line in line(), 0 at the end of the file, -1 when the
  // file could not be read.
  int Next();
  const char* line() const { return line_; }

 private:
  bool Fill();  // false at the end or on an error (error_ set)

  FILE* file_;
  char chunk_[kReadChunk + 1] = {};
  int size_ = 0;
  int pos_ = 0;
  bool error_ = false;
  char line_[kLineSize] = {};
};

// 1 when the line is the code formatted "%3d" or "%4d", else 0.
int IsDxfGroupCode(const char* line, int code);

struct DxfLayerRecord {
  char name[kLayerNameSize];
  char lineType[kLayerNameSize];
  int32_t aci;
};

// One program line and the command type it is for.
struct DxfCommand {
  int type;
  std::string line;
};

// Reads the whole file into commands (line numbers from 0). 1 when the
// file was read to its end (or to a line "EOF"), 0 on a read error.
int ParseDxf(FILE* file, std::vector<DxfCommand>* commands);

// The program lines as appended to the program: type to setter.
int AppendDxfCommand(bxrprg* prg, const DxfCommand& command);

// Replaces the context's current draw data by one whose program holds the
// file's commands, and runs it. 1 when read; 0 without context, path or
// current draw data, or when the file could not be opened or read (the
// drawing is then left as it was).
int ReadDxfIntoCurrentDrawing(const char* path, bxrcurrentdb* db);

}  // namespace krdxf

extern "C" {
int bxrDxfIn(const char* path);
}

// Lines and group codes of a DXF file, and the store of the program
// commands the reader makes.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "dxf_reader.h"
#include "kr_port.h"

namespace krdxf {

DxfLineReader::DxfLineReader(FILE* file) : file_(file), chunk_(new char[kReadChunk + 1]) {
  chunk_[0] = '\0';
}

bool DxfLineReader::Fill() {
  if (error_ || !file_) return false;
  const size_t n = std::fread(chunk_.get(), 1, kReadChunk, file_);
  if (n < kReadChunk && std::ferror(file_)) error_ = true;
  chunk_[n] = '\0';
  size_ = n;
  pos_ = 0;
  consumed_ += n;
  return n > 0 && !error_;
}

int DxfLineReader::NextSlow() {
  size_t joined = 0;  // characters of this line kept from earlier chunks
  bool any = false;   // this line has begun (a character or a chunk border)
  for (;;) {
    if (pos_ >= size_ && !Fill()) {
      if (error_) return -1;
      if (!any) return 0;
      line_ = std::string_view(joined_, joined);  // a last line without line end
      return 1;
    }
    const char* start = chunk_.get() + pos_;
    const size_t avail = size_ - pos_;
    if (after_cr_) {
      after_cr_ = false;
      if (*start == '\n') {
        ++pos_;
        continue;
      }
    }
    // The line ends at the first LF or CR.
    const char* stop = DxfFindLineEnd(start, start + avail);
    const size_t length = static_cast<size_t>(stop - start);
    const bool ended = length < avail;
    if (ended && joined == 0 && !any) {
      line_ = std::string_view(start, length < kLineSize - 1 ? length : kLineSize - 1);
      EndLineAt(stop);
      return 1;
    }
    const size_t room = kLineSize - 1 - joined;
    const size_t take = length < room ? length : room;
    std::memcpy(joined_ + joined, start, take);
    joined += take;
    any = true;
    if (ended) {
      EndLineAt(stop);
      line_ = std::string_view(joined_, joined);
      return 1;
    }
    pos_ = size_;
  }
}

int DxfGroupCode(std::string_view line) {
  // "%3d" and "%4d": blanks on the left only to fill three or four
  // characters, then the number as "%d" prints it (no "+", no leading zero,
  // no "-0").
  const size_t n = line.size();
  if (n == 3) {
    const int three = DxfThreeDigitCode(static_cast<unsigned char>(line[0]),
                                        static_cast<unsigned char>(line[1]),
                                        static_cast<unsigned char>(line[2]));
    if (three >= 0) return three;
  }
  size_t i = 0;
  while (i < n && line[i] == ' ') ++i;
  if (i > 0 && n != 3 && n != 4) return kNoGroupCode;
  if (i == 0 && n < 3) return kNoGroupCode;
  const bool negative = i < n && line[i] == '-';
  if (negative) ++i;
  const size_t digits = n - i;
  if (digits == 0 || digits > 9) return kNoGroupCode;
  if (line[i] == '0' && (digits > 1 || negative)) return kNoGroupCode;
  int value = 0;
  for (; i < n; ++i) {
    const char c = line[i];
    if (c < '0' || c > '9') return kNoGroupCode;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

int IsDxfGroupCode(const char* line, int code) {
  if (!line || code == kNoGroupCode) return 0;
  return DxfGroupCode(line) == code ? 1 : 0;
}

void DxfProgram::Reserve(int commands) {
  if (commands <= 0) return;
  try {
    records_.reserve(static_cast<size_t>(commands));
  } catch (const std::bad_alloc&) {
    // Without the room the commands grow as they come.
  }
}

uint64_t DxfProgram::LongTextMost(double v) {
  const double a = std::fabs(v);
  return std::isfinite(a) ? static_cast<uint64_t>(std::log10(a)) + 10 : 17;
}

std::string DxfProgram::line(int i) const {
  const BxrPrgElementRecord& r = records_[static_cast<size_t>(i)];
  std::string text = std::to_string(i) + "," + std::to_string(r.type) + "," +
                     std::to_string(r.lineType) + "," + std::to_string(r.colour) + ",";
  char number[kKrFixed6Room];
  const auto real = [&](double v) {
    kr_format_fixed6(number, v, nullptr);
    text += number;
  };
  if (bxrPrgRecordHasRotation(r.type))
    real(r.rotation);
  else
    text += "0";
  text += ",0";
  const int operands = bxrPrgRecordOperands(r.type);
  for (int k = 0; k < 6; ++k) {
    text += ",";
    if (k < operands) real(r.operands[k]);
  }
  return text;
}

}  // namespace krdxf

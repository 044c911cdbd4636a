// Container directory reader on arbitrary files: the input is written to a
// temporary file that is then listed, searched, extracted, streamed and added
// to and deleted from. Nothing may read or write outside its buffers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bxrcode/bxrcode.h"
#include "fuzz_files.h"

namespace {

int BXR_CDECL discard(void*, const void*, int size) { return size >= 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dat = krfuzz::scratch("fuzz.dat"), out = krfuzz::scratch("out.bin"), src = krfuzz::scratch("src.txt");
  if (!krfuzz::put(dat, data, size)) return 0;
  char name[56];
  char first[56] = "BXRDATA";
  int next = -1;
  bxrsectioniter* it = bxrgetfirstsectionname(dat.c_str(), name, &next);
  if (next != -1) std::snprintf(first, sizeof first, "%s", name);
  for (int guard = 0; next != -1 && guard < 2000; ++guard) next = bxrgetnextsectionname(it, name, next);
  bxrclosecompressfile(it);
  bxrsearchsection(dat.c_str(), first);
  WriteBxrexpandedFile(dat.c_str(), out.c_str(), first);
  WriteBxrDataDrawToFunc(dat.c_str(), first, discard, nullptr);
  WriteBxrdataALLDrawToFunc(dat.c_str(), "V1", discard, nullptr);
  char title[64];
  bxrGetComPressFileTitle(dat.c_str(), title, sizeof title);
  static const uint8_t text[] = "added\r\n";
  if (krfuzz::put(src, text, sizeof text - 1)) WriteBxrCpmpressFile(1, src.c_str(), dat.c_str(), "ADDED");
  bxrDelSectionFromCompressFile(dat.c_str(), first);
  std::remove(out.c_str());
  return 0;
}

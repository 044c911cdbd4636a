// Whole-file reading and writing and the line scanner of the list formats.
#include "list_text_io.h"

#include <cstdio>
#include <string>

#include "kr_port.h"

namespace krpartslist {

bool ReadTextFile(const char* path, std::string* out) {
  out->clear();
  if (!path || !*path) return false;
  FILE* f = kr_fopen(path, "rb");
  if (!f) return false;
  char chunk[65536];
  bool ok = true;
  for (;;) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, f);
    if (n > 0) {
      // The size is checked before appending, so a file larger than kMaxListFileBytes fails
      // without first growing the string past the limit.
      if (out->size() + n > kMaxListFileBytes) {
        ok = false;
        break;
      }
      out->append(chunk, n);
    }
    // A short read means end of file or an error, and ferror tells the two apart.
    if (n < sizeof chunk) {
      ok = !std::ferror(f);
      break;
    }
  }
  std::fclose(f);
  // On any failure `out` is left empty rather than holding part of a file.
  if (!ok) out->clear();
  return ok;
}

bool WriteTextFileReplacing(const char* path, const std::string& bytes) {
  if (!path || !*path) return false;
  const std::string temp = std::string(path) + ".krtmp";
  FILE* f = kr_fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Flush and close results count too, and each step runs even after an earlier failure, so the
  // file is closed in every case.
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = kr_replace_file(temp.c_str(), path) == 0;
  // The temporary file is removed on failure, leaving `path` as it was.
  if (!ok) kr_remove(temp.c_str());
  return ok;
}

bool NextPhysicalLine(const std::string& text, size_t* pos, std::string* line, bool* had_lf) {
  if (*pos >= text.size()) return false;
  const size_t lf = text.find('\n', *pos);
  const size_t end = lf == std::string::npos ? text.size() : lf;
  line->assign(text, *pos, end - *pos);
  if (had_lf) *had_lf = lf != std::string::npos;
  *pos = lf == std::string::npos ? text.size() : lf + 1;
  return true;
}

size_t CutLength(const char* text, size_t size, size_t limit) {
  if (size <= limit) return size;
  size_t i = 0;
  while (i < limit) {
    // A lead byte takes two bytes unless it is the last byte; with limit 3 over lead, trail, lead,
    // trail, the cut is at 2 because the second pair would end at 4.
    const size_t step = kr_is_lead_byte(text[i]) && i + 1 < size ? 2 : 1;
    if (i + step > limit) break;
    i += step;
  }
  return i;
}

void CutText(std::string* text, size_t limit) { text->resize(CutLength(text->data(), text->size(), limit)); }

}  // namespace krpartslist

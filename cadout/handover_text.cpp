// Texts handed to the CAD, krout and the converter (see handover_text.h).
#include "handover_text.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bxrbase/strings.h"

namespace krcad {

namespace {

// Replaced by "_" in a model name: ASCII punctuation except "$", "-" and
// "_", and the bytes that would break the command into more lines or stop
// it (control bytes, DEL).
bool replaced_in_model_name(unsigned char c) {
  if (c < 0x20 || c == 0x7F) return true;
  if (c == '$' || c == '-' || c == '_') return false;
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E);
}

std::string printf_text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printf_text(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  va_list again;
  va_copy(again, ap);
  const int n = std::vsnprintf(nullptr, 0, format, ap);
  va_end(ap);
  std::string text;
  if (n > 0) {
    text.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return text;
}

}  // namespace

std::string CleanModelName(const char* model) {
  if (!model) return {};
  std::vector<char> text(model, model + std::strlen(model) + 1);
  bxrDelChar(text.data(), ' ');
  // The core's replacement steps over double-byte characters whole, so a
  // trail byte such as 0x40 or 0x5C is never taken for punctuation.
  for (int c = 1; c < 0x80; ++c)
    if (replaced_in_model_name(static_cast<unsigned char>(c)))
      bxrreplacechar(text.data(), static_cast<char>(c), '_');
  return text.data();
}

std::string KrcadBlockName(const LocalTime& t, const char* model) {
  return printf_text("KR_%d%d%d%d%d%d_%s", t.year, t.month, t.day, t.hour, t.minute, t.second,
                     CleanModelName(model).c_str());
}

std::string KroutBlockName(const LocalTime& t) {
  return printf_text("KESTREL_%d_%d_%d_%d_%d_%d", t.year, t.month, t.day, t.hour, t.minute,
                     t.second);
}

bool InsertCommand(const std::string& block, const std::string& path, std::string* bytes) {
  bytes->clear();
  std::string text = printf_text("%c%c%c-insert\n%s=%s\nX\n1\n", 0x1B, 0x1B, 0x1B, block.c_str(),
                                 path.c_str());
  // A cut command would leave the CAD inside an unfinished insert.
  if (text.size() + 1 > kCommandSize) return false;
  text.push_back('\0');
  *bytes = std::move(text);
  return true;
}

std::string DDEKey(const char* key, const char* registry_text) {
  std::string result = key ? key : "";
  if (!bxrIsStrNullSpace(registry_text)) result += std::string("_") + registry_text;
  return result;
}

std::string DDEErrorText(const char* message, const char* service, const char* topic) {
  const std::string whole = printf_text("%s\nServiceName=%s\nTopicName=%s", message ? message : "",
                                        service ? service : "", topic ? topic : "");
  char box[256];
  bxr_strncpy(box, whole.c_str(), sizeof box);
  return box;
}

std::string FileInFolder(const std::string& folder, const std::string& name, size_t size) {
  std::vector<char> path(folder.begin(), folder.end());
  path.resize(folder.size() + 2, '\0');
  if (!bxrAddDirMark(path.data(), static_cast<int>(path.size()))) return {};
  std::string whole = path.data();
  whole += name;
  if (whole.size() + 1 > size) return {};
  return whole;
}

std::string KroutInsertParameters(int64_t owner, const std::string& dxf, const std::string& service,
                                  const std::string& topic) {
  return printf_text("1 %" PRId64 " \"%s\" \"%s\" \"%s\"", owner, dxf.c_str(), service.c_str(),
                     topic.c_str());
}

std::string ConverterParameters(const std::string& dxf) {
  return printf_text("/F \"%s\"", dxf.c_str());
}

std::string RegistrationCommandLine(const std::string& converter_path) {
  return "\"" + converter_path + "\" /A";
}

}  // namespace krcad

// The texts that the CAD output hands to other programs: the block name and
// the "-insert" command of a DDE insert, the DDE ini key, the DDE error text,
// the temporary file paths and the command lines of krout and the Dravon
// converter. Texts are bytes of the current multibyte code page.
#pragma once

#include <cstdint>
#include <string>

namespace krcad {

// Local date and time, as the platform gives it.
struct LocalTime {
  int year, month, day, hour, minute, second;
};

constexpr size_t kCommandSize = 1024;  // the insert command with its NUL
constexpr size_t kPathSize = 260;      // path buffers of the DDE routines and krout

constexpr const char* kTempDxfName = "kracad_temp.dxf";
constexpr const char* kPartsInfoName = "krpartsinfo_temp.ini";
constexpr const char* kConverterName = "QVP2DV.EXE";
constexpr const char* kKroutName = "krout.exe";

// A model name made fit for a block name inside a CAD command: blanks
// removed; ASCII punctuation except "$", "-" and "_", control bytes and DEL
// replaced by "_"; double-byte characters kept whole.
std::string CleanModelName(const char* model);
// "KR_<y><m><d><h><mi><s>_<cleaned model name>", numbers without leading
// zeros or separators.
std::string KrcadBlockName(const LocalTime& t, const char* model);
// "KESTREL_<y>_<m>_<d>_<h>_<mi>_<s>".
std::string KroutBlockName(const LocalTime& t);
// Three ESC bytes, "-insert", LF, block, "=", path, LF, "X", LF, "1", LF and
// the terminating NUL: the data of one execute transaction. False (and an
// empty result) when it would pass kCommandSize bytes.
bool InsertCommand(const std::string& block, const std::string& path, std::string* bytes);

// The row's key, followed by "_" and the registry text when that is not blank.
std::string DDEKey(const char* key, const char* registry_text);
// "<message>\nServiceName=<service>\nTopicName=<topic>" cut to fit 256 bytes
// with its NUL, never inside a double-byte character.
std::string DDEErrorText(const char* message, const char* service, const char* topic);

// The folder with a backslash ensured, followed by `name`; empty when the
// whole would not fit `size` bytes with its NUL.
std::string FileInFolder(const std::string& folder, const std::string& name, size_t size);

// krout's parameters for a DDE insert: mode 1, the owner handle in signed
// decimal, then the DXF path, service and topic, each in double quotes.
std::string KroutInsertParameters(int64_t owner, const std::string& dxf, const std::string& service,
                                  const std::string& topic);
// The converter's parameters for an output: "/F" and the quoted DXF path.
std::string ConverterParameters(const std::string& dxf);
// The converter's name-registration command line: its quoted full path
// followed by " /A".
std::string RegistrationCommandLine(const std::string& converter_path);

}  // namespace krcad

// Help menu commands: the user manual (or the host's help callback), the
// documents, the stored documents address the CAD plug-ins open, the
// availability tests of the Help menu, the version box and text, and the one
// shell opener these go through.
#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <string>

#include "browser_services.h"
#include "cad_link.h"
#include "core_api.h"
#include "krres_ids.h"
#include "layer_edition.h"
#include "layer_resources.h"
#include "layer_settings.h"
#include "layer_utils.h"
#include "menus_internal.h"
#include "online_session.h"
#include "online_wire.h"
#include "version_text.h"

namespace krbrowser {
namespace {

// Buffer size for paths such as the help file, the application folder and the SIRYOUPATH value;
// help_file cuts a joined path to 255 characters to stay within it.
constexpr int kPathSize = 256;
constexpr int kUrlSize = 1024;
// Name of the documents help file, opened from documents_folder() when no online page is used or
// the page does not open.
constexpr const char* kDocumentsFile = "siryou.chm";
#ifdef _WIN64
// Platform tag passed to VersionBoxText for the version box; it is chosen when compiling, by
// whether _WIN64 is defined.
constexpr const char* kPlatform = "X64";
#else
constexpr const char* kPlatform = "X86";
#endif

// Set by BxrSetHelpFunc. While it is non-null it replaces the manual lookup in bxrOnHelpCommand,
// and bxrIsHelpAvailable then reports help as available without checking anything.
void (*g_help_callback)(HWND) = nullptr;

// The default opener. ShellExecuteA's HINSTANCE result is turned into an integer: values above 32
// mean success and smaller ones are the shell's error codes, which is what open_page_or_file
// tests.
INT_PTR shell_execute(HWND owner, const char* verb, const char* file, const char* folder) {
  return reinterpret_cast<INT_PTR>(ShellExecuteA(owner, verb, file, nullptr, folder, SW_SHOWNORMAL));
}
// Every open in this file goes through this pointer by way of ShellOpen, so SetShellOpener can
// replace it.
ShellOpener g_opener = shell_execute;

// A session or settings address normalised; empty unless it is a web page
// (http or https), so that a stored text cannot open a local file.
std::string web_address(const std::string& url) {
  // Blank or whitespace-only input gives an empty result without calling the normaliser.
  if (bxrIsStrNullSpace(url.c_str())) return {};
  char normal[kUrlSize] = {};
  // A failed normalisation also gives an empty result, which callers treat as having no page.
  if (!bxrNormalizeHTTPURL(url.c_str(), normal, sizeof normal)) return {};
  return krlayer::IsWebAddress(normal) ? normal : std::string();
}

// Reads one session text through a reader such as bxrGetOnLineManualURL into a zeroed buffer; a
// reader that writes nothing yields an empty string.
std::string session_text(int (*reader)(char*, int)) {
  char buf[kUrlSize] = {};
  reader(buf, sizeof buf);
  return buf;
}

// The application folder as BxrGetCurrentAppPath reports it; help_file and documents_folder append
// to it directly without adding a separator.
std::string app_folder() {
  char buf[kPathSize] = {};
  BxrGetCurrentAppPath(buf, sizeof buf);
  return buf;
}

// The help file split into its folder (with a trailing backslash) and name.
void help_file(std::string* folder, std::string* name) {
  char file[kPathSize] = {};
  bxrGetHelpFileName(file, sizeof file);
  std::string path = app_folder() + file;
  // For example, a 300-character joined path is cut to 255 characters before it is split.
  if (path.size() >= kPathSize) path.resize(kPathSize - 1);
  // Both slash kinds count as separators. With no slash, the whole path becomes the name and the
  // folder is empty.
  const size_t slash = path.find_last_of("\\/");
  *folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  *name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// SET/SIRYOUPATH below the application folder; blank: the help folder of the
// catalog database folder.
std::string documents_folder() {
  char value[kPathSize] = {};
  // A non-blank value is taken relative to the application folder. For example, the folder
  // "C:\App\" with the value "docs" gives "C:\App\docs\".
  bxrGetPrivateInifileString("SET", "SIRYOUPATH", value, sizeof value);
  std::string folder;
  if (bxrIsStrNullSpace(value)) {
    char db[kUrlSize] = {};
    // For example, a database path "D:\Cat" becomes "D:\Cat\help", and the step below makes it
    // "D:\Cat\help\".
    bxrGetDataBasePath(db);
    folder = db;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    folder += "help";
  } else {
    folder = app_folder() + value;
  }
  // Both branches end with exactly one trailing separator, so kDocumentsFile can be appended to it
  // or opened by name relative to it.
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

// Directories do not count, so a folder that has the help file's name leaves help unavailable.
bool file_exists(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The online page when there is one and it opens, else the file from its
// folder with the messages of a file that is missing or does not open.
INT_PTR open_page_or_file(HWND window, const std::string& url, const std::string& folder,
                          const std::string& name, int missing_id, int caption_id) {
  // Only status 1 counts as online; any other value goes straight to the local file.
  if (BxrCheckOnLineStatus() == 1) {
    const std::string page = web_address(url);
    if (!page.empty()) {
      const INT_PTR r = ShellOpen(window, "open", page.c_str(), "");
      // A page that does not open falls through to the local file instead of showing an error.
      if (r > 32) return r;
    }
  }
  // The name is opened relative to folder, which is passed as the shell's working folder.
  const INT_PTR r = ShellOpen(window, "open", name.c_str(), folder.c_str());
  // Codes 2 and 3 are the shell's file-not-found and path-not-found results and get the
  // missing-file message with the folder. Any other code up to 32 gets the general failure message
  // with the code.
  if (r == 2 || r == 3)
    KRResBoxMessageByID(window, missing_id, caption_id, MB_ICONERROR, folder.c_str());
  else if (r <= 32)
    KRResBoxMessageByID(window, KRRES_S_HELP_RUN_FAILED, caption_id, MB_ICONERROR,
                        static_cast<int>(r));
  // The result of the last attempt is returned, so a caller sees a value above 32 on success.
  return r;
}

}  // namespace

INT_PTR ShellOpen(HWND owner, const char* verb, const char* file, const char* folder) {
  return g_opener(owner, verb, file, folder);
}

// A null opener restores the ShellExecuteA default instead of leaving the pointer null.
void SetShellOpener(ShellOpener opener) { g_opener = opener ? opener : shell_execute; }

// Returns false for ids it does not handle, so the caller can route them elsewhere.
bool RunHelpMenuCommand(HWND main, int id) {
  switch (id) {
    case menu::kManual:
      bxrOnHelpCommand(main);
      return true;
    case menu::kVersion:
      bxrShowVersionBox(main);
      return true;
    case menu::kInfo:
      bxrShowInfoDlg(main);
      return true;
    case 40038:  // calculator
      bxrShowCalcDlg(ModuleInstance().GetHandle(), main);
      return true;
    default:
      return false;
  }
}

}  // namespace krbrowser

extern "C" {

// Passing null clears the callback and restores the built-in manual lookup; the result is always
// 1.
int BxrSetHelpFunc(void (*callback)(HWND)) {
  krbrowser::g_help_callback = callback;
  return 1;
}

int bxrOnHelpCommand(HWND main_dialog) {
  if (krbrowser::g_help_callback) {
    krbrowser::g_help_callback(main_dialog);
    return 1;
  }
  // The CAD link is tried first, and the manual is opened here only when it returns 0; the
  // function returns 1 in every case.
  if (KRCADLink_RunHelp(main_dialog) == 0) bxrOpenHelpManual(main_dialog);
  return 1;
}

int bxrOpenHelpManual(HWND window) {
  std::string folder, name;
  krbrowser::help_file(&folder, &name);
  // The online manual address is tried first, then the help file in its folder.
  return static_cast<int>(krbrowser::open_page_or_file(
      window, krbrowser::session_text(bxrGetOnLineManualURL), folder, name,
      KRRES_S_MANUAL_NOT_FOUND, KRRES_S_MANUAL_CAPTION));
}

int bxrOpenSiryou(HWND window) {
  // Follows the same steps as the manual, using the user documents address and the documents
  // folder.
  return static_cast<int>(krbrowser::open_page_or_file(
      window, krbrowser::session_text(bxrGetOnLineSiryouUserURL), krbrowser::documents_folder(),
      krbrowser::kDocumentsFile, KRRES_S_DOCUMENTS_NOT_FOUND, KRRES_S_DOCUMENTS_CAPTION));
}

// Unlike bxrOpenSiryou, there is no local fallback. A blank stored address, or one that is not a
// web page, shows the not-found message.
int KROpenOnLineSiryou(HWND window) {
  char stored[krbrowser::kUrlSize] = {};
  bxrReadOnLineSiryouURLSetting(stored, sizeof stored);
  if (!bxrIsStrNullSpace(stored)) {
    char url[krbrowser::kUrlSize] = {};
    bxrMakeOnLineUserURL(stored, url, sizeof url, 1);
    const std::string page = krbrowser::web_address(url);
    if (!page.empty())
      return static_cast<int>(krbrowser::ShellOpen(window, "open", page.c_str(), ""));
  }
  // Returns the message box result here, not a shell result.
  return KRResBoxMessageByID(window, KRRES_S_DOCUMENTS_NOT_FOUND, KRRES_S_DOCUMENTS_CAPTION,
                             MB_ICONERROR, "");
}

// Availability is taken from the same source that opening would use: the online manual address
// when online is 1, otherwise whether the help file exists on disk.
int bxrIsHelpAvailable(int online) {
  if (krbrowser::g_help_callback) return 1;
  if (online == 1)
    return krbrowser::web_address(krbrowser::session_text(bxrGetOnLineManualURL)).empty() ? 0 : 1;
  std::string folder, name;
  krbrowser::help_file(&folder, &name);
  return krbrowser::file_exists(folder + name) ? 1 : 0;
}

// Unlike bxrIsHelpAvailable, no callback makes the documents available ahead of the checks.
int bxrIsSiryouAvailable(int online) {
  if (online == 1)
    return krbrowser::web_address(krbrowser::session_text(bxrGetOnLineSiryouUserURL)).empty() ? 0
                                                                                              : 1;
  return krbrowser::file_exists(krbrowser::documents_folder() + krbrowser::kDocumentsFile) ? 1 : 0;
}

// Always returns 1. The title comes from the application code that BxrgAppCode returns.
int bxrShowVersionBox(HWND owner) {
  char title[krbrowser::kUrlSize] = {};
  BxrGetAppTitle(BxrgAppCode(nullptr), title, sizeof title);
  char version[krbrowser::kUrlSize] = {};
  bxrGetVersionText(version, sizeof version);
  const std::string text = krbrowser::VersionBoxText(title, krbrowser::kPlatform, version);
  KRBoxMessageByCaptionResID(owner, text.c_str(), KRRES_S_VERSION_CAPTION, MB_OK);
  return 1;
}

}  // extern "C"

// The stand-in CAD host's own state and the calls its driver program
// (zwsim) and the tests make besides the host interface: a fresh drawing,
// the command list, running a command, firing timers, the records of the
// command line, the texts sent for execution and the text dump of the
// drawing. All of it is plain recording; the rules of the plug-in live in
// the plug-in.
#pragma once

#include <string>
#include <vector>

#include "zrxhost.h"

#define ZRXHOST_API ZRXHOST_EXPORT

namespace zrxhost {

struct Command {
  std::u16string group;
  std::u16string global_name;
  std::u16string local_name;
  int flags = 0;
  ZcCommandFunc func = nullptr;
  void* resource = nullptr;
};

struct Timer {
  uintptr_t id = 0;
  unsigned milliseconds = 0;
  ZcTimerProc proc = nullptr;
};

// Host behaviour a test can change.
struct Options {
  bool has_dynamic_linker = true;
  bool has_command_stack = true;
  int send_string_result = 0;   // what sending a text for execution returns
  bool has_database = true;     // a working database exists
  bool hyperlinks_supported = true;
};

// Starts over: a new empty drawing (layer "0", line types ByBlock, ByLayer,
// Continuous), no commands, reactors, timers or records; options reset.
ZRXHOST_API void Reset();
// A new empty drawing; everything else stays.
ZRXHOST_API void ClearDrawing();
ZRXHOST_API Options& HostOptions();
// The window the host gives as its main window and frame (none by default).
ZRXHOST_API void SetMainWindow(void* window);
// The folder where bare line type file names are looked up.
ZRXHOST_API void SetSupportFolder(const std::string& folder);

ZRXHOST_API const std::vector<Command>& Commands();
// Runs a registered command by its global name (case-insensitive); false
// when there is none.
ZRXHOST_API bool RunCommand(const std::u16string& name);
ZRXHOST_API const std::vector<Timer>& Timers();
// Runs the procedure of every live timer once.
ZRXHOST_API int FireTimers();
ZRXHOST_API int ReactorCount();
ZRXHOST_API int ResourceDepth();
ZRXHOST_API const std::vector<std::u16string>& UnlockedApps();

ZRXHOST_API const std::u16string& CommandLine();
ZRXHOST_API const std::vector<std::u16string>& SentTexts();
ZRXHOST_API void ClearRecords();

// The drawing as readable UTF-8 text: entities of model space with their
// attributes, reactors, extended data and hyperlinks; the named dictionaries
// with their Xrecords; groups; layers; line types; registered applications.
ZRXHOST_API std::string DumpDrawing();

// Sets the database's current settings (colour index, line weight, layer and
// line type by name).
ZRXHOST_API void SetCurrentSettings(int color, int line_weight, const std::u16string& layer,
                                    const std::u16string& linetype);
// Adds a layer by name; returns its id.
ZRXHOST_API ZcDbObjectId AddLayer(const std::u16string& name);
// Erases an object by id (as a user would); false when there is none.
ZRXHOST_API bool EraseById(ZcDbObjectId id);
// The ids of model space's entities in order (erased ones skipped).
ZRXHOST_API std::vector<ZcDbObjectId> ModelSpaceIds();
// How many objects are open now (open counts are released by close).
ZRXHOST_API int OpenObjects();

// Scripted user input. The input functions and the drag loop take lines
// from this queue:
//   move X Y          the cursor moves (drag: one sample)
//   pick X Y          the cursor moves and the button is pressed (drag: a
//                     sample, then the drag ends normally; input functions:
//                     the point, or for an entity pick whatever is there)
//   entity N          an entity pick of the N-th entity of model space
//   miss | emptypick  a pick that found nothing ("ERRNO" 7) or an empty
//                     pick ("ERRNO" 52)
//   key K             a keyword typed
//   enter | esc       an empty input, a cancel
//   command NAME      a (transparent) command typed while input waits
//   document N        the user brings document N (1 or 2) to the front
// Any other line goes to the action handler (a dialog click, typing), which
// returns false when it does not know it. An input request with an empty
// queue ends as a cancel and records "<input exhausted>".
ZRXHOST_API void QueueInput(const std::string& line);
ZRXHOST_API size_t PendingInputs();
// Takes the next queued line (false when there is none).
ZRXHOST_API bool NextInput(std::string* line);
using ActionHandler = bool (*)(const std::string& line);
ZRXHOST_API void SetActionHandler(ActionHandler handler);
// Handles one queued line that is not input of the current request:
// commands, documents and actions. False for an unknown line.
ZRXHOST_API bool HandleSideLine(const std::string& line);

// What the preview drawings of the drag loop drew, one line per primitive.
ZRXHOST_API const std::vector<std::string>& PreviewLog();
// One redraw of a drawable, as the drag loop makes at each sample. With
// counting on, the primitives are counted instead of logged (what a
// measurement of the drawable itself needs); the count is what they were.
ZRXHOST_API int RedrawDrawable(ZcGiDrawable* drawable);
ZRXHOST_API void SetPreviewCounting(bool on);
ZRXHOST_API long long PreviewPrimitiveCount();

// Documents: the host has two; bringing one to the front notifies the
// reactors (to be deactivated, to be activated, activated).
ZRXHOST_API void ActivateDocument(int number);
ZRXHOST_API int CurrentDocumentNumber();
ZRXHOST_API ZcApDocument* DocumentByNumber(int number);

// UTF-8 and UTF-16 of the texts the host records.
ZRXHOST_API std::string ToUtf8(const std::u16string& text);
ZRXHOST_API std::u16string FromUtf8(const std::string& text);

}  // namespace zrxhost

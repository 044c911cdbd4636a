// The editor library's module instance, the per-window state, view titles
// and the small dialog text helpers.
#include <cstdio>
#include <cstring>
#include <new>

#include "bxredit/bxredit.h"
#include "bxrbase/facade.h"
#include "bxrbase/data_records.h"
#include "bxrbase/strings.h"
#include "bxrbase/context.h"
#include "editor_win.h"
#include "helpers.h"
#include "bxrlayer/resources.h"

namespace {

// Holds the editor library's module handle, the per-window EditorState kept in each window's
// GWLP_USERDATA, the view title lookup and small dialog text helpers. DllMain records the module
// when the code is loaded as a library; otherwise EditorModule finds the module that contains its
// own code. CreateEditorState stores the state in the window, and the Editor* getters read it
// back, answering an empty string for a null window or a missing state.
HINSTANCE g_module = nullptr;

using kredit::EditorState;

EditorState* state_of(HWND window) {
  // A null window gives null without any Win32 call.
  return window ? reinterpret_cast<EditorState*>(GetWindowLongPtrA(window, GWLP_USERDATA)) : nullptr;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

// Writes the view's title into buf: the resource string from ViewTitleStringID, or the view number
// itself when that ID is 0 (view 7 then gives "7"). A null buf gives 0, and a size of 0 or less
// gives 1 with buf untouched.
extern "C" int bxrGetDrawLayerTitle(int view, char* buf, int size) {
  if (!buf) return 0;
  try {
    if (size <= 0) return 1;
    const int id = kredit::ViewTitleStringID(view);
    if (id)
      KRResSprintfByID(buf, size, id);
    else
      std::snprintf(buf, static_cast<size_t>(size), "%d", view);
    return 1;
  } catch (...) {
    return 0;
  }
}

namespace kredit {

struct EditorState {
  std::string title, dataFile, section;
};

HINSTANCE EditorModule() {
  if (!g_module) {
    // Linked into a program rather than loaded as the library.
    HMODULE module = nullptr;
    // FROM_ADDRESS finds the module that holds this function, and UNCHANGED_REFCOUNT takes no
    // reference, so none has to be released.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&EditorModule), &module);
    g_module = module;
  }
  return g_module;
}

EditorState* CreateEditorState(HWND window, const char* title, const char* data_file,
                               const char* section) {
  if (!window) return nullptr;
  // Null arguments become empty strings. The window's user data points at the state until
  // DestroyEditorState deletes it, and the window's pointer is not cleared there.
  auto* state = new EditorState{title ? title : "", data_file ? data_file : "", section ? section : ""};
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
  return state;
}

void DestroyEditorState(EditorState* state) { delete state; }

std::string EditorTitle(HWND window) {
  const EditorState* s = state_of(window);
  return s ? s->title : std::string();
}
std::string EditorDataFile(HWND window) {
  const EditorState* s = state_of(window);
  return s ? s->dataFile : std::string();
}
std::string EditorSection(HWND window) {
  const EditorState* s = state_of(window);
  return s ? s->section : std::string();
}

void SetDlgItemTextSafe(HWND dialog, int id, const char* text) {
  if (dialog && id && text) SetDlgItemTextA(dialog, id, text);
}

void GetDlgItemTextSafe(HWND dialog, int id, char* buf, int size) {
  if (!dialog || !id || !buf || size <= 0) return;
  // The buffer is zeroed first, so it holds an empty string even when GetDlgItemTextA copies
  // nothing.
  std::memset(buf, 0, static_cast<size_t>(size));
  GetDlgItemTextA(dialog, id, buf, size);
}

int FormatPartsViewText(char* buf, int size, int string_id) {
  if (!buf || size <= 0 || !string_id) return 0;
  bxrcurrentdb* db = bxrGetCurrentDB();
  if (!db || !db->data.loaded) return 0;
  // Formats string_id with the current parts row name, or an empty string when there is none, and
  // with the current view's title.
  const char* row = bxrgetPartsName(&db->data, bxrgetPartsIndexFromDrawData(db));
  char view[100] = {};
  bxrGetDrawLayerTitle(bxrgetDrawViewIDFromDrawData(db), view, sizeof view);
  KRResSprintfByID(buf, size, string_id, row ? row : "", view);
  return 1;
}

}  // namespace kredit

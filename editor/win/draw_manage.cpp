// The draw manage dialog (template 120): the sections of one data file,
// deleted, renamed, copied, imported from and exported to text files, in the
// local data file or through the online edit requests.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "bxrbase/context.h"
#include "bxrbase/data_records.h"
#include "bxredit/bxredit.h"
#include "bxrbase/facade.h"
#include "bxrbase/strings.h"
#include "dialog_support.h"
#include "draw_manage.h"
#include "editor_win.h"
#include "helpers.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "bxrlayer/subclass.h"
#include "bxrlayer/window_utils.h"
#include "bxrlayer/edit.h"
#include "bxrbase/expr.h"
#include "save.h"
#include "section_manage.h"
#include "win_host.h"
#include "bxrlayer/requests.h"

namespace kredit {
namespace {

// Lists the sections of the data file named by g_data_file in a list box and lets the user delete,
// rename, copy, import or export them. Each operation first asks whether the save host is online:
// if so it goes through the online edit requests, otherwise it edits the local data file directly
// and, after a successful change, raises the file's update ID. fill() rebuilds the list and
// reselects a name, and update_buttons() keeps the selection-dependent buttons in step.
// bxrCreateDrawManageWindow must set g_data_file before the dialog opens, because the operations
// read it; g_picker can replace the file dialogs for tests.
const char kDrawManageCaption[] = "DrawManage";
constexpr int kLineSize = 16384;
// Size of every path buffer handed to the file pickers and to bxrGetBaseFileName.
constexpr int kPathSize = 1024;

// Path of the data file whose sections are managed. It is set by bxrCreateDrawManageWindow before
// the dialog runs and read by fill and by each operation.
std::string g_data_file;
// Test replacement for the open and save file dialogs; null makes pick_file use the real dialogs.
DrawManageFilePicker g_picker = nullptr;

HWND list_of(HWND dialog) { return GetDlgItem(dialog, KRRES_C_DM_LIST); }

// LB_GETCURSEL answers LB_ERR (-1) when nothing is selected, so callers test for a negative value.
int selection(HWND dialog) { return static_cast<int>(SendMessageA(list_of(dialog), LB_GETCURSEL, 0, 0)); }

// Delete, rename, copy and export need a selected section; import stays enabled even when the list
// is empty.
void update_buttons(HWND dialog) {
  const bool selected = selection(dialog) >= 0;
  for (int id : {KRRES_C_DM_DELETE, KRRES_C_DM_RENAME, KRRES_C_DM_COPY, KRRES_C_DM_EXPORT})
    EnableDlgItem(dialog, id, selected);
  EnableDlgItem(dialog, KRRES_C_DM_IMPORT, true);
}

// A host with no windows is built here just to ask whether the save host is online.
bool online() {
  WinSaveHost host(nullptr, nullptr);
  return host.Online();
}

// Rebuilds the list and selects `select` when it is given. When online, the section info request
// fills the list and receives `select` itself. Locally, the sections are walked with the iterator
// until it reports index -1, and then the list is searched for an exact match. The buttons are
// updated last so they match the new selection, which is none when nothing matched.
void fill(HWND dialog, const char* select) {
  HWND list = list_of(dialog);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  if (online()) {
    KRGetOnLineDataSectionInfo(list, g_data_file.c_str(), select);
  } else {
    char name[BXR_SECTION_NAME_SIZE] = {};
    int index = -1;
    bxrsectioniter* it = bxrgetfirstsectionname(g_data_file.c_str(), name, &index);
    while (index != -1) {
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
      index = bxrgetnextsectionname(it, name, index);
    }
    // The iterator is closed even when no section was found.
    bxrclosecompressfile(it);
    if (select) {
      const int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
      // The search runs from the last item, so with duplicate names the last one is selected.
      for (int i = n - 1; i >= 0; --i) {
        if (ListBoxText(list, i) == select) {
          SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
          break;
        }
      }
    }
  }
  update_buttons(dialog);
}

// Adds one to the data file's stored update ID; it is called after each successful local delete,
// rename, copy or import.
void raise_update_id() {
  bxrSetComPressFileUpdateID(g_data_file.c_str(), bxrGetComPressFileUpdateID(g_data_file.c_str()) + 1);
}

// Shows a stop-icon error box for the resource string `id`, passing `arg` as a format argument
// only when one is given.
void error_box(HWND dialog, int id, const char* arg = nullptr) {
  if (arg) {
    KRResBoxMessageByID(dialog, id, KRRES_S_APP_ERROR_CAPTION, MB_OK | MB_ICONSTOP, arg);
  } else {
    KRResBoxMessageByID(dialog, id, KRRES_S_APP_ERROR_CAPTION, MB_OK | MB_ICONSTOP);
  }
}

// ---- The name dialog (121) ----------------------------------------------------

struct NameBuffer {
  // Caller-owned buffer: it is shown as the proposal and overwritten with the entered name on OK.
  char* text;
  // Buffer size in bytes including the terminating zero; the edit control is limited to size - 1
  // characters.
  int size;
};

INT_PTR name_message(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_INITDIALOG: {
      // The buffer pointer arrives as the WM_INITDIALOG parameter and is kept in DWLP_USER so the
      // OK handler can find it again.
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      const auto* b = reinterpret_cast<const NameBuffer*>(lparam);
      SendDlgItemMessageA(dialog, KRRES_C_DM_NAME, EM_LIMITTEXT, static_cast<WPARAM>(b->size - 1), 0);
      SetDlgItemTextA(dialog, KRRES_C_DM_NAME, b->text);
      // Selects the whole proposal so that typing replaces it.
      SendDlgItemMessageA(dialog, KRRES_C_DM_NAME, EM_SETSEL, 0, -1);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        auto* b = reinterpret_cast<NameBuffer*>(GetWindowLongPtrA(dialog, DWLP_USER));
        // The buffer is written only on OK; on cancel or close it keeps the proposal, which the
        // caller then ignores.
        bxr_strncpy(b->text, DlgText(dialog, KRRES_C_DM_NAME).c_str(), b->size);
        EndDialog(dialog, IDOK);
      } else if (LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      // Every WM_COMMAND is reported as handled, including commands other than OK and cancel.
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return 0;
  }
}

INT_PTR CALLBACK name_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  return GuardedDialog(kDrawManageCaption, dialog, msg, wparam,
                       [&] { return name_message(dialog, msg, wparam, lparam); });
}

// ---- Operations -----------------------------------------------------------------

void delete_section(HWND dialog) {
  const int sel = selection(dialog);
  if (sel < 0) return;
  const std::string name = ListBoxText(list_of(dialog), sel);
  // Nothing is deleted unless the user answers Yes to the question that names the section.
  if (KRResBoxMessageByID(dialog, KRRES_S_ED_SECTION_DELETE_ASK, KRRES_S_ED_QUESTION,
                          MB_YESNO | MB_ICONQUESTION, name.c_str()) != IDYES)
    return;
  if (online()) {
    // A failed online request returns without refilling the list, and the online path never raises
    // the update ID.
    if (!bxrOnLineEdit_DelDataSection(dialog, g_data_file.c_str(), name.c_str())) return;
  } else {
    // A local failure shows the error box, and the update ID is raised only after a successful
    // delete.
    if (!bxrDelSectionFromCompressFile(g_data_file.c_str(), name.c_str())) {
      error_box(dialog, KRRES_S_ED_SECTION_FAILED);
      return;
    }
    raise_update_id();
  }
  // No name is reselected, because the deleted section is gone.
  fill(dialog, nullptr);
}

// Writes the old section's lines under the new name into `output`.
bool copy_section_renamed(const std::string& output, const std::string& old_name,
                          const std::string& new_name) {
  // bxrdatafilereadline is given back the handle it returned last time, starting from null, and
  // yields the section's lines in buf until it returns null. errno is cleared first so that a
  // nonzero value afterwards is read as a failed read.
  std::vector<std::string> lines;
  std::vector<char> buf(kLineSize);
  FILE* h = nullptr;
  errno = 0;
  while ((h = bxrdatafilereadline(g_data_file.c_str(), h, old_name.c_str(), buf.data(), kLineSize))) {
    lines.emplace_back(buf.data());
  }
  if (errno != 0) return false;
  // A line left in buf by the call that ended the loop is kept as well; an empty buf adds nothing.
  if (buf[0]) lines.emplace_back(buf.data());
  std::string text;
  // RenameSectionLines rewrites the lines for the new name, and every line, the last one included,
  // ends with CRLF.
  for (const std::string& l : RenameSectionLines(lines, old_name, new_name)) text += l + "\r\n";
  return WriteTextFile(output, text) == FileWrite::Written;
}

void rename_or_copy(HWND dialog, bool rename) {
  HWND list = list_of(dialog);
  const int sel = selection(dialog);
  if (sel < 0) return;
  // The proposal and all the name checks use the MbUpper form of the names.
  const std::string old_name = MbUpper(ListBoxText(list, sel));
  char proposal[kNameBufferSize] = {};
  bxr_strncpy(proposal, old_name.c_str(), sizeof proposal);
  NameBuffer buffer = {proposal, static_cast<int>(sizeof proposal)};
  if (bxrBoxDialogWithParam(EditorModule(), KRRES_D_SECTION_NAME, dialog, name_proc,
                            reinterpret_cast<LPARAM>(&buffer)) != IDOK)
    return;
  const std::string new_name = MbUpper(proposal);
  // A name that is empty after upper-casing cancels without a message.
  if (new_name.empty()) return;
  // Each list entry is upper-cased before it is compared. A match with another section shows the
  // exists error. A match with the selected section itself does nothing; for example, renaming
  // SEC1 to sec1 gives SEC1, which equals the selection, so the function returns.
  const int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    if (MbUpper(ListBoxText(list, i)) != new_name) continue;
    if (i != sel) error_box(dialog, KRRES_S_ED_SECTION_EXISTS, new_name.c_str());
    return;
  }
  if (online()) {
    // Online, a single edit request does either action, with the last argument 1 for rename and 0
    // for copy; the list is refilled only when the request succeeds.
    if (bxrOnLineEdit_EditDataSection(dialog, g_data_file.c_str(), old_name.c_str(),
                                      new_name.c_str(), rename ? 1 : 0))
      fill(dialog, nullptr);
    return;
  }
  const std::string temp = g_data_file + ".tm1";
  // Locally, three steps run in order. The section is first written under the new name to a
  // temporary file beside the data file. That file is then written into the data file as section
  // new_name. For a rename only, the old section is finally deleted. The && chain stops at the
  // first step that fails.
  const bool ok = copy_section_renamed(temp, old_name, new_name) &&
                  WriteBxrCpmpressFile(1, temp.c_str(), g_data_file.c_str(), new_name.c_str()) &&
                  (!rename || bxrDelSectionFromCompressFile(g_data_file.c_str(), old_name.c_str()));
  // The temporary file is removed whether or not the steps succeeded.
  DeleteFileA(temp.c_str());
  if (!ok) {
    error_box(dialog, KRRES_S_ED_SECTION_NOT_WRITTEN);
    return;
  }
  raise_update_id();
  // Reselects the section under its new name.
  fill(dialog, new_name.c_str());
}

// Fills path, which holds kPathSize bytes, with the chosen file. Saving offers prg files with an
// overwrite prompt. Opening offers prg and etf files that must exist. A test picker, when one is
// set, replaces both dialogs.
bool pick_file(HWND dialog, bool save, char* path) {
  if (g_picker) return g_picker(save, path, kPathSize) != 0;
  return save ? KRGetSaveFileName(dialog, nullptr, "prg", path, kPathSize, OFN_OVERWRITEPROMPT) > 0
              : KRGetOpenFileName(dialog, nullptr, "prg,etf", path, kPathSize, OFN_FILEMUSTEXIST) > 0;
}

// Reads the whole file as bytes, and *ok tells whether it could be opened; a file that cannot be
// opened yields an empty string.
std::string read_file(const std::string& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  *ok = static_cast<bool>(in);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int import_local(HWND dialog, const std::string& file) {
  bool readable = false;
  const std::string text = read_file(file, &readable);
  // The section name comes from ImportSectionName, which is told whether the text is data text and
  // is given a test for names already present in the data file.
  const std::string name = ImportSectionName(IsDataText(text), [](const std::string& n) {
    return bxrsearchsection(g_data_file.c_str(), n.c_str()) != -1;
  });
  bxrcurrentdb* db = bxrGetCurrentDB();
  // ImportText receives the current parts data only when a context exists and its data is loaded,
  // and null otherwise; unreadable text is left as read.
  const std::string stored = readable ? ImportText(text, db && db->data.loaded ? &db->data : nullptr) : text;
  int result = 0;
  // When the conversion left the text unchanged, the chosen file is written straight into the data
  // file. Otherwise the converted text goes through a temporary file, which is deleted afterwards.
  // An unreadable file leaves result at 0 and shows the error box.
  if (readable && stored == text) {
    result = ReWriteBxrCpmpressFile(1, file.c_str(), g_data_file.c_str(), name.c_str());
  } else if (readable) {
    const std::string temp = g_data_file + ".tm1";
    result = WriteTextFile(temp, stored) == FileWrite::Written &&
             ReWriteBxrCpmpressFile(1, temp.c_str(), g_data_file.c_str(), name.c_str());
    DeleteFileA(temp.c_str());
  }
  if (!result) {
    error_box(dialog, KRRES_S_ED_SECTION_NOT_WRITTEN);
    return 0;
  }
  raise_update_id();
  fill(dialog, name.c_str());
  return result;
}

// Returns nonzero only when a section was imported, and the wait state covers the whole import.
// Online, the file is uploaded under a name built from the user ID, the data file and the file's
// base name, and the import request names that upload. An empty upload name or a failed upload
// leaves result at 0 with no message from here.
int import_file(HWND dialog) {
  char path[kPathSize] = {};
  if (!pick_file(dialog, false, path)) return 0;
  WinSaveHost host(dialog, dialog);
  host.BeginWait();
  int result = 0;
  if (host.Online()) {
    char base[kPathSize] = {};
    bxrGetBaseFileName(path, base, sizeof base);
    const std::string upload = OnlineUploadName(host.UserID(), g_data_file, base);
    if (!upload.empty() && host.Upload(upload, path)) {
      result = bxrOnLineEdit_ImportDataSection(dialog, g_data_file.c_str(), upload.c_str());
      if (result) fill(dialog, nullptr);
    }
  } else {
    result = import_local(dialog, path);
  }
  host.EndWait();
  return result;
}

// Collects the section's lines that ExportKeepsLine accepts. Each line is replaced by its
// bxrgCalcStr_Translate form when that call succeeds. The lines are written CRLF-terminated to
// output, with the same last-line rule as copy_section_renamed.
void export_local(const std::string& name, const std::string& output) {
  std::string text;
  std::vector<char> buf(kLineSize);
  FILE* h = nullptr;
  const auto add = [&](const char* line) {
    if (!ExportKeepsLine(line, name)) return;
    char display[BXR_CALC_TRANSLATE_MAX] = {};
    text += bxrgCalcStr_Translate(line, display) ? display : line;
    text += "\r\n";
  };
  while ((h = bxrdatafilereadline(g_data_file.c_str(), h, name.c_str(), buf.data(), kLineSize)))
    add(buf.data());
  if (buf[0]) add(buf.data());
  WriteTextFile(output, text);
}

void export_section(HWND dialog) {
  const int sel = selection(dialog);
  if (sel < 0) return;
  const std::string name = ListBoxText(list_of(dialog), sel);
  char path[kPathSize] = {};
  // The save dialog is preset with the section name as the file name.
  bxr_strncpy(path, name.c_str(), sizeof path);
  if (!pick_file(dialog, true, path)) return;
  WinSaveHost host(dialog, dialog);
  host.BeginWait();
  if (host.Online()) {
    std::string local;
    // Online, the section is fetched to a local file, expanded into the chosen path and the
    // browser unlocked; if the fetch fails, nothing is written.
    if (host.FetchSection(g_data_file, name, &local)) {
      WriteBxrexpandedFile(local.c_str(), path, name.c_str());
      host.UnlockBrowser();
    }
  } else {
    export_local(name, path);
  }
  host.EndWait();
}

// Returns the name of the current drawing's section. It is the start name of the section pair with
// one enclosing pair of brackets removed, and empty without a data context or pair. For example,
// "[A]" gives A, while "[" stays as it is because its length is 1.
std::string current_section() {
  if (!bxrGetCurrentDB()) return {};
  const int row = bxr_CurrentPartsIndex(1, 0);
  const int view = bxr_CurrentDrawView(1, row, 0);
  char start[1024] = {}, end[1024] = {};
  if (!bxr_GetSectionNamePair(row, view, start, end)) return {};
  std::string s = start;
  if (s.size() >= 2 && s.front() == '[' && s.back() == ']') s = s.substr(1, s.size() - 2);
  return s;
}

// WM_INITDIALOG preselects the current drawing's section. The list is subclassed at init and
// unsubclassed at WM_DESTROY, and the two calls must stay paired. OK, cancel and close all end the
// dialog with 0, and LBN_SELCHANGE only refreshes the buttons.
INT_PTR draw_manage_message(HWND dialog, UINT msg, WPARAM wparam) {
  switch (msg) {
    case WM_INITDIALOG: {
      const std::string current = current_section();
      fill(dialog, current.empty() ? nullptr : current.c_str());
      BxrLoadSubClass(list_of(dialog), reinterpret_cast<LONG_PTR>(list_of(dialog)), list_of(dialog), 0);
      return TRUE;
    }
    case WM_DESTROY:
      BxrUnLoadSubClass(list_of(dialog));
      return 0;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return 0;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDOK:
        case IDCANCEL:
          EndDialog(dialog, 0);
          break;
        case KRRES_C_DM_DELETE:
          delete_section(dialog);
          break;
        case KRRES_C_DM_RENAME:
          rename_or_copy(dialog, true);
          break;
        case KRRES_C_DM_COPY:
          rename_or_copy(dialog, false);
          break;
        case KRRES_C_DM_IMPORT:
          import_file(dialog);
          break;
        case KRRES_C_DM_EXPORT:
          export_section(dialog);
          break;
        case KRRES_C_DM_LIST:
          if (HIWORD(wparam) == LBN_SELCHANGE) update_buttons(dialog);
          break;
        default:
          break;
      }
      return 0;
    default:
      return 0;
  }
}

// The LPARAM is unused because the dialog is opened with parameter 0.
INT_PTR CALLBACK draw_manage_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  return GuardedDialog(kDrawManageCaption, dialog, msg, wparam, [&] { return draw_manage_message(dialog, msg, wparam); });
}

}  // namespace

// Swaps in the test picker and returns the previous one so a test can restore it; null brings back
// the real file dialogs.
DrawManageFilePicker SetDrawManageFilePickerForTest(DrawManageFilePicker picker) {
  const DrawManageFilePicker old = g_picker;
  g_picker = picker;
  return old;
}

}  // namespace kredit

// Runs the modal dialog on data_file, where null becomes an empty path, and returns the dialog's
// result, which every EndDialog in the handlers sets to 0. An exception shows the error box and
// returns 0.
extern "C" int bxrCreateDrawManageWindow(HWND owner, const char* data_file) {
  try {
    kredit::g_data_file = data_file ? data_file : "";
    return static_cast<int>(bxrBoxDialogWithParam(kredit::EditorModule(), KRRES_D_DRAW_MANAGE,
                                                  owner, kredit::draw_manage_proc, 0));
  } catch (...) {
    bxrErrMsgBox(owner, "DrawManage");
    return 0;
  }
}

// Saves of the editor windows: the parts data of the data edit window and
// the program of the drawing program edit window, with their prompts.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "bxrbase/context.h"
#include "bxrbase/data_records.h"
#include "bxrbase/strings.h"
#include "changed_flags.h"
#include "data_section_text.h"
#include "editor_win.h"
#include "krres_ids.h"
#include "bxrlayer/resources.h"
#include "prg_save.h"
#include "bxrlayer/browser_queries.h"
#include "save.h"
#include "win_host.h"

namespace kredit {
namespace {

int ask(HWND window, int text_id, UINT buttons) {
  // The text comes from resources under the question caption, and the editor's title is passed as
  // the last argument.
  return KRResBoxMessageByID(window, text_id, KRRES_S_ED_QUESTION, buttons | MB_ICONQUESTION,
                             EditorTitle(window).c_str());
}

// Tells which variable, row or template holds a text that cannot be saved.
void report(HWND window, const TextProblem& p) {
  switch (p.fault) {
    case TextFault::VarText:
      KRResBoxMessageByID(window, KRRES_S_ED_VAR_UNSAVABLE, KRRES_S_APP_ERROR_CAPTION, MB_ICONSTOP,
                          p.name.c_str());
      break;
    case TextFault::RowText:
      KRResBoxMessageByID(window, KRRES_S_ED_ROW_UNSAVABLE, KRRES_S_APP_ERROR_CAPTION, MB_ICONSTOP,
                          p.name.c_str());
      break;
    case TextFault::TemplateText:
      KRResBoxMessageByID(window, KRRES_S_ED_TEMPLATE_UNSAVABLE, KRRES_S_APP_ERROR_CAPTION,
                          MB_ICONSTOP);
      break;
    // No fault, or any other, shows nothing; the caller still returns 0.
    default:
      break;
  }
}

int ask_program(HWND window, int text_id, UINT buttons) {
  // Program prompts format their text through FormatPartsViewText into a 4096-byte buffer and use
  // a plain message box, unlike the data prompts.
  char text[4096] = {};
  FormatPartsViewText(text, sizeof text, text_id);
  return MessageBoxA(window, text, EditorTitle(window).c_str(), buttons | MB_ICONQUESTION);
}

// The save, retry and close questions of one editor window.
struct Prompts {
  std::function<int(int text_id, UINT buttons)> ask;
  int save_text;
  int retry_text;
};

Prompts data_prompts(HWND window) {
  return {[window](int id, UINT buttons) { return ask(window, id, buttons); },
          KRRES_S_ED_DATA_SAVE_ASK, KRRES_S_ED_DATA_RETRY};
}

Prompts program_prompts(HWND window) {
  return {[window](int id, UINT buttons) { return ask_program(window, id, buttons); },
          KRRES_S_ED_PRG_SAVE_ASK, KRRES_S_ED_PRG_RETRY};
}

// Saves; after each failure asks whether to retry.
int save_with_retry(const Prompts& p, const std::function<int()>& save) {
  // Retries without limit while the user picks Retry: 1 on the first success, 0 once the answer is
  // anything else.
  for (;;) {
    if (save()) return 1;
    if (p.ask(p.retry_text, MB_RETRYCANCEL) != IDRETRY) return 0;
  }
}

// Asks whether to save; Yes saves with retries.
int save_command(const Prompts& p, const std::function<int()>& save) {
  // Any answer but Yes returns 0 without saving.
  if (p.ask(p.save_text, MB_YESNO) != IDYES) return 0;
  return save_with_retry(p, save);
}

// 1 when the window may close: unchanged, saved, or not to be saved.
int query_on_close(const Prompts& p, bool changed, const std::function<int()>& save) {
  if (!changed) return 1;
  // Yes closes only after a successful save, so Cancel on the retry keeps the window; No closes
  // without saving; anything else keeps the window open.
  switch (p.ask(p.save_text, MB_YESNOCANCEL)) {
    case IDYES:
      return save_with_retry(p, save);
    case IDNO:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

bool DataEditViewButtons(HWND window, bool views[8]) {
  // With no window or no toolbar, all eight views read as unchecked and the return is false; view
  // v is the check state of command KRRES_CMD_ED_VIEW_0 + v.
  HWND toolbar = window ? GetDlgItem(window, KRRES_C_ED_TOOLBAR) : nullptr;
  for (int v = 0; v < 8; ++v)
    views[v] = toolbar && SendMessageA(toolbar, TB_ISBUTTONCHECKED, KRRES_CMD_ED_VIEW_0 + v, 0) != 0;
  return toolbar != nullptr;
}

int DataSectionSave(HWND window, HWND grid) {
  bxrcurrentdb* db = bxrGetCurrentDB();
  if (!db || !grid) return 0;
  EditTable table = GridToTable(grid);
  DataTextOptions options;
  options.toolbar = DataEditViewButtons(window, options.views);
  // New parts ids come from the current data through this callback, only when the writer asks for
  // them.
  options.newPartsID = [db] { return bxrGetDataNewID(&db->data); };
  std::string text;
  TextProblem problem;
  const bool written = WriteDataText(table, options, &text, &problem);
  // Runs before the written check, so identities the writer made reach the grid even when the text
  // is refused.
  StoreIdentities(grid, table);
  if (!written) {
    report(window, problem);
    return 0;
  }
  WinSaveHost host(window, grid);
  SectionSave save;
  save.dataFile = EditorDataFile(window);
  save.section = kDataSection;
  save.title = EditorTitle(window);
  save.setFileID = true;
  // An online host records the current parts folder id; offline the id is 0.
  save.onlineFileID = host.Online() ? bxrGetCurPartsFolderID() : 0;
  if (!SaveSectionText(host, save, text)) return 0;
  // The changed flag clears only after the section text is saved.
  SetDataChanged(0);
  return 1;
}

int DataSaveWithRetry(HWND window, HWND grid) {
  return save_with_retry(data_prompts(window), [=] { return DataSectionSave(window, grid); });
}

int DataSaveCommand(HWND window, HWND grid) {
  return save_command(data_prompts(window), [=] { return DataSectionSave(window, grid); });
}

int DataQuerySaveOnClose(HWND window, HWND grid) {
  return query_on_close(data_prompts(window), IsDataChanged() != 0,
                        [=] { return DataSectionSave(window, grid); });
}

int PrgSectionSave(HWND window, HWND capture, const std::vector<std::string>& lines) {
  bxrcurrentdb* db = bxrGetCurrentDB();
  const std::string section = EditorSection(window), file = EditorDataFile(window);
  // Nothing is saved without loaded data, at least one line, and a non-blank section and file
  // name.
  if (!db || !db->data.loaded || lines.empty() || bxrIsStrNullSpace(section.c_str()) ||
      bxrIsStrNullSpace(file.c_str()))
    return 0;
  // For example, section MAIN with lines A and B gives [MAIN]\r\nA\r\nB\r\n[MAIN_END]\r\n.
  std::string text = "[" + section + "]\r\n";
  for (const std::string& line : lines) {
    // A single line over kMaxLineBytes aborts the whole save before anything is written.
    if (line.size() > kMaxLineBytes) return 0;
    text += line + "\r\n";
  }
  text += "[" + section + "_END]\r\n";
  WinSaveHost host(window, capture);
  SectionSave save;
  save.dataFile = file;
  save.section = section;
  save.title = EditorTitle(window);
  if (!SaveSectionText(host, save, text)) return 0;
  // The program's changed flag clears only on success.
  SetPrgChanged(0);
  return 1;
}

// The caller supplies the save itself, so these three behave like the data ones but with the
// program prompts.
int PrgSaveWithRetry(HWND window, const std::function<int()>& save) {
  return save_with_retry(program_prompts(window), save);
}

int PrgSaveCommand(HWND window, const std::function<int()>& save) {
  return save_command(program_prompts(window), save);
}

int PrgQuerySaveOnClose(HWND window, const std::function<int()>& save) {
  return query_on_close(program_prompts(window), IsPrgChanged() != 0, save);
}

}  // namespace kredit

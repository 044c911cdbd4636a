// Shared operations of the spreadsheet dialogs.
#include "sheet_dialogs.h"

#include <new>

#include "bxrlayer/resources.h"
#include "sheet_cells.h"
#include "xls_setting.h"

namespace krpartslist {

bool ReadSheetStatus(CExcelApp* wrapper, IDispatch* object, std::string* book_name,
                     std::string* sheet_name, std::string* address) {
  if (!wrapper) return false;
  IDispatch* own = nullptr;
  // An active cell fetched here is owned and released at the end; an object passed in is never
  // released.
  if (!object) {
    own = wrapper->GetObjectProperty(wrapper->application(), "ActiveCell");
    if (!own) return false;
    object = own;
  }
  IDispatch* app = wrapper->GetObjectProperty(object, "Application");
  // The chain stops at the first missing object; everything obtained is released in reverse order
  // below.
  IDispatch* book = app ? wrapper->GetObjectProperty(app, "ActiveWorkBook") : nullptr;
  IDispatch* sheet = book ? wrapper->GetObjectProperty(book, "ActiveSheet") : nullptr;
  const bool found = book && sheet;
  // The outputs are left untouched when no workbook or sheet is found.
  if (found) {
    *book_name = wrapper->GetTextProperty(book, "Name");
    *sheet_name = wrapper->GetTextProperty(sheet, "Name");
    if (address) *address = wrapper->GetTextProperty(object, "Address");
  }
  if (sheet) sheet->Release();
  if (book) book->Release();
  if (app) app->Release();
  if (own) own->Release();
  return found;
}

void ShowSheetStatus(HWND dialog, CExcelApp* wrapper, IDispatch* object, int message_id,
                     int control) {
  std::string book, sheet;
  // When the status cannot be read, the control keeps its old text.
  if (!ReadSheetStatus(wrapper, object, &book, &sheet, nullptr)) return;
  char text[1024];
  KRResSprintfByID(text, sizeof text, message_id, book.c_str(), sheet.c_str());
  SetDlgItemTextA(dialog, control, text);
}

std::string GetWorkbookName(CExcelApp* wrapper) {
  if (!wrapper) return {};
  IDispatch* book = wrapper->GetObjectProperty(wrapper->application(), "ActiveWorkBook");
  if (!book) return {};
  std::string name = wrapper->GetTextProperty(book, "FullName");
  // "Name" is asked for only when "FullName" comes back empty.
  if (name.empty()) name = wrapper->GetTextProperty(book, "Name");
  book->Release();
  return name;
}

int ShowResourceMessage(HWND owner, int id) {
  char text[1024];
  KRResLoadString(id, text, sizeof text);
  // The buffer's first byte tells whether the resource text is empty.
  if (!text[0]) return 1;
  KRBoxMessageByCaptionResID(owner, text, 10, MB_ICONERROR);
  return 0;
}

int CheckWrapper(HWND owner, CExcelApp* wrapper) {
  if (!wrapper) return 0;
  if (wrapper->error().empty()) return 1;
  KRBoxMessageByCaptionResID(owner, wrapper->error().c_str(), 10, MB_ICONERROR);
  // The error is cleared after it is shown, so the next check does not show the same text again.
  wrapper->ClearError();
  return 0;
}

std::string GetFileTypeFilter() {
  // A temporary wrapper is made only to ask for the version. With nothrow, a failed allocation
  // gives the filter for a null version instead of an exception.
  CExcelApp* wrapper = new (std::nothrow) CExcelApp(kConnectStart);
  if (!wrapper) return FileTypeFilterForVersion(nullptr);
  const std::string version = wrapper->GetApplicationVersion();
  delete wrapper;
  return FileTypeFilterForVersion(version.c_str());
}

std::string ReadColumnSpecValue(CExcelApp* wrapper, IDispatch* sheet, const char* columns, int row) {
  if (!wrapper || !sheet) return {};
  // The reader lambda captures the wrapper and sheet, and reads each address
  // ReadColumnSpecValueWith builds for the row.
  return ReadColumnSpecValueWith(
      [&](const std::string& address) { return wrapper->ReadCell(sheet, address.c_str(), true); },
      columns, row);
}

}  // namespace krpartslist

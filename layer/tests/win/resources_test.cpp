// The language resource libraries: every identifier the code uses exists in
// both, with the printf conversions its callers pass; strings, message boxes
// and dialogs come from them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "kr_win_harness.h"
#include "krres_ids.h"
#include "layer_internal.h"
#include "layer_resources.h"
#include "online_session.h"
#include "safe_format.h"

namespace {

// One string-table row: the identifier's macro name as text, its resource number, and the kinds
// string that kr_format_kinds must return for it.
struct StringId {
  const char* name;
  int id;
  const char* kinds;
};
// Each KRRES_STRINGS_* X-macro expands to rows of {#name, num, kinds}. Every listed group is
// checked against both libraries.
const StringId kStrings[] = {
#define KRRES_TABLE_ROW(name, num, kinds) {#name, num, kinds},
    KRRES_STRINGS(KRRES_TABLE_ROW)
    KRRES_STRINGS_ONLINE(KRRES_TABLE_ROW)
    KRRES_STRINGS_ONLINE_EDIT(KRRES_TABLE_ROW)
    KRRES_STRINGS_CADOUT(KRRES_TABLE_ROW)
    KRRES_STRINGS_DRAWVIEW(KRRES_TABLE_ROW)
    KRRES_STRINGS_DXF(KRRES_TABLE_ROW)
    KRRES_STRINGS_EDITOR(KRRES_TABLE_ROW)
    KRRES_STRINGS_CATALOG(KRRES_TABLE_ROW)
    KRRES_STRINGS_PRGEDIT(KRRES_TABLE_ROW)
    KRRES_STRINGS_SHEET(KRRES_TABLE_ROW)
    KRRES_STRINGS_VARGRID(KRRES_TABLE_ROW)
    KRRES_STRINGS_EDITOR_DIALOGS(KRRES_TABLE_ROW)
    KRRES_STRINGS_PARTSLIST(KRRES_TABLE_ROW)
    KRRES_STRINGS_VIEWCONT(KRRES_TABLE_ROW)
    KRRES_STRINGS_EXPLORER(KRRES_TABLE_ROW)
    KRRES_STRINGS_CATDLG(KRRES_TABLE_ROW)
    KRRES_STRINGS_LINKS(KRRES_TABLE_ROW)
    KRRES_STRINGS_CATEDIT(KRRES_TABLE_ROW)
    KRRES_STRINGS_HELP(KRRES_TABLE_ROW)
#undef KRRES_TABLE_ROW
};
// Dialog rows carry no kinds, so their row macro takes two arguments.
struct DialogId {
  const char* name;
  int id;
};
const DialogId kDialogs[] = {
#define KRRES_TABLE_ROW(name, num) {#name, num},
    KRRES_DIALOGS(KRRES_TABLE_ROW)
    KRRES_DIALOGS_WINDOW_UTILS(KRRES_TABLE_ROW)
    KRRES_DIALOGS_CADOUT(KRRES_TABLE_ROW)
    KRRES_DIALOGS_DRAWVIEW(KRRES_TABLE_ROW)
    KRRES_DIALOGS_DXF(KRRES_TABLE_ROW)
    KRRES_DIALOGS_MAIN_WINDOW(KRRES_TABLE_ROW)
    KRRES_DIALOGS_CATALOG(KRRES_TABLE_ROW)
    KRRES_DIALOGS_VARGRID(KRRES_TABLE_ROW)
    KRRES_DIALOGS_EDITOR_DIALOGS(KRRES_TABLE_ROW)
    KRRES_DIALOGS_PARTSLIST(KRRES_TABLE_ROW)
    KRRES_DIALOGS_VIEWCONT(KRRES_TABLE_ROW)
    KRRES_DIALOGS_EXPLORER(KRRES_TABLE_ROW)
    KRRES_DIALOGS_CATDLG(KRRES_TABLE_ROW)
    KRRES_DIALOGS_LINKS(KRRES_TABLE_ROW)
    KRRES_DIALOGS_HELP(KRRES_TABLE_ROW)
#undef KRRES_TABLE_ROW
};
// Icons reuse the dialog row shape because only a name and an ID are needed.
const DialogId kIcons[] = {
#define KRRES_TABLE_ROW(name, num) {#name, num},
    KRRES_ICONS_CATALOG(KRRES_TABLE_ROW)
#undef KRRES_TABLE_ROW
};

std::wstring load_wide(HMODULE lib, int id) {
  const wchar_t* p = nullptr;
  // With a buffer size of 0, LoadStringW stores a read-only pointer to the resource text in `p`
  // and returns its length. That text is not NUL-terminated, so the string is built from the
  // pointer and the length; a missing string gives 0 and an empty result.
  const int n = LoadStringW(lib, static_cast<UINT>(id), reinterpret_cast<wchar_t*>(&p), 0);
  return n > 0 ? std::wstring(p, static_cast<size_t>(n)) : std::wstring();
}

// The kinds of a string read as UTF-16 (conversions are ASCII).
std::string kinds_of(const std::wstring& text, bool* clean) {
  std::string ascii;
  // Non-ASCII code units become 'x', so the parser sees one byte per unit; the ASCII conversions
  // pass through unchanged.
  for (wchar_t c : text) ascii += c < 0x80 ? static_cast<char>(c) : 'x';
  char kinds[32] = {};
  *clean = kr_format_kinds(ascii.c_str(), kinds, sizeof kinds);
  return kinds;
}

// Each parameter is a library file name and the language ID its dialogs are stored under.
class ResourceLibraries : public ::testing::TestWithParam<std::pair<const char*, int>> {};

TEST_P(ResourceLibraries, HoldEveryIdentifierWithTheCallersConversions) {
  const auto [file, lang] = GetParam();
  // Loaded as a data file: only its resources are mapped, and none of its code runs.
  HMODULE lib = LoadLibraryExA(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(lib, nullptr) << file;
  for (const StringId& s : kStrings) {
    const std::wstring text = load_wide(lib, s.id);
    EXPECT_FALSE(text.empty()) << file << " lacks string " << s.name << " (" << s.id << ")";
    bool clean = false;
    // A wrong kinds list means the callers would pass different arguments than the string
    // converts.
    EXPECT_EQ(kinds_of(text, &clean), s.kinds) << file << " string " << s.name;
    EXPECT_TRUE(clean) << file << " string " << s.name << " has a conversion never expanded";
  }
  for (const DialogId& d : kDialogs) {
    // Resource type 5 is the dialog type. The lookup uses the pair's language, so a dialog stored
    // only under another language counts as missing.
    HRSRC res = FindResourceExA(lib, MAKEINTRESOURCEA(5) /* dialog */, MAKEINTRESOURCEA(d.id),
                                static_cast<WORD>(lang));
    EXPECT_NE(res, nullptr) << file << " lacks dialog " << d.name << " in language " << lang;
  }
  FreeLibrary(lib);
  // Icons load at the small size the image lists use.
  lib = LoadLibraryExA(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  for (const DialogId& i : kIcons) {
    // Flags 0 ask for exactly 16×16. A null handle fails the test; a loaded icon is destroyed at
    // once.
    HICON icon = static_cast<HICON>(LoadImageA(lib, MAKEINTRESOURCEA(i.id), IMAGE_ICON, 16, 16, 0));
    EXPECT_NE(icon, nullptr) << file << " lacks icon " << i.name;
    if (icon) DestroyIcon(icon);
  }
  FreeLibrary(lib);
}

// Test names use the first 7 characters of the file name: "krresjp.dll" gives "krresjp" and
// "krrescn.dll" gives "krrescn".
INSTANTIATE_TEST_SUITE_P(Languages, ResourceLibraries,
                         ::testing::Values(std::make_pair("krresjp.dll", 1041),
                                           std::make_pair("krrescn.dll", 2052)),
                         [](const auto& info) { return std::string(info.param.first, 7); });

TEST(ResourceStrings, LoadBoundedAndFormatted) {
  // Freeing first makes the next call load the library afresh.
  KRResFreeLibrary();
  ASSERT_NE(KRResGetLibrary(), nullptr);
  char buf[64];
  // "実線" (solid line) in code page 932.
  EXPECT_STREQ(KRResLoadString(KRRES_S_LINETYPE_0, buf, sizeof buf), "\x8e\xc0\x90\xfc");
  // A buffer of 4 bytes holds one double-byte character, never half of one.
  EXPECT_STREQ(KRResLoadString(KRRES_S_LINETYPE_0, buf, 4), "\x8e\xc0");
  // A null buffer gives a null result, whatever its size.
  EXPECT_EQ(KRResLoadString(KRRES_S_LINETYPE_0, nullptr, 4), nullptr);
  // ID 9999 has no string and yields an empty string, not a null.
  EXPECT_STREQ(KRResLoadString(9999, buf, sizeof buf), "");

  strcpy(buf, "0:");
  // The string is appended after the existing "0:".
  EXPECT_STREQ(KRResStrcatByID(buf, KRRES_S_LINETYPE_0), "0:\x8e\xc0\x90\xfc");

  char out[128];
  KRResSprintfByID(out, sizeof out, KRRES_S_MAKER_TITLE, "ACME");
  // The maker title starts with the argument followed by a space.
  EXPECT_EQ(std::string(out).rfind("ACME ", 0), 0u);
  // A null output buffer returns null.
  EXPECT_EQ(KRResSprintfByID(nullptr, 8, KRRES_S_MAKER_TITLE, "x"), nullptr);
  // A string without arguments in the table prints its conversions literally.
  KRResSprintfByID(out, 6, KRRES_S_RUN_FAILED_CODE, 5);
  // The output respects the 6-byte buffer: at most 5 characters before the NUL.
  EXPECT_LE(strlen(out), 5u);
}

TEST(ResourceStrings, LibraryComesOnlyFromTheModuleFolder) {
  EXPECT_EQ(bxrLoadLibraryFromModuleDir("no-such-library.dll", nullptr), nullptr);
  // A system library is not found through the search path by bare name.
  EXPECT_EQ(bxrLoadLibraryFromModuleDir("user32.dll", nullptr), nullptr);
  HMODULE lib = bxrLoadLibraryFromModuleDir("krrescn.dll", nullptr);
  EXPECT_NE(lib, nullptr);
  if (lib) FreeLibrary(lib);
}

TEST(MessageBoxes, ResourceFormatWithANumberIsCaught) {
  krtest::MessageBoxCatcher catcher;
  // The catcher's default answer is returned, and the number fills the string's conversion.
  EXPECT_EQ(KRResBoxMessageByID(nullptr, KRRES_S_RUN_FAILED_CODE, KRRES_S_USER_MENU_CAPTION,
                                MB_OK | MB_ICONSTOP, 42),
            IDOK);
  ASSERT_EQ(catcher.boxes().size(), 1u);
  // "プログラムを起動できませんでした（エラー番号 42）。"
  EXPECT_EQ(catcher.boxes()[0].text,
            "\x83\x76\x83\x8d\x83\x4f\x83\x89\x83\x80\x82\xf0\x8b\x4e\x93\xae\x82\xc5\x82\xab"
            "\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x69\x83\x47\x83\x89\x81\x5b"
            "\x94\xd4\x8d\x86 42\x81\x6a\x81\x42");
  // "ユーザーメニュー"
  EXPECT_EQ(catcher.boxes()[0].caption,
            "\x83\x86\x81\x5b\x83\x55\x81\x5b\x83\x81\x83\x6a\x83\x85\x81\x5b");

  // A missing string shows nothing.
  EXPECT_EQ(KRResBoxMessageByID(nullptr, 9999, KRRES_S_USER_MENU_CAPTION, MB_OK, 1), 0);
  // A caption ID with blank text shows no box either, so one box is still recorded.
  EXPECT_EQ(KRBoxMessageByCaptionResID(nullptr, "  ", KRRES_S_APP_ERROR_CAPTION, MB_OK), 0);
  EXPECT_EQ(catcher.boxes().size(), 1u);

  // The next box returns IDCANCEL. The format and arguments are expanded printf-style, and a null
  // caption is recorded as empty.
  catcher.set_answer(IDCANCEL);
  EXPECT_EQ(bxrMessageByParam(nullptr, "%d-%s", nullptr, MB_OKCANCEL, 3, "x"), IDCANCEL);
  EXPECT_EQ(catcher.boxes().back().text, "3-x");
  EXPECT_EQ(catcher.boxes().back().caption, "");
  // A null format shows nothing and returns 0.
  EXPECT_EQ(bxrMessageByParam(nullptr, nullptr, "c", MB_OK), 0);
}

TEST(MessageBoxes, SystemErrors) {
  krtest::MessageBoxCatcher catcher;
  SetLastError(0);
  // With last error 0 the box shows the generic text with the "Error" caption and returns 1.
  EXPECT_EQ(bxrErrMsgBox(nullptr, ""), 1);
  ASSERT_EQ(catcher.boxes().size(), 1u);
  EXPECT_EQ(catcher.boxes()[0].text, "An internal error has occurred.");
  EXPECT_EQ(catcher.boxes()[0].caption, "Error");
  SetLastError(ERROR_FILE_NOT_FOUND);
  // ERROR_FILE_NOT_FOUND is 2, so the text begins "2=". The given string becomes the caption and
  // the call returns 0.
  EXPECT_EQ(bxrErrMsgBox(nullptr, "Load"), 0);
  ASSERT_EQ(catcher.boxes().size(), 2u);
  EXPECT_EQ(catcher.boxes()[1].text.rfind("2=", 0), 0u) << catcher.boxes()[1].text;
  EXPECT_EQ(catcher.boxes()[1].caption, "Load");
}

// The dialog's init step puts the lparam text into the edit box. OK closes it with 7 and Cancel
// with 0, so the result shows which button closed it.
INT_PTR CALLBACK input_proc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_INITDIALOG) {
    SetDlgItemTextA(dialog, KRRES_C_INPUT_EDIT, reinterpret_cast<const char*>(lparam));
    return TRUE;
  }
  if (msg == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wparam) == IDOK ? 7 : 0);
    return TRUE;
  }
  return FALSE;
}

TEST(Dialogs, ModalDialogFromTheLibraryIsDriven) {
  std::string prompt, edit;
  // The driver's callback runs once the dialog is up: it reads the prompt and the edit text, then
  // clicks OK.
  krtest::DialogDriver driver([&](HWND dialog) {
    prompt = krtest::DialogDriver::Text(dialog, KRRES_C_INPUT_PROMPT);
    edit = krtest::DialogDriver::Text(dialog, KRRES_C_INPUT_EDIT);
    krtest::DialogDriver::Click(dialog, IDOK);
  });
  EXPECT_EQ(bxrBoxDialogWithParam(nullptr, KRRES_D_INPUT_TEXT, nullptr, input_proc,
                                  reinterpret_cast<LPARAM>("M8x20")),
            7);
  EXPECT_EQ(driver.seen(), 1);
  EXPECT_EQ(edit, "M8x20");
  EXPECT_FALSE(prompt.empty());
}

TEST(Dialogs, NoLibraryAndNoModuleGivesNothing) {
  // A module without the template and no library in its folder: the system
  // folder holds no krres library.
  char sys[MAX_PATH];
  GetSystemDirectoryA(sys, sizeof sys);
  HMODULE user32 = GetModuleHandleA("user32.dll");
  // user32 has no template with this ID and no krres library in its folder, so no dialog is
  // created.
  EXPECT_EQ(bxrDialogCreateWithParam(user32, KRRES_D_INPUT_TEXT, nullptr, input_proc, 0), nullptr);
}

// True while `instance` is a module loaded in this process.
bool module_loaded(HINSTANCE instance) {
  HMODULE found = nullptr;
  // With FROM_ADDRESS, the instance is mapped back to the module that contains it, and
  // UNCHANGED_REFCOUNT leaves that module's count alone. Requiring `found == instance` proves it
  // is that module's base; a null instance gives false.
  return instance &&
         GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(instance), &found) &&
         found == instance;
}

TEST(Dialogs, LanguageLibraryStaysLoadedForTheLayer) {
  // From a cold start: the first dialog loads the library and it stays, the
  // dialog's instance, until the layer frees it; setting the language fonts
  // and switching the online state (offline here) keep it too.
  KRResFreeLibrary();
  HWND dialog = bxrDialogCreateWithParam(nullptr, KRRES_D_INPUT_TEXT, nullptr, input_proc,
                                         reinterpret_cast<LPARAM>("M8"));
  ASSERT_NE(dialog, nullptr);
  // The instance a dialog was created from is stored in its window.
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
  EXPECT_TRUE(module_loaded(instance));
  bxrSetMainCtlFontByLangID(1041);
  EXPECT_TRUE(module_loaded(instance));
  bxrSetOnLineStatusByStatusAndMsgMode(0, 1, 0);
  EXPECT_TRUE(module_loaded(instance));
  // It is the language library that the layer hands out.
  EXPECT_EQ(KRResGetLibrary(), instance);
  DestroyWindow(dialog);
  KRResFreeLibrary();
  // Freeing the layer's library unloads the module, so the dialog held no reference of its own.
  EXPECT_FALSE(module_loaded(instance));
}

TEST(Dialogs, JapaneseDialogShowsReadableText) {
  HWND dialog = bxrDialogCreateWithParam(nullptr, KRRES_D_INPUT_TEXT, nullptr, input_proc,
                                         reinterpret_cast<LPARAM>("\x95\x94\x95\x69"));  // 部品
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  UpdateWindow(dialog);
  krtest::PumpMessages();
  // Captures the shown dialog's pixels; SaveArtifact must return the path of a saved image.
  krtest::PixelProbe probe(dialog);
  ASSERT_TRUE(probe.ok());
  EXPECT_FALSE(probe.SaveArtifact("layer_input_dialog_jp").empty());
  // The prompt's area holds drawn text: pixels other than the dialog face.
  RECT prompt, window;
  GetWindowRect(GetDlgItem(dialog, KRRES_C_INPUT_PROMPT), &prompt);
  GetWindowRect(dialog, &window);
  // Converted into window-relative coordinates, the system the probe uses.
  OffsetRect(&prompt, -window.left, -window.top);
  // The prompt's bottom-right pixel is taken as the face colour; more than 20 other pixels in that
  // area count as drawn text.
  const COLORREF face = probe.at(prompt.right - 1, prompt.bottom - 1);
  EXPECT_GT(probe.CountOtherThan(prompt, face), 20);
  DestroyWindow(dialog);
}

}  // namespace

// Parts hot keys in the main command window on the packed sample catalog:
// the hot-key dialog adds, replaces, refuses, deletes, sorts and saves; the
// combo above the tree lists the saved keys and selects their parts.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bxrbase/modelname.h"
#include "catalog_browser_fixture.h"
#include "catalog_panes.h"
#include "catalog_queries.h"
#include "hotkeys.h"
#include "kr_test_util.h"
#include "layer_resources.h"
#include "sample_catalog_ids.h"

namespace {

using layertest::CatalogBrowser;


// Fixture for the hot-key dialog and the combo. SetUp learns where the layer keeps its hot-key
// file, Key writes entries into that file before a dialog opens, and Value, Title and Model read
// back what a save stored. Names, Add and Selected drive the dialog's list view from inside a
// DialogDriver callback.
class HotKeyDialog : public CatalogBrowser {
 protected:
  void SetUp() override {
    // Creates the hot-key file's parent folder so Key can write the file before any save has made
    // it. The result is ignored because the folder may already exist.
    CatalogBrowser::SetUp();
    char file[256] = {};
    ASSERT_GT(bxrGetHotKeyIniFileName(file, sizeof file), 0);
    file_ = file;
    CreateDirectoryA(file_.substr(0, file_.rfind('\\')).c_str(), nullptr);
  }
  HWND Main() const { return krbrowser::MainDialog().GetHandle(); }
  // Writes hot key n in two parts. The index section KESTRELINFO names the key under PartsHotKeyN.
  // A section named after the key holds its folder title, model name and parts-ID. The default
  // parts-ID points at catalog 4.
  void Key(int n, const std::string& name, const std::string& title, const std::string& model,
           const std::string& partsid = "CATID=4\t") {
    WritePrivateProfileStringA("KESTRELINFO", ("PartsHotKey" + std::to_string(n)).c_str(),
                               name.c_str(), file_.c_str());
    WritePrivateProfileStringA(name.c_str(), "PARTSFOLDERNAME", title.c_str(), file_.c_str());
    WritePrivateProfileStringA(name.c_str(), "PARTSNAME", model.c_str(), file_.c_str());
    WritePrivateProfileStringA(name.c_str(), "PARTSID", partsid.c_str(), file_.c_str());
  }
  // An absent section or key reads as an empty string. This is how the tests check that the
  // numbered PartsHotKey entries stop where the saved list ends.
  std::string Value(const char* section, const char* key) const {
    char text[1024] = {};
    GetPrivateProfileStringA(section, key, "", text, sizeof text, file_.c_str());
    return text;
  }
  // Item texts of column 0 in the list view, in the order now displayed, so sorting and deleting
  // show up in the result.
  static std::vector<std::string> Names(HWND dialog) {
    HWND list = GetDlgItem(dialog, KRRES_C_HK_LIST);
    std::vector<std::string> out;
    const int n = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char text[256] = {};
      LVITEMA li = {};
      li.pszText = text;
      li.cchTextMax = sizeof text;
      SendMessageA(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&li));
      out.push_back(text);
    }
    return out;
  }
  // Types the name and sends the Add command as a bare WM_COMMAND, with notification code 0 and no
  // control handle.
  static void Add(HWND dialog, const char* name) {
    SetDlgItemTextA(dialog, KRRES_C_HK_NAME, name);
    SendMessageA(dialog, WM_COMMAND, KRRES_C_HK_ADD, 0);
  }
  // Starting from -1 makes LVM_GETNEXTITEM search from the first item. The result is -1 when no
  // item is selected.
  static int Selected(HWND dialog) {
    return static_cast<int>(
        SendDlgItemMessageA(dialog, KRRES_C_HK_LIST, LVM_GETNEXTITEM, -1, LVNI_SELECTED));
  }
  // Formats the resource string with up to three arguments. Unused arguments are empty strings, so
  // one helper serves messages with any argument count.
  static std::string Res(int id, const char* a = "", const char* b = "", const char* c = "") {
    char text[1024] = {};
    KRResSprintfByID(text, sizeof text, id, a, b, c);
    return text;
  }
  // The current part's name and model as the layer reports them. A key saved for the current part
  // must store these.
  std::string Title() const {
    char t[300] = {};
    bxrGetPartsName(t, sizeof t);
    return t;
  }
  std::string Model() const {
    char m[300] = {};
    bxrGetPartsModelName(m, sizeof m);
    return m;
  }
  std::string file_;
};

TEST_F(HotKeyDialog, AddingAKnownNameInOtherCaseAsksAndKeepsOneItem) {
  krtest::HostWindow host(1000, 700, layertest::MoveMain);
  ASSERT_NE(Create(host, "CATID=4\tDTID=3\t"), nullptr);
  // With a stored model the question names key, title and model (three arguments). With an empty
  // model a separate message takes only key and title.
  struct Case {
    const char* stored_model;
    int message;
  } cases[] = {{"OLD MODEL", KRRES_S_HOTKEY_REPLACE}, {"", KRRES_S_HOTKEY_REPLACE_NM}};
  for (const Case& c : cases) {
    // Each case starts from a file whose only key, "ABC", points at catalog 9.
    DeleteFileA(file_.c_str());
    Key(1, "ABC", "Old title", c.stored_model, "CATID=9\t");
    // Answering yes lets the new "abc" replace the stored "ABC", so the list ends with one item,
    // not two.
    krtest::MessageBoxCatcher boxes(IDYES);
    std::vector<std::string> names;
    RECT shown = {};
    krtest::DialogDriver driver([&](HWND dialog) {
      GetWindowRect(dialog, &shown);
      // Save starts disabled.
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, KRRES_C_HK_SAVE)));
      Add(dialog, "abc");
      names = Names(dialog);
      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, KRRES_C_HK_SAVE)));
      krtest::DialogDriver::Click(dialog, KRRES_C_HK_SAVE);
    });
    // After Save the dialog returns 1.
    EXPECT_EQ(bxrShowHotKeyDlg(Main(), KRGetCurLangID()), 1);
    EXPECT_EQ(names, std::vector<std::string>{"abc"});
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text,
              c.message == KRRES_S_HOTKEY_REPLACE ? Res(c.message, "ABC", "Old title", "OLD MODEL")
                                                  : Res(c.message, "ABC", "Old title"));
    EXPECT_EQ(Value("KESTRELINFO", "PartsHotKey1"), "abc");
    EXPECT_EQ(Value("KESTRELINFO", "PartsHotKey2"), "");
    EXPECT_EQ(Value("abc", "PARTSFOLDERNAME"), Title());
    EXPECT_EQ(Value("abc", "PARTSNAME"), Model());
    EXPECT_NE(Value("abc", "PARTSID").find("CATID=4"), std::string::npos);
    // The dialog's rectangle is kept under its window name.
    unsigned char stored[16] = {};
    // The 16 bytes are one RECT of four 32-bit LONGs. It is copied out below and compared with
    // where the dialog was shown.
    ASSERT_EQ(bxrReadSettingofBinary("WINPOS", "PHOTKEYSET", stored, sizeof stored), 16);
    RECT r;
    std::memcpy(&r, stored, sizeof r);
    EXPECT_EQ(r.left, shown.left);
    EXPECT_EQ(r.right, shown.right);
  }
}

TEST_F(HotKeyDialog, NamesOtherThanLettersAndDigitsAreRefused) {
  krtest::HostWindow host(1000, 700, layertest::MoveMain);
  ASSERT_NE(Create(host, "CATID=4\tDTID=3\t"), nullptr);
  krtest::MessageBoxCatcher boxes(IDOK);
  std::vector<std::string> names;
  krtest::DialogDriver driver([&](HWND dialog) {
    // Each name is refused with the same bad-name box. "kestrelInfo" holds only letters, yet it
    // matches the index section's name apart from case and is refused as well.
    for (const char* bad : {"ab-c", "\x83\x41", "kestrelInfo"}) Add(dialog, bad);
    names = Names(dialog);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, KRRES_C_HK_SAVE)));
    krtest::DialogDriver::Click(dialog, IDCANCEL);
  });
  // Cancel returns 0, and no name reached the list.
  EXPECT_EQ(bxrShowHotKeyDlg(Main(), KRGetCurLangID()), 0);
  EXPECT_TRUE(names.empty());
  ASSERT_EQ(boxes.boxes().size(), 3u);
  for (const auto& b : boxes.boxes()) {
    EXPECT_EQ(b.text, Res(KRRES_S_HOTKEY_BAD_NAME));
    EXPECT_EQ(b.caption, Res(KRRES_S_APP_ERROR_CAPTION));
  }
  // Cancel writes nothing.
  EXPECT_EQ(GetFileAttributesA(file_.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(HotKeyDialog, DeleteSelectsTheNewLastAndSortedSavesNumberInDisplayOrder) {
  krtest::HostWindow host(1000, 700, layertest::MoveMain);
  ASSERT_NE(Create(host, "CATID=4\tDTID=3\t"), nullptr);
  // Four keys, stored out of name order, with mixed case and a 70-byte model for the combo width
  // check below.
  Key(1, "b2", "Bolts", "M8", "CATID=4\t");
  Key(2, "A1", "Nuts", "", "CATID=9\t");
  const std::string long_model(70, 'L');
  Key(3, "c3", "Bolts", long_model, "CATID=4\t");
  Key(4, "d4", "Washers", "W", "CATID=4\t");
  std::vector<std::string> opened, sorted;
  int after_delete = -2, after_all = -2;
  krtest::DialogDriver driver([&](HWND dialog) {
    opened = Names(dialog);  // sorted by name, ascending
    HWND list = GetDlgItem(dialog, KRRES_C_HK_LIST);
    LVITEMA state = {};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    // Selects item 3, "d4", the last in the opened order, before deleting it. The dialog then
    // selects the new last item, index 2.
    SendMessageA(list, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&state));
    SendMessageA(dialog, WM_COMMAND, KRRES_C_HK_DELETE, 0);
    after_delete = Selected(dialog);
    // The name column's header, clicked: descending.
    NMLISTVIEW click = {};
    click.hdr.hwndFrom = list;
    click.hdr.idFrom = KRRES_C_HK_LIST;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iSubItem = 0;
    // A simulated header click on the name column reverses the ascending order the dialog opened
    // with.
    SendMessageA(dialog, WM_NOTIFY, KRRES_C_HK_LIST, reinterpret_cast<LPARAM>(&click));
    sorted = Names(dialog);
    krtest::DialogDriver::Click(dialog, KRRES_C_HK_SAVE);
  });
  EXPECT_EQ(bxrShowHotKeyDlg(Main(), KRGetCurLangID()), 1);
  EXPECT_EQ(opened, (std::vector<std::string>{"A1", "b2", "c3", "d4"}));
  EXPECT_EQ(after_delete, 2);
  EXPECT_EQ(sorted, (std::vector<std::string>{"c3", "b2", "A1"}));
  // Save numbers the keys in display order, descending after the click. PartsHotKey4 stays empty
  // because only three remain.
  EXPECT_EQ(Value("KESTRELINFO", "PartsHotKey1"), "c3");
  EXPECT_EQ(Value("KESTRELINFO", "PartsHotKey2"), "b2");
  EXPECT_EQ(Value("KESTRELINFO", "PartsHotKey3"), "A1");
  EXPECT_EQ(Value("KESTRELINFO", "PartsHotKey4"), "");
  EXPECT_EQ(Value("d4", "PARTSID"), "");  // the old file was replaced
  // The combo follows the saved list.
  HWND combo = GetDlgItem(krbrowser::CatalogDialog().GetHandle(), 1163);
  ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
  char line[256] = {};
  std::vector<std::string> lines;
  for (int i = 0; i < 3; ++i) {
    SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(line));
    lines.push_back(line);
  }
  // Each line reads "name:title / model". When the model is empty, " / model" is left out, as in
  // "A1:Nuts".
  EXPECT_EQ(lines, (std::vector<std::string>{"c3:Bolts / " + long_model, "b2:Bolts / M8",
                                             "A1:Nuts"}));
  // The longest line's bytes times 6 (wider than the combo itself).
  EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDWIDTH, 0, 0), (11 + 70) * 6);
  // Deleting every item leaves no selection.
  krtest::DialogDriver empty([&](HWND dialog) {
    // Three deletes empty the list, so Selected finds nothing and returns -1. Cancel then keeps
    // the saved file.
    for (int i = 0; i < 3; ++i) SendMessageA(dialog, WM_COMMAND, KRRES_C_HK_DELETE, 0);
    after_all = Selected(dialog);
    krtest::DialogDriver::Click(dialog, IDCANCEL);
  });
  bxrShowHotKeyDlg(Main(), KRGetCurLangID());
  EXPECT_EQ(after_all, -1);
}

TEST_F(HotKeyDialog, AFailedSaveKeepsTheOldFileSaysSoAndStaysOpen) {
  krtest::HostWindow host(1000, 700, layertest::MoveMain);
  ASSERT_NE(Create(host, "CATID=4\tDTID=3\t"), nullptr);
  Key(1, "b2", "Bolts", "M8", "CATID=4\t");
  // The bytes of the file before the failed save, compared once the dialog has closed.
  const std::vector<unsigned char> old = krtest::read_file(file_);
  ASSERT_FALSE(old.empty());
  // A folder stands where the new file is written: the save cannot write it.
  const std::string blocked = file_ + ".new";
  ASSERT_TRUE(CreateDirectoryA(blocked.c_str(), nullptr));
  krtest::MessageBoxCatcher boxes(IDOK);
  bool open_after_save = false;
  krtest::DialogDriver driver([&](HWND dialog) {
    Add(dialog, "c3");
    // Save is sent as a real button click, with BN_CLICKED and the control's handle.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(KRRES_C_HK_SAVE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, KRRES_C_HK_SAVE)));
    // Still modal: an ended dialog would have given its owner back.
    HWND owner = GetWindow(dialog, GW_OWNER);
    open_after_save = owner && !IsWindowEnabled(owner);
    krtest::DialogDriver::Click(dialog, IDCANCEL);
  });
  // Cancel after the failed save returns 0. The blocking folder is then removed so the hot-key
  // folder is left as it was.
  EXPECT_EQ(bxrShowHotKeyDlg(Main(), KRGetCurLangID()), 0);
  RemoveDirectoryA(blocked.c_str());
  EXPECT_TRUE(open_after_save);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, Res(KRRES_S_PL_WRITE_FAILED, file_.c_str()));
  EXPECT_EQ(boxes.boxes()[0].caption, Res(KRRES_S_APP_ERROR_CAPTION));
  EXPECT_EQ(krtest::read_file(file_), old);
}

TEST_F(HotKeyDialog, ComboChoiceAndEnterSelectTheStoredPart) {
  // Keys are written before Create so the combo has them when the browser is built.
  Key(1, "nut", "Nuts", "", "CATID=9\t");
  Key(2, "bolt", "Bolts", "M8", "CATID=4\t");
  krtest::HostWindow host(1000, 700, layertest::MoveMain);
  ASSERT_NE(Create(host, "CATID=4\t"), nullptr);
  HWND dialog = krbrowser::CatalogDialog().GetHandle();
  HWND combo = GetDlgItem(dialog, 1163);
  ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
  // Choosing the line of "nut".
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1163, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  krtest::PumpMessages();
  EXPECT_EQ(SelectedID(), kHexNut);
  // Enter with a stored name, any case.
  SetWindowTextA(combo, "BOLT");
  SendMessageA(dialog, 1125, reinterpret_cast<WPARAM>(combo), 1163);
  krtest::PumpMessages();
  EXPECT_EQ(SelectedID(), kHexBolt);
  // An unknown name selects nothing and clears the pending name.
  bxrSetPendingHotKey("nothing");
  // An unknown name returns 0, clears the pending name and leaves the bolt selected.
  EXPECT_EQ(bxrSelectPendingHotKeyParts(), 0);
  char pending[256] = "x";
  EXPECT_EQ(bxrGetPendingHotKey(pending, sizeof pending), 0);
  EXPECT_STREQ(pending, "");
  EXPECT_EQ(SelectedID(), kHexBolt);
  // A blank name leaves the pending one.
  bxrSetPendingHotKey("nut");
  // A blank name returns 0 and does not replace the pending "nut".
  EXPECT_EQ(bxrSetPendingHotKey(" "), 0);
  bxrGetPendingHotKey(pending, sizeof pending);
  EXPECT_STREQ(pending, "nut");
  bxrClearPendingHotKey();
  // Hidden by the host: the tree takes the room.
  KRSetHotKeyComboShowStatus(0);
  bxrShowHotKeyCombo();
  EXPECT_FALSE(IsWindowVisible(combo));
  // Puts the show status back to 1 so the combo is not left hidden for later tests in this
  // process.
  KRSetHotKeyComboShowStatus(1);
}

}  // namespace

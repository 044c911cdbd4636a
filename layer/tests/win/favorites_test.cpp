// Favourites in the main command window on the packed sample catalog, with a
// favourites root made on the prefix's C: drive: storing the current part as
// a link (safe name, three keys read back with the profile functions), the
// overwrite question, where new links and folders go, the root that can be
// neither relabelled nor deleted, renames that stay in their folder, paths
// too long, a failed write, and the catalog dialog's favourites pane that
// selects a link's part, leaves another part's link and reopens at the last
// folder.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bxrbase/modelname.h"
#include "catalog_browser_fixture.h"
#include "catalog_panes.h"
#include "catalog_queries.h"
#include "cmd_toolbar_internal.h"
#include "explorer_fixture.h"
#include "favorites.h"
#include "krres_ids.h"
#include "layer_resources.h"
#include "sample_catalog_ids.h"

namespace {

using layertest::CatalogBrowser;


std::string Resource(int id) {
  char text[512] = {};
  KRResLoadString(id, text, sizeof text);
  return text;
}

std::string Profile(const std::string& file, const char* key) {
  char value[1024] = {};
  GetPrivateProfileStringA("KESTRELINFO", key, "", value, sizeof value, file.c_str());
  return value;
}

std::string FileText(const std::string& path) {
  std::string text;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  char buf[4096];
  DWORD n = 0;
  while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) text.append(buf, n);
  CloseHandle(h);
  return text;
}

void WriteLinkFile(const std::string& path, const std::string& partsid) {
  WritePrivateProfileStringA("KESTRELINFO", "PARTSID", partsid.c_str(), path.c_str());
}

class Favorites : public CatalogBrowser {
 protected:
  void SetUp() override {
    CatalogBrowser::SetUp();
    root_ = "C:\\krfavorites" + std::to_string(GetCurrentProcessId());
    explorertest::RemoveTree(root_);
    ASSERT_TRUE(CreateDirectoryA(root_.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((root_ + "\\sub").c_str(), nullptr));
    ASSERT_EQ(bxrSetFavoriteRootPath(root_.c_str()), 1);
  }
  void TearDown() override {
    CatalogBrowser::TearDown();
    explorertest::RemoveTree(root_);
  }
  HWND Main() const { return krbrowser::MainDialog().GetHandle(); }
  HWND CatDlg() const { return bxrGetCatDlgWindowHandle(); }
  HWND Pane() const { return GetDlgItem(CatDlg(), KRRES_C_CAT_FAVORITES); }
  std::string Title() const {
    char title[300] = {};
    bxrGetPartsName(title, sizeof title);
    return title;
  }
  std::string Model() const {
    char model[300] = {};
    bxrGetPartsModelName(model, sizeof model);
    return model;
  }
  std::string PartsID() const {
    char id[1024] = {};
    bxrGetCurPartsID(id, sizeof id);
    return id;
  }
  // The parts-ID string as the profile functions read it back: without the
  // separator that ends its last field.
  std::string ReadBackID() const {
    std::string id = PartsID();
    while (!id.empty() && id.back() == '\t') id.pop_back();
    return id;
  }
  // Runs the add-favourite dialog; `action` drives it and must end it.
  INT_PTR AddDialog(const std::function<void(HWND)>& action) {
    krtest::DialogDriver driver(action);
    // As the favourites commands do: the pane's tree is made first.
    krbrowser::MakeCatPaneControls(CatDlg());
    return bxrShowFavoriteDlg(Main(), Pane(), 1, KRGetCurLangID());
  }
  // The favourites pane button pressed.
  void ShowFavoritesPane() {
    bxrSelectCatPaneButton(Main(), 16901);
    bxrSetCatDlgPane(CatDlg(), 16901, 0, nullptr);
  }
  static HWND DialogTree(HWND dialog) { return GetDlgItem(dialog, KRRES_C_FAVA_TREE); }
  static void SelectRoot(HWND dialog) {
    HWND tree = DialogTree(dialog);
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  }
  static void Press(HWND dialog, int id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  std::string root_;
};

TEST_F(Favorites, StoringWritesTheSafeNameWithTheThreeKeysIntoTheRoot) {
  krtest::HostWindow host(1000, 700, layertest::MoveMain);
  ASSERT_NE(Create(host, "CATID=4\tDTID=3\t"), nullptr);
  char root[MAX_PATH] = {};
  ASSERT_GT(bxrGetFavoriteRootPath(root, sizeof root), 0);
  EXPECT_EQ(root, root_);
  std::string proposed;
  const INT_PTR result = AddDialog([&](HWND dialog) {
    proposed = krtest::DialogDriver::Text(dialog, KRRES_C_FAVA_NAME);
    // Only the root folder is the top item, and nothing is selected.
    EXPECT_EQ(explorertest::Children(DialogTree(dialog), nullptr).size(), 1u);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, KRRES_C_FAVA_NEW_FOLDER)));
    SetDlgItemTextA(dialog, KRRES_C_FAVA_NAME, "M6.5 bolt");
    krtest::DialogDriver::Click(dialog, KRRES_C_FAVA_STORE);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(proposed, Title() + "(" + Model() + ")");
  const std::string link = root_ + "\\M6-5 bolt.ulk";
  EXPECT_EQ(Profile(link, "PARTSFOLDERNAME"), Title());
  EXPECT_EQ(Profile(link, "PARTSNAME"), Model());
  EXPECT_EQ(Profile(link, "PARTSID"), ReadBackID());
  const std::string text = FileText(link);
  EXPECT_NE(text.find("PARTSID=" + PartsID() + "\r\n"), std::string::npos);
  EXPECT_LT(text.find("PARTSFOLDERNAME="), text.find("PARTSNAME="));
  EXPECT_LT(text.find("PARTSNAME="), text.find("PARTSID="));
  char id[1024] = {};
  EXPECT_GT(bxrGetFavoriteLinkValue(link.c_str(), "PARTSID", id, sizeof id), 0);
  EXPECT_EQ(id, ReadBackID());
}

TEST_F(Favorites, AnExistingNameAsksAndNoKeepsTheDialogAndTheFile) {
  krtest::HostWindow host(1000, 700, layertest::MoveMain);
  ASSERT_NE(Create(host, "CATID=4\tDTID=3\t"), nullptr);
  const std::string link = root_ + "\\Bolt.ulk";
  WriteLinkFile(link, "CATID=9\t");
  const std::string before = FileText(link);
  krtest::MessageBoxCatcher boxes(IDNO);
  bool open_after = false;
  const INT_PTR result = AddDialog([&](HWND dialog) {
    SetDlgItemTextA(dialog, KRRES_C_FAVA_NAME, "Bolt");
    Press(dialog, KRRES_C_FAVA_STORE);
    open_after = IsWindow(dialog) != 0;
    krtest::DialogDriver::Click(dialog, IDCANCEL);
  });
  EXPECT_TRUE(open_after);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, Resource(KRRES_S_FAV_OVERWRITE));
  EXPECT_EQ(FileText(link), before);
  // Yes writes over it.
  boxes.set_answer(IDYES);
  EXPECT_EQ(AddDialog([&](HWND dialog) {
              SetDlgItemTextA(dialog, KRRES_C_FAVA_NAME, "Bolt");
              krtest::DialogDriver::Click(dialog, KRRES_C_FAVA_STORE);
            }),
            1);
  EXPECT_EQ(Profile(link, "PARTSID"), ReadBackID());
}

TEST_F(Favorites, ASelectedLinkTakesTheNewLinkIntoItsFolder) {
  krtest::HostWindow host(1000, 700, layertest::MoveMain);
  ASSERT_NE(Create(host, "CATID=4\tDTID=3\t"), nullptr);
  WriteLinkFile(root_ + "\\sub\\A.ulk", "CATID=9\t");
  EXPECT_EQ(AddDialog([&](HWND dialog) {
              ASSERT_EQ(ExplorerTreeView_SelectPath(DialogTree(dialog), (root_ + "\\sub\\A.ulk").c_str()), 1);
              EXPECT_EQ(ExplorerTreeView_SelectedIsFolder(DialogTree(dialog)), 0);
              SetDlgItemTextA(dialog, KRRES_C_FAVA_NAME, "Next");
              krtest::DialogDriver::Click(dialog, KRRES_C_FAVA_STORE);
            }),
            1);
  EXPECT_EQ(Profile(root_ + "\\sub\\Next.ulk", "PARTSID"), ReadBackID());
  // The pane's tree is set up anew and selects the stored link.
  EXPECT_EQ(explorertest::SelectedPath(Pane()), root_ + "\\sub\\Next.ulk");
}

TEST_F(Favorites, NewFoldersAreNumberedAndTheRootKeepsItsNameAndPlace) {
  krtest::HostWindow host(1000, 700, layertest::MoveMain);
  ASSERT_NE(Create(host, "CATID=4\tDTID=3\t"), nullptr);
  krtest::MessageBoxCatcher boxes(IDYES);
  bool rename_enabled = true, delete_enabled = true;
  HWND edit_on_root = reinterpret_cast<HWND>(1);
  const INT_PTR result = AddDialog([&](HWND dialog) {
    HWND tree = DialogTree(dialog);
    SelectRoot(dialog);
    rename_enabled = IsWindowEnabled(GetDlgItem(dialog, KRRES_C_FAVA_RENAME));
    delete_enabled = IsWindowEnabled(GetDlgItem(dialog, KRRES_C_FAVA_DELETE));
    // The root item cannot be relabelled, whichever way the edit starts,
    // nor deleted.
    Press(dialog, KRRES_C_FAVA_RENAME);
    edit_on_root = reinterpret_cast<HWND>(
        SendMessageA(tree, TVM_EDITLABELA, 0, SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)));
    Press(dialog, KRRES_C_FAVA_DELETE);
    for (int i = 0; i < 3; ++i) {
      SelectRoot(dialog);
      Press(dialog, KRRES_C_FAVA_NEW_FOLDER);
      Press(dialog, IDCANCEL);  // ends the label edit, keeping the made name
    }
    krtest::DialogDriver::Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(result, 1);  // folders were made: the pane reloads
  EXPECT_FALSE(rename_enabled);
  EXPECT_FALSE(delete_enabled);
  EXPECT_EQ(edit_on_root, nullptr);
  EXPECT_EQ(GetFileAttributesA(root_.c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
  const std::string first = root_ + "\\" + Resource(KRRES_S_FAV_NEW_FOLDER);
  char numbered[MAX_PATH] = {};
  EXPECT_NE(GetFileAttributesA(first.c_str()), INVALID_FILE_ATTRIBUTES) << first;
  for (int n = 1; n <= 2; ++n) {
    KRResSprintfByID(numbered, sizeof numbered, KRRES_S_FAV_NEW_FOLDER_N, (root_ + "\\").c_str(), n);
    EXPECT_NE(GetFileAttributesA(numbered), INVALID_FILE_ATTRIBUTES) << numbered;
  }
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(Favorites, CancellingWithoutAChangeLeavesThePaneAlone) {
  krtest::HostWindow host(1000, 700, layertest::MoveMain);
  ASSERT_NE(Create(host, "CATID=4\tDTID=3\t"), nullptr);
  WriteLinkFile(root_ + "\\A.ulk", "CATID=9\t");
  bxrShowFavoritesPane(CatDlg());
  HTREEITEM first = explorertest::Next(Pane(), nullptr, TVGN_ROOT);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(AddDialog([](HWND dialog) { krtest::DialogDriver::Click(dialog, IDCANCEL); }), 0);
  EXPECT_EQ(explorertest::Next(Pane(), nullptr, TVGN_ROOT), first);
}

TEST_F(Favorites, RenamesStayInTheirFolderAndLongPathsAreRefused) {
  krtest::HostWindow host(1000, 700, layertest::MoveMain);
  ASSERT_NE(Create(host, "CATID=4\tDTID=3\t"), nullptr);
  WriteLinkFile(root_ + "\\sub\\A.ulk", "CATID=9\t");
  krtest::MessageBoxCatcher boxes(IDOK);
  bool open_after_long = false;
  const INT_PTR result = AddDialog([&](HWND dialog) {
    HWND tree = DialogTree(dialog);
    ASSERT_EQ(ExplorerTreeView_SelectPath(tree, (root_ + "\\sub\\A.ulk").c_str()), 1);
    HWND edit = bxrEditFavoriteLabel(tree);
    ASSERT_NE(edit, nullptr);
    SetWindowTextA(edit, "..\\..\\evil");
    Press(dialog, KRRES_C_FAVA_END_EDIT);
    // A name that makes the link path too long is refused.
    SetDlgItemTextA(dialog, KRRES_C_FAVA_NAME, std::string(250, 'n').c_str());
    Press(dialog, KRRES_C_FAVA_STORE);
    open_after_long = IsWindow(dialog) != 0;
    krtest::DialogDriver::Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Profile(root_ + "\\sub\\------evil.ulk", "PARTSID"), "CATID=9");
  EXPECT_EQ(GetFileAttributesA((root_ + "\\sub\\A.ulk").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(open_after_long);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, Resource(KRRES_S_FAV_PATH_TOO_LONG));
}

TEST_F(Favorites, AFailedWriteIsReportedAndTheDialogStays) {
  krtest::HostWindow host(1000, 700, layertest::MoveMain);
  ASSERT_NE(Create(host, "CATID=4\tDTID=3\t"), nullptr);
  // A folder stands where the link would go.
  ASSERT_TRUE(CreateDirectoryA((root_ + "\\Taken.ulk").c_str(), nullptr));
  krtest::MessageBoxCatcher boxes(IDYES);
  bool open_after = false;
  const INT_PTR result = AddDialog([&](HWND dialog) {
    SetDlgItemTextA(dialog, KRRES_C_FAVA_NAME, "Taken");
    Press(dialog, KRRES_C_FAVA_STORE);
    open_after = IsWindow(dialog) != 0;
    krtest::DialogDriver::Click(dialog, IDCANCEL);
  });
  EXPECT_TRUE(open_after);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(boxes.boxes().size(), 2u);  // the question, then the error
  EXPECT_EQ(boxes.boxes()[1].caption, Resource(KRRES_S_APP_ERROR_CAPTION));
}

TEST_F(Favorites, ThePaneSelectsLinkedPartsAndReopensAtTheLastFolder) {
  krtest::HostWindow host(1000, 700, layertest::MoveMain);
  ASSERT_NE(Create(host, "CATID=4\tDTID=3\t"), nullptr);
  ASSERT_EQ(SelectedID(), kHexBolt);
  WriteLinkFile(root_ + "\\sub\\Nut.ulk", "CATID=9\t");
  ShowFavoritesPane();
  HWND pane = Pane();
  ASSERT_TRUE(IsWindowVisible(pane));
  HTREEITEM sub = explorertest::FindChild(pane, nullptr, "sub");
  ASSERT_NE(sub, nullptr);
  SendMessageA(pane, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(sub));
  HTREEITEM nut = explorertest::FindChild(pane, sub, "Nut");
  ASSERT_NE(nut, nullptr);
  // The user selects the link: its part is selected.
  SendMessageA(pane, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(nut));
  NMTREEVIEWA nm = {};
  nm.action = TVC_BYMOUSE;
  nm.itemNew.hItem = nut;
  explorertest::Notify(CatDlg(), pane, &nm.hdr, TVN_SELCHANGEDA);
  krtest::PumpMessages();
  EXPECT_EQ(SelectedID(), kHexNut);
  EXPECT_TRUE(IsWindowVisible(pane));
  krtest::PumpMessages();
  krtest::PixelProbe(GetParent(pane)).SaveArtifact("favorites_pane");
  // Choosing the same part elsewhere keeps the link; another part leaves it
  // for its folder. The link now holds the whole parts-ID string, read back
  // without the separator that ends it.
  WriteLinkFile(root_ + "\\sub\\Nut.ulk", PartsID());
  EXPECT_EQ(bxrLeaveOtherFavoriteLink(CatDlg(), PartsID().c_str()), 0);
  EXPECT_EQ(explorertest::SelectedPath(pane), root_ + "\\sub\\Nut.ulk");
  // Choosing another part from the recent parts leaves the link for its
  // folder.
  char recent[MAX_PATH] = {};
  ASSERT_GT(bxrGetRecentIniFileName(recent, sizeof recent), 0);
  const std::string recent_file = recent;
  CreateDirectoryA(recent_file.substr(0, recent_file.rfind('\\')).c_str(), nullptr);
  WritePrivateProfileStringA("PartsRecent1", "PARTSFOLDERNAME", "Bolts", recent);
  WritePrivateProfileStringA("PartsRecent1", "PARTSNAME", "M16", recent);
  WritePrivateProfileStringA("PartsRecent1", "PARTSID", "CATID=4\tDTID=3\t", recent);
  bxrSelectRecentParts(Main(), 1);
  krtest::PumpMessages();
  EXPECT_EQ(SelectedID(), kHexBolt);
  EXPECT_TRUE(IsWindowVisible(pane));
  EXPECT_EQ(explorertest::SelectedPath(pane), root_ + "\\sub");
  EXPECT_EQ(bxrLeaveOtherFavoriteLink(CatDlg(), "CATID=4\tDTID=3\t"), 0);  // a folder: nothing

  // The next start opens the pane at the folder of the last link.
  SendMessageA(pane, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(explorertest::FindChild(pane, sub, "Nut")));
  DestroyWindow(Main());
  krbrowser::MainDialog().SetHandle(nullptr);
  krtest::PumpMessages();
  char cur[MAX_PATH] = {};
  EXPECT_GT(bxrGetFavoriteCurPath(cur, sizeof cur), 0);
  EXPECT_EQ(cur, root_ + "\\sub\\Nut.ulk");
  krtest::HostWindow again(1000, 700, layertest::MoveMain);
  ASSERT_NE(Create(again, "CATID=4\tDTID=3\t"), nullptr);
  ShowFavoritesPane();
  EXPECT_EQ(explorertest::SelectedPath(Pane()), root_ + "\\sub");
}

TEST_F(Favorites, TheFolderDialogStoresTheRootAndRefusesALongOne) {
  krtest::HostWindow host(1000, 700, layertest::MoveMain);
  ASSERT_NE(Create(host, "CATID=4\tDTID=3\t"), nullptr);
  const std::string other = root_ + "\\sub";
  WriteLinkFile(other + "\\Nut.ulk", "CATID=9\t");
  ShowFavoritesPane();
  krtest::MessageBoxCatcher boxes(IDOK);
  std::string shown;
  bool open_after_long = false;
  krtest::DialogDriver driver([&](HWND dialog) {
    shown = krtest::DialogDriver::Text(dialog, KRRES_C_FAVF_PATH);
    SetDlgItemTextA(dialog, KRRES_C_FAVF_PATH, ("C:\\" + std::string(260, 'r')).c_str());
    Press(dialog, KRRES_C_FAVF_OK);
    open_after_long = IsWindow(dialog) != 0;
    SetDlgItemTextA(dialog, KRRES_C_FAVF_PATH, other.c_str());
    krtest::DialogDriver::Click(dialog, KRRES_C_FAVF_OK);
  });
  EXPECT_EQ(bxrShowFavoriteDlg(Main(), Pane(), 0, KRGetCurLangID()), 1);
  EXPECT_EQ(shown, root_);
  EXPECT_TRUE(open_after_long);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, Resource(KRRES_S_FAV_PATH_TOO_LONG));
  char root[MAX_PATH] = {};
  ASSERT_GT(bxrGetFavoriteRootPath(root, sizeof root), 0);
  EXPECT_EQ(root, other);
  // The pane shows the new root's content.
  EXPECT_EQ(explorertest::Children(Pane(), nullptr), std::vector<std::string>{"Nut"});
}

}  // namespace

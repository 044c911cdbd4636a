// The catalog edits under Wine on a copy of the packed sample catalog:
// insert, rename, delete, clear data, move and the 3D flag through the core,
// copy, cut and paste with the paste-mode box, and the import and export of
// data files; the boxes and dialogs are answered by the test's drivers.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bxrcode/bxrcode.h"
#include "catalog_edit_browser_fixture.h"
#include "paste_box_driver.h"
#include "layer_resources.h"
#include "layer_window_utils.h"
#include "sample_catalog_ids.h"

using layertest::CatalogEditing;

namespace {

namespace fs = std::filesystem;

using PasteAnswer = layertest::PasteBoxDriver;

class CatalogEdit : public CatalogEditing {
 protected:
  void SetUp() override {
    CatalogEditing::SetUp();
    krbrowser::Clipboard() = krbrowser::CatClipboard();
  }
  void TearDown() override {
    krbrowser::Clipboard() = krbrowser::CatClipboard();
    CatalogEditing::TearDown();
  }

  HWND Open(krtest::HostWindow& host, const char* partsid = "4") {
    HWND main = Create(host, partsid);
    main_ = main;
    return main;
  }
  // Ends the label edit that an insertion starts, keeping the title.
  void EndRename() {
    SendMessageA(main_, WM_COMMAND, IDCANCEL, 0);
    krtest::PumpMessages();
  }
  static bool Exists(int id) {
    CatInfo info;
    return bxrGetCatInfoByCatID(id, &info) != nullptr;
  }
  static std::string DataPath(int id) {
    CatInfo info = Rec(id);
    char path[1024] = {};
    bxrGetDatFileName(1, &info, path, sizeof path);
    return path;
  }
  static bool FileThere(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  // Catalog IDs of the children of a record, in sibling order.
  static std::vector<int> Children(int id) {
    std::vector<int> ids;
    CatInfo r = Rec(id);
    for (int pos = r.FCID; pos > 0;) {
      const int child = bxrGetCatIDByBaseID(pos);
      if (!child) break;
      ids.push_back(child);
      pos = Rec(child).NID;
    }
    return ids;
  }
  static std::string HeaderTitle(const std::string& path) {
    char title[256] = {};
    bxrGetComPressFileTitle(path.c_str(), title, sizeof title);
    return title;
  }

  HWND main_ = nullptr;
};

// Fails one write of the core library (bxrbase.dll) after `skip` that pass,
// as a full disk fails a write of the catalog files: while the object lives,
// the library's import of fwrite leads here.
class CoreWriteFailure {
 public:
  explicit CoreWriteFailure(int skip) {
    skip_ = skip;
    fired_ = false;
    slot_ = import_slot(GetModuleHandleA("bxrbase.dll"), "fwrite");
    if (!slot_) return;
    real_ = reinterpret_cast<Fwrite>(*slot_);
    set(reinterpret_cast<void*>(&failing));
  }
  ~CoreWriteFailure() {
    if (slot_) set(reinterpret_cast<void*>(real_));
  }
  CoreWriteFailure(const CoreWriteFailure&) = delete;
  CoreWriteFailure& operator=(const CoreWriteFailure&) = delete;
  bool ok() const { return slot_ != nullptr; }
  static bool fired() { return fired_; }

 private:
  using Fwrite = size_t(__cdecl*)(const void*, size_t, size_t, FILE*);
  static size_t __cdecl failing(const void* bytes, size_t size, size_t count, FILE* file) {
    if (skip_ >= 0 && skip_-- == 0) {
      fired_ = true;
      return 0;
    }
    return real_(bytes, size, count, file);
  }
  // The import address slot of a function imported by name.
  static void** import_slot(HMODULE module, const char* name) {
    if (!module) return nullptr;
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* nt =
        reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name; ++d) {
      auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(
          base + (d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk));
      auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
      for (; names->u1.AddressOfData; ++names, ++slots) {
        if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
        const auto* by_name = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
        if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), name) == 0)
          return reinterpret_cast<void**>(&slots->u1.Function);
      }
    }
    return nullptr;
  }
  void set(void* function) {
    DWORD old = 0;
    VirtualProtect(slot_, sizeof(void*), PAGE_READWRITE, &old);
    *slot_ = function;
    VirtualProtect(slot_, sizeof(void*), old, &old);
  }

  static inline int skip_ = -1;
  static inline bool fired_ = false;
  static inline Fwrite real_ = nullptr;
  void** slot_ = nullptr;
};

TEST_F(CatalogEdit, InsertsBeforeAfterAndAsChildWithTheirAttributes) {
  krtest::HostWindow host(1000, 700);
  ASSERT_NE(Open(host), nullptr);
  struct Case {
    int select, placement;
    int parent;          // expected parent catalog ID
    int after;           // expected previous sibling, 0 for the first
    uint32_t attr;
  } cases[] = {
      {kHexBolt, 2, kBolts, kHexBolt, 0x03},
      {kHexBolt, 1, kBolts, 0, 0x03},
      {kBolts, 3, kBolts, -1, 0x03},              // last child of Bolts
      {kMechanical, 3, kMechanical, -1, 0x43},    // below a top-level item
      {kWashers, 2, kStandard, kWashers, 0x03},
  };
  for (const Case& c : cases) {
    Select(c.select);
    const std::string title = "New " + std::to_string(c.select) + "/" + std::to_string(c.placement);
    const int id = BxrInsertNewCatInfo(Dialog(), title.c_str(), c.placement);
    ASSERT_GT(id, 12) << title;
    // The new item is selected and its label edit runs.
    EXPECT_EQ(SelectedID(), id) << title;
    EXPECT_NE(bxrGetTreeLabelEdit(), nullptr) << title;
    EndRename();
    EXPECT_EQ(bxrGetTreeLabelEdit(), nullptr);
    const CatInfo r = Rec(id);
    EXPECT_STREQ(r.TITLE, title.c_str());
    EXPECT_EQ(r.ATTR, c.attr | 0x01) << title;
    EXPECT_EQ(bxrGetCatIDByBaseID(r.PID), c.parent) << title;
    const std::vector<int> siblings = Children(c.parent);
    auto at = std::find(siblings.begin(), siblings.end(), id);
    ASSERT_NE(at, siblings.end()) << title;
    if (c.after == 0) {
      EXPECT_EQ(at, siblings.begin()) << title;
    } else if (c.after > 0) {
      EXPECT_EQ(*(at - 1), c.after) << title;
    } else {
      EXPECT_EQ(at + 1, siblings.end()) << title;
    }
  }
  // A blank title inserts nothing.
  EXPECT_EQ(BxrInsertNewCatInfo(Dialog(), "  ", 2), 0);
}

TEST_F(CatalogEdit, InsertIntoAnEmptyTreeCreatesTheDatabaseOrFollowsTheRoot) {
  krtest::HostWindow host(1000, 700);
  ASSERT_NE(Open(host), nullptr);
  // No database: it is created and the item is its first record.
  bxrDeleteAllCatTreeItems(Tree());
  fs::remove(fs::path(db_.path()) / "kestrel.tdm");
  fs::remove(fs::path(db_.path()) / "kestrel.tdi");
  ASSERT_FALSE(bxrCatInfoIsExist());
  const int first = BxrInsertNewCatInfo(Dialog(), "First", 3);
  ASSERT_GT(first, 0);
  EndRename();
  EXPECT_TRUE(bxrCatInfoIsExist());
  const CatInfo f = Rec(first);
  EXPECT_EQ(f.PID, 0);
  EXPECT_STREQ(f.TITLE, "First");
  EXPECT_EQ(f.ATTR, 0x03u);
  EXPECT_EQ(SelectedID(), first);

  // A database whose tree shows nothing: after the root record.
  bxrDeleteAllCatTreeItems(Tree());
  const int id = BxrInsertNewCatInfo(Dialog(), "Second top", 2);
  ASSERT_GT(id, 0);
  EndRename();
  const CatInfo r = Rec(id);
  EXPECT_EQ(r.PID, 0);
  EXPECT_EQ(bxrGetCatIDByBaseID(r.PREID), first);
  EXPECT_EQ(r.ATTR, 0x03u);
}

TEST_F(CatalogEdit, RenameHidesWithHashOnlyInApplicationTypeOne) {
  krtest::HostWindow host(1000, 700);
  ASSERT_NE(Open(host), nullptr);
  struct Case {
    int app_type;
    const char* title;
    bool display;
  } cases[] = {
      {1, "#Hidden bolts", false}, {1, "Shown bolts", true},
      {2, "#Still shown", true},   {0, "Plain", true},
  };
  for (const Case& c : cases) {
    SetAppType(c.app_type);
    Select(kHexBolt);
    HWND tree = Tree();
    HTREEITEM item = TreeView_GetSelection(tree);
    ASSERT_EQ(bxrRenameCatItem(tree, item, c.title), 1) << c.title;
    const CatInfo r = Rec(kHexBolt);
    EXPECT_STREQ(r.TITLE, c.title);
    EXPECT_EQ((r.ATTR & 0x02) != 0, c.display) << c.title;
    EXPECT_EQ(krtest::TreeItemText(tree, item), c.title);
  }
  // A long title is cut to 179 bytes; a blank one changes nothing.
  HTREEITEM item = TreeView_GetSelection(Tree());
  ASSERT_EQ(bxrRenameCatItem(Tree(), item, std::string(200, 'x').c_str()), 1);
  EXPECT_EQ(std::string(Rec(kHexBolt).TITLE), std::string(179, 'x'));
  EXPECT_EQ(bxrRenameCatItem(Tree(), item, " "), 0);
  EXPECT_EQ(std::string(Rec(kHexBolt).TITLE), std::string(179, 'x'));

  // Through the label edit: command 40040, a new text, the end command.
  SendMessageA(main_, WM_COMMAND, KRRES_CMD_CAT_RENAME, 0);
  HWND edit = bxrGetTreeLabelEdit();
  ASSERT_NE(edit, nullptr);
  SetWindowTextA(edit, "Edited");
  SendMessageA(main_, WM_COMMAND, KRRES_C_MAIN_LABEL_END, 0);
  krtest::PumpMessages();
  EXPECT_STREQ(Rec(kHexBolt).TITLE, "Edited");
  EXPECT_EQ(bxrGetTreeLabelEdit(), nullptr);
  EXPECT_EQ(GetWindowLongA(Tree(), GWL_STYLE) & TVS_EDITLABELS, 0);
}

TEST_F(CatalogEdit, DeleteAFolderMarksItsSubtreeAndRecyclesOnlyItsOwnFile) {
  krtest::HostWindow host(1000, 700);
  ASSERT_NE(Open(host), nullptr);
  const std::string bolt_file = DataPath(kHexBolt);
  const std::string folder_file = DataPath(kBolts);
  ASSERT_TRUE(FileThere(bolt_file));
  fs::copy_file(bolt_file, folder_file);
  Select(kBolts);
  {
    krtest::MessageBoxCatcher no(IDNO);
    EXPECT_EQ(bxrDeleteCurCatItem(Dialog()), 0);
    ASSERT_EQ(no.boxes().size(), 1u);
    EXPECT_NE(no.boxes()[0].text.find("Bolts"), std::string::npos);
  }
  EXPECT_TRUE(Exists(kBolts));
  krtest::MessageBoxCatcher yes(IDYES);
  EXPECT_EQ(bxrDeleteCurCatItem(Dialog()), 1);
  EXPECT_FALSE(Exists(kBolts));
  EXPECT_FALSE(Exists(kHexBolt));
  EXPECT_FALSE(FileThere(folder_file));
  EXPECT_TRUE(FileThere(bolt_file));
  EXPECT_EQ(Find(kBolts), nullptr);
  EXPECT_EQ(Children(kStandard), (std::vector<int>{kNuts, kWashers, kBearings, kPins}));
}

TEST_F(CatalogEdit, ClearDataAndMoveUpAndDown) {
  krtest::HostWindow host(1000, 700);
  ASSERT_NE(Open(host, "9"), nullptr);
  const std::string nut_file = DataPath(kHexNut);
  ASSERT_TRUE(FileThere(nut_file));
  {
    krtest::MessageBoxCatcher yes(IDYES);
    EXPECT_EQ(bxrClearCurCatItemData(Dialog()), 1);
  }
  EXPECT_FALSE(FileThere(nut_file));
  EXPECT_TRUE(Exists(kHexNut));
  // A folder has no data to clear.
  Select(kNuts);
  EXPECT_EQ(bxrClearCurCatItemData(Dialog()), 0);

  Select(kWashers);
  SendMessageA(main_, WM_COMMAND, KRRES_CMD_CAT_UP, 0);
  EXPECT_EQ(Children(kStandard), (std::vector<int>{kBolts, kWashers, kNuts, kBearings, kPins}));
  Select(kBolts);
  EXPECT_EQ(bxrGetCurCatSibling(Dialog(), 1), nullptr);
  EXPECT_EQ(bxrMoveCurCatItemUp(Dialog()), 0);
  SendMessageA(main_, WM_COMMAND, KRRES_CMD_CAT_DOWN, 0);
  EXPECT_EQ(Children(kStandard), (std::vector<int>{kWashers, kBolts, kNuts, kBearings, kPins}));
  EXPECT_EQ(SelectedID(), kBolts);
}

TEST_F(CatalogEdit, ThreeDFlagFollowsAV23SectionUpTheAncestors) {
  krtest::HostWindow host(1000, 700);
  ASSERT_NE(Open(host, "9"), nullptr);
  ASSERT_EQ(Rec(kHexNut).ATTR & 0x04, 0u);
  const std::string nut_file = DataPath(kHexNut);
  const std::string source = db_.path() + "\\v23.txt";
  std::ofstream(source) << "L 0 0 1 1\r\n";
  ASSERT_EQ(WriteBxrCpmpressFile(1, source.c_str(), nut_file.c_str(), "v23_HEXNUT_0"), 1);
  Select(kHexNut);
  EXPECT_EQ(bxrUpdateCurCat3DAttr(Dialog()), 1);
  EXPECT_NE(Rec(kHexNut).ATTR & 0x04, 0u);
  EXPECT_NE(Rec(kNuts).ATTR & 0x04, 0u);
  EXPECT_NE(Rec(kStandard).ATTR & 0x04, 0u);

  ASSERT_EQ(bxrDelSectionFromCompressFile(nut_file.c_str(), "v23_HEXNUT_0"), 1);
  EXPECT_EQ(bxrUpdateCurCat3DAttr(Dialog()), 1);
  EXPECT_EQ(Rec(kHexNut).ATTR & 0x04, 0u);
  EXPECT_EQ(Rec(kNuts).ATTR & 0x04, 0u);
  // The standard parts follow their children again: none is flagged.
  EXPECT_EQ(Rec(kStandard).ATTR & 0x04, 0u);
}

TEST_F(CatalogEdit, CopyPasteWritesTheTargetsTitleAndIDIntoTheCopiedFile) {
  krtest::HostWindow host(1000, 700);
  ASSERT_NE(Open(host), nullptr);
  EXPECT_EQ(bxrGetCatClipboardPasteID(), 0);
  SendMessageA(main_, WM_COMMAND, KRRES_CMD_CAT_COPY, 0);
  EXPECT_EQ(bxrGetCatClipboardPasteID(), kHexBolt);
  const std::string bolt_file = DataPath(kHexBolt);

  // After the washer (an item with its file): child disabled.
  Select(kWasher);
  {
    PasteAnswer after(2);
    ASSERT_EQ(bxrPasteCatItem(Dialog()), 1);
    EXPECT_EQ(after.offered(), std::vector<int>({1 | 2 | 8}));
  }
  EndRename();
  const std::vector<int> washers = Children(kWashers);
  ASSERT_EQ(washers.size(), 2u);
  const int pasted = washers[1];
  const std::string pasted_file = DataPath(pasted);
  EXPECT_EQ(HeaderTitle(pasted_file), Rec(kHexBolt).TITLE);
  EXPECT_EQ(bxrGetComPressFileID(pasted_file.c_str()), pasted);
  EXPECT_EQ(bxrGetComPressFileID(bolt_file.c_str()), kHexBolt);

  // Replace the data of an item without its file: every button offered;
  // the file keeps the item's title and ID.
  fs::remove(DataPath(kBearing));
  SelectWithoutItsFile(kBearing);
  {
    PasteAnswer replace(8);
    ASSERT_EQ(bxrPasteCatItem(Dialog()), 1);
    EXPECT_EQ(replace.offered(), std::vector<int>({15}));
  }
  EXPECT_EQ(HeaderTitle(DataPath(kBearing)), Rec(kBearing).TITLE);
  EXPECT_EQ(bxrGetComPressFileID(DataPath(kBearing).c_str()), kBearing);
  // A copy stays in the clipboard; a folder offers all but replace.
  EXPECT_EQ(bxrGetCatClipboardPasteID(), kHexBolt);
  Select(kBearings);
  PasteAnswer cancel(0);
  EXPECT_EQ(bxrPasteCatItem(Dialog()), 0);
  EXPECT_EQ(cancel.offered(), std::vector<int>({7}));
  EXPECT_EQ(Children(kBearings), std::vector<int>({kBearing}));
}

TEST_F(CatalogEdit, CopyPasteWithAFailedCopyTakesTheNewItemOut) {
  krtest::HostWindow host(1000, 700);
  ASSERT_NE(Open(host), nullptr);
  SendMessageA(main_, WM_COMMAND, KRRES_CMD_CAT_COPY, 0);
  fs::remove(DataPath(kHexBolt));  // the source is gone
  Select(kWasher);
  krtest::MessageBoxCatcher boxes;
  PasteAnswer after(2);
  EXPECT_EQ(bxrPasteCatItem(Dialog()), 0);
  EndRename();
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(Children(kWashers), std::vector<int>({kWasher}));
}

// A download worker that has ended with g_download_code; on success the
// downloaded file is a copy of g_download_source.
int g_download_code = 0;
std::string g_download_source, g_download_name;
DWORD WINAPI download_worker(void*) { return static_cast<DWORD>(g_download_code); }
HANDLE fake_download(HWND, const char* name, char* path, int size) {
  g_download_name = name;
  BxrGetTempFileName(path, size, "kestrel05.tmp");
  if (g_download_code == 0) CopyFileA(g_download_source.c_str(), path, FALSE);
  HANDLE thread = CreateThread(nullptr, 0, download_worker, nullptr, 0, nullptr);
  WaitForSingleObject(thread, INFINITE);
  return thread;
}

TEST_F(CatalogEdit, CopyTakenOnlineIsDownloadedBeforeAnOfflinePaste) {
  krtest::HostWindow host(1000, 700);
  ASSERT_NE(Open(host), nullptr);
  // A copy of the hexagon bolt taken online, under its online name.
  krbrowser::CatClipboard& clip = krbrowser::Clipboard();
  clip.kind = krbrowser::ClipKind::kCopy;
  clip.online = true;
  clip.record = Rec(kHexBolt);
  clip.data_file = "00000004.dat";
  g_download_source = DataPath(kHexBolt);
  const auto old = krbrowser::SetDownloadStarter(fake_download);
  char temp[MAX_PATH] = {};
  BxrGetTempFileName(temp, sizeof temp, "kestrel05.tmp");

  // A cancelled and a failed download: their messages, nothing inserted.
  struct Case {
    int code, message;
  } failures[] = {{1, KRRES_S_CAT_DOWNLOAD_CANCELLED}, {2, KRRES_S_CAT_DOWNLOAD_FAILED}};
  for (const Case& c : failures) {
    g_download_code = c.code;
    Select(kWasher);
    krtest::MessageBoxCatcher boxes;
    PasteAnswer after(2);
    EXPECT_EQ(bxrPasteCatItem(Dialog()), 0);
    char text[256] = {};
    KRResLoadString(c.message, text, sizeof text);
    ASSERT_EQ(boxes.boxes().size(), 1u) << c.code;
    EXPECT_EQ(boxes.boxes()[0].text, text);
    EXPECT_EQ(Children(kWashers), std::vector<int>({kWasher}));
    EXPECT_EQ(clip.data_file, "00000004.dat");
  }

  g_download_code = 0;
  Select(kWasher);
  {
    PasteAnswer after(2);
    ASSERT_EQ(bxrPasteCatItem(Dialog()), 1);
  }
  EndRename();
  EXPECT_EQ(g_download_name, "00000004.dat");
  const std::vector<int> washers = Children(kWashers);
  ASSERT_EQ(washers.size(), 2u);
  EXPECT_EQ(bxrGetComPressFileID(DataPath(washers[1]).c_str()), washers[1]);
  // The clipboard keeps its online name; the download is gone.
  EXPECT_EQ(clip.data_file, "00000004.dat");
  EXPECT_FALSE(FileThere(temp));
  krbrowser::SetDownloadStarter(old);
}

TEST_F(CatalogEdit, CutPasteMovesTheSubtreesDataFilesAndRefusesItsOwnSubtree) {
  krtest::HostWindow host(1000, 700);
  ASSERT_NE(Open(host, "10"), nullptr);
  SetAppType(1);
  const std::string old_file = DataPath(kWasher);
  const int old_sdid = Rec(kWasher).SDID;

  // Onto itself or below it: message 16 and nothing changes.
  Select(kWashers);
  ASSERT_EQ(bxrCutCurCatItem(Dialog()), 1);
  for (int target : {kWashers, kWasher}) {
    Select(target);
    krtest::MessageBoxCatcher boxes;
    PasteAnswer answer(4);
    EXPECT_EQ(bxrPasteCatItem(Dialog()), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u) << target;
    EXPECT_TRUE(answer.offered().empty());
  }
  EXPECT_EQ(Children(kWashers), std::vector<int>({kWasher}));

  // Below the pins, under the same maker: the file stays where it is.
  Select(kWasher);
  ASSERT_EQ(bxrCutCurCatItem(Dialog()), 1);
  Select(kPins);
  {
    krtest::MessageBoxCatcher boxes;
    PasteAnswer child(4);
    ASSERT_EQ(bxrPasteCatItem(Dialog()), 1);
    EXPECT_EQ(child.offered(), std::vector<int>({1 | 2 | 4}));
    EXPECT_TRUE(boxes.boxes().empty());
  }
  EXPECT_EQ(bxrGetCatIDByBaseID(Rec(kWasher).PID), kPins);
  EXPECT_EQ(Rec(kWasher).SDID, old_sdid);
  EXPECT_TRUE(FileThere(old_file));
  EXPECT_EQ(bxrGetCatClipboardPasteID(), 0);

  // Below another maker: the file goes to that maker's sub-folder.
  Select(kMechanical);
  const int maker = BxrInsertNewCatInfo(Dialog(), "Other maker", 3);
  ASSERT_GT(maker, 0);
  EndRename();
  Select(kWasher);
  ASSERT_EQ(bxrCutCurCatItem(Dialog()), 1);
  Select(maker);
  {
    PasteAnswer child(4);
    ASSERT_EQ(bxrPasteCatItem(Dialog()), 1);
  }
  EXPECT_EQ(bxrGetCatIDByBaseID(Rec(kWasher).PID), maker);
  EXPECT_EQ(Rec(kWasher).SDID, Rec(maker).SDID);
  EXPECT_NE(Rec(kWasher).SDID, old_sdid);
  EXPECT_FALSE(FileThere(old_file));
  EXPECT_TRUE(FileThere(DataPath(kWasher)));

  // A file that cannot be moved (a folder stands at its new path) is named
  // in an error box and stays where it was.
  CatInfo blocked = Rec(kHexNut);
  blocked.SDID = Rec(maker).SDID;
  char new_nut[1024] = {};
  bxrGetDatFileName(1, &blocked, new_nut, sizeof new_nut);
  fs::create_directories(new_nut);
  const std::string nut_file = DataPath(kHexNut);
  Select(kHexNut);
  ASSERT_EQ(bxrCutCurCatItem(Dialog()), 1);
  Select(maker);
  {
    krtest::MessageBoxCatcher boxes;
    PasteAnswer child(4);
    ASSERT_EQ(bxrPasteCatItem(Dialog()), 1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find(nut_file), std::string::npos) << boxes.boxes()[0].text;
  }
  EXPECT_TRUE(FileThere(nut_file));

  // Within the top level nothing moves.
  Select(kMechanical);
  const int top = BxrInsertNewCatInfo(Dialog(), "Top B", 2);
  ASSERT_GT(top, 0);
  EndRename();
  const int top_sdid = Rec(top).SDID;
  ASSERT_EQ(bxrCutCurCatItem(Dialog()), 1);
  Select(kMechanical);
  {
    PasteAnswer before(1);
    ASSERT_EQ(bxrPasteCatItem(Dialog()), 1);
  }
  EXPECT_EQ(Rec(top).PID, 0);
  EXPECT_EQ(Rec(top).SDID, top_sdid);
  EXPECT_EQ(bxrGetCatIDByBaseID(Rec(kMechanical).PREID), top);

  // Cut needs application type 1.
  SetAppType(2);
  EXPECT_EQ(bxrCutCurCatItem(Dialog()), 0);
}

TEST_F(CatalogEdit, CutPasteWithAFailedRecordWriteSaysSoAndKeepsTheCut) {
  krtest::HostWindow host(1000, 700);
  ASSERT_NE(Open(host, "10"), nullptr);
  SetAppType(1);
  Select(kMechanical);
  const int maker = BxrInsertNewCatInfo(Dialog(), "Other maker", 3);
  ASSERT_GT(maker, 0);
  EndRename();
  // The washers' folder with its washer goes below another maker: the move
  // writes the records' links, then every record of the subtree is written
  // with its new sub-folder before its file follows. Each write in turn
  // fails once; a failure ends the paste with 0 and keeps the cut.
  int walk_failures = 0;
  for (int skip = 0;; ++skip) {
    ASSERT_LT(skip, 200);
    Select(kWashers);
    ASSERT_EQ(bxrCutCurCatItem(Dialog()), 1);
    const std::string catalog = krbrowser::Clipboard().catalog_file;
    Select(maker);
    krtest::MessageBoxCatcher boxes;
    PasteAnswer child(4);
    int pasted = -1;
    bool fired = false;
    {
      CoreWriteFailure failure(skip);
      ASSERT_TRUE(failure.ok());
      pasted = bxrPasteCatItem(Dialog());
      fired = CoreWriteFailure::fired();
    }
    if (!fired) {
      EXPECT_EQ(pasted, 1);
      EXPECT_TRUE(boxes.boxes().empty());
      EXPECT_EQ(bxrGetCatClipboardPasteID(), 0);
      break;
    }
    EXPECT_EQ(pasted, 0) << skip;
    EXPECT_EQ(bxrGetCatClipboardPasteID(), kWashers) << skip;
    if (bxrGetCatIDByBaseID(Rec(kWashers).PID) == maker) {
      // Moved, but a record of the subtree was not written: the box names
      // the catalog database.
      ++walk_failures;
      ASSERT_EQ(boxes.boxes().size(), 1u) << skip;
      EXPECT_NE(boxes.boxes()[0].text.find(catalog), std::string::npos) << boxes.boxes()[0].text;
    }
  }
  EXPECT_GT(walk_failures, 0);
  // The paste that went through put the subtree and its files in place.
  EXPECT_EQ(bxrGetCatIDByBaseID(Rec(kWashers).PID), maker);
  EXPECT_EQ(Rec(kWasher).SDID, Rec(kWashers).SDID);
  EXPECT_TRUE(FileThere(DataPath(kWasher)));
}

}  // namespace

namespace {

// Stands for the open and save dialogs: records what they were offered and
// answers with `path`; the paste-mode box is answered with `answer`.
struct TransferAnswer {
  TransferAnswer(std::string chosen, int answer, std::function<void()> while_box_open = {})
      : paste(answer, std::move(while_box_open)) {
    path = std::move(chosen);
    old = krbrowser::SetFileChooser([](bool, HINSTANCE, HWND, char* file, const char* folder) {
      proposed_name = file;
      proposed_folder = folder ? folder : "";
      lstrcpynA(file, path.c_str(), 260);
      return true;
    });
  }
  ~TransferAnswer() { krbrowser::SetFileChooser(old); }
  const std::vector<int>& offered() const { return paste.offered(); }

  static inline std::string path, proposed_name, proposed_folder;
  PasteAnswer paste;
  krbrowser::FileChooser old = nullptr;
};

std::string read_setting(const char* key) {
  char text[1024] = {};
  bxrReadSettingofStr("KESTRELIO", key, text, sizeof text);
  return text;
}

TEST_F(CatalogEdit, ExportProposesTheIDInTheLastFolderAndImportOffersItsButtons) {
  krtest::HostWindow host(1000, 700);
  ASSERT_NE(Open(host), nullptr);
  krtest::TempDir out;
  bxrWriteSettingofStr("KESTRELIO", "OUTFILENAME", (out.path() + "\\last.dat").c_str());
  const std::string exported = out.path() + "\\bolts.dat";
  HINSTANCE module = krbrowser::ModuleInstance().GetHandle();
  {
    TransferAnswer save(exported, 0);
    ASSERT_EQ(bxrExportCatalogDataFile(module, main_), 1);
    EXPECT_EQ(save.proposed_name, "00000004.dat");
    EXPECT_EQ(save.proposed_folder, out.path() + "\\");
  }
  EXPECT_EQ(read_setting("OUTFILENAME"), exported);
  std::ifstream a(DataPath(kHexBolt), std::ios::binary), b(exported, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
            std::string(std::istreambuf_iterator<char>(b), {}));
  ASSERT_EQ(bxrSetComPressFileTitle(exported.c_str(), "Imported bolts"), 1);

  // Onto a folder as its child: a new item with the file's title.
  Select(kBolts);
  {
    TransferAnswer open(exported, 4);
    ASSERT_EQ(bxrImportCatalogDataFile(module, main_), 1);
    EXPECT_EQ(open.offered(), std::vector<int>({1 | 2 | 4}));
  }
  EndRename();
  EXPECT_EQ(read_setting("INFILENAME"), exported);
  const std::vector<int> bolts = Children(kBolts);
  ASSERT_EQ(bolts.size(), 2u);
  EXPECT_STREQ(Rec(bolts[1]).TITLE, "Imported bolts");
  EXPECT_EQ(HeaderTitle(DataPath(bolts[1])), "Imported bolts");
  EXPECT_EQ(bxrGetComPressFileID(DataPath(bolts[1]).c_str()), bolts[1]);

  // Over an item with its file: the item keeps its title and ID.
  Select(kHexNut);
  {
    TransferAnswer open(exported, 8);
    ASSERT_EQ(bxrImportCatalogDataFile(module, main_), 1);
    EXPECT_EQ(open.proposed_name, exported);  // the last import
    EXPECT_EQ(open.offered(), std::vector<int>({1 | 2 | 8}));
  }
  EXPECT_EQ(HeaderTitle(DataPath(kHexNut)), Rec(kHexNut).TITLE);
  EXPECT_EQ(bxrGetComPressFileID(DataPath(kHexNut).c_str()), kHexNut);

  // An item without its file offers every button; cancel does nothing.
  fs::remove(DataPath(kBearing));
  SelectWithoutItsFile(kBearing);
  {
    TransferAnswer open(exported, 0);
    EXPECT_EQ(bxrImportCatalogDataFile(module, main_), 0);
    EXPECT_EQ(open.offered(), std::vector<int>({15}));
  }
  EXPECT_FALSE(FileThere(DataPath(kBearing)));
}

TEST_F(CatalogEdit, AFailedImportTakesTheNewItemOutAndAFailedExportGivesZero) {
  krtest::HostWindow host(1000, 700);
  ASSERT_NE(Open(host), nullptr);
  krtest::TempDir out;
  HINSTANCE module = krbrowser::ModuleInstance().GetHandle();
  // The file to import goes while the paste-mode box is open, so the copy
  // into the new child of the bolts fails with its box, and the item
  // inserted for it goes again.
  const std::string chosen = out.path() + "\\bolt.dat";
  ASSERT_TRUE(CopyFileA(DataPath(kHexBolt).c_str(), chosen.c_str(), FALSE));
  const std::vector<int> bolts = Children(kBolts);
  Select(kBolts);
  {
    krtest::MessageBoxCatcher boxes;
    TransferAnswer open(chosen, 4, [&] { DeleteFileA(chosen.c_str()); });
    EXPECT_EQ(bxrImportCatalogDataFile(module, main_), 0);
    EndRename();
    EXPECT_EQ(boxes.boxes().size(), 1u);
  }
  EXPECT_EQ(Children(kBolts), bolts);
  // An item whose data file is gone exports nothing and says so.
  fs::remove(DataPath(kHexNut));
  SelectWithoutItsFile(kHexNut);
  const std::string exported = out.path() + "\\nut.dat";
  {
    krtest::MessageBoxCatcher boxes;
    TransferAnswer save(exported, 0);
    EXPECT_EQ(bxrExportCatalogDataFile(module, main_), 0);
    EXPECT_EQ(boxes.boxes().size(), 1u);
  }
  EXPECT_FALSE(FileThere(exported));
}

}  // namespace

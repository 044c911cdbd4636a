// The explorer folder tree on folders made on the prefix's C: drive: the
// desktop root, the one setup per host, listed link files, expand buttons of
// folders holding only links, F5, the click toggle, selecting by path and by
// ID list, drive and network root searches (the network over a shell folder
// of our own, since Wine's network folder is empty).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "explorer_fixture.h"

namespace {

using namespace explorertest;

constexpr int kTreeId = 1004;

std::string DesktopName() {
  LPITEMIDLIST pidl = nullptr;
  SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &pidl);
  SHFILEINFOA info = {};
  SHGetFileInfoA(reinterpret_cast<const char*>(pidl), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_DISPLAYNAME);
  ILFree(pidl);
  return info.szDisplayName;
}

// A fresh setup of the host's tree.
void Resetup(Host& host, const char* root, const char* select, const char* ext, int flags) {
  ExplorerTreeViewFreeData(host.hwnd());
  ASSERT_EQ(ExplorerTreeView_Setup(host.tree, root, select, ext, flags), 1);
}

class ExplorerTree : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folders_.ok());
    host_.tree = ExplorerTreeViewCreate(host_.hwnd(), kTreeId, 0);
    ASSERT_NE(host_.tree, nullptr);
  }
  Folders folders_;
  Host host_;
};

TEST(ExplorerTreeCreate, OnlyTheDesktopWhateverTheFlagsAndOneSetupPerHost) {
  const std::string desktop = DesktopName();
  ASSERT_FALSE(desktop.empty());
  for (int flags : {0, 1, 2, 4, 7}) {
    Host host;
    host.tree = ExplorerTreeViewCreate(host.hwnd(), kTreeId, flags);
    ASSERT_NE(host.tree, nullptr) << flags;
    EXPECT_EQ(GetDlgCtrlID(host.tree), kTreeId);
    EXPECT_EQ(Children(host.tree, nullptr), std::vector<std::string>{desktop}) << flags;
    EXPECT_EQ(ExplorerTreeView_GetFlags(host.hwnd()), flags | kExplorerTreeNamespace);
    // A second setup without freeing is refused and changes nothing.
    EXPECT_EQ(ExplorerTreeView_Setup(host.tree, "C:\\", nullptr, "ulk", 1), 0);
    EXPECT_EQ(Children(host.tree, nullptr), std::vector<std::string>{desktop});
    char ext[16] = "x";
    EXPECT_EQ(ExplorerTreeView_GetExtension(host.hwnd(), ext, sizeof ext), 0);
    EXPECT_STREQ(ext, "");
  }
}

TEST_F(ExplorerTree, LinkFilesShowWithoutExtensionAndOtherFilesAreHidden) {
  Resetup(host_, folders_("parts").c_str(), nullptr, "ulk", kExplorerTreeFiles | kExplorerTreeOwnImages);
  const std::vector<std::string> top = Children(host_.tree, nullptr);
  EXPECT_EQ(top.size(), 2u);
  EXPECT_NE(FindChild(host_.tree, nullptr, "Bolt"), nullptr);
  EXPECT_NE(FindChild(host_.tree, nullptr, kTable), nullptr);
  EXPECT_EQ(FindChild(host_.tree, nullptr, "Bolt.txt"), nullptr);
  EXPECT_EQ(FindChild(host_.tree, nullptr, "Bolt.ulk"), nullptr);
  // The link inside 表 shows once the folder is opened.
  HTREEITEM table = FindChild(host_.tree, nullptr, kTable);
  SendMessageA(host_.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(table));
  EXPECT_EQ(Children(host_.tree, table), std::vector<std::string>{"Nut"});
  // Own images: folders 0 and 1, links 2.
  TVITEMA tv = {};
  tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
  tv.hItem = FindChild(host_.tree, nullptr, "Bolt");
  SendMessageA(host_.tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
  EXPECT_EQ(tv.iImage, 2);
  EXPECT_EQ(tv.iSelectedImage, 2);
  tv.hItem = table;
  SendMessageA(host_.tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
  EXPECT_EQ(tv.iImage, 0);
  EXPECT_EQ(tv.iSelectedImage, 1);
  HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessageA(host_.tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
  EXPECT_EQ(ImageList_GetImageCount(images), 3);
}

TEST_F(ExplorerTree, AFolderHoldingOnlyALinkHasAnExpandButtonUntilOpened) {
  Resetup(host_, folders_("parts").c_str(), nullptr, "ulk", 0);
  EXPECT_EQ(Children(host_.tree, nullptr), std::vector<std::string>{kTable});
  HTREEITEM table = FindChild(host_.tree, nullptr, kTable);
  EXPECT_EQ(ChildrenCount(host_.tree, table), 1);
  SendMessageA(host_.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(table));
  EXPECT_TRUE(Children(host_.tree, table).empty());
  EXPECT_EQ(ChildrenCount(host_.tree, table), 0);
}

TEST_F(ExplorerTree, F5RebuildsAndReselects) {
  Resetup(host_, folders_.root().c_str(), nullptr, "", 0);
  ASSERT_EQ(ExplorerTreeView_SelectPath(host_.tree, folders_("dxf\\sub1").c_str()), 1);
  EXPECT_EQ(SelectedPath(host_.tree), folders_("dxf\\sub1"));
  // A folder made meanwhile shows only after the refresh.
  ASSERT_TRUE(CreateDirectoryA(folders_("dxf\\sub3").c_str(), nullptr));
  HTREEITEM dxf = FindChild(host_.tree, nullptr, "dxf");
  EXPECT_EQ(Children(host_.tree, dxf).size(), 2u);
  NMTVKEYDOWN key = {};
  key.wVKey = VK_F5;
  Notify(host_.hwnd(), host_.tree, &key.hdr, TVN_KEYDOWN);
  EXPECT_EQ(SelectedPath(host_.tree), folders_("dxf\\sub1"));
  dxf = FindChild(host_.tree, nullptr, "dxf");
  EXPECT_EQ(Children(host_.tree, dxf).size(), 3u);
  // Other keys change nothing.
  key.wVKey = VK_F4;
  Notify(host_.hwnd(), host_.tree, &key.hdr, TVN_KEYDOWN);
  EXPECT_EQ(SelectedPath(host_.tree), folders_("dxf\\sub1"));
}

TEST_F(ExplorerTree, AClickTogglesOnTheTimerAndADoubleClickCancelsIt) {
  Resetup(host_, folders_.root().c_str(), nullptr, "", 0);
  HTREEITEM dxf = FindChild(host_.tree, nullptr, "dxf");
  ASSERT_NE(dxf, nullptr);
  SendMessageA(host_.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(dxf));
  RECT r = {};
  *reinterpret_cast<HTREEITEM*>(&r) = dxf;
  ASSERT_TRUE(SendMessageA(host_.tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
  POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(host_.tree, &at);
  ASSERT_TRUE(SetCursorPos(at.x, at.y));
  auto expanded = [&] {
    return (SendMessageA(host_.tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(dxf), TVIS_EXPANDED) &
            TVIS_EXPANDED) != 0;
  };
  NMHDR hdr = {};
  ASSERT_FALSE(expanded());
  Notify(host_.hwnd(), host_.tree, &hdr, NM_CLICK);
  EXPECT_FALSE(expanded());  // not before the timer
  SendMessageA(host_.tree, WM_TIMER, 100, 0);
  EXPECT_TRUE(expanded());
  EXPECT_FALSE(KillTimer(host_.tree, 100));  // the timer ended itself
  Notify(host_.hwnd(), host_.tree, &hdr, NM_CLICK);
  SendMessageA(host_.tree, WM_TIMER, 100, 0);
  EXPECT_FALSE(expanded());
  // A double click within the time leaves no timer to fire.
  Notify(host_.hwnd(), host_.tree, &hdr, NM_CLICK);
  Notify(host_.hwnd(), host_.tree, &hdr, NM_DBLCLK);
  EXPECT_FALSE(KillTimer(host_.tree, 100));
  // A click beside every item starts nothing.
  at = {2, r.bottom + 200};
  ClientToScreen(host_.tree, &at);
  SetCursorPos(at.x, at.y);
  Notify(host_.hwnd(), host_.tree, &hdr, NM_CLICK);
  EXPECT_FALSE(KillTimer(host_.tree, 100));
}

TEST_F(ExplorerTree, SelectingByPathAndByIDListOverTheDesktop) {
  // A path that does not exist changes nothing.
  SetFolderPathToExplorerTreeViewByIDL(host_.tree, nullptr, folders_("missing\\x").c_str());
  EXPECT_EQ(Next(host_.tree, nullptr, TVGN_CARET), nullptr);
  SetFolderPathToExplorerTreeViewByIDL(host_.tree, nullptr, folders_("parts\\" + std::string(kTable)).c_str());
  EXPECT_EQ(SelectedPath(host_.tree), folders_("parts\\" + std::string(kTable)));
  EXPECT_EQ(ExplorerTreeView_SelectedIsFolder(host_.tree), 1);
  HTREEITEM before = Next(host_.tree, nullptr, TVGN_CARET);
  SetFolderPathToExplorerTreeViewByIDL(host_.tree, nullptr, folders_("parts\\nothing").c_str());
  EXPECT_EQ(Next(host_.tree, nullptr, TVGN_CARET), before);
}

TEST_F(ExplorerTree, RootsOfTheFileSystemAndOfADriveSearch) {
  // File system root: its children are the top items; a path below selects.
  Resetup(host_, folders_.root().c_str(), folders_("parts\\" + std::string(kTable)).c_str(), "ulk", 0);
  EXPECT_EQ(Children(host_.tree, nullptr), (std::vector<std::string>{"dxf", "parts"}));
  EXPECT_EQ(SelectedPath(host_.tree), folders_("parts\\" + std::string(kTable)));
  char root[MAX_PATH] = {};
  EXPECT_GT(ExplorerTreeView_GetRootPath(host_.hwnd(), root, sizeof root), 0);
  EXPECT_EQ(root, folders_.root());

  // A drive search: the root folder itself is the one top item, and the
  // path sought lies among its children.
  Resetup(host_, folders_("dxf").c_str(), folders_("dxf\\sub2").c_str(), "",
          kExplorerTreeNamespace | kExplorerTreeOwnImages);
  EXPECT_EQ(Children(host_.tree, nullptr), std::vector<std::string>{"dxf"});
  EXPECT_EQ(SelectedPath(host_.tree), folders_("dxf\\sub2"));
  // Found below a folder whose name holds the trail byte 0x5C.
  Resetup(host_, folders_("parts\\" + std::string(kTable)).c_str(), nullptr, "ulk",
          kExplorerTreeFiles | kExplorerTreeNamespace | kExplorerTreeOwnImages);
  EXPECT_EQ(Children(host_.tree, nullptr), std::vector<std::string>{kTable});
  // A missing root leaves the tree empty; a missing path selects nothing.
  Resetup(host_, folders_("nowhere").c_str(), nullptr, "", kExplorerTreeNamespace);
  EXPECT_TRUE(Children(host_.tree, nullptr).empty());
  Resetup(host_, folders_.root().c_str(), nullptr, "", 0);
  EXPECT_EQ(ExplorerTreeView_SelectPath(host_.tree, "D:\\elsewhere"), 0);
  EXPECT_EQ(Next(host_.tree, nullptr, TVGN_CARET), nullptr);
}

// A shell folder of our own standing for the Network folder:
//   decoy (a folder), readme (a file), Entire network (description 16)
//     > Workgroup (13) > \\server > \\server\other, \\server\share
struct FakeNode {
  const char* name;
  int description;
  bool folder;
  std::vector<int> children;
};
const std::vector<FakeNode>& FakeNodes() {
  static const std::vector<FakeNode> nodes = {
      {"Network", 0, true, {1, 2, 3}},  {"decoy", 0, true, {}},         {"readme", 0, false, {}},
      {"Entire network", 16, true, {4}}, {"Workgroup", 13, true, {5}},   {"\\\\server", 0, true, {6, 7}},
      {"\\\\server\\other", 0, true, {}}, {"\\\\server\\share", 0, true, {}},
  };
  return nodes;
}
std::vector<std::string> g_bound;  // names the search bound, in order

int NodeOf(LPCITEMIDLIST pidl) {
  if (!pidl || pidl->mkid.cb != 4 || pidl->mkid.abID[0] != 0xEE) return -1;
  return pidl->mkid.abID[1];
}
LPITEMIDLIST MakeId(int node) {
  auto* p = static_cast<BYTE*>(CoTaskMemAlloc(6));
  p[0] = 4;
  p[1] = 0;
  p[2] = 0xEE;
  p[3] = static_cast<BYTE>(node);
  p[4] = p[5] = 0;
  return reinterpret_cast<LPITEMIDLIST>(p);
}

class FakeEnum final : public IEnumIDList {
 public:
  explicit FakeEnum(std::vector<int> ids) : ids_(std::move(ids)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }
  HRESULT STDMETHODCALLTYPE Next(ULONG, LPITEMIDLIST* out, ULONG* fetched) override {
    if (next_ >= ids_.size()) {
      if (fetched) *fetched = 0;
      return S_FALSE;
    }
    *out = MakeId(ids_[next_++]);
    if (fetched) *fetched = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumIDList**) override { return E_NOTIMPL; }

 private:
  std::vector<int> ids_;
  size_t next_ = 0;
  ULONG refs_ = 1;
};

class FakeFolder final : public IShellFolder {
 public:
  explicit FakeFolder(int node) : node_(node) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IShellFolder)) {
      *out = static_cast<IShellFolder*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }
  HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND, LPBC, LPOLESTR, ULONG*, LPITEMIDLIST*, ULONG*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE EnumObjects(HWND, SHCONTF, IEnumIDList** out) override {
    *out = new FakeEnum(FakeNodes()[node_].children);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE BindToObject(LPCITEMIDLIST pidl, LPBC, REFIID iid, void** out) override {
    *out = nullptr;
    const int node = NodeOf(pidl);
    if (node < 0 || !FakeNodes()[node].folder || !IsEqualIID(iid, IID_IShellFolder)) return E_FAIL;
    g_bound.push_back(FakeNodes()[node].name);
    *out = static_cast<IShellFolder*>(new FakeFolder(node));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE BindToStorage(LPCITEMIDLIST, LPBC, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM, LPCITEMIDLIST a, LPCITEMIDLIST b) override {
    const int x = NodeOf(a), y = NodeOf(b);
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, static_cast<USHORT>(static_cast<short>(x < y ? -1 : x > y)));
  }
  HRESULT STDMETHODCALLTYPE CreateViewObject(HWND, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT, LPCITEMIDLIST* pidls, SFGAOF* attributes) override {
    const int node = NodeOf(pidls[0]);
    if (node < 0) return E_FAIL;
    ULONG a = 0;
    if (FakeNodes()[node].folder) a |= SFGAO_FOLDER;
    if (!FakeNodes()[node].children.empty()) a |= SFGAO_HASSUBFOLDER;
    *attributes &= a;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND, UINT, LPCITEMIDLIST*, REFIID, UINT*, void**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetDisplayNameOf(LPCITEMIDLIST pidl, SHGDNF, STRRET* out) override {
    const int node = NodeOf(pidl);
    if (node < 0) return E_FAIL;
    out->uType = STRRET_CSTR;
    lstrcpynA(out->cStr, FakeNodes()[node].name, MAX_PATH);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetNameOf(HWND, LPCITEMIDLIST, LPCOLESTR, SHGDNF, LPITEMIDLIST*) override {
    return E_NOTIMPL;
  }

 private:
  int node_;
  ULONG refs_ = 1;
};

bool OpenFakeNetwork(IShellFolder** folder, LPITEMIDLIST* absolute) {
  *folder = new FakeFolder(0);
  // An ID list of our own that the shell cannot read as a path.
  *absolute = MakeId(0);
  return true;
}
int FakeDescription(IShellFolder*, LPCITEMIDLIST relative) {
  const int node = NodeOf(relative);
  return node < 0 ? 0 : FakeNodes()[node].description;
}

TEST_F(ExplorerTree, NetworkSearchGoesIntoDomainsAndComparesDisplayNames) {
  static const krbrowser::explorer::NetworkSource fake = {OpenFakeNetwork, FakeDescription};
  krbrowser::explorer::SetNetworkSource(&fake);
  g_bound.clear();
  Resetup(host_, "\\\\server\\share", nullptr, "", kExplorerTreeNamespace | kExplorerTreeOwnImages);
  EXPECT_EQ(Children(host_.tree, nullptr), std::vector<std::string>{"\\\\server\\share"});
  // The decoy is bound and passed over; the search goes into the network
  // and the workgroup, then into the server named by the path.
  ASSERT_GE(g_bound.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(g_bound.begin(), g_bound.begin() + 4),
            (std::vector<std::string>{"decoy", "Entire network", "Workgroup", "\\\\server"}));
  // A share that no server offers leaves the tree empty.
  Resetup(host_, "\\\\server\\none", nullptr, "", kExplorerTreeNamespace | kExplorerTreeOwnImages);
  EXPECT_TRUE(Children(host_.tree, nullptr).empty());
  ExplorerTreeViewFreeData(host_.hwnd());
  krbrowser::explorer::SetNetworkSource(nullptr);
}

}  // namespace

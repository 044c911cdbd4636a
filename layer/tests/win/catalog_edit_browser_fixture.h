// The catalog browser of a test that edits the catalog: the application
// type a test sets (which decides whether editing is allowed) is put back
// after it, and the catalog dialog, its selection and the records are at
// hand.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "catalog_browser_fixture.h"
#include "catalog_edit_internal.h"

namespace layertest {

class CatalogEditing : public CatalogBrowser {
 protected:
  void SetUp() override {
    CatalogBrowser::SetUp();
    app_type_ = BxrgAppType(nullptr);
  }
  void TearDown() override {
    BxrgAppType(&app_type_);
    CatalogBrowser::TearDown();
  }
  HWND Dialog() const { return krbrowser::CatalogDialog().GetHandle(); }
  void Select(int id) {
    bxrSelectCatItemByCatID(id, 0);
    krtest::PumpMessages();
  }
  // Selects an item whose data file was removed while the catalog still
  // says it has data: the browser names the missing file once.
  void SelectWithoutItsFile(int id) {
    krtest::MessageBoxCatcher boxes;
    Select(id);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    char name[16];
    std::snprintf(name, sizeof name, "%08x.dat", id);
    EXPECT_NE(boxes.boxes()[0].text.find(name), std::string::npos) << boxes.boxes()[0].text;
  }
  void SetAppType(int type) { BxrgAppType(&type); }
  static CatInfo Rec(int id) {
    CatInfo info = {};
    EXPECT_NE(bxrGetCatInfoByCatID(id, &info), nullptr) << id;
    return info;
  }

 private:
  int app_type_ = 0;
};

}  // namespace layertest

// The fixture of the writer's tests: code page 932, the edit right that
// allows output, the default output settings before and after each test, a
// host that records its calls, and a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include "bxrbase/context.h"
#include "bxrbase/settings.h"
#include "bxrbase/strings.h"
#include "dxf_settings.h"
#include "dxf_test_host.h"
#include "kr_test_util.h"

namespace dxftest {

class WriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bxrbase_setmbcp(932);
    BxrgEditRight(&zero_);
    krdxf::LoadDxfDefaults();
  }
  void TearDown() override {
    BxrgEditRight(&zero_);
    krdxf::LoadDxfDefaults();
    bxrbase_setmbcp(932);
    bxr_currentdb_free();
  }
  int zero_ = 0;
  HostScope host_;
  krtest::TempDir dir_;
};

}  // namespace dxftest

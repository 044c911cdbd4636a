// The fixture of the tests that open the catalog packed by the build.
#pragma once

#include <gtest/gtest.h>

#include "kr_packed_catalog.h"

namespace sampletest {

// Points the core at the packed sample catalog for one test.
class PackedCatalog : public ::testing::Test {
 protected:
  void SetUp() override { krtest::UsePackedCatalog(); }
  void TearDown() override { krtest::ForgetPackedCatalog(); }
};

}  // namespace sampletest

// The fixture of the plug-in's tests: a fresh stand-in drawing, the fake
// core libraries bound, an in-memory registry and the attribute settings at
// their defaults.
#pragma once

#include <gtest/gtest.h>

#include "acad_settings.h"
#include "fake_core.h"
#include "host_state.h"
#include "memory_platform.h"
#include "placement_options.h"
#include "plugin_registry.h"
#include "plugin_settings.h"

namespace zwtest {

using krplugtest::kProductKey;

class ZwTest : public ::testing::Test, protected krplugtest::PluginRegistry {
 protected:
  void SetUp() override {
    zrxhost::Reset();
    BindFake();
    krplug::SetSettingsRegistry(&registry_);
    KRAcadSetDefaultSettings();
    krzw::LoadPlacementOptions();
  }
  void TearDown() override {
    krplug::SetSettingsRegistry(nullptr);
    krbind::Unbind(krbind::kBase);
    krbind::Unbind(krbind::kLayer);
  }
};

}  // namespace zwtest

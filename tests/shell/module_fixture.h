// Loads the real Tarnwick.vpi into a fresh substitute host.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/plugin_host.h"

class ModuleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log starts empty, so that HasEvent and the order checks see this test's events.
    state().events.clear();
    platform::host::RegisterAllHostFunctions(tables_);
  }

  platform::host::HostState& state() { return platform::host::CurrentHostState(); }

  // A failed Open is noted with EXPECT, so the reference is returned all the same and the test
  // carries on.
  platform::host::PluginHost& OpenModule() {
    plugin_ = std::make_unique<platform::host::PluginHost>(state(), tables_);
    std::string error;
    EXPECT_TRUE(plugin_->Open(TARNWICK_MODULE_PATH, error)) << error;
    return *plugin_;
  }

  bool HasEvent(const std::string& event) {
    const auto& events = state().events;
    return std::find(events.begin(), events.end(), event) != events.end();
  }

  platform::host::HostFunctionTables tables_;
  // Declared after tables_ and therefore destroyed before it, while the tables handed to the host
  // still exist.
  std::unique_ptr<platform::host::PluginHost> plugin_;
};

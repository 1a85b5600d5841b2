// The module's code bound to a substitute host in the same process: the
// host's tables, its language service on the module's resources, and a
// recording message box that answers from a queue.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/plugin_host.h"
#include "plugin/res/module_instance.h"
#include "plugin/shell/module_document_delegate.h"
#include "plugin/shell/tarnwick_app.h"
#include "plugin/ui/dialog_request_delegate.h"
#include "plugin/util/message_text.h"
#include "sdk/host_api.h"

// A fixture that overrides SetUp calls this one first, since the tables and the binding are made
// here, and calls this TearDown last.
class BoundHostTest : public ::testing::Test {
 protected:
  // The order matters: the tables are filled, made the host's current ones and bound to the module
  // before the language is opened, because that is itself a host call.
  void SetUp() override {
    platform::host::RegisterAllHostFunctions(tables_);
    platform::host::UseHostFunctionTables(&tables_);
    tarnwick::host::BindHost(reinterpret_cast<tarnwick::host::HostFunctionTableManager*>(
                                 platform::host::HostFunctionTableManagerRecord()),
                             7);
    // The request is recorded before an answer is picked, so unanswered boxes are in `shown_` too.
    // With one queued answer of 6, the first box returns 6 and the next returns 2.
    state().messageBox = [this](const platform::host::MessageBoxRequest& request) {
      shown_.push_back(request);
      if (answers_.empty()) return 2;  // Cancel
      const std::int32_t answer = answers_.front();
      answers_.pop_front();
      return answer;
    };
    tarnwick::TheApp().languageHandle = tarnwick::host::HostLang::Open(tarnwick::res::ModuleInstance());
    tarnwick::UseMessageLanguage(tarnwick::TheApp().languageHandle);
    // The module's own dialogs, as a started module has them.
    previousDelegate_ = tarnwick::InstallRequestDelegate(std::make_unique<tarnwick::DialogRequestDelegate>());
    previousDocumentDelegate_ = tarnwick::InstallDocumentDelegate(tarnwick::MakeModuleDocumentDelegate());
  }

  // The message language is dropped before its handle is closed, so no text is looked up through a
  // closed handle, and the host is unbound last because closing still needs it. The message box is
  // cleared because its lambda holds `this`, which dies with the test.
  void TearDown() override {
    tarnwick::InstallDocumentDelegate(std::move(previousDocumentDelegate_));
    tarnwick::InstallRequestDelegate(std::move(previousDelegate_));
    tarnwick::UseMessageLanguage(nullptr);
    tarnwick::host::HostLang::Close(tarnwick::TheApp().languageHandle);
    tarnwick::TheApp().languageHandle = nullptr;
    state().messageBox = nullptr;
    tarnwick::host::BindHost(nullptr, 0);
  }

  platform::host::HostState& state() { return platform::host::CurrentHostState(); }

  // The host is given this member's address, so it must stay in place while the module is bound.
  platform::host::HostFunctionTables tables_;
  std::vector<platform::host::MessageBoxRequest> shown_;
  // Taken from the front, one per box; a test queues them in the order the boxes will appear.
  std::deque<std::int32_t> answers_;
  // Owns the delegate that was installed before the test, until TearDown puts it back.
  std::unique_ptr<tarnwick::RequestDelegate> previousDelegate_;
  std::unique_ptr<tarnwick::DocumentDelegate> previousDocumentDelegate_;
};

// Installs a scripted backend for one test and restores the previous one.
#pragma once

#include <memory>

#include "platform/dialogs/dialog_backend.h"
#include "platform/dialogs/scripted_backend.h"

namespace dialogs_test {

// Scopes may be nested but must end in reverse order, because each one puts back the backend it
// found.
class ScriptedBackendScope {
 public:
  ScriptedBackendScope() {
    auto backend = std::make_unique<platform::dialogs::ScriptedDialogBackend>();
    // Ownership moves to the installed slot on the next line; this pointer stays usable only while
    // that backend is installed.
    backend_ = backend.get();
    previous_ = platform::dialogs::InstallDialogBackend(std::move(backend));
  }
  ~ScriptedBackendScope() { platform::dialogs::InstallDialogBackend(std::move(previous_)); }
  // Two copies would both try to restore the previous backend.
  ScriptedBackendScope(const ScriptedBackendScope&) = delete;
  ScriptedBackendScope& operator=(const ScriptedBackendScope&) = delete;

  platform::dialogs::ScriptedDialogBackend& operator*() { return *backend_; }
  platform::dialogs::ScriptedDialogBackend* operator->() { return backend_; }

 private:
  platform::dialogs::ScriptedDialogBackend* backend_;
  std::unique_ptr<platform::dialogs::DialogBackend> previous_;
};

}  // namespace dialogs_test

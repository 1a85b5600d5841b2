// The module's application object: the per-process state that the host's
// callbacks work on.
#pragma once

#include <memory>

#include "platform/dialogs/application.h"
#include "sdk/host_api.h"
#include "sdk/host_records.h"

namespace tarnwick {

class CMessageView;
class COpenAndSaveMenuMgr;

class CTarnwickApp : public platform::dialogs::Application {
 public:
  CTarnwickApp();
  ~CTarnwickApp() override;
  CTarnwickApp(const CTarnwickApp&) = delete;
  CTarnwickApp& operator=(const CTarnwickApp&) = delete;

  std::unique_ptr<CMessageView> messageView;
  std::unique_ptr<host::AppEventRecord> appEventRecord;
  std::unique_ptr<host::MessageFilterRecord> messageFilterRecord;
  host::LanguageHandle languageHandle = nullptr;
  std::unique_ptr<host::DocEventRecord> docEventRecord;
  host::MenuHandle sharePointMenu = nullptr;
  std::shared_ptr<COpenAndSaveMenuMgr> openMenuManager;
  std::shared_ptr<COpenAndSaveMenuMgr> saveMenuManager;
};

// The process's application object, created on first use.
CTarnwickApp& TheApp();

}  // namespace tarnwick

/*
 * Builds and destroys the application object where the types its smart pointers own are complete.
 */
#include "plugin/shell/tarnwick_app.h"

#include "plugin/shell/message_view.h"
#include "plugin/shell/open_and_save_menu.h"

namespace tarnwick {

CTarnwickApp::CTarnwickApp() = default;
CTarnwickApp::~CTarnwickApp() = default;

CTarnwickApp& TheApp() {
  static CTarnwickApp app;
  return app;
}

}  // namespace tarnwick

// The hidden message window: a downloaded file is opened by a posted
// message, after the handler that finished the download has returned.
#pragma once

#include <cstdint>

#include "platform/dialogs/window.h"

namespace tarnwick {

class CSPDocInfo;

inline constexpr std::uint32_t kOpenLocalCopyMessage = platform::dialogs::kUserMessageBase + 106;  // 1130

class CMessageView final : public platform::dialogs::Window {
 public:
  // Creates the window as a hidden child of the host's main window.
  bool CreateView();
  // Posts message 1130 for `session`.
  bool PostOpenLocalCopy(CSPDocInfo* session);

  void HandleMessage(const platform::dialogs::WindowMessage& message) override;
};

// Creates the application's message window when missing; true when it exists.
bool EnsureMessageWindow();

// The handler of message 1130. A session that left the list meanwhile is
// not touched.
void OnOpenLocalCopy(CSPDocInfo* session);

}  // namespace tarnwick

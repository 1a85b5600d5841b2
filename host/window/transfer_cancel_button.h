// The progress view's Cancel button: it cancels the running transfer as a
// first Ctrl-C does (the request layer's RequestCancellation). A transfer
// keeps the UI thread inside the request layer's waits, so the windows are
// only drawn, and the button only pressed, from the layer's wait hook;
// there a person's input reaches this button and nothing else, so that no
// other command starts inside the transfer.
#pragma once

#include <QPushButton>

namespace varnex::window {

class TransferCancelButton final : public QPushButton {
 public:
  explicit TransferCancelButton(QWidget* parent);
  ~TransferCancelButton() override;

  // Makes KeepAlive the request layer's wait hook.
  void InstallWaitHook();

 private:
  // Handles the windows' pending events, a person's input only for this
  // button.
  void KeepAlive();
};

}  // namespace varnex::window

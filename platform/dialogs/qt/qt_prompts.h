// The message box and the credential prompt as windows, each shown for as
// long as the object lives. A person's answer becomes the transcript's
// answer lines; the answer lines of a script are shown on the window.
#pragma once

#include <QImage>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/dialogs/dialog_view.h"
#include "platform/dialogs/qt/qt_window_input.h"

class QMessageBox;
class QLineEdit;
class QDialog;

namespace platform::dialogs::qt {

class QtMessageBox {
 public:
  QtMessageBox(const MessageBoxView& box, QWidget* parent, WindowInput& input);
  ~QtMessageBox();
  QtMessageBox(const QtMessageBox&) = delete;
  QtMessageBox& operator=(const QtMessageBox&) = delete;
  QImage Grab() const;
  // Its widgets and how their texts fit, as JSON (qt_text_fit.h).
  std::string NotesJson() const;

 private:
  WindowInput& input_;
  std::unique_ptr<QMessageBox> box_;
  bool answering_ = false;  // a script's answer is being shown
};

class QtCredentialWindow {
 public:
  QtCredentialWindow(const CredentialPromptView& prompt, QWidget* parent, WindowInput& input);
  ~QtCredentialWindow();
  QtCredentialWindow(const QtCredentialWindow&) = delete;
  QtCredentialWindow& operator=(const QtCredentialWindow&) = delete;
  QImage Grab() const;
  std::string NotesJson() const;

 private:
  void Submit();

  WindowInput& input_;
  std::unique_ptr<QDialog> window_;
  QLineEdit* user_ = nullptr;
  QLineEdit* password_ = nullptr;
};

}  // namespace platform::dialogs::qt

#include "platform/dialogs/qt/qt_prompts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dialogs/qt/qt_control.h"
#include "platform/dialogs/qt/qt_dialog_window.h"
#include "platform/dialogs/qt/qt_text_fit.h"
#include "platform/dialogs/text_convert.h"

namespace platform::dialogs::qt {
namespace {

// The mask isolates the icon bits, so the button bits of the same style value do not affect the
// switch.
QMessageBox::Icon IconOf(std::uint32_t style) {
  switch (style & kMessageBoxIconMask) {
    case kMessageBoxIconError:
      return QMessageBox::Critical;
    case kMessageBoxIconQuestion:
      return QMessageBox::Question;
    case kMessageBoxIconWarning:
      return QMessageBox::Warning;
    case kMessageBoxIconInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// Pairs a Qt button with its answer word. The same word is injected on a click and matched against
// incoming lines.
struct BoxButton {
  QMessageBox::StandardButton button;
  const char* word;
};

// Order matters: the constructor makes the last entry the Esc button. A button set not listed here
// gets a single OK.
std::vector<BoxButton> ButtonsOf(std::uint32_t style) {
  switch (style & kMessageBoxButtonMask) {
    case kMessageBoxOkCancel:
      return {{QMessageBox::Ok, "ok"}, {QMessageBox::Cancel, "cancel"}};
    case kMessageBoxYesNoCancel:
      return {{QMessageBox::Yes, "yes"}, {QMessageBox::No, "no"}, {QMessageBox::Cancel, "cancel"}};
    case kMessageBoxYesNo:
      return {{QMessageBox::Yes, "yes"}, {QMessageBox::No, "no"}};
    default:
      return {{QMessageBox::Ok, "ok"}};
  }
}

// Strips spaces and tabs only. For a space, a tab, "yes" and a space, first is 2 and the last kept
// index 4, so 4 - 2 + 1 = 3 characters remain. Blank text returns early because substr throws when
// started at npos.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void Wipe(QLineEdit& edit) {
  edit.setText(QString(edit.text().size(), QChar(u' ')));
  edit.clear();
}

}  // namespace

QtMessageBox::QtMessageBox(const MessageBoxView& box, QWidget* parent, WindowInput& input)
    : input_(input), box_(std::make_unique<QMessageBox>(parent)) {
  box_->setObjectName(QStringLiteral("message-box"));
  box_->setFont(DialogFont());
  box_->setIcon(IconOf(box.style));
  box_->setWindowTitle(TitleQString(box.caption));
  box_->setText(WidgetText(box.text));
  box_->setWindowModality(Qt::ApplicationModal);
  const std::vector<BoxButton> buttons = ButtonsOf(box.style);
  for (const BoxButton& each : buttons) {
    QAbstractButton* button = box_->addButton(each.button);
    const std::string word = each.word;
    QObject::connect(button, &QAbstractButton::clicked, [this, word] {
      if (!answering_) input_.Inject(word);
    });
  }
  box_->setEscapeButton(box_->button(buttons.back().button));
  input_.SetSourceLineObserver([this, buttons](const std::string& line) {
    const std::string word = Trimmed(line);
    for (const BoxButton& each : buttons) {
      if (word != each.word) continue;
      answering_ = true;
      box_->button(each.button)->click();
      answering_ = false;
    }
  });
  box_->show();
}

QtMessageBox::~QtMessageBox() {
  input_.SetSourceLineObserver(nullptr);
  box_->hide();
}

QImage QtMessageBox::Grab() const { return box_->grab().toImage(); }

std::string QtMessageBox::NotesJson() const { return WindowNotesJson(*box_); }

QtCredentialWindow::QtCredentialWindow(const CredentialPromptView& prompt, QWidget* parent,
                                       WindowInput& input)
    : input_(input), window_(std::make_unique<QDialog>(parent)) {
  window_->setObjectName(QStringLiteral("credentials"));
  window_->setFont(DialogFont());
  window_->setWindowTitle(TitleQString(Utf16FromUtf8(prompt.target)));
  window_->setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(window_.get());
  layout->addWidget(new QLabel(ToQString(prompt.message)));
  if (!prompt.errorText.empty()) {
    auto* error = new QLabel(ToQString(prompt.errorText));
    error->setStyleSheet(QStringLiteral("color: #b00020"));
    layout->addWidget(error);
  }
  auto* form = new QFormLayout;
  user_ = new QLineEdit(ToQString(prompt.userName));
  password_ = new QLineEdit;
  password_->setEchoMode(QLineEdit::Password);
  user_->setObjectName(QStringLiteral("credential-user"));
  password_->setObjectName(QStringLiteral("credential-password"));
  if (prompt.passwordPrefilled) password_->setPlaceholderText(QStringLiteral("(saved)"));
  form->addRow(QStringLiteral("&User name:"), user_);
  form->addRow(QStringLiteral("&Password:"), password_);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, [this] { Submit(); });
  QObject::connect(buttons, &QDialogButtonBox::rejected, [this] { input_.Inject("cancel"); });
  // A script's answer lines fill the fields as a person would.
  input_.SetSourceLineObserver([this](const std::string& line) {
    const std::string text = Trimmed(line);
    if (text.rfind("user ", 0) == 0) user_->setText(QString::fromStdString(Trimmed(text.substr(5))));
    if (line.find("password ") != std::string::npos) {
      password_->setText(QString::fromStdString(line.substr(line.find("password ") + 9)));
    }
  });
  window_->show();
  (password_->text().isEmpty() && !user_->text().isEmpty() ? password_ : user_)->setFocus();
}

QtCredentialWindow::~QtCredentialWindow() {
  // The fields are still alive here, as window_ is released only after this body ends.
  input_.SetSourceLineObserver(nullptr);
  Wipe(*password_);
  window_->hide();
}

// Sends the fields as separate lines with "ok" last, after the values it confirms. The user line
// is sent even when the name is empty.
void QtCredentialWindow::Submit() {
  input_.Inject("user " + user_->text().toStdString());
  // An empty field sends no password line: a saved one is kept, as "ok" alone does.
  if (!password_->text().isEmpty()) input_.Inject("password " + password_->text().toStdString());
  input_.Inject("ok");
}

QImage QtCredentialWindow::Grab() const { return window_->grab().toImage(); }

std::string QtCredentialWindow::NotesJson() const { return WindowNotesJson(*window_); }

}  // namespace platform::dialogs::qt

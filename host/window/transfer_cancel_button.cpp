#include "host/window/transfer_cancel_button.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/http/request_cancellation.h"

namespace varnex::window {
namespace {

bool IsPersonsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      return true;
    default:
      return false;
  }
}

// Drops a person's input to every widget but `allowed`; the windows that
// hand events on to their widgets are let through.
class OnlyThisWidget final : public QObject {
 public:
  explicit OnlyThisWidget(QWidget* allowed) : allowed_(allowed) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!IsPersonsInput(event->type()) || !watched->isWidgetType()) return false;
    return watched != allowed_;
  }

 private:
  QWidget* allowed_;
};

}  // namespace

TransferCancelButton::TransferCancelButton(QWidget* parent) : QPushButton(QStringLiteral("Cancel"), parent) {
  setObjectName(QStringLiteral("transfer-cancel"));
  setToolTip(QStringLiteral("Cancel the transfer (Ctrl-C in the console)"));
  hide();
  // Also between two requests of one operation: the next one stops at once.
  connect(this, &QPushButton::clicked, this, [] { platform::http::RequestCancellation::Request(); });
}

TransferCancelButton::~TransferCancelButton() { platform::http::SetTransferWaitHook({}); }

void TransferCancelButton::InstallWaitHook() {
  platform::http::SetTransferWaitHook([this] { KeepAlive(); });
}

void TransferCancelButton::KeepAlive() {
  OnlyThisWidget filter(this);
  QCoreApplication::instance()->installEventFilter(&filter);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::instance()->removeEventFilter(&filter);
}

}  // namespace varnex::window

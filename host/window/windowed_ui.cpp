/*
 * Joins the host to its Qt windows through callbacks. InstallDialogBackend has to run before
 * ShowMainWindow, which uses backend_ without a null check. After that, a choice made in the
 * window enters the same input as the console's lines, while document events, progress and the
 * pump hook come back as calls that redraw the window. Those callbacks hold this object's address,
 * so it must stay alive as long as they can be called.
 */
#include "host/window/windowed_ui.h"

#include <unistd.h>

#include <QApplication>
#include <fstream>
#include <iostream>

#include "host/console_presenters.h"
#include "host/message_pump_hook.h"
#include "host/window/main_window.h"
#include "host/window/observed_document_events.h"
#include "platform/dialogs/dialog_backend.h"
#include "platform/dialogs/qt/qt_dialog_backend.h"
#include "platform/host/text_convert.h"

namespace varnex::window {
WindowedUi::WindowedUi(const HostOptions& options) {
  // An unreadable script returns before Qt starts, leaving application_, input_ and screenshots_
  // null.
  if (!options.script.empty()) {
    auto script = std::make_unique<std::ifstream>(options.script);
    if (!*script) {
      error_ = "cannot read " + options.script;
      return;
    }
    // QApplication keeps references to argc_ and argv_, so both are members declared ahead of it
    // and outlive it.
    application_ = std::make_unique<QApplication>(argc_, argv_);
    input_ = std::make_unique<platform::dialogs::qt::WindowInput>(std::move(script));
  } else {
    application_ = std::make_unique<QApplication>(argc_, argv_);
    input_ = std::make_unique<platform::dialogs::qt::WindowInput>(std::cin);
  }
  QApplication::setApplicationName(QStringLiteral("varnex"));
  screenshots_ = std::make_unique<platform::dialogs::qt::Screenshots>(options.screenshots);
}

WindowedUi::~WindowedUi() {
  // The hook uses window_ and backend_, so it is cleared before either goes. Both may be null
  // here, after a failed constructor for instance.
  SetAfterPumpHook(nullptr);
  if (backend_ != nullptr) {
    backend_->DropPages();
    backend_->SetPageHost(nullptr);
  }
  window_.reset();
  // The dialog layer's backend draws with this application: it goes first.
  if (backend_ != nullptr) platform::dialogs::InstallDialogBackend(nullptr);
  // Released only after the backend, which was constructed with a reference to it.
  input_.reset();
}

void WindowedUi::InstallDialogBackend(platform::dialogs::Console& console) {
  console.Configure(&input_->stream(), &std::cout, isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0,
                    &std::cerr);
  auto backend = std::make_unique<platform::dialogs::qt::QtDialogBackend>(console, *input_, *screenshots_);
  // The raw pointer is taken before the move hands ownership to the dialog layer.
  backend_ = backend.get();
  platform::dialogs::InstallDialogBackend(std::move(backend));
}

void WindowedUi::ShowMainWindow(platform::host::HostState& state) {
  window_ = std::make_unique<MainWindow>(state, [this](const std::string& line) {
    // A site page taking actions is left first, so the command reaches the host.
    if (backend_->PageActive()) input_->Inject("cancel");
    input_->Inject(line);
  });
  backend_->SetMainWindow(window_.get());
  backend_->SetPageHost(window_.get());
  auto picture = [this](const char* event) {
    if (!screenshots_->enabled()) return;
    // Pending paints are handled before the grab; user input is held back so that no click acts in
    // the middle of an event.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    screenshots_->Write("window-" + std::to_string(screenshots_->Next("window")) + "-" + event,
                        window_->Grab(), window_->StateJson());
  };
  // The file page closed (a document opened, another page): its site page goes.
  auto dropClosedPages = [this, &state] {
    if (!state.ui->ribbon.filePageOpen) backend_->DropPages();
  };
  events_ = std::make_unique<ObservedDocumentEvents>(state.documentEvents,
                                                     [this, picture, dropClosedPages](const char* event) {
                                                       // The mark must precede the Refresh below, which is
                                                       // the one to act on it.
                                                       if (std::string_view(event) == "will-reload")
                                                         window_->MarkReload();
                                                       dropClosedPages();
                                                       window_->Refresh();
                                                       picture(event);
                                                     });
  state.documents = std::make_unique<platform::host::DocumentModel>(*events_);
  // Progress shows in the status line too; the transcript keeps its lines.
  auto previous = state.progressView;
  // The earlier view is captured by value, since this assignment replaces it.
  state.progressView = [this, previous](const platform::host::ProgressBar& bar,
                                        platform::host::ProgressChange change) {
    if (previous) previous(bar, change);
    const bool closed = change == platform::host::ProgressChange::kClosed;
    const std::string text = platform::host::Utf8(bar.text);
    // Tenths become percent, so 7 gives 70; a closed bar gives -1, which hides the progress
    // display.
    window_->ShowProgress(closed ? -1 : ProgressTenths(bar) * 10, QString::fromStdString(text));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  // Catches state changes that raise no document event.
  SetAfterPumpHook([this, dropClosedPages] {
    dropClosedPages();
    window_->Refresh();
  });
  window_->KeepAliveDuringTransfers();
  window_->show();
}

}  // namespace varnex::window

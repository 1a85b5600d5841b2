/*
 * Shows the host's state as a window: command bars, a tab for each document, the active PDF or a
 * file page in its place, and a status bar. Refresh copies the host's model into the widgets, so
 * it has to run after the model changes. What a person does goes the other way: a tab click or the
 * close button becomes a command line for the sink, and the host acts on it. StateJson describes
 * what the widgets currently show as text.
 */
#include "host/window/main_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "host/window/document_status.h"
#include "host/window/pdf_view.h"
#include "host/window/site_page_drawing.h"
#include "host/window/transfer_cancel_button.h"
#include "platform/dialogs/visible_text.h"
#include "platform/host/text_convert.h"

namespace varnex::window {
namespace {

QString Text(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A server's text shown in the window, control characters replaced.
QString Shown(const std::string& utf8) {
  return Text(platform::dialogs::ShownText(platform::host::Utf16(utf8)));
}

// A window title, its control characters taken out.
QString TitleOf(const QString& caption) {
  // The view borrows the caption's own buffer, so it must not outlive this call.
  const std::u16string_view units(reinterpret_cast<const char16_t*>(caption.utf16()),
                                  static_cast<std::size_t>(caption.size()));
  return Text(platform::dialogs::TitleText(units));
}

}  // namespace

// The command bars get the member `sink_`, since the parameter has been moved from by then. This
// needs `sink_` to be declared before `bars_` in the class.
MainWindow::MainWindow(platform::host::HostState& state, CommandSink sink)
    : state_(state), sink_(std::move(sink)), bars_(*this, sink_) {
  setObjectName(QStringLiteral("main-window"));
  auto* centre = new QWidget(this);
  auto* layout = new QVBoxLayout(centre);
  layout->setContentsMargins(4, 4, 4, 4);
  tabs_ = new QTabBar(centre);
  tabs_->setObjectName(QStringLiteral("document-tabs"));
  tabs_->setExpanding(false);
  pdf_ = new PdfView(centre);
  pageArea_ = new QWidget(centre);
  pageArea_->setObjectName(QStringLiteral("file-page"));
  // No layout: a page fills the area at its top left and is sized to it.
  sitePages_ = new SitePageDrawing(*pageArea_, state_);
  pageArea_->hide();
  layout->addWidget(tabs_);
  layout->addWidget(pdf_, 1);
  layout->addWidget(pageArea_, 1);
  setCentralWidget(centre);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("document-status"));
  progress_ = new QProgressBar(this);
  progress_->setMaximumWidth(220);
  progress_->hide();
  statusBar()->addWidget(status_, 1);
  statusBar()->addPermanentWidget(progress_);
  cancel_ = new TransferCancelButton(this);
  statusBar()->addPermanentWidget(cancel_);
  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    // Refresh changes the tabs too, and without the flag it would send commands of its own. An
    // index of -1 means no tab is left. Commands count from 1, so the first tab sends "activate
    // 1".
    if (!updatingTabs_ && index >= 0) sink_("activate " + std::to_string(index + 1));
  });
  resize(1000, 760);
  // Comes last because it fills the widgets created above.
  Refresh();
}

MainWindow::~MainWindow() = default;

void MainWindow::Refresh() {
  bars_.Refresh(*state_.ui, state_.usesRibbon);
  const auto& documents = state_.documents->documents();
  const platform::host::Document* active = state_.documents->active();
  // Adding, removing or selecting tabs below can emit currentChanged; the flag keeps that from
  // being taken for a person's click.
  updatingTabs_ = true;
  while (tabs_->count() > static_cast<int>(documents.size())) tabs_->removeTab(tabs_->count() - 1);
  for (std::size_t i = 0; i < documents.size(); ++i) {
    const auto& document = *documents[i];
    const QString label = Shown(document.path.filename().string()) + (document.modified ? " *" : "");
    // Existing tabs are reused by position and only relabelled, so a tab is added just when there
    // are more documents than tabs.
    if (static_cast<int>(i) >= tabs_->count()) tabs_->addTab(label);
    tabs_->setTabText(static_cast<int>(i), label);
    tabs_->setTabToolTip(static_cast<int>(i), Shown(document.path.string()));
    if (&document == active) tabs_->setCurrentIndex(static_cast<int>(i));
  }
  updatingTabs_ = false;
  // A reload gives a new document for the same file: read it again.
  pdf_->ShowFile(active != nullptr ? active->path : std::filesystem::path(), rereadNext_ || active != shown_);
  // Remembered so that the next refresh can tell by address whether the active document is another
  // one.
  shown_ = active;
  // A forced reread holds for one refresh only.
  rereadNext_ = false;

  QString caption = Text(state_.caption);
  if (active != nullptr) {
    // A document may have no PDF loaded or a PDF without a title; the file name stands in for
    // both.
    const std::u16string title = active->pdf ? active->pdf->Title() : std::u16string();
    const QString name =
        title.empty() ? QString::fromStdString(active->path.filename().string()) : Text(title);
    caption = name + (active->modified ? " *" : "") + " - " + caption;
    status_->setText(Shown(StatusLine(StatusOf(state_, *active))));
  } else {
    status_->setText(QStringLiteral("No document open"));
  }
  // Cleaned as a whole, because the PDF's title and the file name come from outside the host.
  setWindowTitle(TitleOf(caption));
  if (pageArea_->isVisible()) sitePages_->Fit();
}

namespace {

// Quotes text for JSON byte by byte. Control characters become spaces, so a tab or line break
// cannot be recovered from the output.
std::string JsonText(const QString& text) {
  std::string quoted = "\"";
  for (char c : text.toStdString()) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      // The unsigned comparison below matters for text beyond ASCII: where char is signed, its
      // UTF-8 bytes would be negative and turn into spaces.
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      quoted += ' ';
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// Pixels of `image` that are not (nearly) white.
long long InkPixels(const QImage& image) {
  long long ink = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor colour = image.pixelColor(x, y);
      // One darker channel is enough, so pure yellow (255, 255, 0) counts as ink. An empty image
      // has no pixels and gives 0.
      if (colour.red() < 224 || colour.green() < 224 || colour.blue() < 224) ++ink;
    }
  }
  return ink;
}

}  // namespace

std::string MainWindow::StateJson() const {
  std::string commands;
  for (const CommandPlace& place : bars_.Places()) {
    const QRect& r = place.rect;
    // The comma goes before each entry but the first, which keeps the array valid when there are
    // no commands.
    commands += std::string(commands.empty() ? "" : ",") +
                "\n  {\"line\": " + JsonText(QString::fromStdString(place.line)) + ", \"kind\": \"" +
                place.kind + "\"" +
                (place.menu.empty() ? "" : ", \"menu\": " + JsonText(QString::fromStdString(place.menu))) +
                ", \"rect\": [" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " +
                std::to_string(r.width()) + ", " + std::to_string(r.height()) +
                "], \"enabled\": " + (place.enabled ? "true" : "false") +
                ", \"visible\": " + (place.visible ? "true" : "false") + "}";
  }
  std::string tabs;
  for (int i = 0; i < tabs_->count(); ++i) tabs += (i ? ", " : "") + JsonText(tabs_->tabText(i));
  const QImage& page = pdf_->rendered();
  // "active" counts from 0 and is -1 without tabs, whereas "page" is shifted to count from 1.
  return "{\"caption\": " + JsonText(windowTitle()) + ", \"tabs\": [" + tabs +
         "], \"active\": " + std::to_string(tabs_->currentIndex()) +
         ", \"status\": " + JsonText(status_->text()) + ", \"page\": " + std::to_string(pdf_->page() + 1) +
         ", \"pages\": " + std::to_string(pdf_->pageCount()) + ", \"rendered\": [" +
         std::to_string(page.width()) + ", " + std::to_string(page.height()) +
         "], \"ink\": " + std::to_string(InkPixels(page)) +
         ", \"filePage\": " + (pageArea_->isVisible() ? "true" : "false") + ", \"commands\": [" + commands +
         "\n]}\n";
}

void MainWindow::ShowPageArea(bool shown) {
  // The file pages live under the ribbon's File tab.
  if (shown && !pageArea_->isVisible() && bars_.ribbon() != nullptr) bars_.ribbon()->setCurrentIndex(0);
  // The file page and the documents share one space, so showing one hides the other.
  pageArea_->setVisible(shown);
  tabs_->setVisible(!shown);
  pdf_->setVisible(!shown);
  // Once the page is in place and drawn from the view it was shown with.
  if (shown) QTimer::singleShot(0, sitePages_, [this] { sitePages_->Fit(); });
}

void MainWindow::ShowProgress(int percent, const QString& text) {
  // A negative percentage means the transfer is over: the bar and its cancel button go together.
  if (percent < 0) {
    progress_->hide();
    cancel_->hide();
    return;
  }
  progress_->setValue(percent);
  // Qt replaces %p with the percentage, so the text "Sending" at 40 reads "Sending 40%".
  progress_->setFormat(text.isEmpty() ? QStringLiteral("%p%") : text + QStringLiteral(" %p%"));
  progress_->show();
  cancel_->show();
}

void MainWindow::KeepAliveDuringTransfers() { cancel_->InstallWaitHook(); }

void MainWindow::closeEvent(QCloseEvent* event) {
  // The host ends the run; it closes the window when it is done.
  event->ignore();
  // Closing the window thus takes the same path as a typed quit.
  sink_("quit");
}

}  // namespace varnex::window

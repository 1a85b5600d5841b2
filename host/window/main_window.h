// varnex's main window: the command bars, the open documents as tabs, the
// active document's pages, and a status line with the document's server,
// check-out state and pending changes, and the progress of a transfer.
// It shows the host's state; what a person chooses in it goes to the host
// as a command line.
#pragma once

#include <QImage>
#include <QMainWindow>

#include "host/window/command_bars.h"
#include "platform/dialogs/qt/qt_dialog_backend.h"
#include "platform/host/host_state.h"

class QLabel;
class QProgressBar;
class QTabBar;

namespace varnex::window {

class PdfView;
class SitePageDrawing;
class TransferCancelButton;

class MainWindow final : public QMainWindow, public platform::dialogs::qt::PageHost {
 public:
  MainWindow(platform::host::HostState& state, CommandSink sink);
  ~MainWindow() override;

  // Shows the host's state again: bars, tabs, page, caption, status.
  void Refresh();

  // The next Refresh reads the active document's file again (a reload).
  void MarkReload() { rereadNext_ = true; }

  // A transfer's progress in the status line with its Cancel button
  // (`percent` < 0 hides both).
  void ShowProgress(int percent, const QString& text);
  // The request layer's waits keep this window alive, and its Cancel
  // button pressable, from now on.
  void KeepAliveDuringTransfers();

  // The file page's site pages are drawn in place of the document.
  QWidget* PageArea() override { return pageArea_; }
  void ShowPageArea(bool shown) override;

  PdfView& pdfView() const { return *pdf_; }
  // What the window shows, as JSON beside its pictures: caption, tabs,
  // status line, page and how much of the rendered page is not white.
  std::string StateJson() const;
  QImage Grab() { return grab().toImage(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  platform::host::HostState& state_;
  CommandSink sink_;
  CommandBars bars_;
  QTabBar* tabs_;
  PdfView* pdf_;
  QWidget* pageArea_;
  SitePageDrawing* sitePages_;  // a child of pageArea_
  QLabel* status_;
  QProgressBar* progress_;
  TransferCancelButton* cancel_;
  const platform::host::Document* shown_ = nullptr;
  bool updatingTabs_ = false;
  bool rereadNext_ = false;
};

}  // namespace varnex::window

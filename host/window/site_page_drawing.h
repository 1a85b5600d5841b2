// The page a plug-in shows for a site entry of a file page, as the host
// draws it in its window: the page fills the page area and is told each new
// size, so that it lays itself out again; the controls the plug-in handed
// to the host (HostBackstage.CreateControl) are drawn as the host draws
// them: labels in their font, colour and icon, folder lists whose rows are
// a name over its address, a button with its image above its text.
#pragma once

#include <QObject>
#include <QPointer>

#include "platform/host/host_state.h"

class QWidget;

namespace varnex::window {

class SitePageDrawing final : public QObject {
 public:
  // Pages are put into `area` (not owned; this object watches its size);
  // the host's controls are read from `state` at each drawing.
  SitePageDrawing(QWidget& area, platform::host::HostState& state);

  // Sizes the page shown in the area to it, tells the page when that is a
  // new size, draws it again and draws the host's controls on it. Nothing
  // when no page is shown.
  void Fit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> area_;
  platform::host::HostState& state_;
};

}  // namespace varnex::window

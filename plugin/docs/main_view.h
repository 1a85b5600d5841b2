// CMainView: the view inside the host's document frame while a file
// downloads. It draws nothing; it reports the download's end or failure.
#pragma once

#include "plugin/net/http_downloader.h"
#include "sdk/host_api.h"

namespace tarnwick {

// Tells message 1030 with `errorCode` when it is not 0 (and `failureLine`
// under it when that is not empty), otherwise message 1031 with
// `httpStatus` when that is not 0; error icon, main window. A cancel goes
// to the request delegate, as every cancelled request's does.
void ShowDownloadError(std::uint32_t errorCode, std::uint32_t httpStatus,
                       const std::u16string& failureLine = {});

class CMainView final : public DownloadNotifyWindow {
 public:
  // `frame`: the window of the host document frame the view lives in.
  // `frame` may be null when the host made none; the view still reports.
  explicit CMainView(host::WindowHandle frame) : frame_(frame) {}

  bool IsWindow() const override { return open_; }
  void ReportDownloadError(std::uint32_t errorCode, std::uint32_t httpStatus,
                           const std::u16string& failureLine) override;
  // Ends the host frame; the host then calls the session's completion.
  void Finish() override;
  void BringToFront() {}

 private:
  host::WindowHandle frame_;
  bool open_ = true;  // until Finish
};

}  // namespace tarnwick

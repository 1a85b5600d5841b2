#include "plugin/docs/main_view.h"

namespace tarnwick {

void CMainView::ReportDownloadError(std::uint32_t errorCode, std::uint32_t httpStatus,
                                    const std::u16string& failureLine) {
  ShowDownloadError(errorCode, httpStatus, failureLine);
}

void CMainView::Finish() {
  host::WindowHandle frame = frame_;
  // The frame's end runs the completion, which may close this view.
  frame_ = nullptr;
  open_ = false;
  // Without a frame of ours, ending one would end another's.
  if (frame != nullptr) EndDownloadFrame(frame);
}

}  // namespace tarnwick

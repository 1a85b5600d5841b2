#include "plugin/docs/main_view.h"

#include "platform/http/http_layer.h"
#include "platform/system/temp_directory.h"
#include "plugin/net/local_copies.h"
#include "plugin/net/request_delegate.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

// Numbers below the network layer's (12000 and up) are the local file
// system's.
bool IsLocalFileError(std::uint32_t errorCode) { return errorCode != 0 && errorCode < 12000; }

}  // namespace

void ShowDownloadError(std::uint32_t errorCode, std::uint32_t httpStatus, const std::u16string& failureLine) {
  if (errorCode == platform::http::kErrorOperationCancelled) {
    // Told as every cancelled request is: once, as cancelled.
    FailureNotice notice;
    notice.kind = FailureKind::kNetworkError;
    notice.messageId = res::kStrDownloadNetworkError;
    notice.code = errorCode;
    ProcessRequestDelegate().TellFailure(notice);
  } else if (errorCode == platform::system::kErrorUnsafeFolder) {
    // A number would only hide what the user can mend: the folder.
    ShowMessageBox(
        FormatWithText(LoadMessage(res::kStrLocalFolderUnsafe), LocalCopies::Process().UnsafeFolder()), {},
        kMbIconError, nullptr);
  } else if (IsLocalFileError(errorCode)) {
    // The network is fine: the local disk is what failed.
    const std::u16string folder = Utf16FromUtf8(platform::system::UserTempDirectoryPath());
    ShowMessageBox(
        errorCode == platform::system::kErrorDiskFull
            ? FormatWithText(LoadMessage(res::kStrDownloadDiskFull), folder)
            : FormatWithNumber(FormatWithText(LoadMessage(res::kStrDownloadLocalWriteFailed), folder),
                               errorCode),
        {}, kMbIconError, nullptr);
  } else if (errorCode != 0) {
    std::u16string text = FormatWithNumber(LoadMessage(res::kStrDownloadNetworkError), errorCode);
    if (!failureLine.empty()) text += u"\r\n" + failureLine;
    ShowMessageBox(text, {}, kMbIconError, nullptr);
  } else if (httpStatus != 0) {
    std::u16string text = FormatWithNumber(LoadMessage(res::kStrDownloadServerError), httpStatus);
    if (!failureLine.empty()) text += u"\r\n" + failureLine;
    ShowMessageBox(text, {}, kMbIconError, nullptr);
  }
}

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

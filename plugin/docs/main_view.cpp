#include "plugin/docs/main_view.h"

#include "platform/http/http_layer.h"
#include "platform/system/temp_directory.h"
#include "plugin/docs/document_delegate.h"
#include "plugin/net/local_copies.h"
#include "plugin/net/request_delegate.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/message_text.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

// Numbers below the network layer's (12000 and up) are the local file
// system's.
bool IsLocalFileError(std::uint32_t errorCode) { return errorCode != 0 && errorCode < 12000; }

// Message `messageId` with `number`, and `line` under it when there is one.
void TellWithLine(std::uint32_t messageId, std::uint32_t number, const std::u16string& line) {
  DocumentNotice notice{messageId, FormatWithNumber(LoadMessage(messageId), number)};
  if (!line.empty()) notice.text += u"\r\n" + line;
  ProcessDocumentDelegate().Tell(notice);
}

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
    ProcessDocumentDelegate().Tell(
        NoticeWithText(res::kStrLocalFolderUnsafe, LocalCopies::Process().UnsafeFolder()));
  } else if (IsLocalFileError(errorCode)) {
    // The network is fine: the local disk is what failed.
    const std::u16string folder = Utf16FromUtf8(platform::system::UserTempDirectoryPath());
    if (errorCode == platform::system::kErrorDiskFull) {
      ProcessDocumentDelegate().Tell(NoticeWithText(res::kStrDownloadDiskFull, folder));
    } else {
      DocumentNotice notice = NoticeWithText(res::kStrDownloadLocalWriteFailed, folder);
      notice.text = FormatWithNumber(notice.text, errorCode);
      ProcessDocumentDelegate().Tell(notice);
    }
  } else if (errorCode != 0) {
    TellWithLine(res::kStrDownloadNetworkError, errorCode, failureLine);
  } else if (httpStatus != 0) {
    TellWithLine(res::kStrDownloadServerError, httpStatus, failureLine);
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

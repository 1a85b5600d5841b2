// The sessions' side of working without the server: what goes into the
// cache of recent documents at the end, and an open from it.
#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/metadata/metadata.h"
#include "plugin/net/http_downloader.h"
#include "plugin/net/local_copies.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/message_text.h"

namespace tarnwick {

namespace {

OfflineCheckOut OfflineOwner(CheckOutOwner owner) {
  switch (owner) {
    case CheckOutOwner::kMe:
      return OfflineCheckOut::kMe;
    case CheckOutOwner::kAnotherUser:
      return OfflineCheckOut::kAnotherUser;
    default:
      return OfflineCheckOut::kNobody;
  }
}

}  // namespace

void CSPDocInfo::KeepInCache() {
  // Only the server's content as downloaded in this session: never a kept
  // or cached copy, a version looked at, or a copy with edits.
  if (!downloader || downloader->state != kDownloadCompleted || hostDocument == nullptr) return;
  if (!readOnlyVersion.empty() || state_.serverCopy.localCopyUnsaved) return;
  const std::u16string path = downloader->GetLocalPath();
  if (LocalCopies::Process().StateOf(path) != CopyState::kDownloaded) return;
  ClosedDocument closed;
  closed.url = state_.address.requestUrl;
  closed.downloaded = downloadedAt_;
  closed.size = downloader->bytesReceived;
  // After an upload the copy is the server's content again, but the tags
  // of that version are not known here: none rather than the download's.
  if (!state_.serverCopy.savedLength) {
    closed.version = downloadedVersion_;
  } else {
    closed.size = *state_.serverCopy.savedLength;
  }
  closed.checkOut = OfflineOwner(GetCheckOutOwner());
  if (closed.checkOut == OfflineCheckOut::kAnotherUser) closed.checkedOutBy = state_.checkOut.userName;
  if (metadata != nullptr) {
    for (const std::unique_ptr<CMetaData>& column : *metadata)
      closed.columns.emplace_back(column->StaticName, column->value);
  }
  KeepClosedDocument(closed, path);
}

bool CSPDocInfo::TakeCachedCopy() {
  offlineCopy_ = TakeOfflineCopy(state_.address.requestUrl);
  return offlineCopy_.has_value();
}

int CSPDocInfo::OpenCachedCopy() {
  PresetLocalCopy(offlineCopy_->localPath);
  const bool mine = offlineCopy_->checkOut == OfflineCheckOut::kMe;
  if (mine) {
    SetCheckedOut(true);
  } else if (offlineCopy_->checkOut == OfflineCheckOut::kAnotherUser) {
    state_.checkOut.owner = CheckOutOwner::kAnotherUser;
    state_.checkOut.userName = offlineCopy_->checkedOutBy;
  }
  // Nothing to offer until the server answers again.
  state_.checkOut.offerCheckOut = false;
  std::u16string text = FormatWithText(LoadMessage(res::kStrOfflineCopyShown), GetServerText());
  text = FormatWithText(text, LocalDateText(offlineCopy_->downloaded));
  if (!mine) text += u"\r\n" + LoadMessage(res::kStrOfflineCopyReadOnly);
  ProcessDocumentDelegate().Tell(DocumentNotice{res::kStrOfflineCopyShown, text, NoticeIcon::kInformation});
  OpenLocalCopy();
  return downloader->state;
}

void CSPDocInfo::DropCachedCopy() {
  if (!offlineCopy_) return;
  LocalCopies::Process().Discard(offlineCopy_->localPath);
  offlineCopy_.reset();
}

bool CSPDocInfo::RefuseOfflineSave() const {
  if (!offlineCopy_ || IsCheckedOut()) return false;
  ProcessDocumentDelegate().Tell(
      NoticeWithText(res::kStrOfflineSaveRefused, GetLeafName(), NoticeIcon::kWarning));
  return true;
}

}  // namespace tarnwick

// Uploads of a session's local copy: the whole-PDF check before, and the
// question when someone else changed the server's copy meanwhile.
#include "plugin/docs/save_operations.h"

#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/progress_calculators.h"
#include "plugin/docs/server_copy_probe.h"
#include "plugin/docs/webdav_session.h"
#include "plugin/net/http_uploader.h"
#include "plugin/net/local_copies.h"
#include "plugin/net/request_failure.h"
#include "plugin/net/whole_pdf_check.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/busy_cursor.h"
#include "plugin/util/message_text.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {

bool SaveOperations::LocalCopyIsWhole(const std::u16string& path) const {
  const std::optional<std::uint64_t> expected =
      path == session_.GetLocalPath() ? session_.State().serverCopy.savedLength : std::nullopt;
  std::uint32_t reason = 0;
  switch (CheckWholePdf(Utf8FromUtf16(path), expected)) {
    case LocalPdfFault::kNone:
      return true;
    case LocalPdfFault::kUnreadable:
      reason = res::kStrLocalCopyUnreadable;
      break;
    case LocalPdfFault::kLengthChanged:
      reason = res::kStrLocalCopyLengthChanged;
      break;
    case LocalPdfFault::kEmpty:
      reason = res::kStrLocalCopyEmpty;
      break;
    case LocalPdfFault::kNoHeader:
      reason = res::kStrLocalCopyNoHeader;
      break;
    case LocalPdfFault::kNoEnd:
      reason = res::kStrLocalCopyNoEnd;
      break;
  }
  DocumentNotice notice = NoticeWithText(res::kStrLocalCopyNotWhole, session_.GetLeafName());
  notice.text = FormatWithText(notice.text, LoadMessage(reason));
  ProcessDocumentDelegate().Tell(notice);
  return false;
}

void SaveOperations::NoteUploadOutcome() {
  LocalCopies::Process().SetCopyState(session_.GetLocalPath(), session_.State().serverCopy.localCopyUnsaved
                                                                   ? CopyState::kEdited
                                                                   : CopyState::kDownloaded);
}

bool SaveOperations::UploadChanges() {
  const bool result = UploadLocalCopy();
  NoteUploadOutcome();
  return result;
}

bool SaveOperations::UploadLocalCopy() {
  CDocWebServices& engine = session_.GetWebServices();
  SessionState& state = session_.State();
  ServerCopyState& serverCopy = state.serverCopy;
  const std::u16string serverPath = state.address.ServerPathOfFile();
  std::u16string ifMatch;
  // A write that failed or was cut short never reaches the server.
  if (!LocalCopyIsWhole(session_.GetLocalPath())) {
    serverCopy.localCopyUnsaved = true;
    return false;
  }
  if (!WebDavLock(engine, state).KeepAlive()) {
    serverCopy.localCopyUnsaved = true;
    return false;
  }
  try {
    ServerCopyProbe probe(engine, state);
    const std::uint64_t size = probe.QueryServerFileSize(true);
    // A change of the same size only shows in the version tags.
    // The server's version now: the one the user may agree to replace.
    const FileVersionTags current = engine.answerVersion();
    if (probe.ContentChanged(size, current)) {
      std::u16string mine;
      switch (AskAboutServerChange(mine)) {
        case ServerChangeAnswer::kOverwrite:
          break;
        case ServerChangeAnswer::kDontSave:
          serverCopy.localCopyUnsaved = true;
          serverCopy.uploadDeclined = true;
          return false;
        case ServerChangeAnswer::kKeepBoth:
          return KeepBothVersions(mine);
      }
    }
    // The version that may be replaced: the one the copy is based on, or
    // the one the user just agreed to overwrite.
    ifMatch = StrongFormOf(current.etag);
    // The road's second probe of the file, right before the upload.
    probe.QueryServerFileSize(true);
  } catch (const RequestFailure&) {
    engine.ReportFailure(res::kStrUploadNetworkError, res::kStrUploadServerError, false, nullptr);
    serverCopy.localCopyUnsaved = true;
    return false;
  }
  bool changedMeanwhile = false;
  bool result = false;
  {
    BusyCursor busy;
    result = PutFile(serverPath, session_.GetLocalPath(), ifMatch, &changedMeanwhile);
  }
  // Someone saved between the check and the upload.
  std::u16string mine;
  if (changedMeanwhile) {
    switch (AskAboutServerChange(mine)) {
      case ServerChangeAnswer::kOverwrite: {
        BusyCursor busy;
        result = PutFile(serverPath, session_.GetLocalPath());
        break;
      }
      case ServerChangeAnswer::kDontSave:
        serverCopy.uploadDeclined = true;
        break;
      case ServerChangeAnswer::kKeepBoth:
        return KeepBothVersions(mine);
    }
  }
  serverCopy.localCopyUnsaved = !result;
  return result;
}

bool SaveOperations::PutFile(const std::u16string& serverPath, const std::u16string& localPath,
                             const std::u16string& ifMatch, bool* changedMeanwhile, bool onlyIfAbsent) {
  if (!LocalCopyIsWhole(localPath)) return false;
  CDocWebServices& engine = session_.GetWebServices();
  SessionState& state = session_.State();
  try {
    auto uploader = std::make_shared<CHttpUploader>(serverPath, localPath, &engine, ProgressBarObserver());
    uploader->ifMatch = ifMatch;
    uploader->extraHeaders = WebDavLock(engine, state).Condition();
    uploader->onlyIfAbsent = onlyIfAbsent;
    const std::uint64_t uploaded = uploader->Upload();
    if (changedMeanwhile != nullptr) *changedMeanwhile = uploader->refusedAsChanged;
    if (uploaded == 0) return false;
    state.serverCopy.size = uploaded;
    // What the server holds now, for telling a later change of the item
    // alone from one of the content.
    if (serverPath == state.address.ServerPathOfFile() && localPath == session_.GetLocalPath())
      state.serverCopy.content = uploader->sentDigest();
    // What the server now holds is the local copy; without tags in the
    // answer, the next look at the file (made while still checked out)
    // tells them.
    engine.SetFileVersion(engine.answerVersion(), engine.answerVersion().Empty());
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace tarnwick

// The versions of a document: listing them, restoring one, and bringing
// the open local copy up to the version the server now holds.
#include "plugin/docs/version_history.h"

#include "platform/system/temp_directory.h"
#include "plugin/docs/checkout_checkin.h"
#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/document_delegate.h"
#include "plugin/docs/main_view.h"
#include "plugin/docs/progress_calculators.h"
#include "plugin/docs/server_discovery.h"
#include "plugin/docs/soap_call.h"
#include "plugin/net/http_downloader.h"
#include "plugin/net/soap_readers.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/message_text.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

// CopyContents moves the file through one buffer of this size, so its memory use does not grow
// with the document.
constexpr std::size_t kCopyBlock = 64 * 1024;

// The bytes of `from` replace those of `to`; 0 or the error.
std::uint32_t CopyContents(const std::u16string& from, const std::u16string& to) {
  std::uint32_t error = 0;
  auto source = platform::system::InputFile::Open(Utf8FromUtf16(from), error);
  if (!source) return error;
  // The source is opened before the target, so a source that cannot be opened returns its error
  // while the target is still untouched.
  auto target = platform::system::OutputFile::Create(Utf8FromUtf16(to), error);
  if (!target) return error;
  std::vector<std::uint8_t> block(kCopyBlock);
  for (;;) {
    std::size_t got = 0;
    if (!source->Read(block.data(), block.size(), got)) return source->error();
    // A successful read of zero bytes is the end of the file; a failed read has already returned
    // above.
    if (got == 0) break;
    if (!target->Write(block.data(), got)) return target->error();
  }
  // Closing can fail too, so 0 is returned only after it has succeeded.
  return target->Close() ? 0 : target->error();
}

}  // namespace

bool VersionOperations::SendGetVersions() {
  CDocWebServices& engine = session_.GetWebServices();
  // Held by reference: ResolveWebUrl below may fill in the web URL, and both the file name and the
  // service root are then derived from it.
  const DocumentAddress& address = session_.State().address;
  if (!ServerDiscovery(session_).ResolveWebUrl()) return false;
  if (!SendSoapCall(engine, kGetVersions, {{"fileName", address.WebRelativeFilePath()}},
                    address.WebServiceRoot())) {
    ShowRequestFailure(engine, res::kStrVersionsNetworkError, res::kStrVersionsServerError);
    return false;
  }
  return true;
}

bool VersionOperations::LoadVersionList(std::vector<VersionEntry>& versions, bool& keepsVersions) {
  CDocWebServices& engine = session_.GetWebServices();
  if (!SendGetVersions()) return false;
  VersionList list = engine.ReadSoapAnswer(ReadVersionList, false);
  // Checked before anything is handed over, so a failure leaves both of the caller's outputs as
  // they were.
  if (list.unreadable) {
    ShowAnswerFailure(engine, res::kStrVersionsUnknownError);
    return false;
  }
  // Entries go after those already in the vector; a caller that reuses one must clear it first or
  // it will hold both lists.
  versions.insert(versions.end(), std::make_move_iterator(list.versions.begin()),
                  std::make_move_iterator(list.versions.end()));
  keepsVersions = list.keepsVersions;
  return true;
}

bool VersionOperations::GetCurrentVersion(std::u16string& majorOut, std::u16string& minorOut) {
  CDocWebServices& engine = session_.GetWebServices();
  if (!SendGetVersions()) return false;
  const std::optional<CurrentVersion> current = engine.ReadSoapAnswer(ReadVersions);
  if (!current) {
    ShowAnswerFailure(engine, res::kStrVersionsUnknownError);
    return false;
  }
  // An answer without a current version still returns true. A caller that must notice this case
  // should pass in empty strings and test them afterwards.
  if (current->found) {
    majorOut = current->major;
    minorOut = current->minor;
  }
  return true;
}

bool VersionOperations::RestoreVersion(const std::u16string& label) {
  CDocWebServices& engine = session_.GetWebServices();
  const DocumentAddress& address = session_.State().address;
  if (!ServerDiscovery(session_).ResolveWebUrl()) return false;
  // Such a library restores only a file checked out to the user; the
  // check-out stays for the user's check-in.
  bool checkedOutForRestore = false;
  CheckOutOperations checkOut(session_);
  // The library is asked only when the session holds no check-out, so a file already checked out
  // goes straight to the restore and keeps its check-out unmentioned in the final message.
  if (!session_.IsCheckedOut() && checkOut.LibraryRequiresCheckOut()) {
    if (!checkOut.CheckOut()) return false;
    session_.SetCheckedOut(true);
    checkedOutForRestore = true;
  }
  {
    // The block ends the busy cursor before the download and the closing message.
    BusyCursor busy;
    if (!SendSoapCall(engine, kRestoreVersion,
                      {{"fileName", address.WebRelativeFilePath()}, {"fileVersion", label}},
                      address.WebServiceRoot())) {
      ShowRequestFailure(engine, res::kStrRestoreNetworkError, res::kStrRestoreServerError);
      return false;
    }
    // The answer is read just to learn whether it is well formed; the versions it lists are
    // dropped.
    if (engine.ReadSoapAnswer(ReadVersionList, true).unreadable) {
      ShowAnswerFailure(engine, res::kStrRestoreUnknownError);
      return false;
    }
  }
  // The server has already restored the version here, so false from this point means that the
  // local copy was not brought up to date, not that the restore was refused.
  if (!RefreshLocalCopy()) return false;
  DocumentNotice restored = NoticeWithText(res::kStrVersionRestored, label, NoticeIcon::kInformation);
  if (checkedOutForRestore) {
    restored.text += u"\r\n" + LoadMessage(res::kStrRestoreLeftCheckedOut);
    // Closing then offers the check-in.
    session_.State().checkOut.changesPending = true;
  }
  ProcessDocumentDelegate().Tell(restored);
  return true;
}

// Downloads into the downloader's own file, copies that over the session's local copy, records
// what was received and finally reloads the host. RestoreVersion relies on it to show the restored
// content.
bool VersionOperations::RefreshLocalCopy() {
  CDocWebServices& engine = session_.GetWebServices();
  const std::u16string localPath = session_.GetLocalPath();
  if (localPath.empty()) return false;
  // A copy of its own first: a broken download must not spoil the open one.
  CSPHttpDownloaderEx fresh(nullptr, engine, ProgressBarObserver());
  try {
    fresh.Download(session_.GetRequestUrl());
  } catch (const DownloadAborted&) {
    // A local file error takes precedence, and the HTTP status and reason are then blanked so that
    // the server is not blamed. With fileError 5 the call gets 5, 0 and no words; with fileError 0
    // and a 404 answer it gets lastError, 404 and the engine's words.
    ShowDownloadError(fresh.fileError != 0 ? fresh.fileError : engine.lastError(),
                      fresh.fileError != 0 ? 0 : engine.httpStatus(),
                      fresh.fileError != 0 ? std::u16string() : engine.FailureInWords());
    return false;
  }
  if (const std::uint32_t error = CopyContents(fresh.GetLocalPath(), localPath)) {
    ShowDownloadError(error, 0);
    return false;
  }
  // Updated only once the copy has succeeded, so size and digest describe content that the local
  // file now holds too. Both come from the download itself, without another request.
  ServerCopyState& serverCopy = session_.State().serverCopy;
  serverCopy.size = fresh.bytesReceived;
  serverCopy.content = fresh.digest;
  // Comes last because the host reads the file again and must find the finished copy. Without a
  // host document there is nothing to reload, and the refresh still counts as done.
  if (session_.GetHostDocument() != nullptr) host::HostDoc::Reload(session_.GetHostDocument());
  return true;
}

}  // namespace tarnwick

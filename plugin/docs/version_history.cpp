// The versions of a document: listing them, restoring one, and bringing
// the open local copy up to the version the server now holds.
#include "platform/system/temp_directory.h"
#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/document_delegate.h"
#include "plugin/docs/main_view.h"
#include "plugin/docs/progress_calculators.h"
#include "plugin/docs/soap_call.h"
#include "plugin/net/http_downloader.h"
#include "plugin/net/soap_readers.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/message_text.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

constexpr std::size_t kCopyBlock = 64 * 1024;

// The bytes of `from` replace those of `to`; 0 or the error.
std::uint32_t CopyContents(const std::u16string& from, const std::u16string& to) {
  std::uint32_t error = 0;
  auto source = platform::system::InputFile::Open(Utf8FromUtf16(from), error);
  if (!source) return error;
  auto target = platform::system::OutputFile::Create(Utf8FromUtf16(to), error);
  if (!target) return error;
  std::vector<std::uint8_t> block(kCopyBlock);
  for (;;) {
    std::size_t got = 0;
    if (!source->Read(block.data(), block.size(), got)) return source->error();
    if (got == 0) break;
    if (!target->Write(block.data(), got)) return target->error();
  }
  return target->Close() ? 0 : target->error();
}

}  // namespace

int CSPDocInfo::LoadVersionList(std::vector<VersionEntry>& versions, bool& keepsVersions) {
  std::u16string web;
  if (!ResolveWebUrl(web)) return 0;
  if (!SendSoapCall(webServices, kGetVersions, {{"fileName", WebRelativeFilePath()}}, WebServiceRoot())) {
    ShowRequestFailure(webServices, res::kStrVersionsNetworkError, res::kStrVersionsServerError);
    return 0;
  }
  VersionList list = webServices.ReadSoapAnswer(ReadVersionList, false);
  if (list.unreadable) {
    ShowAnswerFailure(webServices, res::kStrVersionsUnknownError);
    return 0;
  }
  versions.insert(versions.end(), std::make_move_iterator(list.versions.begin()),
                  std::make_move_iterator(list.versions.end()));
  keepsVersions = list.keepsVersions;
  return 1;
}

int CSPDocInfo::RestoreFileVersion(const std::u16string& label) {
  std::u16string web;
  if (!ResolveWebUrl(web)) return 0;
  // Such a library restores only a file checked out to the user; the
  // check-out stays for the user's check-in.
  bool checkedOutForRestore = false;
  if (!checkedOut && LibraryRequiresCheckOut()) {
    if (!CheckOutDocument()) return 0;
    SetCheckedOut(true);
    checkedOutForRestore = true;
  }
  {
    BusyCursor busy;
    if (!SendSoapCall(webServices, kRestoreVersion,
                      {{"fileName", WebRelativeFilePath()}, {"fileVersion", label}}, WebServiceRoot())) {
      ShowRequestFailure(webServices, res::kStrRestoreNetworkError, res::kStrRestoreServerError);
      return 0;
    }
    if (webServices.ReadSoapAnswer(ReadVersionList, true).unreadable) {
      ShowAnswerFailure(webServices, res::kStrRestoreUnknownError);
      return 0;
    }
  }
  if (!RefreshLocalCopy()) return 0;
  DocumentNotice restored = NoticeWithText(res::kStrVersionRestored, label, NoticeIcon::kInformation);
  if (checkedOutForRestore) {
    restored.text += u"\r\n" + LoadMessage(res::kStrRestoreLeftCheckedOut);
    // Closing then offers the check-in.
    changesPending = true;
  }
  ProcessDocumentDelegate().Tell(restored);
  return 1;
}

int CSPDocInfo::RefreshLocalCopy() {
  const std::u16string localPath = GetLocalPath();
  if (localPath.empty()) return 0;
  // A copy of its own first: a broken download must not spoil the open one.
  CSPHttpDownloaderEx fresh(nullptr, webServices, ProgressBarObserver());
  try {
    fresh.Download(requestUrl);
  } catch (const DownloadAborted&) {
    ShowDownloadError(fresh.fileError != 0 ? fresh.fileError : webServices.lastError(),
                      fresh.fileError != 0 ? 0 : webServices.httpStatus(),
                      fresh.fileError != 0 ? std::u16string() : webServices.FailureInWords());
    return 0;
  }
  if (const std::uint32_t error = CopyContents(fresh.GetLocalPath(), localPath)) {
    ShowDownloadError(error, 0);
    return 0;
  }
  serverFileSize = fresh.bytesReceived;
  serverContent_ = fresh.digest;
  if (hostDocument != nullptr) host::HostDoc::Reload(hostDocument);
  return 1;
}

}  // namespace tarnwick

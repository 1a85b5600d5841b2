/*
 * Fetches a document through the engine, streams the answer into a new local copy and tells a
 * window how it ended. Download hands this object to the engine as its sink: Begin creates the
 * copy, Write fills it and Finish closes it. Download then calls FinishDownload, which marks the
 * copy's record as downloaded, or FailDownload, which discards the copy. A sink call that fails
 * leaves its reason in fileError and returns false.
 */
#include "plugin/net/http_downloader.h"

#include "platform/system/temp_directory.h"
#include "plugin/net/doc_web_services.h"
#include "plugin/net/file_streams.h"
#include "plugin/net/local_copies.h"
#include "plugin/util/busy_cursor.h"
#include "plugin/util/url_parts.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {

namespace {

constexpr std::uint32_t kErrorInvalidUrl = 12005;

void DeleteIfPresent(const std::u16string& path) {
  if (path.empty()) return;
  const std::string bytes = Utf8FromUtf16(path);
  if (platform::system::PathExists(bytes)) platform::system::RemoveFile(bytes);
}

}  // namespace

void EndDownloadFrame(host::WindowHandle parent) {
  host::FrameToken token = host::HostFrames::Begin();
  host::HostFrames::Finish(token);
  host::HostFrames::Close(token, parent);
}

// --- CHttpDownloader -----------------------------------------------------

CHttpDownloader::~CHttpDownloader() { DeleteIfPresent(localPath); }

// --- CSPHttpDownloaderEx -------------------------------------------------

CSPHttpDownloaderEx::CSPHttpDownloaderEx(DownloadNotifyWindow* window, CDocWebServices& engine,
                                         ProgressObserver& progress)
    : notifyWindow(window), engine_(engine), progress_(progress) {}

// The sink is closed before the file is deleted. A kept path is cleared first, because both
// Discard here and the base destructor delete what localPath names. Discard also removes the
// copy's record, which the base destructor would leave behind.
CSPHttpDownloaderEx::~CSPHttpDownloaderEx() {
  localCopy_.reset();
  if (keepLocalFile_) localPath.clear();
  LocalCopies::Process().Discard(localPath);
  localPath.clear();
  notifyWindow = nullptr;
  meter_.reset();
}

int CSPHttpDownloaderEx::Download(const std::u16string& fileUrl) {
  url = fileUrl;
  std::u16string path;
  if (!CrackUrl(url, nullptr, &path, nullptr, nullptr)) {
    FailDownload(kErrorInvalidUrl, 0);
    throw DownloadAborted{};
  }
  int ok = 0;
  {
    engine_.OpenSession(false);
    // The inner block ends the busy cursor before the window hears of a failure or of the end.
    BusyCursor busy;
    ok = engine_.Download(engine_.BuildHeaders(u""), path, *this);
  }
  if (!ok) {
    FailDownload(engine_.lastError(), engine_.httpStatus());
    throw DownloadAborted{};
  }
  FinishDownload();
  return 1;
}

void CSPHttpDownloaderEx::PresetLocalFile(const std::u16string& path) {
  localPath = path;
  state = kDownloadPreset;
}

bool CSPHttpDownloaderEx::Begin(std::uint64_t length) {
  bytesReceived = 0;
  fileError = 0;
  expectedLength = length;
  digest = ContentDigest{};
  // Reset first: a plain assignment would start the new meter while the old one still existed.
  meter_.reset();
  meter_ = progress_.StartMeter(ProgressKind::kDownload, length);
  // A second answer into this object replaces the first local copy.
  localCopy_.reset();
  LocalCopies::Process().Discard(localPath);
  localPath = LocalCopies::Process().NewCopyPath(url, fileError);
  if (localPath.empty()) return false;
  localCopy_ = std::make_unique<FileDownloadSink>(Utf8FromUtf16(localPath));
  if (!localCopy_->Begin(length)) {
    fileError = localCopy_->Error();
    localCopy_.reset();
    LocalCopies::Process().Discard(localPath);
    localPath.clear();
    return false;
  }
  return true;
}

bool CSPHttpDownloaderEx::Write(const std::uint8_t* data, std::size_t count) {
  if (!localCopy_) {
    fileError = platform::system::kErrorWriteFault;
    return false;
  }
  if (!localCopy_->Write(data, count)) {
    fileError = localCopy_->Error();
    return false;
  }
  // Counted and hashed only once the block is stored, so both describe the file's contents and not
  // what was offered.
  bytesReceived += count;
  digest.Add(data, count);
  if (meter_) meter_->Step(count);
  return true;
}

bool CSPHttpDownloaderEx::Finish(bool complete) {
  // The meter closes in either case. When `complete` is false, CloseFile is not reached and the
  // copy stays open until FailDownload closes it.
  if (meter_) meter_->Close();
  // An incomplete copy is dropped by FailDownload.
  return complete && CloseFile();
}

// Returns true when nothing is open, so FinishDownload can call it again after Finish has already
// closed the copy.
bool CSPHttpDownloaderEx::CloseFile() {
  if (!localCopy_) return true;
  const bool ok = localCopy_->Finish(true);
  if (!ok) fileError = localCopy_->Error();
  localCopy_.reset();
  return ok;
}

void CSPHttpDownloaderEx::FinishDownload() {
  state = kDownloadCompleted;
  // Whole now: a crash from here on leaves nothing of the user's in it.
  if (CloseFile()) LocalCopies::Process().SetCopyState(localPath, CopyState::kDownloaded);
  if (notifyWindow != nullptr && notifyWindow->IsWindow()) notifyWindow->Finish();
}

void CSPHttpDownloaderEx::FailDownload(std::uint32_t errorCode, std::uint32_t httpStatus) {
  state = kDownloadFailed;
  // Closed before it is deleted; the result does not matter for a file that goes anyway.
  CloseFile();
  // What arrived of a failed download is of no use to anyone.
  LocalCopies::Process().Discard(localPath);
  localPath.clear();
  if (notifyWindow != nullptr && notifyWindow->IsWindow()) {
    // The engine's words are used only for the engine's own error. A URL that could not be cracked
    // fails before any request, so its code normally gets an empty line. With code 0 and, say,
    // status 503 in both places, the server's words are taken.
    const bool engineFailure = errorCode != 0 && errorCode == engine_.lastError();
    std::u16string line;
    if (engineFailure) {
      line = engine_.FailureInWords();
    } else if (errorCode == 0 && httpStatus == engine_.httpStatus()) {
      line = engine_.ServerBusyInWords();
    }
    notifyWindow->ReportDownloadError(errorCode, httpStatus, line);
    notifyWindow->Finish();
  }
}

}  // namespace tarnwick

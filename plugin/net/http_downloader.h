// Downloaders: a GET of a document through its engine, the entity streamed
// into a download sink. CSPHttpDownloaderEx writes it to the document's
// local copy in the user's temporary directory and reports the end of the
// download to a notification window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "plugin/net/content_digest.h"
#include "plugin/net/progress_meter.h"
#include "plugin/net/transfer_streams.h"
#include "sdk/host_api.h"

namespace tarnwick {

class CDocWebServices;
class FileDownloadSink;

// The window told about the end of a download (the session's progress
// view). The document session supplies it.
class DownloadNotifyWindow {
 public:
  virtual ~DownloadNotifyWindow() = default;
  // Whether the window still exists; the other calls are made only then.
  virtual bool IsWindow() const = 0;
  // Shows why the download failed (ShowDownloadError of docs/ does the usual);
  // `failureLine` names the server and the reason in words (empty when not
  // known), to go under a network error.
  virtual void ReportDownloadError(std::uint32_t errorCode, std::uint32_t httpStatus,
                                   const std::u16string& failureLine) = 0;
  // Ends the window's host frame (EndDownloadFrame does the usual).
  virtual void Finish() = 0;
};

// Ends a progress frame: HostFrames.Begin, then Finish with its value, then
// Close with that value and `parent`.
void EndDownloadFrame(host::WindowHandle parent);

// Raised by CSPHttpDownloaderEx::Download after the failure was reported.
struct DownloadAborted {
  int code = 0;
};

// Download states.
inline constexpr std::int32_t kDownloadFailed = -1;
inline constexpr std::int32_t kDownloadCreated = 0;
inline constexpr std::int32_t kDownloadCompleted = 2;
inline constexpr std::int32_t kDownloadPreset = 3;  // a local file given as downloaded

class CHttpDownloader {
 public:
  CHttpDownloader() = default;
  // Deletes localPath when it names a file.
  virtual ~CHttpDownloader();
  CHttpDownloader(const CHttpDownloader&) = delete;
  CHttpDownloader& operator=(const CHttpDownloader&) = delete;

  // The local file the entity went to; empty when none.
  virtual std::u16string GetLocalPath() const { return {}; }

  std::u16string url;
  std::uint64_t bytesReceived = 0;  // of the entity, as stored
  std::u16string localPath;
  std::uint32_t fileError = 0;  // why the entity could not be stored
};

// The sink is the first base: the engine calls it for every block.
class CSPHttpDownloaderEx : private DownloadSink, public CHttpDownloader {
 public:
  // `notifyWindow` (not owned, may be null) hears of the end of the
  // download; `engine` (not owned) is the document's engine and must
  // outlive the downloader, as must `progress`, which shows how far the
  // download has come.
  CSPHttpDownloaderEx(DownloadNotifyWindow* notifyWindow, CDocWebServices& engine,
                      ProgressObserver& progress);
  // For a document session: its engine.
  template <typename Session>
  CSPHttpDownloaderEx(DownloadNotifyWindow* notifyWindow, Session* owner, ProgressObserver& progress)
      : CSPHttpDownloaderEx(notifyWindow, owner->GetWebServices(), progress) {}
  // Closes and deletes the local copy unless KeepLocalFile was called.
  ~CSPHttpDownloaderEx() override;

  // Downloads `fileUrl` into a new local copy. Returns 1 on success (state
  // kDownloadCompleted, the window finished). On failure the window is told
  // (ReportDownloadError, then Finish), the state is kDownloadFailed and
  // DownloadAborted is raised.
  int Download(const std::u16string& fileUrl);

  // Takes `path` as the downloaded local copy without fetching anything
  // (state kDownloadPreset).
  void PresetLocalFile(const std::u16string& path);
  // Leaves the local copy on disk when the downloader goes.
  void KeepLocalFile() { keepLocalFile_ = true; }

  std::u16string GetLocalPath() const override { return localPath; }
  // The request succeeded: the local copy is complete.
  void FinishDownload();
  // The request failed with the transport error `errorCode` or the server
  // status `httpStatus`: the local copy goes, the window is told.
  void FailDownload(std::uint32_t errorCode, std::uint32_t httpStatus);

  std::int32_t state = kDownloadCreated;
  std::uint64_t expectedLength = 0;  // the Content-Length of the answer, 0 when it had none
  // Of the bytes stored, for telling later whether the server still holds them.
  ContentDigest digest;
  DownloadNotifyWindow* notifyWindow = nullptr;

 private:
  // The engine's sink: the answer's entity goes to a new local copy.
  bool Begin(std::uint64_t expectedLength) override;
  bool Write(const std::uint8_t* data, std::size_t count) override;
  bool Finish(bool complete) override;
  std::uint32_t Error() const override { return fileError; }
  // Writes out and closes the local copy; false (fileError set) on failure.
  bool CloseFile();

  CDocWebServices& engine_;
  ProgressObserver& progress_;
  std::unique_ptr<FileDownloadSink> localCopy_;
  std::unique_ptr<ProgressMeter> meter_;
  bool keepLocalFile_ = false;
};

}  // namespace tarnwick

// Download sinks: where the engine's transfer variant puts the entity of a
// GET, block by block. CSPHttpDownloaderEx writes it to the document's
// local copy in the user's temporary directory and reports the end of the
// download to a notification window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "plugin/shell/host_api.h"

namespace platform::system {
class OutputFile;
}

namespace tarnwick {

class CDocWebServices;
class CProgressCalculator;

// The window told about the end of a download (the session's progress
// view). The document session supplies it.
class DownloadNotifyWindow {
 public:
  virtual ~DownloadNotifyWindow() = default;
  // Whether the window still exists; the other calls are made only then.
  virtual bool IsWindow() const = 0;
  // Shows why the download failed (ShowDownloadError does the usual);
  // `failureLine` names the server and the reason in words (empty when not
  // known), to go under a network error.
  virtual void ReportDownloadError(std::uint32_t errorCode, std::uint32_t httpStatus,
                                   const std::u16string& failureLine) = 0;
  // Ends the window's host frame (EndDownloadFrame does the usual).
  virtual void Finish() = 0;
};

// Message 1030 with `errorCode` when it is not 0 (and `failureLine` under
// it when that is not empty), otherwise message 1031 with `httpStatus` when
// that is not 0; error icon, main window.
void ShowDownloadError(std::uint32_t errorCode, std::uint32_t httpStatus,
                       const std::u16string& failureLine = {});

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
  // The answer's headers have arrived; `expectedLength` is its
  // Content-Length, 0 when the answer has none. False (fileError set) when
  // the entity cannot be stored: the request then fails.
  virtual bool BeginDownload(std::uint64_t expectedLength);
  // The `count` bytes at `data` belong at `offset` of the entity. False
  // (fileError set) when they could not be stored.
  virtual bool WriteBlock(std::uint64_t offset, const std::uint8_t* data, std::size_t count);
  // The request succeeded: the local copy is complete.
  virtual void FinishDownload() {}
  // The request failed with the transport error `errorCode` or the server
  // status `httpStatus`.
  virtual void FailDownload(std::uint32_t errorCode, std::uint32_t httpStatus);
  // The engine has read the last block it will read (whatever the outcome).
  virtual void EndDownload() {}

  std::u16string url;
  std::uint64_t bytesReceived = 0;  // advanced by the engine
  std::u16string localPath;
  std::uint32_t fileError = 0;  // why BeginDownload or WriteBlock failed
};

class CSPHttpDownloaderEx : public CHttpDownloader {
 public:
  // `notifyWindow` (not owned, may be null) hears of the end of the
  // download; `engine` (not owned) is the document's engine and must
  // outlive the downloader.
  CSPHttpDownloaderEx(DownloadNotifyWindow* notifyWindow, CDocWebServices& engine);
  // For a document session: its engine.
  template <typename Session>
  CSPHttpDownloaderEx(DownloadNotifyWindow* notifyWindow, Session* owner)
      : CSPHttpDownloaderEx(notifyWindow, owner->GetWebServices()) {}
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
  bool BeginDownload(std::uint64_t expectedLength) override;
  bool WriteBlock(std::uint64_t offset, const std::uint8_t* data, std::size_t count) override;
  void FinishDownload() override;
  void FailDownload(std::uint32_t errorCode, std::uint32_t httpStatus) override;
  void EndDownload() override;

  std::int32_t state = kDownloadCreated;
  std::unique_ptr<platform::system::OutputFile> file;
  std::uint64_t expectedLength = 0;
  DownloadNotifyWindow* notifyWindow = nullptr;
  std::shared_ptr<CProgressCalculator> progress;

 private:
  // Writes out and closes the local copy; false (fileError set) on failure.
  bool CloseFile();

  CDocWebServices& engine_;
  bool keepLocalFile_ = false;
};

}  // namespace tarnwick

// CHttpUploader: sends a local file with PUT through the document's
// engine, which pulls it chunk by chunk from the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plugin/net/content_digest.h"
#include "plugin/net/progress_meter.h"
#include "plugin/net/transfer_streams.h"

namespace tarnwick {

class CDocWebServices;
class FileUploadSource;

class CHttpUploader : private UploadSource {
 public:
  // Uploads `localFile` to `serverPathText` (server-relative, begins with
  // "/") through `engine` (not owned; must outlive the uploader); the
  // meter `progress` gives (which must outlive the uploader too) follows
  // the bytes read from the file.
  CHttpUploader(const std::u16string& serverPathText, const std::u16string& localFile,
                CDocWebServices* engine, ProgressObserver& progress);
  // Closes the file.
  ~CHttpUploader() override;
  CHttpUploader(const CHttpUploader&) = delete;
  CHttpUploader& operator=(const CHttpUploader&) = delete;

  // Sends the file. Returns its length (64-bit) on success, 0 on failure
  // after showing the message: 1027 when the file cannot be opened, 1068
  // when the server answers 409 (the document is not checked out), 1028 or
  // 1029 for other network and server failures. An empty file also
  // returns 0. With `ifMatch` set, the PUT carries it as If-Match; the
  // server's 412 (the file changed meanwhile) shows nothing and sets
  // refusedAsChanged.
  std::uint64_t Upload();

  std::u16string serverPath;
  std::u16string localPath;
  CDocWebServices* engine = nullptr;
  std::u16string ifMatch;       // an ETag, or empty for an unconditional PUT
  std::u16string extraHeaders;  // further header lines (a lock's If header)
  // Only when no file is there yet (If-None-Match: *); a 412 then sets
  // refusedAsChanged.
  bool onlyIfAbsent = false;
  bool refusedAsChanged = false;
  // Of the bytes the last successful Upload sent.
  const ContentDigest& sentDigest() const { return sent_; }

 private:
  // The engine's source: the file, with every block read counted on the
  // meter (a resend counts again).
  std::uint64_t Length() const override;
  bool Rewind() override;
  bool Read(std::uint8_t* buffer, std::size_t capacity, std::size_t& got) override;

  ProgressObserver& progress_;
  std::unique_ptr<FileUploadSource> file_;
  ContentDigest sent_;  // of what went since the last rewind
  std::unique_ptr<ProgressMeter> meter_;
};

}  // namespace tarnwick

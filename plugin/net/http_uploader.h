// CHttpUploader: the upload source. Sends a local file with PUT through
// the document's engine, which pulls it chunk by chunk.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform::system {
class InputFile;
}

namespace tarnwick {

class CDocWebServices;
class CProgressCalculator;

// The engine's view of an upload's chunks.
inline constexpr std::size_t kUploadChunkSize = 5120;

class CHttpUploader {
 public:
  // Uploads `localFile` to `serverPathText` (server-relative, begins with
  // "/") through `engine` (not owned; must outlive the uploader), and
  // registers with it as its upload source.
  CHttpUploader(const std::u16string& serverPathText, const std::u16string& localFile,
                CDocWebServices* engine);
  // Leaves the engine without a source, closes the file.
  ~CHttpUploader();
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

  // Puts the next chunk (at most kUploadChunkSize bytes, never past the
  // declared length) in the engine's uploadChunk and uploadChunkLength; a
  // short chunk sets uploadLastChunk. False on a read error (uploadLastChunk
  // is then set too).
  bool ReadNextChunk();
  // Starts the file again from its first byte; clears uploadLastChunk.
  bool Rewind();

  std::u16string serverPath;
  std::u16string localPath;
  CDocWebServices* engine = nullptr;
  std::shared_ptr<CProgressCalculator> progress;
  std::unique_ptr<std::uint8_t[]> chunkBuffer;
  std::unique_ptr<platform::system::InputFile> file;
  std::u16string ifMatch;       // an ETag, or empty for an unconditional PUT
  std::u16string extraHeaders;  // further header lines (a lock's If header)
  // Only when no file is there yet (If-None-Match: *); a 412 then sets
  // refusedAsChanged.
  bool onlyIfAbsent = false;
  bool refusedAsChanged = false;

 private:
  std::uint64_t sent_ = 0;  // bytes handed to the engine since the last rewind
};

}  // namespace tarnwick

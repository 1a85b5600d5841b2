// The transfer variant of the document engine: a GET streamed into a
// download sink, a PUT streamed from an upload source.
#include <array>

#include "plugin/net/doc_web_services.h"
#include "plugin/net/http_downloader.h"
#include "plugin/net/http_uploader.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace http = platform::http;

namespace {

// The engine hands the sink the entity in blocks of this size; the layer
// underneath reads from the socket in larger pieces.
constexpr std::size_t kDownloadBlock = 1024;

// The source could not be read; reported as the upload's network error.
constexpr std::uint32_t kErrorReadFault = 30;

// The sink could not store the entity.
std::uint32_t SinkError(const CHttpDownloader& sink) { return sink.fileError != 0 ? sink.fileError : 29; }

bool StreamsUpload(const CDocWebServices& engine) {
  return engine.bodyKind == kBodyUpload && engine.uploadActive;
}

// A failed read of the entity: a time-out keeps its number, anything else
// means the entity ended early.
std::uint32_t IncompleteBodyError() {
  const std::uint32_t error = http::LastError();
  return error == http::kErrorTimeout ? error : http::kErrorCannotConnect;
}

// 12029 for an entity that ended early does not mean the server was never
// reached.
http::FailureReason ReasonOfDownloadFailure(std::uint32_t error) {
  return error == http::kErrorCannotConnect ? http::FailureReason::kConnectionBroken
                                            : http::ReasonForError(error);
}

}  // namespace

CDocWebServices::CDocWebServices() = default;

CDocWebServices::~CDocWebServices() { downloadSink = nullptr; }

void CDocWebServices::SetUpload(std::uint64_t length) {
  uploadChunk = nullptr;
  uploadLength = length;
  uploadActive = true;
  bodyKind = kBodyUpload;
}

void CDocWebServices::ClearUpload() {
  uploadChunk = nullptr;
  uploadLength = 0;
  uploadActive = false;
}

int CDocWebServices::SendRequest(const std::u16string& verb, const std::u16string& headers,
                                 const std::u16string& path) {
  const bool upload = StreamsUpload(*this);
  if (downloadSink == nullptr && !upload) return CBaseWebServices::SendRequest(verb, headers, path);

  std::unique_ptr<http::HttpRequest> request =
      StartRequest(verb, path, secure ? http::kRequestFlagSecure : 0);
  if (!request) return 0;

  bool sentBefore = false;
  auto sendOnce = [&](http::HttpRequest& r) {
    // A download carries no entity, whatever an earlier call left in requestBody.
    if (!upload) return r.Send({}) && r.ReceiveResponse();
    // Every resend (12032, a 401 or 407 answer) starts the file again.
    if (sentBefore && uploadSource != nullptr && !uploadSource->Rewind()) {
      http::SetLastError(kErrorReadFault);
      return false;
    }
    sentBefore = true;
    if (!r.SendWithLength(uploadLength)) return false;
    while (!uploadLastChunk && uploadSource != nullptr) {
      if (!uploadSource->ReadNextChunk()) {
        http::SetLastError(kErrorReadFault);
        return false;
      }
      if (!r.WriteData(uploadChunk, uploadChunkLength)) {
        uploadLastChunk = true;
        return false;
      }
      uploadChunk = nullptr;
      uploadChunkLength = 0;
    }
    return r.ReceiveResponse();
  };
  auto isSuccess = [this](std::uint32_t status) {
    return status == 200 || status == 201 || (status == 204 && noContentIsTransferSuccess);
  };
  return FinishRequest(Exchange(*request, headers, sendOnce, isSuccess), isSuccess);
}

int CDocWebServices::ReadResponse(http::HttpRequest& request, bool* ok) {
  if (downloadSink == nullptr) {
    if (!StreamsUpload(*this)) return CBaseWebServices::ReadResponse(request, ok);
    if (ok != nullptr) *ok = true;
    return 1;
  }
  CHttpDownloader& sink = *downloadSink;
  std::uint64_t length = 0;
  // An answer without Content-Length (chunked, or ended by closing) is read
  // to its end: the layer tells a complete body from a broken one.
  const bool lengthKnown = request.QueryContentLength(length);
  contentLength = lengthKnown ? length : 0;
  sink.bytesReceived = 0;
  sink.fileError = 0;

  std::uint32_t failure = 0;
  if (!sink.BeginDownload(contentLength)) {
    failure = SinkError(sink);
  } else {
    std::array<std::uint8_t, kDownloadBlock> block;
    for (;;) {
      std::size_t got = 0;
      if (!request.ReadData(block.data(), block.size(), got)) {
        failure = IncompleteBodyError();
        break;
      }
      if (got == 0) break;
      if (!sink.WriteBlock(sink.bytesReceived, block.data(), got)) {
        failure = SinkError(sink);
        break;
      }
      sink.bytesReceived += got;
    }
  }
  if (failure == 0 && lengthKnown && sink.bytesReceived != contentLength) failure = http::kErrorCannotConnect;
  sink.EndDownload();
  if (failure != 0) http::SetLastFailure(failure, ReasonOfDownloadFailure(failure));
  // The local copy is this version of the file.
  if (failure == 0) {
    fileVersion = answerVersion;
    adoptNextFileVersion = false;
  }
  if (ok != nullptr) *ok = failure == 0;
  return 1;
}

}  // namespace tarnwick

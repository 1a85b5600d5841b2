// The transfer variant of the document engine: a GET streamed into a
// download sink, a PUT streamed from an upload source.
#include <algorithm>
#include <array>

#include "plugin/net/doc_web_services.h"
#include "plugin/net/transfer_streams.h"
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
std::uint32_t SinkError(const DownloadSink& sink) { return sink.Error() != 0 ? sink.Error() : 29; }

// A failed read of the entity: a time-out (a silent or too slow server)
// and a cancel keep the layer's failure, anything else means the entity
// ended early.
std::uint32_t IncompleteBodyError() {
  const std::uint32_t error = http::LastError();
  return error == http::kErrorTimeout || error == http::kErrorOperationCancelled ? error
                                                                                 : http::kErrorCannotConnect;
}

// 12029 for an entity that ended early does not mean the server was never
// reached.
http::FailureReason ReasonOfDownloadFailure(std::uint32_t error) {
  return error == http::kErrorCannotConnect ? http::FailureReason::kConnectionBroken
                                            : http::ReasonForError(error);
}

// Writes the whole of `source` to `request`, in chunks of kUploadChunkSize
// as read; a chunk shorter than that ends the entity once all of it went,
// so a length that is a multiple of the chunk ends with an empty write.
// False with the layer's error set (kErrorReadFault for the source).
bool WriteEntity(http::HttpRequest& request, UploadSource& source, std::uint64_t length,
                 std::array<std::uint8_t, kUploadChunkSize>& chunk) {
  std::uint64_t sent = 0;
  for (;;) {
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), length - sent));
    std::size_t got = 0;
    // A source that ends before its length would leave the request short.
    if (!source.Read(chunk.data(), wanted, got) || got > wanted || (got == 0 && wanted != 0)) {
      http::SetLastError(kErrorReadFault);
      return false;
    }
    if (!request.WriteData(chunk.data(), got)) return false;
    sent += got;
    if (got < chunk.size() && sent == length) return true;
  }
}

}  // namespace

CDocWebServices::CDocWebServices() = default;

CDocWebServices::CDocWebServices(http::HttpTransport& transport) : CBaseWebServices(transport) {}

CDocWebServices::~CDocWebServices() = default;

int CDocWebServices::Download(const std::u16string& headers, const std::u16string& path, DownloadSink& sink) {
  std::unique_ptr<http::HttpRequest> request =
      StartRequest(u"GET", path, secure() ? http::kRequestFlagSecure : 0);
  if (!request) return 0;
  // A download carries no entity, whatever an earlier call left in requestBody.
  auto sendOnce = [](http::HttpRequest& r) { return r.Send({}) && r.ReceiveResponse(); };
  auto readAnswer = [this, &sink](http::HttpRequest& r, bool* ok) { return ReadIntoSink(r, sink, ok); };
  auto isSuccess = [this](std::uint32_t status) { return IsTransferSuccess(status); };
  return FinishRequest(Exchange(*request, headers, sendOnce, isSuccess, readAnswer), isSuccess);
}

int CDocWebServices::Upload(const std::u16string& headers, const std::u16string& path, UploadSource& source) {
  NoteUploadBody();
  std::unique_ptr<http::HttpRequest> request =
      StartRequest(u"PUT", path, secure() ? http::kRequestFlagSecure : 0);
  if (!request) return 0;
  const std::uint64_t length = source.Length();
  std::array<std::uint8_t, kUploadChunkSize> chunk;
  bool sentBefore = false;
  auto sendOnce = [&](http::HttpRequest& r) {
    // Every resend (12032, a 401 or 407 answer) starts the entity again.
    if (sentBefore && !source.Rewind()) {
      http::SetLastError(kErrorReadFault);
      return false;
    }
    sentBefore = true;
    return r.SendWithLength(length) && WriteEntity(r, source, length, chunk) && r.ReceiveResponse();
  };
  // What a server says about a stored file is not kept.
  auto readAnswer = [](http::HttpRequest&, bool* ok) {
    if (ok != nullptr) *ok = true;
    return 1;
  };
  auto isSuccess = [this](std::uint32_t status) { return IsTransferSuccess(status); };
  return FinishRequest(Exchange(*request, headers, sendOnce, isSuccess, readAnswer), isSuccess);
}

bool CDocWebServices::IsTransferSuccess(std::uint32_t status) const {
  return status == 200 || status == 201 || (status == 204 && noContentIsTransferSuccess_);
}

bool CDocWebServices::ReadIntoSink(http::HttpRequest& request, DownloadSink& sink, bool* ok) {
  std::uint64_t length = 0;
  // An answer without Content-Length (chunked, or ended by closing) is read
  // to its end: the layer tells a complete body from a broken one.
  const bool lengthKnown = request.QueryContentLength(length);
  NoteContentLength(lengthKnown ? length : 0);

  std::uint32_t failure = 0;
  http::FailureReason layerReason = http::FailureReason::kUnknown;  // kept from the layer
  std::uint64_t received = 0;
  if (!sink.Begin(contentLength())) {
    failure = SinkError(sink);
  } else {
    std::array<std::uint8_t, kDownloadBlock> block;
    for (;;) {
      std::size_t got = 0;
      if (!request.ReadData(block.data(), block.size(), got)) {
        failure = IncompleteBodyError();
        // A time-out keeps whether the server was silent or too slow.
        if (failure != http::kErrorCannotConnect) layerReason = http::LastFailureReason();
        break;
      }
      if (got == 0) break;
      if (!sink.Write(block.data(), got)) {
        failure = SinkError(sink);
        break;
      }
      received += got;
    }
  }
  if (failure == 0 && lengthKnown && received != contentLength()) failure = http::kErrorCannotConnect;
  // The sink's last write-out fails a download that came whole.
  if (!sink.Finish(failure == 0) && failure == 0) failure = SinkError(sink);
  if (failure != 0)
    http::SetLastFailure(failure, layerReason != http::FailureReason::kUnknown
                                      ? layerReason
                                      : ReasonOfDownloadFailure(failure));
  // The local copy is this version of the file.
  if (failure == 0) {
    SetFileVersion(answerVersion(), false);
  }
  if (ok != nullptr) *ok = failure == 0;
  return true;
}

}  // namespace tarnwick

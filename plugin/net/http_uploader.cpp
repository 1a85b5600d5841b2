#include "plugin/net/http_uploader.h"

#include <algorithm>

#include "platform/system/temp_directory.h"
#include "plugin/docs/progress_calculators.h"
#include "plugin/net/doc_web_services.h"
#include "plugin/net/request_failure.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {

namespace {

constexpr std::uint32_t kStatusConflict = 409;
constexpr std::uint32_t kStatusPreconditionFailed = 412;

// The condition line of a PUT; a tag that could end the header is not sent.
std::u16string IfMatchLine(const std::u16string& etag) {
  if (etag.empty() || etag.find_first_of(u"\r\n") != std::u16string::npos) return {};
  return u"If-Match: " + etag + u"\r\n";
}

class UploadCursor {
 public:
  UploadCursor() { host::HostCursor::Set(host::HostCursor::Load(host::HostCursor::kBusyCursor)); }
  ~UploadCursor() { host::HostCursor::Set(host::HostCursor::Load(host::HostCursor::kNormalCursor)); }
  UploadCursor(const UploadCursor&) = delete;
  UploadCursor& operator=(const UploadCursor&) = delete;
};

}  // namespace

CHttpUploader::CHttpUploader(const std::u16string& serverPathText, const std::u16string& localFile,
                             CDocWebServices* uploadEngine)
    : serverPath(serverPathText),
      localPath(localFile),
      engine(uploadEngine),
      chunkBuffer(new std::uint8_t[kUploadChunkSize]) {
  if (engine != nullptr) engine->uploadSource = this;
}

CHttpUploader::~CHttpUploader() {
  if (engine != nullptr && engine->uploadSource == this) engine->uploadSource = nullptr;
  file.reset();
  progress.reset();
}

std::uint64_t CHttpUploader::Upload() {
  std::uint32_t openError = 0;
  file = platform::system::InputFile::Open(Utf8FromUtf16(localPath), openError);
  if (!file || engine == nullptr) {
    ShowError(res::kStrUploadUnknownError);
    return 0;
  }
  const std::uint64_t length = file->Size();
  engine->SetUpload(length);
  engine->uploadLastChunk = false;
  sent_ = 0;
  progress = CreateProgressCalculator(*engine);
  if (progress) progress->Start();

  // Reuses the document's connection; opens one for an engine that has none yet.
  engine->OpenSession(0);
  refusedAsChanged = false;
  const std::u16string absentLine = onlyIfAbsent ? u"If-None-Match: *\r\n" : u"";
  const std::u16string headers = engine->BuildHeaders(IfMatchLine(ifMatch) + absentLine + extraHeaders);
  {
    UploadCursor busy;
    engine->uploadResult = engine->SendRequest(u"PUT", headers, serverPath);
  }
  engine->ClearUpload();
  file.reset();
  if (engine->uploadResult) {
    if (progress) progress->Finish();
    return length;
  }
  if ((!ifMatch.empty() || onlyIfAbsent) && engine->lastError == 0 &&
      engine->httpStatus == kStatusPreconditionFailed) {
    refusedAsChanged = true;
    return 0;
  }

  try {
    engine->ReportFailure(res::kStrUploadNetworkError, res::kStrUploadServerError,
                          engine->httpStatus == kStatusConflict, nullptr);
  } catch (const RequestFailure&) {
    ShowError(res::kStrUploadNeedsCheckOut);
  }
  return 0;
}

bool CHttpUploader::ReadNextChunk() {
  engine->uploadChunk = nullptr;
  engine->uploadChunkLength = 0;
  if (!file) {
    engine->uploadLastChunk = true;
    return false;
  }
  const std::uint64_t remaining = engine->uploadLength - std::min(sent_, engine->uploadLength);
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kUploadChunkSize, remaining));
  std::size_t got = 0;
  if (!file->Read(chunkBuffer.get(), wanted, got)) {
    engine->uploadLastChunk = true;
    return false;
  }
  sent_ += got;
  engine->uploadChunk = chunkBuffer.get();
  engine->uploadChunkLength = static_cast<std::uint32_t>(got);
  if (got < kUploadChunkSize) engine->uploadLastChunk = true;
  if (progress) progress->Step(got);
  return true;
}

bool CHttpUploader::Rewind() {
  sent_ = 0;
  engine->uploadLastChunk = false;
  return file && file->Rewind();
}

}  // namespace tarnwick

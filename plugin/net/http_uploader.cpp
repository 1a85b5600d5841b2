/*
 * Sends a local file with PUT and reports the outcome as the file's length or 0. Upload opens the
 * file, builds the conditional headers and hands this object to the engine, which pulls the body
 * through Length, Rewind and Read. Those three use file_ unchecked, so they are valid only while
 * Upload has it open. Read also feeds the digest and the meter.
 */
#include "plugin/net/http_uploader.h"

#include "plugin/net/doc_web_services.h"
#include "plugin/net/file_streams.h"
#include "plugin/net/request_failure.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/busy_cursor.h"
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

}  // namespace

CHttpUploader::CHttpUploader(const std::u16string& serverPathText, const std::u16string& localFile,
                             CDocWebServices* uploadEngine, ProgressObserver& progress)
    : serverPath(serverPathText), localPath(localFile), engine(uploadEngine), progress_(progress) {}

CHttpUploader::~CHttpUploader() {
  file_.reset();
  meter_.reset();
}

std::uint64_t CHttpUploader::Upload() {
  std::uint32_t openError = 0;
  file_ = FileUploadSource::Open(Utf8FromUtf16(localPath), openError);
  if (!file_ || engine == nullptr) {
    (engine != nullptr ? engine->Delegate() : ProcessRequestDelegate())
        .TellFailure(MessageNotice(res::kStrUploadUnknownError));
    return 0;
  }
  // Taken now because file_ is closed before the length is returned.
  const std::uint64_t length = file_->Length();
  meter_.reset();
  // A body that may be sent twice needs its own kind of meter, since Read steps it again after a
  // Rewind: a 1 MB file sent twice counts 2 MB.
  meter_ = progress_.StartMeter(
      engine->formsSignIn() ? ProgressKind::kUpload : ProgressKind::kUploadMaySendTwice, length);

  // Reuses the document's connection; opens one for an engine that has none yet.
  engine->OpenSession(false);
  refusedAsChanged = false;
  sent_ = ContentDigest{};
  const std::u16string absentLine = onlyIfAbsent ? u"If-None-Match: *\r\n" : u"";
  const std::u16string headers = engine->BuildHeaders(IfMatchLine(ifMatch) + absentLine + extraHeaders);
  int sent = 0;
  {
    BusyCursor busy;
    sent = engine->Upload(headers, serverPath, *this);
  }
  file_.reset();
  if (sent) {
    if (meter_) meter_->Finish();
    return length;
  }
  // A 412 means a changed file only when a condition was asked for and the transport itself did
  // not fail. Otherwise it is reported like other server errors.
  if ((!ifMatch.empty() || onlyIfAbsent) && engine->lastError() == 0 &&
      engine->httpStatus() == kStatusPreconditionFailed) {
    refusedAsChanged = true;
    return 0;
  }

  // The third argument is true for a 409. A RequestFailure raised here is turned into the message
  // about checking out.
  try {
    engine->ReportFailure(res::kStrUploadNetworkError, res::kStrUploadServerError,
                          engine->httpStatus() == kStatusConflict, nullptr);
  } catch (const RequestFailure&) {
    engine->ReportError(res::kStrUploadNeedsCheckOut);
  }
  return 0;
}

std::uint64_t CHttpUploader::Length() const { return file_->Length(); }

// The digest starts afresh with the file, so after a resend it covers the last pass alone and not
// both.
bool CHttpUploader::Rewind() {
  sent_ = ContentDigest{};
  return file_->Rewind();
}

bool CHttpUploader::Read(std::uint8_t* buffer, std::size_t capacity, std::size_t& got) {
  if (!file_->Read(buffer, capacity, got)) return false;
  sent_.Add(buffer, got);
  if (meter_) meter_->Step(got);
  return true;
}

}  // namespace tarnwick

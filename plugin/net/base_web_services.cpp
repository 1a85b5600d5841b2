#include "plugin/net/base_web_services.h"

#include "plugin/net/auth_caches.h"
#include "plugin/net/request_failure.h"
#include "plugin/shell/host_text.h"
#include "plugin/util/url_parts.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace http = platform::http;

namespace {

constexpr std::size_t kReadBlock = 1024;

bool IsPlainSuccess(std::uint32_t status) { return status == 200 || status == 207; }

bool EqualsIgnoringAsciiCase(const std::u16string& a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

CBaseWebServices::CBaseWebServices() = default;

CBaseWebServices::~CBaseWebServices() {
  CloseSession();
  if (envelope != nullptr) host::HostXml::Release(envelope);
}

void CBaseWebServices::SetTarget(const std::u16string& hostName, const std::u16string& authorityText,
                                 const std::u16string& scheme, std::int32_t portNumber) {
  host = hostName;
  authority = authorityText;
  schemePrefix = scheme;
  port = portNumber;
}

int CBaseWebServices::OpenSession(int force) {
  if (session && !force) return 0;
  CloseSession();
  http::SessionSettings settings;
  settings.userAgent = kUserAgent;
  settings.proxy = http::CurrentUserProxySettings();
  session = http::ProcessTransport().OpenSession(settings);
  if (!session) return 0;
  if (port == 443 || EqualsIgnoringAsciiCase(schemePrefix, u"https://")) secure = true;
  connection = session->Connect(Utf8FromUtf16(host), static_cast<std::uint16_t>(port));
  return connection ? 1 : 0;
}

void CBaseWebServices::CloseSession() {
  connection.reset();
  session.reset();
}

std::unique_ptr<http::HttpRequest> CBaseWebServices::StartRequest(const std::u16string& verb,
                                                                  const std::u16string& path, std::uint32_t flags) {
  httpStatus = 0;
  lastError = 0;
  lastRequestPath = path;
  formsSignInOffered = false;
  std::unique_ptr<http::HttpRequest> request =
      connection ? connection->OpenRequest(Utf8FromUtf16(verb), Utf8FromUtf16(path), flags) : nullptr;
  if (!request) {
    const std::uint32_t error = http::LastError();
    lastError = error != 0 ? error : http::kErrorCannotConnect;
    return nullptr;
  }
  ApplyCertificateOptions(*request);
  return request;
}

int CBaseWebServices::SendRequest(const std::u16string& verb, const std::u16string& headers,
                                  const std::u16string& path) {
  std::unique_ptr<http::HttpRequest> request =
      StartRequest(verb, path, secure ? http::kRequestFlagSecure : http::kRequestFlagRefresh);
  if (!request) return 0;
  auto sendOnce = [this](http::HttpRequest& r) { return r.Send(requestBody) && r.ReceiveResponse(); };
  return FinishRequest(Exchange(*request, headers, sendOnce, IsPlainSuccess), IsPlainSuccess);
}

int CBaseWebServices::ReadResponse(http::HttpRequest& request, bool* ok) {
  std::uint64_t length = 0;
  if (request.QueryContentLength(length)) contentLength = length;
  responseBytes.clear();
  char block[kReadBlock];
  bool complete = true;
  for (;;) {
    std::size_t got = 0;
    if (!request.ReadData(block, sizeof block, got)) {
      // A broken answer is a failure, not a shorter answer.
      complete = false;
      break;
    }
    if (got == 0) break;
    responseBytes.append(block, got);
  }
  ConvertResponseText();
  if (ok != nullptr) *ok = complete;
  return 1;
}

void CBaseWebServices::ConvertResponseText() {
  if (host::HostByteString::ToWide.Available()) {
    host::HostByteText bytes;
    bytes.Assign(responseBytes);
    host::HostWideText text;
    host::HostByteString::ToWide(bytes.handle(), text.handle());
    responseText = text.Value();
  } else {
    responseText = Utf16FromUtf8(responseBytes);
  }
}

std::u16string CBaseWebServices::BuildHeaders(const std::u16string& extraHeaders) const {
  if (!fbaMode) return extraHeaders;
  return ProcessSignInMemory().cookies.Lookup(ServerUrl(), port) + extraHeaders;
}

void CBaseWebServices::SetRawBody(const std::string& bytes) {
  requestBody.clear();
  requestBody.append(bytes);
  bodyKind = kBodyRaw;
}

void CBaseWebServices::ProbeServer(const std::u16string& url) {
  const std::u16string folder = WithoutPdfFileName(url);
  OpenSession(1);
  std::u16string path;
  if (!CrackUrl(folder, nullptr, &path, nullptr, nullptr)) return;
  const std::u16string headers =
      BuildHeaders(u"\r\nAccept: */*\r\nX-FORMS_BASED_AUTH_ACCEPTED: t\r\nCache-Control: no-cache\r\n");
  if (!SendRequest(u"OPTIONS", headers, path)) throw RequestFailure(httpStatus);
}

}  // namespace tarnwick

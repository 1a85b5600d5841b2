// A request on libcurl's multi interface. The connection's multi handle
// holds the connection cache, so requests of one connection reuse its TCP
// (and NTLM-authenticated) connections. The transfer only runs while the
// caller is inside one of this request's calls; it is paused when the
// received data the caller has not read yet fills the receive buffer.
#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/http/curl_auth_options.h"
#include "platform/http/curl_transfer.h"
#include "platform/http/http_layer.h"
#include "platform/http/response_headers.h"
#include "platform/http/transfer_buffers.h"

namespace platform::http {

// What the requests of one connection share.
struct CurlConnectionState {
  CURLM* multi = nullptr;
  std::string host;
  std::uint16_t port = 0;
  SessionSettings settings;
  ~CurlConnectionState();
};

class CurlRequest final : public HttpRequest {
 public:
  CurlRequest(std::shared_ptr<CurlConnectionState> connection, std::string verb,
              const std::string& objectPath, bool secure);
  ~CurlRequest() override;

  bool AddHeaders(std::string_view block) override;
  bool SetCredentials(AuthTarget target, std::uint32_t scheme, std::string_view user,
                      std::string_view password) override;
  bool SetAutologonPolicy(AutologonPolicy policy) override;
  bool SetRedirectsFollowed(bool follow) override;
  bool QuerySecurityFlags(std::uint32_t& flags) override;
  bool SetSecurityFlags(std::uint32_t flags) override;
  bool Send(std::string_view body) override;
  bool SendWithLength(std::uint64_t totalLength) override;
  bool WriteData(const void* data, std::size_t length) override;
  bool ReceiveResponse() override;
  bool QueryStatusCode(std::uint32_t& status) override;
  bool QueryHeader(std::string_view name, std::string& value) override;
  bool QueryContentLength(std::uint64_t& length) override;
  bool QueryRawHeaders(std::string& text) override;
  bool QueryAuthSchemes(std::uint32_t& supported, std::uint32_t& first, AuthTarget& target) override;
  bool ReadData(void* buffer, std::size_t capacity, std::size_t& bytesRead) override;

 private:
  struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  };
  using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

  bool StartTransfer();
  void ResetTransferState();
  void ApplyOptions();
  void ApplyMethod();
  void ApplyAuth();
  void RebuildHeaderList();
  template <typename Ready>
  bool Pump(Ready ready, CurlTransfer::Phase phase);
  bool FlushUpload();
  bool FailWithTransferError();
  // The result of Send and SendWithLength once the connect phase is over.
  bool SendOutcome();
  bool SettleFinalResponse();

  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static size_t OnRead(char* data, size_t size, size_t count, void* self);
  static int OnSeek(void* self, curl_off_t offset, int origin);
  static int OnPrereq(void* self, char* remoteIp, char* localIp, int remotePort, int localPort);

  std::shared_ptr<CurlConnectionState> connection_;
  Slist headerList_;
  Slist proxyHeaderList_;  // what goes to a proxy only
  CurlTransfer transfer_;  // after the lists: its easy handle uses them until it goes
  std::string verb_;
  std::string url_;
  bool secure_;

  std::vector<std::string> headerLines_;
  RequestCredentials serverCredentials_;
  RequestCredentials proxyCredentials_;
  AutologonPolicy autologon_ = AutologonPolicy::kMedium;
  std::uint32_t securityFlags_ = 0;
  bool followRedirects_ = true;
  ResponseHeaders headers_;

  // The current transfer's entities.
  bool streamed_ = false;
  std::string body_;
  std::size_t bodyOffset_ = 0;
  std::uint64_t declaredLength_ = 0;
  std::uint64_t writtenLength_ = 0;
  std::uint64_t streamedOut_ = 0;  // bytes libcurl took of a streamed entity
  ByteQueue upload_;
  ByteQueue received_;
  std::uint64_t discarded_ = 0;  // of an unread answer drained before a resend
};

}  // namespace platform::http

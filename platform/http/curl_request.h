// A request on libcurl's multi interface. The connection's multi handle
// holds the connection cache, so requests of one connection reuse its TCP
// (and NTLM-authenticated) connections. The transfer only runs while the
// caller is inside one of this request's calls; it is paused when the
// received data the caller has not read yet fills the receive buffer.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/http/http_layer.h"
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
  CurlRequest(std::shared_ptr<CurlConnectionState> connection, std::string verb, std::string objectPath,
              bool secure);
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

  // Called by the connection's pump when libcurl reports this transfer done.
  void OnTransferDone(CURLcode result);

 private:
  struct Credentials {
    bool set = false;
    std::uint32_t scheme = 0;
    std::string user;
    std::string password;
    ~Credentials();
  };
  enum class Phase { kConnect, kSend, kReceive };

  bool StartTransfer();
  void ResetTransferState();
  void AbandonTransfer();
  void ApplyOptions();
  void ApplyMethod();
  void ApplyServerAuth();
  void ApplyProxyAuth();
  void RebuildHeaderList();
  template <typename Ready>
  bool Pump(Ready ready, Phase phase);
  bool FlushUpload();
  bool TransferFailed() const;
  bool FailWithTransferError();
  void SetPaused(bool receive, bool send);
  void EndOfHeaderBlock();
  bool SettleFinalResponse();

  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static size_t OnRead(char* data, size_t size, size_t count, void* self);
  static int OnSeek(void* self, curl_off_t offset, int origin);
  static int OnPrereq(void* self, char* remoteIp, char* localIp, int remotePort, int localPort);
  static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                        curl_off_t ulNow);

  std::shared_ptr<CurlConnectionState> connection_;
  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  curl_slist* proxyHeaderList_ = nullptr;  // what goes to a proxy only
  std::string verb_;
  std::string url_;
  bool secure_;

  std::vector<std::string> headerLines_;
  Credentials serverCredentials_;
  Credentials proxyCredentials_;
  AutologonPolicy autologon_ = AutologonPolicy::kMedium;
  std::uint32_t securityFlags_ = 0;
  bool followRedirects_ = true;
  std::uint32_t offeredServerSchemes_ = 0;  // by this request's last 401
  std::uint32_t offeredProxySchemes_ = 0;   // by this request's last 407

  // The current transfer.
  bool started_ = false;
  bool inMulti_ = false;
  bool done_ = false;
  CURLcode result_ = CURLE_OK;
  bool streamed_ = false;
  std::string body_;
  std::size_t bodyOffset_ = 0;
  std::uint64_t declaredLength_ = 0;
  std::uint64_t writtenLength_ = 0;
  std::uint64_t streamedOut_ = 0;  // bytes libcurl took of a streamed entity
  ByteQueue upload_;
  ByteQueue received_;
  bool discarding_ = false;  // draining an unread answer before a resend
  std::uint64_t discarded_ = 0;
  bool receivePaused_ = false;
  bool sendPaused_ = false;
  bool connected_ = false;
  bool inRequest_ = false;  // a request was sent and its answer is awaited
  std::string currentBlock_;
  std::string lastResponseBlock_;
  std::uint32_t lastResponseStatus_ = 0;
  std::string lastConnectBlock_;
  bool haveFinal_ = false;
  std::string finalHeaders_;
  std::uint32_t finalStatus_ = 0;
  curl_off_t progressDown_ = 0;
  curl_off_t progressUp_ = 0;
  std::chrono::steady_clock::time_point lastActivity_;
};

}  // namespace platform::http

// libcurl result codes as the layer's error numbers.
#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <string_view>

namespace platform::http {

// The error number for a failed transfer's result; kErrorInternal for
// results with no closer match.
std::uint32_t ErrorFromCurl(CURLcode code);

// How a transfer ended, as far as its failure's reason needs it.
struct TransferFailure {
  CURLcode code = CURLE_OK;
  CURL* easy = nullptr;        // for the system's error and the peer's certificate
  bool tooSlow = false;        // ended by the low-speed limit
  bool inHeaders = false;      // the final answer's headers were not complete
  std::string_view errorText;  // libcurl's error buffer
  bool beforeConnect = false;  // ended before a connection was made
};

// Sets the layer's error for a failed transfer: the number from
// ErrorFromCurl and, where the transfer tells more (a refused connection,
// a proxy that failed, a server too slow, no connection in time, a
// certificate for another name, a header too large), a finer reason.
void SetTransferFailure(const TransferFailure& failure);

}  // namespace platform::http

// libcurl result codes as the layer's error numbers.
#pragma once

#include <curl/curl.h>

#include <cstdint>

namespace platform::http {

// The error number for a failed transfer's result; kErrorInternal for
// results with no closer match.
std::uint32_t ErrorFromCurl(CURLcode code);

// Sets the layer's error for a failed transfer of `easy`: the number from
// ErrorFromCurl and, where the system's error tells more (a refused
// connection, a name the proxy could not resolve), a finer reason.
void SetTransferFailure(CURLcode code, CURL* easy);

}  // namespace platform::http

// libcurl result codes as the layer's error numbers.
#pragma once

#include <curl/curl.h>

#include <cstdint>

namespace platform::http {

// The error number for a failed transfer's result; kErrorInternal for
// results with no closer match.
std::uint32_t ErrorFromCurl(CURLcode code);

}  // namespace platform::http

// The names a server certificate is for, from the text libcurl gives of it
// (CURLINFO_CERTINFO: "X509v3 Subject Alternative Name:DNS:a, IP Address:b"
// and "Subject:C = X, CN = a"). Pure.
#pragma once

#include <string>
#include <string_view>

namespace platform::http {

// The DNS names and addresses of `subjectAltName` (the value after the
// colon), else the common name of `subject`, joined by ", ". At most a few
// names of a sane length are given, each without control characters; empty
// when there is none.
std::string CertificateNames(std::string_view subjectAltName, std::string_view subject);

}  // namespace platform::http

// Records the protocol readers hand up to the document code.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/host_api.h"

namespace tarnwick {

struct PrincipalInfo {
  std::u16string displayName;
  std::u16string accountName;
  std::u16string email;
  std::u16string department;
  std::u16string title;
  std::u16string principalType;
  std::u16string userInfoId;
};

struct TermInfo {
  std::u16string label;  // the term label, "|", and the decimal level
  std::u16string pathTail;
  std::u16string termId;
  bool hasChildTerms = false;
  std::int32_t level = 0;  // parent level + 1
};

// One version of a file, as GetVersions lists it.
struct VersionEntry {
  std::u16string label;     // "1.0", without the current mark
  std::u16string url;       // where this version's bytes are
  std::u16string modified;  // "2014-05-06 10:11:12"
  std::u16string modifiedBy;
  std::u16string size;  // bytes, decimal
  std::u16string comment;
  bool current = false;
};

// The code 1001 that ReadListName raises when its key is missing.
struct FrontPageKeyMissing {
  std::uint32_t code = 1001;
};

}  // namespace tarnwick

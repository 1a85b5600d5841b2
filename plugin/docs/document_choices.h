// The numeric choices of a document session and of the dialogs that ask
// for them. The server's numbers stay at the wire: CheckInTypeParameter
// gives the CheckinType text of CheckInFile.
#pragma once

#include <string>

namespace tarnwick {

// Who holds the document's check-out, as the discovery or our own
// check-out found it.
enum class CheckOutOwner {
  kNobody,
  kMe,
  kAnotherUser,
};

// The library's versioning settings, as ReadVersioningSettings read them.
enum class VersioningMode {
  kUnknown,  // not read yet
  kOff,
  kMajorOnly,
  kMajorAndMinor,
};

// The version a check-in makes.
enum class CheckInType {
  kMinor,           // a draft
  kMajor,           // published
  kOverwriteMinor,  // replaces the current minor version
};

// The CheckinType text of CheckInFile: "0" minor, "1" major, "2" overwrite.
inline std::u16string CheckInTypeParameter(CheckInType type) {
  switch (type) {
    case CheckInType::kMinor:
      return u"0";
    case CheckInType::kOverwriteMinor:
      return u"2";
    case CheckInType::kMajor:
      break;
  }
  return u"1";
}

// The answer of the check-out prompt at open.
enum class OpenChoice {
  kCheckOutAndOpen,
  kOpen,  // without checking out
};

}  // namespace tarnwick

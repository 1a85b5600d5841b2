#include "plugin/net/temp_file_names.h"

#include "platform/system/temp_directory.h"
#include "plugin/util/percent_codec.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {

namespace {

// A file name may have 255 bytes; room is left for "(n).pdf".
constexpr std::size_t kMaxStemBytes = 200;
constexpr int kMaxNumberedNames = 9999;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

std::size_t Utf8Length(char16_t unit) {
  if (unit < 0x80) return 1;
  if (unit < 0x800) return 2;
  if (IsHighSurrogate(unit)) return 4;  // with the low half that follows
  if (unit >= 0xDC00 && unit <= 0xDFFF) return 0;
  return 3;
}

void ShortenToFileNameLimit(std::u16string& stem) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < stem.size(); ++i) {
    bytes += Utf8Length(stem[i]);
    if (bytes > kMaxStemBytes) {
      stem.erase(i);
      return;
    }
  }
}

// Controls, and the bidirectional controls that would show "Invoice\u202Efdp.exe"
// as another name in a file list.
bool IsUnsafeUnit(char16_t unit) {
  return unit == u'/' || unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || unit == 0x061C || unit == 0x200E ||
         unit == 0x200F || (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069);
}

bool IsTaken(const std::u16string& path) {
  return platform::system::PathExists(Utf8FromUtf16(path)) ||
         platform::system::PathExists(Utf8FromUtf16(path + kSourceRecordSuffix));
}

}  // namespace

std::u16string TempFileStem(const std::u16string& url) {
  // `url` is as requested: a bare "?" or "#" ends its path.
  const std::u16string path = url.substr(0, url.find_first_of(u"?#"));
  const std::size_t slash = path.rfind(u'/');
  std::u16string stem = slash == std::u16string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = stem.rfind(u'.');
  if (dot != std::u16string::npos) stem.erase(dot);
  // Decoded once, as the session's leaf name is; the result is a file name
  // and is never read as a URL again.
  stem = PercentDecodeOnce(stem);
  for (char16_t& unit : stem) {
    if (IsUnsafeUnit(unit)) unit = u'_';
  }
  ShortenToFileNameLimit(stem);
  if (stem.empty() || stem == u"." || stem == u"..") stem = u"document";
  return stem;
}

std::u16string FreeLocalCopyPath(const std::u16string& directory, const std::u16string& stem) {
  std::u16string candidate = directory + stem + u".pdf";
  for (int n = 1; IsTaken(candidate); ++n) {
    if (n > kMaxNumberedNames) return {};
    candidate = directory + stem + u"(" + Utf16FromUtf8(std::to_string(n)) + u").pdf";
  }
  return candidate;
}

std::u16string ChooseTempFilePath(const std::u16string& directory, const std::u16string& url) {
  return FreeLocalCopyPath(directory, TempFileStem(url));
}

}  // namespace tarnwick

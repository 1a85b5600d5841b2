#include "plugin/ui/size_text.h"

#include <array>
#include <limits>

namespace tarnwick {
namespace {

constexpr std::array<const char16_t*, 7> kUnits = {u"bytes", u"KB", u"MB", u"GB", u"TB", u"PB", u"EB"};

std::u16string Decimal(std::uint64_t value) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return digits;
}

// `bytes` in `scale`ths of `unit` (a power of 1024), rounded half up. Split
// at the unit, as ten times a size near the top of 64 bits overflows.
std::uint64_t Rounded(std::uint64_t bytes, std::uint64_t unit, std::uint64_t scale) {
  return bytes / unit * scale + (bytes % unit * scale + unit / 2) / unit;
}

}  // namespace

std::u16string ReadableSize(std::uint64_t bytes) {
  if (bytes < 1024) return Decimal(bytes) + (bytes == 1 ? u" byte" : u" bytes");
  std::size_t index = 1;
  std::uint64_t unit = 1024;
  // The unit whose rounded value stays below 1024 of it.
  while (index + 1 < kUnits.size() && Rounded(bytes, unit, 1) >= 1024) {
    unit *= 1024;
    ++index;
  }
  const std::uint64_t tenths = Rounded(bytes, unit, 10);
  std::u16string text;
  if (tenths < 100) {
    text = Decimal(tenths / 10);
    if (tenths % 10 != 0) text += u"." + Decimal(tenths % 10);
  } else {
    text = Decimal(Rounded(bytes, unit, 1));
  }
  return text + u" " + kUnits[index];
}

std::u16string ReadableSizeText(const std::u16string& bytes) {
  if (bytes.empty() || bytes.size() > 20) return bytes;
  std::uint64_t value = 0;
  for (char16_t c : bytes) {
    if (c < u'0' || c > u'9') return bytes;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - u'0');
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return bytes;
    value = value * 10 + digit;
  }
  return ReadableSize(value);
}

}  // namespace tarnwick

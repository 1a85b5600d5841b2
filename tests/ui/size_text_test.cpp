#include "plugin/ui/size_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

// The edges of each unit, rounding on both sides of them, and the largest
// size there is.
TEST(ReadableSizeTest, UnitsAndRounding) {
  constexpr std::uint64_t kKb = 1024;
  constexpr std::uint64_t kMb = kKb * 1024;
  constexpr std::uint64_t kGb = kMb * 1024;
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "0 bytes"},
      {1, "1 byte"},
      {2, "2 bytes"},
      {1023, "1023 bytes"},
      {kKb, "1 KB"},
      {kKb + 51, "1 KB"},  // 1.0498: a trailing ".0" is left out
      {kKb + 52, "1.1 KB"},
      {1536, "1.5 KB"},
      {10188, "9.9 KB"},
      {10189, "10 KB"},  // 9.95 rounds up to ten, shown whole
      {12 * kKb + 300, "12 KB"},
      {12 * kKb + 512, "13 KB"},
      {kMb - 513, "1023 KB"},
      {kMb - 512, "1 MB"},  // 1023.5 KB would read "1024 KB"
      {kMb, "1 MB"},
      {3 * kMb + 400 * kKb, "3.4 MB"},
      {700 * kMb, "700 MB"},
      {kGb * 2, "2 GB"},
      {kGb * 1024 * 5 + kGb * 512, "5.5 TB"},
      {std::numeric_limits<std::uint64_t>::max(), "16 EB"},
  };
  for (const auto& [bytes, shown] : cases) {
    EXPECT_EQ(Utf8FromUtf16(ReadableSize(bytes)), shown) << bytes;
  }
}

// Sizes as servers write them: a plain decimal number of bytes is read,
// anything else is shown as written.
TEST(ReadableSizeTest, ServerTexts) {
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"", ""},
      {u"0", "0 bytes"},
      {u"12288", "12 KB"},
      {u"0012288", "12 KB"},
      {u"3565158", "3.4 MB"},
      {u"18446744073709551615", "16 EB"},
      {u"18446744073709551616", "18446744073709551616"},  // past 64 bits
      {u"12 KB", "12 KB"},
      {u"-5", "-5"},
      {u"1.5", "1.5"},
      {u" 12", " 12"},
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(Utf8FromUtf16(ReadableSizeText(text)), shown) << Utf8FromUtf16(text);
  }
}

}  // namespace
}  // namespace tarnwick

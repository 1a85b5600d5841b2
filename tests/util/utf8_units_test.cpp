/*
 * Checks conversion between UTF-16 and UTF-8 for single units, two-byte pairs and whole strings,
 * including what happens to input that is not valid.
 */
#include "plugin/util/utf8_units.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(Utf8UnitsTest, UnitToBytes) {
  struct Case {
    char16_t unit;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {u'A', {0x41}},
      {u'\u00e9', {0xC3, 0xA9}},
      {u'\u4e2d', {0xE4, 0xB8, 0xAD}},
      {char16_t(0xD83D), {0xEF, 0xBF, 0xBD}},  // a lone surrogate
  };
  for (const Case& c : cases) {
    Utf8Bytes out = Utf8FromUnit(c.unit);
    EXPECT_EQ(std::vector<std::uint8_t>(out.bytes, out.bytes + out.count), c.bytes);
  }
}

TEST(Utf8UnitsTest, PairToUnit) {
  // 0xC3 gives the bits 3 and 0xA9 the bits 0x29, so the unit is 3 * 64 + 0x29 = 0xE9.
  EXPECT_EQ(UnitFromUtf8Pair(0xC3, 0xA9), u'\u00e9');
  EXPECT_FALSE(UnitFromUtf8Pair(0xC0, 0x80));  // overlong
  EXPECT_FALSE(UnitFromUtf8Pair(0x41, 0x42));
  EXPECT_FALSE(UnitFromUtf8Pair(0xE4, 0xB8));  // lead of a longer sequence
}

TEST(Utf8UnitsTest, WholeTextRoundTripAndInvalidInput) {
  const std::u16string text = u"R\u00e9sum\u00e9 \u4e2d \U0001F4C4";
  EXPECT_EQ(Utf16FromUtf8(Utf8FromUtf16(text)), text);
  // The literal is split because "\xffb" would be read as one longer hex escape.
  EXPECT_EQ(Utf16FromUtf8("a\xff"
                          "b"),
            u"a\ufffd"
            u"b");
  EXPECT_EQ(Utf16FromUtf8("\xed\xa0\x80"), u"\ufffd\ufffd\ufffd");  // encoded surrogate
}

}  // namespace
}  // namespace tarnwick

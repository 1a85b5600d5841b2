/*
 * Scales dialog units to pixels through one rounding helper; a rectangle goes through it as four
 * separate edges, and its size is what lies between them.
 */
#include "platform/dialogs/geometry.h"

namespace platform::dialogs {
namespace {

// value * numerator / denominator rounded half away from zero.
int MulDiv(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  // Division truncates toward zero, so half the divisor is added away from zero first: 5 units at
  // base 7 give (35 + 2) / 4 = 9, and -5 give -9.
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace

DialogBaseUnits BaseUnitsForFont(std::u16string_view, int pointSize) {
  if (pointSize <= 0 || pointSize == 9) return kTahoma9BaseUnits;
  if (pointSize == 8) return {6, 13};
  // 10 points give 70 / 9 and 150 / 9, rounded to 8 x 17.
  return {MulDiv(pointSize, kTahoma9BaseUnits.x, 9), MulDiv(pointSize, kTahoma9BaseUnits.y, 9)};
}

int HorizontalUnitsToPixels(int units, DialogBaseUnits base) { return MulDiv(units, base.x, 4); }

int VerticalUnitsToPixels(int units, DialogBaseUnits base) { return MulDiv(units, base.y, 8); }

PixelRect DialogUnitsToPixels(const DialogUnitRect& rect, DialogBaseUnits base) {
  const int left = HorizontalUnitsToPixels(rect.x, base);
  const int top = VerticalUnitsToPixels(rect.y, base);
  // The same width can come out differently by position: at base 7 one unit is 2 pixels from x = 1
  // (2 to 4) but 1 pixel from x = 2 (4 to 5).
  const int right = HorizontalUnitsToPixels(rect.x + rect.width, base);
  const int bottom = VerticalUnitsToPixels(rect.y + rect.height, base);
  return {left, top, right - left, bottom - top};
}

}  // namespace platform::dialogs

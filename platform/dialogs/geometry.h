// Client-pixel geometry and the conversion from dialog units.
//
// A dialog unit is a quarter of the dialog font's average character width
// horizontally and an eighth of its height vertically. The dialogs use
// Tahoma 9, whose base units we take as 7 x 15 pixels (96 dpi): 4 x 8
// dialog units are 7 x 15 pixels. Edges are converted one by one with
// rounding, as the system's MapDialogRect does, so a width is the
// difference of two converted edges.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dialogs/dialog_template.h"

namespace platform::dialogs {

struct PixelRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int right() const { return left + width; }
  int bottom() const { return top + height; }
  bool operator==(const PixelRect&) const = default;
};

// Pixels of a font's average character (x) and height (y).
struct DialogBaseUnits {
  int x = 7;
  int y = 15;
  bool operator==(const DialogBaseUnits&) const = default;
};

inline constexpr DialogBaseUnits kTahoma9BaseUnits{7, 15};

// The base units of a dialog font: Tahoma 9 is 7 x 15; other sizes scale
// from it (8 points give 6 x 13, the system's classic dialog font).
DialogBaseUnits BaseUnitsForFont(std::u16string_view face, int pointSize);

// `units` horizontal dialog units in pixels (rounded).
int HorizontalUnitsToPixels(int units, DialogBaseUnits base);

// `units` vertical dialog units in pixels (rounded).
int VerticalUnitsToPixels(int units, DialogBaseUnits base);

// A template rectangle in client pixels; each edge is converted separately.
PixelRect DialogUnitsToPixels(const DialogUnitRect& rect, DialogBaseUnits base);

}  // namespace platform::dialogs

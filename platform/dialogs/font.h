// Fonts of dialog controls.
#pragma once

#include <memory>
#include <string>

namespace platform::dialogs {

struct FontDescription {
  std::u16string face;
  int height = 0;  // logical units; negative means character height
  int weight = 0;
};

// A created font. Controls refer to it; its owner keeps it alive for as long
// as a control shows it.
class Font {
 public:
  explicit Font(FontDescription description) : description_(std::move(description)) {}
  const FontDescription& description() const { return description_; }

 private:
  FontDescription description_;
};

// What a control offers for its font.
class FontHolder {
 public:
  virtual ~FontHolder() = default;
  // The font the control shows, or null when it has none of its own.
  virtual const Font* GetFont() const = 0;
  // Shows `font` (not owned; null returns to the default font).
  virtual void SetFont(const Font* font) = 0;
};

}  // namespace platform::dialogs

/*
 * Keeps a picture's icon id, read from its template text or set by code, and writes it back as
 * decimal text, empty for 0.
 */
#include "platform/dialogs/picture.h"

namespace platform::dialogs {
namespace {

std::uint32_t IconIdOf(const char16_t* text) {
  std::uint32_t id = 0;
  for (const char16_t* c = text; c != nullptr && *c != u'\0'; ++c) {
    // Testing before the multiply keeps id within 32 bits: 268435455 * 10 + 9 still fits.
    if (*c < u'0' || *c > u'9' || id > 0xFFFFFFF) return 0;
    id = id * 10 + static_cast<std::uint32_t>(*c - u'0');
  }
  return id;
}

}  // namespace

Picture::Picture(Dialog& dialog, const ControlTemplate& source, PixelRect rect)
    : Control(dialog, source, rect), iconId_(IconIdOf(source.text)) {}

void Picture::SetIcon(std::uint32_t iconId) { iconId_ = iconId; }

void Picture::Describe(ControlView& view) const {
  view.text.clear();
  if (iconId_ == 0) return;
  for (char c : std::to_string(iconId_)) view.text += static_cast<char16_t>(c);
}

}  // namespace platform::dialogs

// Checks the module's compiled-in resources: what the dialog framework,
// the language service and the image loaders rely on.
#include "platform/system/module_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/dialogs/dialog_template.h"
#include "plugin/res/module_instance.h"
#include "plugin/res/resource_ids.h"
#include "plugin/res/string_ids.h"

namespace {

using platform::dialogs::ControlKind;
using platform::dialogs::ControlTemplate;
using platform::dialogs::DialogTemplate;
using platform::system::FindModuleResource;
using platform::system::FindModuleString;
using platform::system::ModuleResources;
using platform::system::ResourceEntry;
using platform::system::ResourceType;
namespace res = tarnwick::res;

// The module instance is an opaque pointer, cast back here to the record it stands for. The magic
// number checked in the first test is what shows that the cast meets the right kind of record.
const ModuleResources& Module() { return *static_cast<const ModuleResources*>(res::ModuleInstance()); }

// A view of the module's own table; nothing is copied.
std::span<const ResourceEntry> Entries() { return {Module().entries, Module().count}; }

// Returns null for an id the module lacks. The layout tests dereference the result directly, so
// kDialogIds may list only dialogs that exist.
const DialogTemplate* FindDialog(std::uint32_t id) {
  auto found = FindModuleResource(res::ModuleInstance(), ResourceType::kDialog, id);
  return found ? static_cast<const DialogTemplate*>(found->data) : nullptr;
}

// Returns the first control with the id. Unnamed statics share one id, so this lookup is of use
// only for controls with an id of their own.
const ControlTemplate* FindControl(const DialogTemplate& dialog, std::uint32_t id) {
  for (std::size_t i = 0; i < dialog.controlCount; ++i) {
    if (dialog.controls[i].id == id) return &dialog.controls[i];
  }
  return nullptr;
}

TEST(ModuleResources, RecordIsValidAndListsEachResourceOnce) {
  EXPECT_EQ(Module().magic, platform::system::kModuleResourcesMagic);
  ASSERT_GT(Module().count, 0u);
  // The key is type and id together: a string and a dialog may use the same number, but two
  // entries of one type may not.
  std::set<std::pair<ResourceType, std::uint32_t>> seen;
  for (const ResourceEntry& entry : Entries()) {
    EXPECT_NE(entry.data, nullptr) << entry.id;
    EXPECT_GT(entry.size, 0u) << entry.id;
    EXPECT_TRUE(seen.insert({entry.type, entry.id}).second)
        << "duplicate resource " << static_cast<std::uint32_t>(entry.type) << ":" << entry.id;
  }
}

// --- strings ---------------------------------------------------------------

TEST(ModuleStrings, IdsLieInTheTableRange) {
  for (const ResourceEntry& entry : Entries()) {
    if (entry.type != ResourceType::kString) continue;
    EXPECT_GE(entry.id, 1008u);
    EXPECT_LE(entry.id, 1599u);  // the original table, then the strings added after 1131
  }
}

// Message boxes need CR LF pairs, and the texts go through printf-style
// formatting, so a lone line feed or a stray '%' is a fault.
TEST(ModuleStrings, LineBreaksAreCrLfAndFormatsAreKnown) {
  for (const ResourceEntry& entry : Entries()) {
    if (entry.type != ResourceType::kString) continue;
    // For strings the entry size counts UTF-16 units, not bytes, and the view relies on it instead
    // of a terminator.
    std::u16string_view text(static_cast<const char16_t*>(entry.data), entry.size);
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char16_t unit = text[i];
      // Also catches a size that counts a closing zero by mistake.
      EXPECT_NE(unit, u'\0') << entry.id;
      // The pair is checked from both sides: this test finds a CR with no LF after it, the next
      // one an LF with no CR before it. Both look at the bounds first, so a CR at the very end
      // fails without reading past the text.
      if (unit == u'\r') {
        EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == u'\n') << entry.id;
      }
      if (unit == u'\n') {
        EXPECT_TRUE(i > 0 && text[i - 1] == u'\r') << entry.id;
      }
      // Only %d and %s are accepted. In "50% done" the sign is followed by a space and fails, and
      // so does a doubled %%.
      if (unit == u'%') {
        EXPECT_TRUE(i + 1 < text.size() && (text[i + 1] == u'd' || text[i + 1] == u's')) << entry.id;
      }
    }
  }
}

TEST(ModuleStrings, TextsWithTrickyUnitsAreExact) {
  // These texts are compared unit by unit, so the double space in "checked  in", the blank before
  // a line break, the leading blanks of the suffixes and the curly quotes all count. A change to
  // the wording must be made in the resource and here together.
  const std::pair<std::uint32_t, std::u16string_view> cases[] = {
      {res::kStrCheckedOutByOtherAskLocalCopy,
       u" has been checked out by another user.\r\nWould you like to download and open a local "
       u"copy of the document?"},
      {res::kStrCheckInServerError,
       u"The document could not be checked  in due to a server error.\r\nPlease contact the "
       u"server administrator. \r\nThe status code is %d."},
      {res::kStrMajorVersionSuffix, u".0 Major version (publish)"},
      {res::kStrMinorVersionSuffix, u" Minor version (draft)"},
      {res::kStrOverwriteMinorVersionSuffix, u" Overwrite the current minor version"},
      {res::kStrUpdateItemsUnknownError,
       u"Could not update the list items do to an unknown error.\r\nPlease contact the server "
       u"administrator."},
      {res::kStrOperationServerError,
       u"This operation could not be completed due to a server error.\r\nPlease contact the "
       u"server administrator.\r\nThe status code is %d."},
      {res::kStrAskReplaceExistingFile,
       u"The file \u2018%s\u2019 already exists.\r\nDo you want to replace existing file?"},
      {res::kStrParentFolderRow, u"..parent folder"},
      {res::kStrBrowseMenuLabel, u"&Browse..."},
      {res::kStrCheckInHelp, u"Check in the current document to Sharepoint"},
  };
  for (const auto& [id, expected] : cases) {
    EXPECT_EQ(FindModuleString(res::ModuleInstance(), id), expected) << id;
  }
}

// --- dialogs ---------------------------------------------------------------

constexpr std::array kDialogIds = {
    res::kDlgCheckOutPrompt,
    res::kDlgCheckIn,
    res::kDlgDocProperties,
    res::kDlgEditProperty,
    res::kDlgCheckOutPromptWhenSave,
    res::kDlgAddService,
    res::kDlgOnlineFileBrowser,
    res::kDlgWebSignIn,
    res::kDlgEditUrlProperty,
    res::kDlgEditMultiList,
    res::kDlgEditTerms,
    res::kDlgEditUserGroup,
    res::kDlgSiteEntryPage,
    res::kDlgKeptCopy,
    res::kDlgVersionHistory,
    res::kDlgOverwrite,
    res::kDlgKeptCopies,
    res::kDlgSaveKeptCopy,
};

TEST(ModuleDialogs, EveryTemplateIsPresentUnderItsOwnId) {
  std::size_t dialogs = 0;
  // Each comparison adds 0 or 1. Equal counts, together with the lookups below, mean that the
  // module holds just the listed dialogs, so a new dialog must be added to kDialogIds as well.
  for (const ResourceEntry& entry : Entries()) dialogs += entry.type == ResourceType::kDialog;
  EXPECT_EQ(dialogs, kDialogIds.size());
  for (std::uint32_t id : kDialogIds) {
    const DialogTemplate* dialog = FindDialog(id);
    ASSERT_NE(dialog, nullptr) << id;
    // The template stores its id a second time, next to the one in the resource table; the two
    // must agree.
    EXPECT_EQ(dialog->id, id);
  }
}

// A combo box's template height includes its dropped-down list, which may
// hang below the dialog; closed, it is one edit line high.
int ClosedHeight(const ControlTemplate& control) {
  // A combo box 80 units high counts as 14 here, one of 12 units stays 12, and other controls keep
  // their full height.
  constexpr int kEditLineHeight = 14;
  const bool dropsDown = control.kind == ControlKind::kComboBox || control.kind == ControlKind::kDropDownList;
  return dropsDown ? std::min<int>(control.rect.height, kEditLineHeight) : control.rect.height;
}

TEST(ModuleDialogs, ControlsAreWellFormedAndInsideTheirDialog) {
  for (std::uint32_t id : kDialogIds) {
    const DialogTemplate& dialog = *FindDialog(id);
    SCOPED_TRACE(testing::Message() << "dialog " << id);
    ASSERT_NE(dialog.caption, nullptr);
    ASSERT_NE(dialog.fontFace, nullptr);
    // Wrapped in a view so that the characters are compared; two pointers would compare addresses.
    EXPECT_EQ(std::u16string_view(dialog.fontFace), u"Tahoma");
    EXPECT_EQ(dialog.fontPointSize, 9);
    ASSERT_GT(dialog.controlCount, 0u);
    std::set<std::uint32_t> ids;
    for (std::size_t i = 0; i < dialog.controlCount; ++i) {
      const ControlTemplate& control = dialog.controls[i];
      SCOPED_TRACE(testing::Message() << "control " << control.id);
      EXPECT_NE(control.text, nullptr);
      const auto& r = control.rect;
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_GT(r.width, 0);
      EXPECT_GT(r.height, 0);
      // Touching the edge is allowed: in a dialog 100 wide, a control at 10 with width 90 just
      // fits.
      EXPECT_LE(r.x + r.width, dialog.rect.width);
      EXPECT_LE(r.y + ClosedHeight(control), dialog.rect.height);
      // Unnamed statics are never looked up by id, so they may share one. Any other id has to be
      // unique within its dialog, or FindControl would return only the first.
      if (control.id != res::kIdUnnamedStatic) {
        EXPECT_TRUE(ids.insert(control.id).second) << "id used twice";
      }
    }
  }
}

// An icon control names its icon by id; the icon must exist.
TEST(ModuleDialogs, IconControlsNameIconsTheModuleHolds) {
  for (std::uint32_t id : kDialogIds) {
    const DialogTemplate& dialog = *FindDialog(id);
    for (std::size_t i = 0; i < dialog.controlCount; ++i) {
      const ControlTemplate& control = dialog.controls[i];
      if (control.kind != ControlKind::kIcon) continue;
      // Builds the number digit by digit: the text "107" gives 1, then 10, then 107. The assertion
      // stops the test at a non-digit before it can distort the result, while an empty text leaves
      // 0 and is looked up as icon 0.
      std::uint32_t icon = 0;
      for (const char16_t* unit = control.text; *unit != u'\0'; ++unit) {
        ASSERT_TRUE(*unit >= u'0' && *unit <= u'9') << id << "/" << control.id;
        icon = icon * 10 + static_cast<std::uint32_t>(*unit - u'0');
      }
      EXPECT_TRUE(FindModuleResource(res::ModuleInstance(), ResourceType::kIcon, icon))
          << id << "/" << control.id << " names icon " << icon;
    }
  }
}

// The dialogs compact themselves by the vertical distance between two
// controls; their code is written for these distances.
TEST(ModuleDialogs, CompactingDistancesMatchTheDialogCode) {
  struct Case {
    std::uint32_t dialog, upper, lower;
    int distance;
  };
  // Distances run from the top of the upper control to the top of the lower one, in template
  // units. Moving one of these controls means changing the dialog code and this table together.
  const Case cases[] = {
      {res::kDlgCheckIn, res::check_in::kVersionTypeHeading, res::check_in::kCommentHeading, 78},
      {res::kDlgOnlineFileBrowser, res::online_browser::kFileNameLabel, res::online_browser::kShowLabel, 20},
  };
  for (const Case& c : cases) {
    const DialogTemplate& dialog = *FindDialog(c.dialog);
    const ControlTemplate* upper = FindControl(dialog, c.upper);
    const ControlTemplate* lower = FindControl(dialog, c.lower);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->rect.y - upper->rect.y, c.distance) << c.dialog;
  }
}

TEST(ModuleDialogs, RadioGroupStartsAtTheMinorVersionChoice) {
  const DialogTemplate& dialog = *FindDialog(res::kDlgCheckIn);
  // A group runs from a control with this style to the next one that has it. If another of the
  // three radios carried it too, it would start a second group, and two versions could be chosen
  // at once.
  EXPECT_TRUE(FindControl(dialog, res::check_in::kMinorVersionRadio)->style &
              platform::dialogs::kStyleGroupStart);
  EXPECT_FALSE(FindControl(dialog, res::check_in::kMajorVersionRadio)->style &
               platform::dialogs::kStyleGroupStart);
  EXPECT_FALSE(FindControl(dialog, res::check_in::kOverwriteMinorRadio)->style &
               platform::dialogs::kStyleGroupStart);
}

// --- images ----------------------------------------------------------------

std::uint32_t ReadBigEndian(const std::uint8_t* bytes) {
  // Each byte is widened to unsigned 32 bits before the shift; as a plain int, a first byte of
  // 0x80 or more would be shifted into the sign bit. The bytes 00 00 00 0D give 13.
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

// The CRC-32 that PNG uses, worked out bit by bit without a table. An empty range gives 0.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    // 0 minus the low bit is all ones when that bit is set and zero otherwise, so the polynomial
    // is mixed in only for a set bit, without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Width and height may be filled in although a later chunk was damaged, so they mean something
// only together with chunksIntact.
struct PngShape {
  bool chunksIntact = false;  // every chunk's length and CRC check out, IEND last
  std::uint32_t width = 0, height = 0;
};

// Walks the chunks from the signature to IEND and returns at the first fault, leaving chunksIntact
// false. Compressed pixel data is not unpacked, only covered by the checksum.
PngShape InspectPng(const std::uint8_t* bytes, std::size_t size) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PngShape shape;
  // The size comes first, because the comparison reads eight bytes.
  if (size < 8 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes)) return shape;
  std::size_t pos = 8;
  bool first = true;
  // A chunk takes 12 bytes besides its data: four each for length, type and CRC. The condition
  // also keeps the subtraction below from wrapping.
  while (pos + 12 <= size) {
    const std::uint32_t length = ReadBigEndian(bytes + pos);
    // Compares with what is left instead of adding to pos, so a huge length cannot overflow. With
    // 100 bytes and pos at 33, 55 are left, and a length of 56 is refused.
    if (length > size - pos - 12) return shape;
    const std::string_view kind(reinterpret_cast<const char*>(bytes + pos + 4), 4);
    const std::uint8_t* body = bytes + pos + 8;
    // The checksum covers the type and the data but not the length field, hence the start at pos +
    // 4 and the 4 extra bytes. The stored value follows the data.
    if (Crc32(bytes + pos + 4, length + 4) != ReadBigEndian(body + length)) return shape;
    if (first) {
      // IHDR must come first and has a fixed size of 13 bytes; width and height are its first
      // eight.
      if (kind != "IHDR" || length != 13) return shape;
      shape.width = ReadBigEndian(body);
      shape.height = ReadBigEndian(body + 4);
      first = false;
    }
    // After the signature and a 13-byte IHDR, pos goes from 8 to 33.
    pos += 12 + length;
    if (kind == "IEND") {
      // Bytes after IEND leave pos short of size, so a file with a tail is not intact.
      shape.chunksIntact = pos == size;
      return shape;
    }
  }
  // Reached when fewer than 12 bytes remain and no IEND was seen, as in a file cut off between
  // chunks.
  return shape;
}

TEST(ModuleImages, EveryImageIsAnIntactPngOfItsSize) {
  struct Expected {
    ResourceType type;
    std::uint32_t id;
    std::uint32_t size;
  };
  // Images are square, so one number gives both width and height.
  const Expected images[] = {
      {ResourceType::kPng, res::kPngToolbarButton, 24},
      {ResourceType::kPng, res::kPngCheckInSmall, 16},
      {ResourceType::kPng, res::kPngCheckInLarge, 32},
      {ResourceType::kPng, res::kPngCheckOutSmall, 16},
      {ResourceType::kPng, res::kPngCheckOutLarge, 32},
      {ResourceType::kPng, res::kPngDiscardSmall, 16},
      {ResourceType::kPng, res::kPngDiscardLarge, 32},
      {ResourceType::kPng, res::kPngPropertiesSmall, 16},
      {ResourceType::kPng, res::kPngPropertiesLarge, 32},
      {ResourceType::kPng, res::kPngBrowseButton, 32},
      {ResourceType::kPng, res::kPngSiteEntry, 32},
      {ResourceType::kPng, res::kPngFolderRow, 16},
      {ResourceType::kPng, res::kPngRecentGroupReader, 32},
      {ResourceType::kPng, res::kPngRecentGroupEditor, 32},
      {ResourceType::kIcon, res::kIconQuestion, 32},
      {ResourceType::kIcon, res::kIconInformation, 32},
      {ResourceType::kIcon, res::kIconParentFolder, 16},
      {ResourceType::kIcon, res::kIconAddService, 32},
      {ResourceType::kIcon, res::kIconTermSet, 16},
      {ResourceType::kIcon, res::kIconTermWithChildren, 16},
      {ResourceType::kIcon, res::kIconTerm, 16},
  };
  std::size_t imageEntries = 0;
  for (const ResourceEntry& entry : Entries()) {
    imageEntries += entry.type == ResourceType::kPng || entry.type == ResourceType::kIcon;
  }
  // Catches an image that was added to the module but not to this table, which the loop below
  // would not notice.
  EXPECT_EQ(imageEntries, std::size(images));
  for (const Expected& image : images) {
    auto found = FindModuleResource(res::ModuleInstance(), image.type, image.id);
    ASSERT_TRUE(found) << image.id;
    // Icons go through the same check because they are stored as PNG data too. For images the
    // entry size is in bytes, unlike for strings.
    const PngShape shape = InspectPng(static_cast<const std::uint8_t*>(found->data), found->size);
    EXPECT_TRUE(shape.chunksIntact) << image.id;
    EXPECT_EQ(shape.width, image.size) << image.id;
    EXPECT_EQ(shape.height, image.size) << image.id;
  }
}

}  // namespace

#include "plugin/net/folder_reader.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "plugin/net/xml_walk.h"
#include "plugin/util/percent_codec.h"

namespace tarnwick {
namespace {

// Win32 attributes of the hidden folders SharePoint lists (forms, _vti_*).
// Views, so that comparing one needs no length count of the literal.
constexpr std::u16string_view kHiddenDirectory = u"00000016";
constexpr std::u16string_view kHiddenSystemDirectory = u"00000012";

bool EndsWithPdf(const std::u16string& name) {
  constexpr std::u16string_view kPdf = u".pdf";
  if (name.size() < kPdf.size()) return false;
  const char16_t* tail = name.data() + name.size() - kPdf.size();
  for (std::size_t i = 0; i < kPdf.size(); ++i) {
    char16_t c = tail[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != kPdf[i]) return false;
  }
  return true;
}

// The last segment of an href, decoded once: the name a plain WebDAV
// server (Apache's mod_dav_fs) gives by its address only.
std::u16string NameOfHref(std::u16string href) {
  while (!href.empty() && href.back() == u'/') href.pop_back();
  const std::size_t slash = href.rfind(u'/');
  return PercentDecodeOnce(slash == std::u16string::npos ? href : href.substr(slash + 1));
}

// The fields of a response the listing takes, all read in one host call
// into one host text.
class EntryTexts {
 public:
  enum Field : std::size_t { kHref, kDisplayName, kIsFolder, kAttributes, kModified, kLength, kFieldCount };

  // Reads `response`'s fields; false when the host could not.
  bool Read(host::XmlElement response) {
    static constexpr const char* kPaths[kFieldCount] = {
        "href",
        "propstat/prop/displayname",
        "propstat/prop/isFolder",
        "propstat/prop/Win32FileAttributes",
        "propstat/prop/getlastmodified",
        "propstat/prop/getcontentlength",
    };
    std::int32_t lengths[kFieldCount];
    if (host::HostXml::GetChildTexts(response, kPaths, kFieldCount, text_.handle(), lengths) == 0 ||
        !Split(lengths)) {
      unreadable_ = true;
      fields_ = {};
      return false;
    }
    return true;
  }

  bool Has(Field field) const { return fields_[field].data() != nullptr; }
  // The field's text (empty when missing), valid until the next read.
  std::u16string_view View(Field field) const { return fields_[field]; }
  std::u16string Text(Field field) const { return std::u16string(fields_[field]); }

  // Whether a read came back without its texts: the values read are then
  // not the answer's.
  bool failed() const { return unreadable_; }

 private:
  // Cuts the host's text into the fields; false when the lengths do not
  // add up to it.
  bool Split(const std::int32_t* lengths) {
    const char16_t* data = host::HostWideString::GetData(text_.handle());
    if (data == nullptr) return false;
    const std::size_t size = host::HostWideString::GetLength(text_.handle());
    std::size_t at = 0;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
      fields_[i] = {};
      if (lengths[i] < 0) continue;
      const auto length = static_cast<std::size_t>(lengths[i]);
      if (length > size - at) return false;
      // A present field, also an empty one, has a non-null view.
      fields_[i] = std::u16string_view(data + at, length);
      at += length;
    }
    return at == size;
  }

  host::HostWideText text_;
  std::array<std::u16string_view, kFieldCount> fields_{};
  bool unreadable_ = false;
};

// One `response` of the multistatus answer into `entries`; hidden folders
// and entries without a display name are left out.
void ReadEntry(host::XmlElement response, EntryTexts& texts, FolderEntries& entries) {
  if (!texts.Read(response)) return;
  const bool named = texts.Has(EntryTexts::kDisplayName);
  const bool toldKind = texts.Has(EntryTexts::kIsFolder);
  // Without a display name, an entry that tells its kind (resourcetype)
  // is named by its address; without isFolder (plain WebDAV servers) the
  // kind says what is a folder. SharePoint always sends both.
  host::XmlElement resourceType =
      !named || !toldKind ? FindPath(response, {"propstat", "prop", "resourcetype"}) : nullptr;
  if (!named && resourceType == nullptr) return;
  if (texts.Has(EntryTexts::kAttributes)) {
    const std::u16string_view value = texts.View(EntryTexts::kAttributes);
    if (value == kHiddenDirectory || value == kHiddenSystemDirectory) return;
  }
  FolderEntry entry;
  if (texts.Has(EntryTexts::kHref)) entry.href = texts.Text(EntryTexts::kHref);
  std::u16string displayName = named ? texts.Text(EntryTexts::kDisplayName) : NameOfHref(entry.href);
  if (displayName.empty()) return;
  if (toldKind) {
    entry.isFolder = texts.View(EntryTexts::kIsFolder) == u"t";
  } else if (resourceType != nullptr) {
    entry.isFolder = FindPath(resourceType, {"collection"}) != nullptr;
  }
  // SharePoint sends isFolder "f" for every file: a file is a PDF by its name.
  entry.isPdf = !entry.isFolder && EndsWithPdf(displayName);
  // For the browser's columns; a folder's length says nothing of its content.
  if (texts.Has(EntryTexts::kModified)) entry.modified = texts.Text(EntryTexts::kModified);
  if (texts.Has(EntryTexts::kLength) && !entry.isFolder) entry.size = texts.Text(EntryTexts::kLength);
  entries.emplace_back(std::move(displayName), std::move(entry));
}

}  // namespace

std::optional<FolderEntries> ReadFolderEntries(const XmlResponseHolder& answer) {
  host::XmlElement root = answer.root();
  if (root == nullptr) return std::nullopt;
  // The first response is the listed folder itself. Counting first sizes
  // the listing once; the walk then reads each response through the
  // service's cursor.
  const std::int32_t count = host::HostXml::CountChildren(root, nullptr, "response");
  EntryTexts texts;
  FolderEntries entries;
  if (count > 1) entries.reserve(static_cast<std::size_t>(count - 1));
  for (std::int32_t i = 1; i < count; ++i) {
    host::XmlElement response = host::HostXml::GetChildAt(root, nullptr, "response", i);
    // A response the host could not hand back would drop an entry from
    // the listing without a word.
    if (response == nullptr) return std::nullopt;
    ReadEntry(response, texts, entries);
  }
  // As would a name or an address it could not read.
  if (texts.failed()) return std::nullopt;
  return entries;
}

}  // namespace tarnwick

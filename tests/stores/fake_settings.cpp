/*
 * Stands in for the host's settings, recent-file, stream and bitmap functions, so that the stores
 * can be tested in memory. InstallFakeSettings resets the shared state and enters the functions in
 * the host's tables; code under test calls them through those tables, and they read and change the
 * one FakeSettings object behind Fake(). Tests set its refusal switches to force failures and read
 * its counters and lists afterwards. Sections and values keep their creation order, since the host
 * interface lists them by index.
 */
#include "tests/stores/fake_settings.h"

#include <algorithm>

#include "platform/host/host_strings.h"

namespace stores_test {
namespace {

using platform::host::AssignOut;
using platform::host::HostByteString;
using platform::host::HostWideString;
using tarnwick::host::HostStreamCallbacks;

std::string Text(const char* text) { return text == nullptr ? std::string() : std::string(text); }

// Looks up without creating, so a mere query never adds a section. Null means that the section is
// absent.
FakeSettings::Values* SectionOf(const char* section) {
  auto found = Fake().sections.find(Text(section));
  return found == Fake().sections.end() ? nullptr : &found->second;
}

// A linear search, because the values are kept as a list in insertion order and not sorted by
// name.
FakeSettings::Values::iterator FindValue(FakeSettings::Values& values, const std::string& name) {
  return std::find_if(values.begin(), values.end(), [&](const auto& value) { return value.first == name; });
}

int WriteValue(const char* section, const char* name, const char16_t* text) {
  FakeSettings& fake = Fake();
  // Counted before the refusal check, so refuseWriteNumber counts from one and includes refused
  // attempts: 3 lets two writes through, refuses the third and accepts the fourth.
  ++fake.writes;
  if (fake.refuseAllWrites || fake.writes == fake.refuseWriteNumber) return 0;
  fake.Put(Text(section), Text(name), text == nullptr ? std::u16string() : std::u16string(text));
  return 1;
}

int ReadValue(const char* section, const char* name, HostWideString* out) {
  std::optional<std::u16string> data = Fake().Find(Text(section), Text(name));
  // When the value is missing, out is left as it was; only a return of 1 means that it was filled.
  if (!data) return 0;
  AssignOut(out, *data);
  return 1;
}

std::int32_t CountValues(const char* section) {
  const FakeSettings::Values* values = SectionOf(section);
  return values == nullptr ? 0 : static_cast<std::int32_t>(values->size());
}

int GetValueName(const char* section, std::int32_t index, HostByteString* out) {
  const FakeSettings::Values* values = SectionOf(section);
  // Indexes follow the stored order. Deleting a value moves the later ones down by one, so a
  // caller that deletes while counting upwards would skip entries.
  if (values == nullptr || index < 0 || index >= static_cast<std::int32_t>(values->size())) return 0;
  AssignOut(out, (*values)[index].first);
  return 1;
}

void DeleteValue(const char* section, const char* name) {
  // Noted before the lookup, so a test also sees attempts to delete something that is not there.
  // The section itself stays, even after its last value is gone.
  Fake().deletions.push_back(Text(section) + "|" + Text(name));
  FakeSettings::Values* values = SectionOf(section);
  if (values == nullptr) return;
  auto found = FindValue(*values, Text(name));
  if (found != values->end()) values->erase(found);
}

// Direct subsections of `section`, in creation order.
std::vector<std::string> SubsectionsOf(const char* section) {
  // The closing backslash keeps a section named Sites from matching SitesOld.
  const std::string prefix = Text(section) + "\\";
  std::vector<std::string> names;
  for (const std::string& path : Fake().sectionOrder) {
    if (path.compare(0, prefix.size(), prefix) != 0) continue;
    // Keeps only the next path part. For Sites, the paths Sites\a\x, Sites\a and Sites\b\y give a
    // and b: a counts even if only something below it was written, and the check below lists it
    // once.
    std::string rest = path.substr(prefix.size());
    rest = rest.substr(0, rest.find('\\'));
    if (std::find(names.begin(), names.end(), rest) == names.end()) names.push_back(rest);
  }
  return names;
}

std::int32_t CountSections(const char* section) {
  return static_cast<std::int32_t>(SubsectionsOf(section).size());
}

int GetSectionName(const char* section, std::int32_t index, HostByteString* out) {
  const std::vector<std::string> names = SubsectionsOf(section);
  if (index < 0 || index >= static_cast<std::int32_t>(names.size())) return 0;
  AssignOut(out, names[index]);
  return 1;
}

int RegisterRecentGroup(const char* group, const char16_t* extension, void* image, const char16_t* title,
                        std::int32_t ten) {
  FakeSettings& fake = Fake();
  // Recorded even when the registration is about to be refused, so tests can inspect the arguments
  // in both cases.
  fake.registrations.push_back({Text(group), extension ? extension : u"", image, title ? title : u"", ten});
  return fake.refuseGroupRegistration ? 0 : 1;
}

void AddRecentItem(const char* group, const char16_t* address, const char16_t* display,
                   const char16_t* argument, tarnwick::host::OpenUrlHandlerFn open, std::int32_t zero) {
  Fake().items.push_back({Text(group), address, display, argument, open, zero});
}

void ClearRecentGroup(const char*) {
  ++Fake().groupClears;
  // The group name is ignored: the items of every group go.
  Fake().items.clear();
}

std::int32_t GetRecentLimit() { return Fake().recentLimit; }

// A stream keeps its callbacks and reads every byte at creation.
struct FakeStream {
  HostStreamCallbacks callbacks;
  std::vector<std::uint8_t> bytes;
};

void* CreateStream(HostStreamCallbacks callbacks) {
  FakeSettings& fake = Fake();
  // A callback block that gives a size other than 20 is turned away before any of its functions is
  // called.
  if (fake.refuseStreams || callbacks.size != 20) return nullptr;
  ++fake.streamsCreated;
  auto* stream = new FakeStream{callbacks, {}};
  const std::size_t length = callbacks.Length(callbacks.clientData);
  stream->bytes.resize(length);
  // Any result but 1 is a failed read. The bytes are then dropped, so the stream still exists but
  // yields no bitmap.
  if (length != 0 && callbacks.Read(callbacks.clientData, stream->bytes.data(), 0, length) != 1) {
    stream->bytes.clear();
  }
  std::uint8_t spare[4];
  // Asks for two bytes starting at the last one, so the request runs one byte past the end. The
  // answer is kept for tests that check how the callback handles this.
  fake.outOfRangeReadResult = callbacks.Read(callbacks.clientData, spare, length - 1, 2);
  return stream;
}

void ReleaseStream(void* handle) {
  auto* stream = static_cast<FakeStream*>(handle);
  ++Fake().streamsReleased;
  // The client's data is released first, as both the callback and its argument are stored in the
  // stream deleted next.
  stream->callbacks.Release(stream->callbacks.clientData);
  delete stream;
}

void* BitmapFromStream(void* handle) {
  static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto* stream = static_cast<const FakeStream*>(handle);
  // The length is checked before the comparison, which would otherwise read past a short stream.
  // Only data starting with the PNG signature becomes a bitmap.
  if (stream == nullptr || stream->bytes.size() < sizeof kSignature ||
      !std::equal(std::begin(kSignature), std::end(kSignature), stream->bytes.begin())) {
    return nullptr;
  }
  // The bitmap has its own copy of the bytes, so it stays usable after the stream is released.
  return new FakeBitmap{stream->bytes};
}

void ReleaseBitmap(void* bitmap) {
  // The address is noted for comparison only, since the object is deleted below. A null bitmap is
  // noted too, with empty bytes, which keeps both lists in step.
  Fake().releasedBitmaps.push_back(bitmap);
  auto* owned = static_cast<FakeBitmap*>(bitmap);
  Fake().releasedBitmapBytes.push_back(owned != nullptr ? owned->bytes : std::vector<std::uint8_t>());
  delete owned;
}

}  // namespace

void FakeSettings::Put(const std::string& section, const std::string& name, const std::u16string& data) {
  // Has to come before the lookup by index below, which creates the section and would hide that it
  // is new.
  if (sections.count(section) == 0) sectionOrder.push_back(section);
  Values& values = sections[section];
  auto found = FindValue(values, name);
  if (found != values.end()) {
    // Overwriting keeps the value's place, so its index does not change.
    found->second = data;
  } else {
    values.emplace_back(name, data);
  }
}

const FakeSettings::Values& FakeSettings::ValuesOf(const std::string& section) const {
  // A static empty list, because the function returns a reference and a local one would be gone by
  // then.
  static const Values kNone;
  auto found = sections.find(section);
  return found == sections.end() ? kNone : found->second;
}

std::vector<std::string> FakeSettings::NamesOf(const std::string& section) const {
  std::vector<std::string> names;
  for (const auto& value : ValuesOf(section)) names.push_back(value.first);
  return names;
}

std::optional<std::u16string> FakeSettings::Find(const std::string& section, const std::string& name) const {
  for (const auto& value : ValuesOf(section)) {
    if (value.first == name) return value.second;
  }
  return std::nullopt;
}

FakeSettings& Fake() {
  // One object for the whole process: the host functions are plain functions and have no argument
  // through which to receive it.
  static FakeSettings fake;
  return fake;
}

void InstallFakeSettings(platform::host::HostFunctionTables& tables) {
  // Assigns into the existing object, so references from Fake() stay valid while old data,
  // counters and switches are cleared.
  Fake() = FakeSettings{};
  // Each function is entered under a pair of numbers. They have to match the pair that the calling
  // code looks up, and the signature has to fit that call.
  tables.Add(2, 2, ReleaseBitmap);
  tables.Add(2, 42, BitmapFromStream);
  tables.Add(14, 0, CreateStream);
  tables.Add(14, 1, ReleaseStream);
  tables.Add(20, 47, WriteValue);
  tables.Add(20, 50, ReadValue);
  tables.Add(20, 51, CountValues);
  tables.Add(20, 52, GetValueName);
  tables.Add(20, 54, DeleteValue);
  tables.Add(20, 79, CountSections);
  tables.Add(20, 80, GetSectionName);
  tables.Add(20, 87, RegisterRecentGroup);
  tables.Add(20, 89, AddRecentItem);
  tables.Add(20, 90, ClearRecentGroup);
  tables.Add(20, 101, GetRecentLimit);
}

}  // namespace stores_test

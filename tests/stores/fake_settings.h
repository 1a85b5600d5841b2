// An in-memory settings store and recent-files group behind the host's
// HostSettings slots, plus host streams and bitmaps, for the store tests.
// Values of a section are numbered by index in write order; a rewrite keeps
// the value's index, a deletion renumbers those after it. Everything asked
// of the fake is recorded.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/function_tables.h"
#include "sdk/host_api.h"

namespace stores_test {

struct RecentGroupRegistration {
  std::string group;
  std::u16string extension;
  const void* image = nullptr;
  std::u16string title;
  std::int32_t ten = 0;
};

struct RecentItem {
  std::string group;
  std::u16string address;
  std::u16string display;
  std::u16string argument;
  tarnwick::host::OpenUrlHandlerFn open = nullptr;
  std::int32_t zero = -1;
};

// A bitmap the fake decoded: the bytes its stream gave.
struct FakeBitmap {
  std::vector<std::uint8_t> bytes;
};

struct FakeSettings {
  using Values = std::vector<std::pair<std::string, std::u16string>>;
  // Full section path ("A\B") -> values; a section exists once written.
  std::map<std::string, Values> sections;
  std::vector<std::string> sectionOrder;

  // Write number (1-based) that the fake refuses; 0 refuses none.
  int refuseWriteNumber = 0;
  bool refuseAllWrites = false;
  int writes = 0;
  std::vector<std::string> deletions;  // "section|name"

  std::int32_t recentLimit = 10;
  bool refuseGroupRegistration = false;
  std::vector<RecentGroupRegistration> registrations;
  int groupClears = 0;
  std::vector<RecentItem> items;  // since the last clear

  bool refuseStreams = false;
  int streamsCreated = 0;
  int streamsReleased = 0;
  int outOfRangeReadResult = -1;
  std::vector<const void*> releasedBitmaps;
  std::vector<std::vector<std::uint8_t>> releasedBitmapBytes;

  // Test helpers.
  void Put(const std::string& section, const std::string& name, const std::u16string& data);
  const Values& ValuesOf(const std::string& section) const;
  std::vector<std::string> NamesOf(const std::string& section) const;
  std::optional<std::u16string> Find(const std::string& section, const std::string& name) const;
};

FakeSettings& Fake();

// Resets the fake and puts its functions into `tables` (categories 2, 14, 20).
void InstallFakeSettings(platform::host::HostFunctionTables& tables);

}  // namespace stores_test

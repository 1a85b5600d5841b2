// Category 20, settings entries (HostSettings): the settings store and the
// recent-file groups the host shows.
#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/host_strings.h"
#include "platform/host/tables/table_registrars.h"
#include "platform/host/text_convert.h"

namespace platform::host {
namespace {

// Serves plug-ins from two parts of the host state: a settings store, which may be absent, and the
// list of recent-file groups. The settings entries fetch the store at each call and answer 0, or
// do nothing, when there is none. To list values or sections, a caller asks for the count and then
// for each name by index. A recent-file group has to be registered before items can be added,
// since AddRecentItem and ClearRecentGroup ignore a name they cannot find.
SettingsStore* Store() { return CurrentHostState().settings.get(); }

// A null name is refused, but a null section is passed on as an empty one. The result is 1 for
// success and 0 for failure.
int WriteValue(const char* section, const char* name, const char16_t* text) {
  SettingsStore* store = Store();
  if (store == nullptr || name == nullptr) return 0;
  return store->WriteValue(ByteArg(section), name, WideArg(text)) ? 1 : 0;
}

int ReadValue(const char* section, const char* name, HostWideString* out) {
  SettingsStore* store = Store();
  if (store == nullptr || name == nullptr) return 0;
  std::optional<std::u16string> value = store->ReadValue(ByteArg(section), name);
  // The optional keeps a missing value apart from an empty one: missing returns 0 and leaves `out`
  // untouched, empty returns 1 and assigns an empty text.
  if (!value) return 0;
  AssignOut(out, std::move(*value));
  return 1;
}

std::int32_t CountValues(const char* section) {
  SettingsStore* store = Store();
  return store ? store->CountValues(ByteArg(section)) : 0;
}

int GetValueName(const char* section, std::int32_t index, HostByteString* out) {
  SettingsStore* store = Store();
  // The index is handed to the store unchecked; a nullopt from there becomes 0, with `out` left as
  // it was.
  std::optional<std::string> name = store ? store->ValueNameAt(ByteArg(section), index) : std::nullopt;
  if (!name) return 0;
  AssignOut(out, std::move(*name));
  return 1;
}

void DeleteValue(const char* section, const char* name) {
  if (SettingsStore* store = Store(); store != nullptr && name != nullptr)
    store->DeleteValue(ByteArg(section), name);
}

std::int32_t CountSections(const char* section) {
  SettingsStore* store = Store();
  return store ? store->CountSections(ByteArg(section)) : 0;
}

int GetSectionName(const char* section, std::int32_t index, HostByteString* out) {
  SettingsStore* store = Store();
  std::optional<std::string> name = store ? store->SectionNameAt(ByteArg(section), index) : std::nullopt;
  if (!name) return 0;
  AssignOut(out, std::move(*name));
  return 1;
}

// The pointer leads into the list itself, so use it before another group is added.
RecentGroup* FindGroup(std::string_view name) {
  for (RecentGroup& group : CurrentHostState().recentGroups) {
    if (group.name == name) return &group;
  }
  return nullptr;
}

// Registering a group again updates it and keeps its items.
int RegisterRecentGroup(const char* name, const char16_t* extension, HostBitmap* image, const char16_t* title,
                        std::int32_t limit) {
  HostState& state = CurrentHostState();
  // Empty names are refused here, while AddRecentItem and ClearRecentGroup turn a null name into
  // an empty one and so find no group registered by this function.
  if (name == nullptr || *name == '\0') return 0;
  RecentGroup* group = FindGroup(name);
  if (group == nullptr) {
    // Only the name matters in this line. The 10 is overwritten below, where new and known groups
    // take the same path.
    state.recentGroups.push_back(RecentGroup{name, {}, {}, {}, 10, {}});
    // Taken after the push_back, because the group did not exist in the list before it.
    group = &state.recentGroups.back();
  }
  group->extension = WideArg(extension);
  group->title = WideArg(title);
  const HostBitmap* bitmap = state.bitmaps.Find(image);
  group->image = bitmap ? bitmap->Info() : ImageInfo{};
  // A limit of 5 stays 5; 0 or less takes the host's own limit. A lower limit does not trim the
  // items at once, that waits for the next AddRecentItem.
  group->limit = limit > 0 ? limit : state.recentLimit;
  state.Record("recent group " + group->name);
  return 1;
}

// Appends; beyond the group's limit the oldest item goes.
void AddRecentItem(const char* name, const char16_t* address, const char16_t* display,
                   const char16_t* argument, RecentOpenFn open, std::int32_t /*zero*/) {
  RecentGroup* group = FindGroup(ByteArg(name));
  if (group == nullptr) return;
  // The texts are copied, since the views end with the call. The list is not searched for the same
  // address, so adding it twice gives two items.
  group->items.push_back(RecentItem{std::u16string(WideArg(address)), std::u16string(WideArg(display)),
                                    std::u16string(WideArg(argument)), open});
  // At least 1, so that the item just added survives the trimming. With a limit of 3 and items A,
  // B, C, adding D makes four and A is erased. It takes a loop because the limit may have dropped
  // by more than one since the last call.
  const auto limit = static_cast<std::size_t>(group->limit > 0 ? group->limit : 1);
  while (group->items.size() > limit) group->items.erase(group->items.begin());
}

// Empties the items only; the group stays registered with its title, image and limit.
void ClearRecentGroup(const char* name) {
  if (RecentGroup* group = FindGroup(ByteArg(name))) group->items.clear();
}

std::int32_t GetRecentLimit() { return CurrentHostState().recentLimit; }

}  // namespace

void RegisterSettingsFunctions(HostFunctionTables& tables) {
  tables.Add<operations::HostSettings::WriteValue>(WriteValue);
  tables.Add<operations::HostSettings::ReadValue>(ReadValue);
  tables.Add<operations::HostSettings::CountValues>(CountValues);
  tables.Add<operations::HostSettings::GetValueName>(GetValueName);
  tables.Add<operations::HostSettings::DeleteValue>(DeleteValue);
  tables.Add<operations::HostSettings::CountSections>(CountSections);
  tables.Add<operations::HostSettings::GetSectionName>(GetSectionName);
  tables.Add<operations::HostSettings::RegisterRecentGroup>(RegisterRecentGroup);
  tables.Add<operations::HostSettings::AddRecentItem>(AddRecentItem);
  tables.Add<operations::HostSettings::ClearRecentGroup>(ClearRecentGroup);
  tables.Add<operations::HostSettings::GetRecentLimit>(GetRecentLimit);
}

}  // namespace platform::host

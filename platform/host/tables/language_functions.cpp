// Category 21: the UI language resources of plug-in modules.
#include <algorithm>
#include <cstring>

#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/tables/table_registrars.h"
#include "platform/system/module_resources.h"

namespace platform::host {
namespace {

LanguageResource* Open(const void* module) {
  HostState& state = CurrentHostState();
  const auto* resources = static_cast<const system::ModuleResources*>(module);
  // The module arrives as an untyped pointer, so its magic value is compared before any other
  // field is relied on. The null test has to come first because the comparison reads through the
  // pointer.
  if (resources == nullptr || resources->magic != system::kModuleResourcesMagic) {
    state.Record("language resource refused");
    return nullptr;
  }
  // Each resource is allocated on its own, so the address handed out stays valid when the list
  // grows. The module pointer is kept but not owned, and LoadString reads through it later, so the
  // module must outlive the resource.
  state.languages.push_back(std::make_unique<LanguageResource>(LanguageResource{module, state.languageId}));
  state.Record("language resource opened");
  return state.languages.back().get();
}

// Compares addresses only and never reads through the argument, so it can be asked about a handle
// that has already been closed. Callers must run it before touching the resource.
bool IsOpen(const LanguageResource* language) {
  const auto& open = CurrentHostState().languages;
  return language != nullptr &&
         std::any_of(open.begin(), open.end(), [&](const auto& entry) { return entry.get() == language; });
}

// Erasing the list entry frees the resource, since the list owns it. A handle that is null or no
// longer in the list is ignored and leaves no record.
void Close(LanguageResource* language) {
  HostState& state = CurrentHostState();
  auto& open = state.languages;
  auto found =
      std::find_if(open.begin(), open.end(), [&](const auto& entry) { return entry.get() == language; });
  if (found == open.end()) return;
  open.erase(found);
  state.Record("language resource closed");
}

// Changes this one resource only. GetCurrentLanguage goes on answering with the host's own
// language.
int SelectLanguage(LanguageResource* language, std::uint32_t languageId) {
  if (!IsOpen(language)) return 0;
  language->languageId = languageId;
  CurrentHostState().Record("language selected " + std::to_string(languageId));
  return 1;
}

std::uint32_t GetCurrentLanguage() { return CurrentHostState().languageId; }

// The module carries one language; the template texts are already in it.
int TranslateDialog(void* /*dialog*/, std::uint16_t templateId) {
  CurrentHostState().Record("dialog translated " + std::to_string(templateId));
  return 1;
}

std::int32_t LoadString(LanguageResource* language, std::uint32_t id, char16_t* buffer, std::int32_t size) {
  if (!IsOpen(language)) return 0;
  std::u16string_view text = system::FindModuleString(language->module, id);
  // A null buffer asks for the length, whatever the size argument says. The answer excludes the
  // terminator, so a caller allocates one character more than it is told.
  if (buffer == nullptr) return static_cast<std::int32_t>(text.size());
  // Must come before the subtraction below: a size of 0 would wrap around there to a huge count,
  // and the whole text would be copied.
  if (size <= 0) return 0;
  // One place is kept for the terminator. A text of 10 characters read into a buffer of 5 is cut
  // to 4 plus the terminator, and the result is 4.
  const std::size_t count = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size) - 1);
  std::copy_n(text.data(), count, buffer);
  buffer[count] = u'\0';
  return static_cast<std::int32_t>(count);
}

}  // namespace

void RegisterLanguageFunctions(HostFunctionTables& tables) {
  tables.Add<operations::HostLang::Open>(Open);
  tables.AddCannotFail<operations::HostLang::Close>(Close);
  tables.Add<operations::HostLang::SelectLanguage>(SelectLanguage);
  tables.Add<operations::HostLang::GetCurrentLanguage>(GetCurrentLanguage);
  tables.Add<operations::HostLang::TranslateDialog>(TranslateDialog);
  tables.Add<operations::HostLang::LoadString>(LoadString);
}

}  // namespace platform::host

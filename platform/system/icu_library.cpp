#include "platform/system/icu_library.h"

#include <dlfcn.h>
#include <unicode/uvernum.h>

namespace platform::system::icu {
namespace {

// The versioned name a macro such as udat_open stands for, as a text.
#define TARNWICK_ICU_SPELLED(name) TARNWICK_ICU_SPELLED_AS(name)
#define TARNWICK_ICU_SPELLED_AS(name) #name

// i18n needs the common library, so the loader brings both; a lookup
// through i18n's handle also searches what it needs.
constexpr const char* kLibrary = "libicui18n.so." U_ICU_VERSION_SHORT;

template <typename Function>
bool Bind(void* library, const char* name, Function& out) {
  out = reinterpret_cast<Function>(dlsym(library, name));
  return out != nullptr;
}

bool BindAll(void* library, Functions& icu) {
  return Bind(library, TARNWICK_ICU_SPELLED(udat_open), icu.openDateFormat) &&
         Bind(library, TARNWICK_ICU_SPELLED(udat_close), icu.closeDateFormat) &&
         Bind(library, TARNWICK_ICU_SPELLED(udat_format), icu.formatDate) &&
         Bind(library, TARNWICK_ICU_SPELLED(ucal_open), icu.openCalendar) &&
         Bind(library, TARNWICK_ICU_SPELLED(ucal_close), icu.closeCalendar) &&
         Bind(library, TARNWICK_ICU_SPELLED(ucal_clear), icu.clearCalendar) &&
         Bind(library, TARNWICK_ICU_SPELLED(ucal_setDateTime), icu.setCalendarDateTime) &&
         Bind(library, TARNWICK_ICU_SPELLED(ucal_getMillis), icu.calendarMillis) &&
         Bind(library, TARNWICK_ICU_SPELLED(uloc_getLocaleForLCID), icu.localeForLcid) &&
         Bind(library, TARNWICK_ICU_SPELLED(ucurr_forLocale), icu.currencyForLocale) &&
         Bind(library, TARNWICK_ICU_SPELLED(ucurr_getName), icu.currencyName) &&
         Bind(library, TARNWICK_ICU_SPELLED(unum_open), icu.openNumberFormat) &&
         Bind(library, TARNWICK_ICU_SPELLED(unum_close), icu.closeNumberFormat) &&
         Bind(library, TARNWICK_ICU_SPELLED(unum_getAttribute), icu.numberFormatAttribute);
}

const Functions* Load() {
  // Kept loaded for the process: formatters opened from it live in
  // thread-local caches until their threads end.
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  static Functions icu;
  if (!BindAll(library, icu)) return nullptr;
  return &icu;
}

}  // namespace

const Functions* Library() {
  static const Functions* const loaded = Load();
  return loaded;
}

}  // namespace platform::system::icu

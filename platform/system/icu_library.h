// The few ICU functions the locale formats use, taken from the system's
// ICU when a date or currency is first formatted. Most runs format none,
// and linking ICU made every start load and bind it (thousands of symbol
// lookups at each start of the module).
#pragma once

#include <unicode/ucal.h>
#include <unicode/ucurr.h>
#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>

namespace platform::system::icu {

// The ICU names are macros that add the version (udat_open is
// udat_open_72), so the types come from the headers of the ICU built
// against and the library loaded is that version's.
struct Functions {
  decltype(&udat_open) openDateFormat;
  decltype(&udat_close) closeDateFormat;
  decltype(&udat_format) formatDate;
  decltype(&ucal_open) openCalendar;
  decltype(&ucal_close) closeCalendar;
  decltype(&ucal_clear) clearCalendar;
  decltype(&ucal_setDateTime) setCalendarDateTime;
  decltype(&ucal_getMillis) calendarMillis;
  decltype(&uloc_getLocaleForLCID) localeForLcid;
  decltype(&ucurr_forLocale) currencyForLocale;
  decltype(&ucurr_getName) currencyName;
  decltype(&unum_open) openNumberFormat;
  decltype(&unum_close) closeNumberFormat;
  decltype(&unum_getAttribute) numberFormatAttribute;
};

// The functions, loaded once for the process (any thread); null when the
// system's ICU of this version, or one of the functions, is missing.
const Functions* Library();

}  // namespace platform::system::icu

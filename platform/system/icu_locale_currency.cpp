// Locale data from ICU (loaded on the first call): the LCID's locale, its
// currency and the grouping of its currency format.
#include <algorithm>

#include "platform/system/icu_library.h"
#include "platform/system/locale_currency.h"

namespace platform::system {
namespace {

constexpr std::size_t kMaxSymbolUnits = 7;

// Closes the formatter on each way out of the function below. The null check covers an open that
// gave no formatter.
struct NumberFormatCloser {
  const icu::Functions& icu;
  UNumberFormat* format;
  ~NumberFormatCloser() {
    if (format != nullptr) icu.closeNumberFormat(format);
  }
};

}  // namespace

// A locale without a currency symbol still gives a result: the symbol stays empty and the
// groupings keep what the number format says, or their default of 3.
std::optional<LocaleCurrency> CurrencyOfLocale(std::uint32_t lcid) {
  if (lcid == 0) return std::nullopt;
  const icu::Functions* const loaded = icu::Library();
  if (loaded == nullptr) return std::nullopt;
  const icu::Functions& icu = *loaded;
  char locale[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = icu.localeForLcid(lcid, locale, sizeof locale, &status);
  // ICU reports a name that exactly fills the buffer as a warning, which U_FAILURE lets through.
  // The calls below need the terminator.
  if (U_FAILURE(status) || length <= 0 || status == U_STRING_NOT_TERMINATED_WARNING) return std::nullopt;

  LocaleCurrency result;
  // Three letters of the currency code and a terminator.
  UChar currency[4] = {};
  status = U_ZERO_ERROR;
  icu.currencyForLocale(locale, currency, 4, &status);
  if (U_SUCCESS(status) && currency[0] != 0) {
    UBool isChoiceFormat = false;
    int32_t symbolLength = 0;
    status = U_ZERO_ERROR;
    const UChar* symbol =
        icu.currencyName(currency, locale, UCURR_SYMBOL_NAME, &isChoiceFormat, &symbolLength, &status);
    if (U_SUCCESS(status) && symbol != nullptr && symbolLength > 0) {
      // A symbol of 9 units is cut to its first 7.
      const std::size_t units = std::min(static_cast<std::size_t>(symbolLength), kMaxSymbolUnits);
      result.symbol.assign(reinterpret_cast<const char16_t*>(symbol), units);
    }
  }

  status = U_ZERO_ERROR;
  NumberFormatCloser format{icu, icu.openNumberFormat(UNUM_CURRENCY, nullptr, 0, locale, nullptr, &status)};
  if (U_SUCCESS(status) && format.format != nullptr) {
    const int32_t primary = icu.numberFormatAttribute(format.format, UNUM_GROUPING_SIZE);
    const int32_t secondary = icu.numberFormatAttribute(format.format, UNUM_SECONDARY_GROUPING_SIZE);
    if (primary > 0) result.primaryGrouping = primary;
    // Sizes 3 and 2 group as 12,34,567. With 3 and 0 the further groups take the primary size, as
    // in 1,234,567.
    result.secondaryGrouping = secondary > 0 ? secondary : result.primaryGrouping;
  }
  return result;
}

}  // namespace platform::system

// Text conversions the property dialogs use on column values.
#pragma once

#include <cstdint>
#include <string>

#include "plugin/docs/metadata/metadata.h"

namespace tarnwick {

// "1;#Alice;#2;#Bob" -> "Alice; Bob"; ";#A;#B;#" -> "A; B". Trailing ';'
// and '#' are dropped first; a text without ";#" comes back unchanged.
std::u16string LookupDisplayText(const std::u16string& value);
// "A|id1;B|id2" -> "A; B"; a text without "|" comes back unchanged.
std::u16string TaxonomyDisplayText(const std::u16string& value);
// The part before the first "|", or the whole text.
std::u16string TaxonomyLabel(const std::u16string& text);
// The key of a term in CMetaDataTaxonomy::terms: label, "|", depth.
std::u16string TermKey(const std::u16string& label, std::int32_t depth);

enum class RangeBound { kMinimum, kMaximum };
// The bound as shown to the user: scaled by 100 for percentages, with the
// column's decimals (0 to 9), trailing zeros dropped when the column gives
// no decimals.
std::u16string RangeText(const CMetaDataNumCur& column, RangeBound bound);
// True when `text` has only "0123456789.-", at most one ".", and no "-"
// after its first character.
bool IsValidNumberText(const std::u16string& text);
// Whether `x` (as displayed, i.e. percent for percentage columns) lies
// below the minimum or above the maximum by more than 1e-7. False when the
// column has no such bound.
bool BelowMinimum(const CMetaDataNumCur& column, double x);
bool AboveMaximum(const CMetaDataNumCur& column, double x);
// The server text form of a number entered as `x` (percent for percentage
// columns): "%.14f" without trailing zeros (and without digits that only
// show the binary fraction's noise: "1234567.89", "0.33"), or above 1e21
// "%.14E" with the mantissa's trailing zeros dropped ("1E+30",
// "1.23E+100").
std::u16string NumberValueText(double x, bool percentage);
// Drops the trailing '0' characters and then the trailing '.' characters of
// a number text with a decimal point and no exponent ("1.500" -> "1.5",
// "$1,234.00" -> "$1,234"); other texts are left alone ("100", "1.50E+10").
void TrimFractionZeros(std::u16string& text);

// The parts of CMetaDataTaxonomy::termSource.
struct TermSourceParts {
  std::u16string lcid;
  std::u16string sspId;
  std::u16string termSetId;
  bool pathMode = false;
};
// Splits "Term1033SspId<id>TermSetId<id>" (or a "Path..." show field).
// False when neither "Term" at the start nor "Path" is found, or when
// "SspId" or "TermSetId" is missing.
bool SplitTermSource(const std::u16string& termSource, TermSourceParts& parts);

}  // namespace tarnwick

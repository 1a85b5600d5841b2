// libFuzzer target: any column value text through the splitters that take
// a server's values apart: a date and time, several choices, the source of
// a term set. What they accept must survive being written back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "plugin/docs/metadata/metadata_conversions.h"
#include "plugin/ui/property_text.h"
#include "plugin/util/utf8_units.h"

using namespace tarnwick;

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

bool SameMoment(const PropertyMoment& a, const PropertyMoment& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute && a.second == b.second;
}

std::u16string Written(const PropertyMoment& m, const char* pattern) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, m.year, m.month, m.day, m.hour, m.minute, m.second);
  return Utf16FromUtf8(text);
}

void CheckDate(const std::u16string& value) {
  const std::optional<PropertyMoment> moment = SplitDateValue(value);
  DateDisplayText(value, false);
  DateDisplayText(value, true);
  // A version's date in either form a server writes.
  VersionDateText(value);
  if (!moment) return;
  Check(moment->year >= kFirstPropertyYear && moment->year <= kLastPropertyYear);
  Check(moment->month >= 1 && moment->month <= 12 && moment->day >= 1 && moment->day <= 31);
  Check(moment->hour >= 0 && moment->hour <= 23 && moment->minute >= 0 && moment->minute <= 59 &&
        moment->second >= 0 && moment->second <= 59);
  // Both forms the server writes read back as the same moment.
  for (const char* pattern : {"%04d-%02d-%02dT%02d:%02d:%02dZ", "%04d-%02d-%02d %02d:%02d:%02d"}) {
    const std::optional<PropertyMoment> again = SplitDateValue(Written(*moment, pattern));
    Check(again && SameMoment(*again, *moment));
  }
}

void CheckChoices(const std::u16string& value) {
  const std::vector<std::u16string> choices = SplitMultiChoiceValue(value);
  for (const std::u16string& choice : choices) Check(!choice.empty());
  // Written in the server's form, the choices read back as they are.
  Check(SplitMultiChoiceValue(JoinMultiChoiceValue(choices)) == choices);
}

void CheckTermSource(const std::u16string& value) {
  TermSourceParts parts;
  if (!SplitTermSource(value, parts)) return;
  const std::u16string rest = u"SspId" + parts.sspId + u"TermSetId" + parts.termSetId;
  // The parts are the text cut at its keys: written back, they are the text.
  if (parts.pathMode) {
    Check(value.find(u"Path") != std::u16string::npos);
    Check(value.substr(value.find(u"Path")) == u"Path" + parts.lcid + rest);
  } else {
    Check(value == u"Term" + parts.lcid + rest);
  }
  TermSourceParts again;
  Check(SplitTermSource((parts.pathMode ? u"Path" : u"Term") + parts.lcid + rest, again));
  Check(again.lcid == parts.lcid && again.sspId == parts.sspId && again.termSetId == parts.termSetId &&
        again.pathMode == parts.pathMode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string value = Utf16FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckDate(value);
  CheckChoices(value);
  CheckTermSource(value);
  return 0;
}

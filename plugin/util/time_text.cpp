/*
 * Formats the clock's epoch seconds as ASCII digits and widens each into `out`.
 */
#include "plugin/util/time_text.h"

#include "platform/system/clock.h"

namespace tarnwick {

void CurrentTimeText(std::u16string& out) {
  const std::string digits = std::to_string(platform::system::SecondsSinceEpoch());
  out.assign(digits.begin(), digits.end());
}

}  // namespace tarnwick

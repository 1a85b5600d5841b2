#pragma once

#include <string>

namespace tarnwick {

// The current time as the decimal number of seconds since 1970-01-01 UTC.
void CurrentTimeText(std::u16string& out);

}  // namespace tarnwick

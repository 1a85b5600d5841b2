// Number forms of attribute values, independent of the C locale.
#pragma once

#include <cstdint>

namespace platform::host::xml {

// Parses `text` as a decimal integer: XML whitespace around it allowed, an
// optional sign, at least one digit, within 32 bits. False, leaving `out`
// unchanged, otherwise.
bool ParseDecimalInt32(const char* text, std::int32_t& out);

// Parses `text` as a finite decimal number (sign, digits, point, exponent;
// XML whitespace around it allowed). No hexadecimal, infinity or NaN.
// Magnitudes beyond double become the largest double of that sign, those
// below its smallest become zero. False, leaving `out` unchanged, when the
// text is not such a number.
bool ParseDecimalDouble(const char* text, double& out);

}  // namespace platform::host::xml

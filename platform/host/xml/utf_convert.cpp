#include "platform/host/xml/utf_convert.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::host::xml {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Decodes the multi-byte sequence that starts at utf8[i] (a lead byte at or
// above 0x80). Advances `i` past the maximal well-formed prefix and returns
// the code point, or kReplacement when the sequence is ill-formed.
char32_t DecodeSequence(std::string_view utf8, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(utf8[i++]);
  int continuation_count = 0;
  char32_t code_point = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuation_count = 1;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuation_count = 2;
    code_point = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuation_count = 3;
    code_point = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return kReplacement;
  }
  for (int k = 0; k < continuation_count; ++k) {
    if (i >= utf8.size()) return kReplacement;
    const auto next = static_cast<unsigned char>(utf8[i]);
    if (next < low || next > high) return kReplacement;
    low = 0x80;
    high = 0xBF;
    code_point = (code_point << 6) | (next & 0x3F);
    ++i;
  }
  return code_point;
}

// Widens the eight bytes at `in` to `out` when all are ASCII; false,
// writing nothing, otherwise.
bool WidenAsciiWord(const unsigned char* in, char16_t* out) {
  std::uint64_t word;
  std::memcpy(&word, in, sizeof word);
  if ((word & 0x8080808080808080u) != 0) return false;
  if constexpr (std::endian::native == std::endian::little) {
    // Spread each half's four bytes over four 16-bit lanes.
    auto spread = [](std::uint64_t half) {
      half = (half | (half << 16)) & 0x0000FFFF0000FFFFu;
      return (half | (half << 8)) & 0x00FF00FF00FF00FFu;
    };
    const std::uint64_t low = spread(word & 0xFFFFFFFFu);
    const std::uint64_t high = spread(word >> 32);
    std::memcpy(out, &low, sizeof low);
    std::memcpy(out + 4, &high, sizeof high);
  } else {
    for (int k = 0; k < 8; ++k) out[k] = in[k];
  }
  return true;
}

// The same for four bytes: most server texts are short, and their tails
// would otherwise go a byte at a time.
bool WidenAsciiQuad(const unsigned char* in, char16_t* out) {
  std::uint32_t quad;
  std::memcpy(&quad, in, sizeof quad);
  if ((quad & 0x80808080u) != 0) return false;
  for (int k = 0; k < 4; ++k) out[k] = in[k];
  return true;
}

#if defined(__SSE2__)
// Widens the sixteen bytes at `in` to `out` when all are ASCII; false,
// writing nothing, otherwise. Every x86-64 has SSE2.
bool WidenAsciiBlock(const unsigned char* in, char16_t* out) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  if (_mm_movemask_epi8(bytes) != 0) return false;
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
  return true;
}
#else
bool WidenAsciiBlock(const unsigned char*, char16_t*) { return false; }
#endif

}  // namespace

void AppendUtf8AsUtf16(std::string_view utf8, std::u16string& out) {
  // Never more UTF-16 units than UTF-8 bytes, so one resize suffices.
  const std::size_t start = out.size();
  out.resize(start + utf8.size());
  char16_t* write = out.data() + start;
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t size = utf8.size();
  std::size_t i = 0;
  while (i < size) {
    // Server texts are mostly ASCII: sixteen or eight such bytes are
    // widened at once.
    if (size - i >= 16 && WidenAsciiBlock(bytes + i, write)) {
      write += 16;
      i += 16;
      continue;
    }
    if (size - i >= 8 && WidenAsciiWord(bytes + i, write)) {
      write += 8;
      i += 8;
      continue;
    }
    if (size - i >= 4 && WidenAsciiQuad(bytes + i, write)) {
      write += 4;
      i += 4;
      continue;
    }
    if (bytes[i] < 0x80) {
      *write++ = bytes[i++];
      continue;
    }
    char32_t code_point = DecodeSequence(utf8, i);
    if (code_point >= 0x10000) {
      code_point -= 0x10000;
      *write++ = static_cast<char16_t>(0xD800 + (code_point >> 10));
      *write++ = static_cast<char16_t>(0xDC00 + (code_point & 0x3FF));
    } else {
      *write++ = static_cast<char16_t>(code_point);
    }
  }
  out.resize(static_cast<std::size_t>(write - out.data()));
}

void AppendUtf16AsUtf8(std::u16string_view utf16, std::string& out) {
  out.reserve(out.size() + utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t code_point = utf16[i];
    if (code_point < 0x80) {
      out.push_back(static_cast<char>(code_point));
      continue;
    }
    if (code_point >= 0xD800 && code_point <= 0xDFFF) {
      const bool paired =
          code_point <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF;
      if (paired) {
        code_point = 0x10000 + ((code_point - 0xD800) << 10) + (utf16[++i] - 0xDC00);
      } else {
        code_point = kReplacement;
      }
    }
    if (code_point < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    } else if (code_point < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    }
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

}  // namespace platform::host::xml

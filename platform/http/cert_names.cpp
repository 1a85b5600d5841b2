#include "platform/http/cert_names.h"

#include <vector>

namespace platform::http {
namespace {

// A certificate may hold hundreds of names; a message needs a few.
constexpr std::size_t kMostNames = 5;
constexpr std::size_t kLongestName = 255;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool Printable(std::string_view name) {
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return !name.empty() && name.size() <= kLongestName;
}

// Calls `visit` with each comma-separated piece of `list`, trimmed.
template <typename Visit>
void ForEachPiece(std::string_view list, Visit visit) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    visit(Trimmed(list.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
}

std::vector<std::string_view> AltNames(std::string_view subjectAltName) {
  std::vector<std::string_view> names;
  ForEachPiece(subjectAltName, [&names](std::string_view piece) {
    for (std::string_view kind : {std::string_view("DNS:"), std::string_view("IP Address:")}) {
      if (piece.starts_with(kind)) names.push_back(Trimmed(piece.substr(kind.size())));
    }
  });
  return names;
}

std::string_view CommonName(std::string_view subject) {
  std::string_view found;
  // The last CN is the most specific one.
  ForEachPiece(subject, [&found](std::string_view piece) {
    if (!piece.starts_with("CN")) return;
    std::string_view rest = Trimmed(piece.substr(2));
    if (rest.starts_with('=')) found = Trimmed(rest.substr(1));
  });
  return found;
}

}  // namespace

std::string CertificateNames(std::string_view subjectAltName, std::string_view subject) {
  std::vector<std::string_view> names = AltNames(subjectAltName);
  // A name check looks at the common name only when there are no others.
  if (names.empty()) names.push_back(CommonName(subject));
  std::string joined;
  std::size_t taken = 0;
  for (std::string_view name : names) {
    if (!Printable(name) || taken == kMostNames) continue;
    if (taken++ > 0) joined += ", ";
    joined += name;
  }
  return joined;
}

}  // namespace platform::http

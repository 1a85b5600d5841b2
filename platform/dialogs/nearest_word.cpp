#include "platform/dialogs/nearest_word.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/system/ascii_case.h"

namespace platform::dialogs {
namespace {

// Edits between two words, a swap of neighbours counting as one.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  const std::size_t columns = b.size() + 1;
  std::vector<std::size_t> d((a.size() + 1) * columns);
  // at(i, j) is the distance between the first i letters of `a` and the first j of `b`.
  auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * columns + j]; };
  for (std::size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
  for (std::size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      std::size_t best = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + change});
      // This makes "form" and "from" one edit apart instead of two.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        best = std::min(best, at(i - 2, j - 2) + 1);
      at(i, j) = best;
    }
  }
  return at(a.size(), b.size());
}

// `word` as it is compared: ASCII letters in lower case, blanks left out.
std::string Folded(std::string_view word) {
  std::string folded;
  for (const char c : word) {
    if (c == ' ' || c == '\t') continue;
    folded += system::AsciiLower(c);
  }
  return folded;
}

}  // namespace

std::optional<std::string_view> NearestWord(std::string_view typedWord,
                                            std::span<const std::string_view> words) {
  if (typedWord.empty() || typedWord.size() > 64) return std::nullopt;
  const std::string typed = Folded(typedWord);
  if (typed.empty()) return std::nullopt;
  struct Candidate {
    std::string_view word;
    std::string folded;
  };
  std::vector<Candidate> candidates;
  for (std::string_view word : words) {
    std::string folded = Folded(word);
    const bool seen = std::any_of(candidates.begin(), candidates.end(),
                                  [&](const Candidate& candidate) { return candidate.folded == folded; });
    if (!seen && !folded.empty()) candidates.push_back({word, std::move(folded)});
  }
  std::optional<std::string_view> prefixed;
  int prefixCount = 0;
  for (const Candidate& candidate : candidates) {
    const std::string& word = candidate.folded;
    if (typed.size() >= 2 && word.size() > typed.size() && word.starts_with(typed)) {
      prefixed = candidate.word;
      ++prefixCount;
    }
  }
  if (prefixCount == 1) return prefixed;

  std::optional<std::string_view> nearest;
  std::size_t nearestDistance = 0;
  bool tie = false;
  for (const Candidate& candidate : candidates) {
    const std::size_t distance = EditDistance(typed, candidate.folded);
    const std::size_t allowed = candidate.folded.size() <= 5 ? 1 : 2;
    if (distance > allowed) continue;
    // Already a word, in another case or spacing: that word is meant.
    if (distance == 0 && typedWord == candidate.word) continue;
    if (!nearest || distance < nearestDistance) {
      nearest = candidate.word;
      nearestDistance = distance;
      tie = false;
    } else if (distance == nearestDistance) {
      tie = true;
    }
  }
  if (tie) return std::nullopt;
  return nearest;
}

}  // namespace platform::dialogs

#include "platform/host/host_operations.h"

#include <algorithm>
#include <iterator>

namespace platform::host {
namespace {

constexpr ListedHostOperation kListed[] = {
#define TARNWICK_HOST_OPERATION(group, name, category, entry, result, parameters) \
  {category, entry, #group "." #name},
#include "sdk/host_operations.def"
};

// A number pair given twice would make one of the two operations
// unreachable, whichever the tables kept.
constexpr bool EachNumberPairOnce() {
  // Compares each row only with the rows after it, so every pair is checked once, at compile time.
  for (auto first = std::begin(kListed); first != std::end(kListed); ++first) {
    for (auto second = std::next(first); second != std::end(kListed); ++second) {
      if (first->category == second->category && first->entry == second->entry) return false;
    }
  }
  return true;
}
static_assert(EachNumberPairOnce(), "two host operations have the same (category, entry)");

constexpr ListedExtensionFunction kListedExtensions[] = {
#define TARNWICK_HOST_EXTENSION_FUNCTION(table, name, index, result, parameters) \
  {tarnwick::host::table::kTableName, tarnwick::host::table::kTableVersion,      \
   tarnwick::host::table::name::kIndex, tarnwick::host::table::name::kName},
#include "sdk/host_operations.def"
};

}  // namespace

std::span<const ListedHostOperation> ListedHostOperations() { return kListed; }
std::span<const ListedExtensionFunction> ListedExtensionFunctions() { return kListedExtensions; }

// A linear search; the assertion above means at most one row matches. The view points at a string
// literal, so it stays valid for the whole run.
std::string_view HostOperationName(std::uint32_t category, std::uint32_t entry) {
  const auto found = std::find_if(std::begin(kListed), std::end(kListed), [&](const ListedHostOperation& op) {
    return op.category == category && op.entry == entry;
  });
  return found != std::end(kListed) ? std::string_view(found->name) : std::string_view();
}

std::string DescribeHostOperation(std::uint32_t category, std::uint32_t entry) {
  std::string numbers = std::to_string(category) + ":" + std::to_string(entry);
  const std::string_view name = HostOperationName(category, entry);
  return name.empty() ? numbers : std::string(name) + " (" + numbers + ")";
}

}  // namespace platform::host

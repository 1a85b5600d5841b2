/*
 * Keeps one growing vector of function pointers per category and a parallel one of failing forms.
 * Lookups pass through RouteArmedCall only while a fault is armed, and it swaps in the failing
 * form for one counted call.
 */
#include "platform/host/function_tables.h"

namespace platform::host {
namespace {

void Store(std::vector<void*>& table, std::uint32_t entry, void* function) {
  if (entry >= table.size()) {
    // Clearing a slot beyond the end needs no growth, since it already reads as null.
    if (function == nullptr) return;
    table.resize(entry + 1, nullptr);
  }
  table[entry] = function;
}

}  // namespace

void HostFunctionTables::Set(std::uint32_t category, std::uint32_t entry, void* function) {
  if (category >= kCategoryCount) return;
  Store(categories_[category], entry, function);
  // Drops the previous function's failing form, so a caller must set the new one after Set, as the
  // Add templates do.
  Store(failingForms_[category], entry, nullptr);
}

void HostFunctionTables::SetFailingForm(std::uint32_t category, std::uint32_t entry, void* failing) {
  if (category >= kCategoryCount) return;
  Store(failingForms_[category], entry, failing);
}

void HostFunctionTables::InjectFault(HostCallFault fault) {
  fault_ = fault;
  faultArmed_ = true;
  countedCalls_ = 0;
  faultFired_ = false;
  faultedCategory_ = 0;
  faultedEntry_ = 0;
}

void HostFunctionTables::ClearFault() { faultArmed_ = false; }

void* HostFunctionTables::RouteArmedCall(std::uint32_t category, std::uint32_t entry, void* function) const {
  if (function == nullptr || faultFired_) return function;
  if (fault_.category != HostCallFault::kAnyCategory && fault_.category != category) return function;
  const std::vector<void*>& forms = failingForms_[category];
  void* failing = entry < forms.size() ? forms[entry] : nullptr;
  if (failing == function) return function;  // it cannot fail
  // Only calls that pass the checks above are counted. With nth = 2 the first returns function and
  // the second returns failing; faultFired_ then stops the counting.
  if (++countedCalls_ != fault_.nth) return function;
  faultFired_ = true;
  faultedCategory_ = category;
  faultedEntry_ = entry;
  return failing;
}

HostFunctionTables& ProcessHostFunctionTables() {
  static HostFunctionTables tables;
  return tables;
}

}  // namespace platform::host

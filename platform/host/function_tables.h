// The host's numbered function tables: (category, entry) -> function.
//
// Each category's functions are registered by one file under tables/
// (app_functions.cpp for 20, language_functions.cpp for 21, ...), all of
// them called from RegisterAllHostFunctions(), by the operations' names in
// host_operations.h. A missing entry is null.
// Tests may swap a slot for a recording function with Set(), and make the
// Nth call of a category fail with InjectFault().
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform::host {

// What every host operation answers when it fails: a null handle, 0, false
// or an empty text (an out-text is left as it was, which is empty).
template <typename Result, typename... Args>
Result FailedHostCall(Args...) {
  if constexpr (!std::is_void_v<Result>) return Result{};
}

// The failing form of an operation whose failure has its own value (an
// index operation answering -1).
template <auto kFailure, typename Result, typename... Args>
Result FailedHostCallWith(Args...) {
  return static_cast<Result>(kFailure);
}

// Makes the `nth` call (counted from 1) of a function of `category` fail:
// that one call runs the operation's failing form instead of the
// operation. kAnyCategory counts the calls of every category. Fires once.
struct HostCallFault {
  static constexpr std::uint32_t kAnyCategory = 0xFFFFFFFF;
  std::uint32_t category = kAnyCategory;
  std::uint64_t nth = 0;
};

class HostFunctionTables {
 public:
  static constexpr std::uint32_t kCategoryCount = 256;

  // Stores `function` (a plain function pointer cast to void*) under
  // (category, entry), replacing what was there. Null clears the slot.
  // Categories at or above kCategoryCount are ignored. A slot set this way
  // has no failing form: a fault makes it look missing.
  void Set(std::uint32_t category, std::uint32_t entry, void* function);

  // The function under (category, entry), or null. Called for every host
  // call the plug-in makes, so it is two index operations and, while no
  // fault is armed, one test.
  void* Get(std::uint32_t category, std::uint32_t entry) const {
    if (category >= kCategoryCount) return nullptr;
    const std::vector<void*>& table = categories_[category];
    void* function = entry < table.size() ? table[entry] : nullptr;
    if (faultArmed_) [[unlikely]]
      return RouteArmedCall(category, entry, function);
    return function;
  }

  template <typename Result, typename... Args>
  void Add(std::uint32_t category, std::uint32_t entry, Result (*function)(Args...)) {
    Set(category, entry, reinterpret_cast<void*>(function));
    SetFailingForm(category, entry, reinterpret_cast<void*>(&FailedHostCall<Result, Args...>));
  }

  // The same for an operation that fails with `kFailure` (not Result{}).
  template <auto kFailure, typename Result, typename... Args>
  void AddFailingWith(std::uint32_t category, std::uint32_t entry, Result (*function)(Args...)) {
    Set(category, entry, reinterpret_cast<void*>(function));
    SetFailingForm(category, entry, reinterpret_cast<void*>(&FailedHostCallWith<kFailure, Result, Args...>));
  }

  // For an operation that frees what it is given, takes it over, or hands
  // back what the plug-in gave it to keep: its failure would leave the
  // object without an owner, so it cannot fail and a fault neither counts
  // nor hits it.
  template <typename Result, typename... Args>
  void AddCannotFail(std::uint32_t category, std::uint32_t entry, Result (*function)(Args...)) {
    Set(category, entry, reinterpret_cast<void*>(function));
    SetFailingForm(category, entry, reinterpret_cast<void*>(function));
  }

  // The same three for an operation of the list (host_operations.h), by
  // name: the function must have exactly the operation's signature.
  template <typename Operation, typename Function>
  void Add(Function* function) {
    CheckSignature<Operation, Function>();
    Add(Operation::kCategory, Operation::kEntry, function);
  }
  template <typename Operation, auto kFailure, typename Function>
  void AddFailingWith(Function* function) {
    CheckSignature<Operation, Function>();
    AddFailingWith<kFailure>(Operation::kCategory, Operation::kEntry, function);
  }
  template <typename Operation, typename Function>
  void AddCannotFail(Function* function) {
    CheckSignature<Operation, Function>();
    AddCannotFail(Operation::kCategory, Operation::kEntry, function);
  }

  // Arms `fault` (replacing an armed one); counting starts now.
  void InjectFault(HostCallFault fault);
  // Disarms; the counts stay readable.
  void ClearFault();
  // Whether the armed fault has fired, and the call it hit.
  bool faultFired() const { return faultFired_; }
  std::uint32_t faultedCategory() const { return faultedCategory_; }
  std::uint32_t faultedEntry() const { return faultedEntry_; }
  // Calls of the armed fault's category counted so far.
  std::uint64_t countedCalls() const { return countedCalls_; }

 private:
  template <typename Operation, typename Function>
  static constexpr void CheckSignature() {
    static_assert(std::is_same_v<Function, typename Operation::Signature>,
                  "the host function's type is not the signature host_operations.def gives");
  }

  void SetFailingForm(std::uint32_t category, std::uint32_t entry, void* failing);
  void* RouteArmedCall(std::uint32_t category, std::uint32_t entry, void* function) const;

  std::array<std::vector<void*>, kCategoryCount> categories_;
  std::array<std::vector<void*>, kCategoryCount> failingForms_;
  bool faultArmed_ = false;
  HostCallFault fault_;
  // Lookups are calls: the counts change under const Get.
  mutable std::uint64_t countedCalls_ = 0;
  mutable bool faultFired_ = false;
  mutable std::uint32_t faultedCategory_ = 0;
  mutable std::uint32_t faultedEntry_ = 0;
};

// Fills `tables` with every host operation this host offers.
void RegisterAllHostFunctions(HostFunctionTables& tables);

// The tables of the host process. They live until process exit, after the
// modules' own process-wide objects, which may still call the host while
// they are destroyed.
HostFunctionTables& ProcessHostFunctionTables();

}  // namespace platform::host

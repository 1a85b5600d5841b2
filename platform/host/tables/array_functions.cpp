// Category 4: pointer arrays. The array holds the pointers; what they
// point to stays the plug-in's.
#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/tables/table_registrars.h"

namespace platform::host {
namespace {

HostPointerArray* Find(const void* handle) { return CurrentHostState().arrays.Find(handle); }

HostPointerArray* Create() { return CurrentHostState().arrays.Make(); }
void Destroy(HostPointerArray* array) { CurrentHostState().arrays.Destroy(array); }

std::int32_t GetCount(HostPointerArray* handle) {
  const HostPointerArray* array = Find(handle);
  return array ? static_cast<std::int32_t>(array->items.size()) : 0;
}

void* GetAt(HostPointerArray* handle, std::int32_t index) {
  const HostPointerArray* array = Find(handle);
  if (array == nullptr || index < 0 || static_cast<std::size_t>(index) >= array->items.size()) return nullptr;
  return array->items[static_cast<std::size_t>(index)];
}

// The index of the added pointer, or -1.
std::int32_t Add(HostPointerArray* handle, void* item) {
  HostPointerArray* array = Find(handle);
  if (array == nullptr) return -1;
  array->items.push_back(item);
  return static_cast<std::int32_t>(array->items.size() - 1);
}

}  // namespace

void RegisterArrayFunctions(HostFunctionTables& tables) {
  tables.Add<operations::HostArray::Create>(Create);
  tables.AddCannotFail<operations::HostArray::Destroy>(Destroy);
  // The array hands back the plug-in's own pointers: were that to fail,
  // nothing could free what they point to.
  tables.AddCannotFail<operations::HostArray::GetCount>(GetCount);
  tables.AddCannotFail<operations::HostArray::GetAt>(GetAt);
  tables.AddFailingWith<operations::HostArray::Add, -1>(Add);
}

}  // namespace platform::host

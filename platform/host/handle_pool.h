// Owns the host objects of one kind and answers whether a handle a plug-in
// passes back is one of them. Handles are the objects' addresses; a handle
// that was never issued, or whose object is gone, finds nothing.
#pragma once

#include <memory>
#include <unordered_map>
#include <utility>

namespace platform::host {

template <typename Object>
class HandlePool {
 public:
  // Takes ownership of `object` and returns its handle.
  Object* Adopt(std::unique_ptr<Object> object) {
    Object* handle = object.get();
    if (handle != nullptr) objects_.emplace(handle, std::move(object));
    return handle;
  }

  template <typename... Args>
  Object* Make(Args&&... args) {
    return Adopt(std::make_unique<Object>(std::forward<Args>(args)...));
  }

  // The live object behind `handle`, or null.
  Object* Find(const void* handle) const {
    auto found = objects_.find(static_cast<Object*>(const_cast<void*>(handle)));
    return found == objects_.end() ? nullptr : found->second.get();
  }

  // Destroys the object behind `handle`; an unknown handle is ignored.
  void Destroy(const void* handle) { objects_.erase(static_cast<Object*>(const_cast<void*>(handle))); }

  // Calls `visit` with every live object, in no particular order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const auto& entry : objects_) visit(*entry.second);
  }

  std::size_t size() const { return objects_.size(); }
  void Clear() { objects_.clear(); }

 private:
  std::unordered_map<Object*, std::unique_ptr<Object>> objects_;
};

}  // namespace platform::host

// A host array (category 4) of CMetaData that deletes its columns with
// itself, as the document session does with its metadata array.
#pragma once

#include "plugin/docs/metadata/metadata.h"
#include "sdk/host_api.h"

namespace tarnwick::test {

class ColumnArray {
 public:
  ColumnArray() : handle_(host::HostArray::Create()) {}
  ~ColumnArray() {
    for (std::int32_t i = 0; i < size(); ++i) delete at(i);
    host::HostArray::Destroy(handle_);
  }
  ColumnArray(const ColumnArray&) = delete;
  ColumnArray& operator=(const ColumnArray&) = delete;

  host::ArrayHandle handle() const { return handle_; }
  std::int32_t size() const { return host::HostArray::GetCount(handle_); }
  CMetaData* at(std::int32_t index) const {
    return static_cast<CMetaData*>(host::HostArray::GetAt(handle_, index));
  }
  void Add(CMetaData* column) { host::HostArray::Add(handle_, column); }

 private:
  host::ArrayHandle handle_;
};

}  // namespace tarnwick::test

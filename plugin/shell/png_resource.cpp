#include "plugin/shell/png_resource.h"

#include <cstring>

#include "platform/system/module_resources.h"
#include "plugin/res/module_instance.h"
#include "plugin/shell/host_entry.h"

namespace tarnwick {
namespace {

// The stream's client data; the host frees it through ReleaseBytes.
struct ResourceView {
  const std::uint8_t* data;
  std::size_t size;
};

int ReadBytes(void* clientData, void* destination, std::size_t offset, std::size_t count) {
  const auto* view = static_cast<const ResourceView*>(clientData);
  // The host picks offset and count; nothing outside the resource is read.
  if (view == nullptr || destination == nullptr || offset > view->size || count > view->size - offset)
    return 0;
  std::memcpy(destination, view->data + offset, count);
  return 1;
}

std::size_t ByteLength(void* clientData) {
  const auto* view = static_cast<const ResourceView*>(clientData);
  return view == nullptr ? 0 : view->size;
}

void ReleaseBytes(void* clientData) { delete static_cast<ResourceView*>(clientData); }

}  // namespace

host::BitmapHandle LoadPngResource(std::uint32_t id) {
  const std::optional<platform::system::ResourceBytes> bytes =
      platform::system::FindModuleResource(res::ModuleInstance(), platform::system::ResourceType::kPng, id);
  if (!bytes || bytes->data == nullptr || bytes->size == 0) return nullptr;

  auto* view = new ResourceView{static_cast<const std::uint8_t*>(bytes->data), bytes->size};
  const host::HostStreamCallbacks callbacks{20, view, &HostEntry<&ReadBytes>::Call,
                                            &HostEntry<&ByteLength>::Call, &HostEntry<&ReleaseBytes>::Call};
  host::StreamHandle stream = host::HostStream::Create(callbacks);
  if (stream == nullptr) {
    // No stream took the record, so nobody else will release it.
    ReleaseBytes(view);
    return nullptr;
  }
  host::BitmapHandle bitmap = host::HostBitmap::FromStream(stream);
  host::HostStream::Release(stream);
  return bitmap;
}

}  // namespace tarnwick

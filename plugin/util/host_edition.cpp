#include "plugin/util/host_edition.h"

#include "platform/system/os_version.h"
#include "sdk/host_text.h"

namespace tarnwick {

bool IsEditorEdition() {
  host::HostByteText title;
  host::HostApp::GetTitle(title.handle());
  return host::HostByteString::Equals(title.handle(), kEditorTitle) != 0;
}

bool IsVistaOrLater() {
  static const int major = platform::system::WindowsMajorVersion();
  return major >= 6;
}

}  // namespace tarnwick

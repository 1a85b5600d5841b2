// The Windows major version this platform stands in for. Some behaviour of
// the module still depends on it (the credential prompt, a frame title).
#pragma once

namespace platform::system {

// 10, unless the environment setting TARNWICK_WINDOWS_MAJOR_VERSION gives a
// positive number. Read anew on every call; callers cache it.
int WindowsMajorVersion();

}  // namespace platform::system

// The module's entry and the host handshake.
#pragma once

#include <cstdint>

#include "sdk/host_records.h"

namespace tarnwick {

inline constexpr std::uint32_t kHandshakeVersion = 0x10000;
inline constexpr char kRegistrationName[] = "VarnexInnerPluginTarnwick";
inline constexpr char16_t kRegistrationNameWide[] = u"VarnexInnerPluginTarnwick";

using HandshakeCallbackFn = host::HandshakeCallbackFn;

// Accepts only 0x10000; then keeps the table manager and plug-in id and
// registers HandshakeDataCallback. Returns 1 on success, 0 otherwise.
int HandshakeCallback(std::uint32_t version, host::HandshakeInterface* handshake);

// Gives the host the registration names and the four lifecycle callbacks.
int HandshakeDataCallback(host::HandshakeData* data);

}  // namespace tarnwick

// The module's only export. Answers the smaller of the host's version and
// 0x10000 in `version`, stores HandshakeCallback in `callback`, returns 1.
extern "C" __attribute__((visibility("default"))) int PlugInMain(std::uint32_t* version,
                                                                 tarnwick::HandshakeCallbackFn* callback);

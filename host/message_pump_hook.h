// Where the host hands control to the dialog layer's posted-message queue
// after every command, so that messages a plug-in posted (such as the
// open-the-downloaded-file message) are delivered once the command's
// handlers have returned.
#pragma once

#include <functional>

namespace varnex {

// Delivers the messages posted so far, through the dialog layer's pump,
// then runs the after-pump hook.
void PumpPostedMessages();

// What runs after every pump, i.e. once each command has done all it
// does (the main window shows the new state); null for nothing.
void SetAfterPumpHook(std::function<void()> hook);

}  // namespace varnex

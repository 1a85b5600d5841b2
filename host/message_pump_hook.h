// Where the host hands control to the dialog layer's posted-message queue
// after every command, so that messages a plug-in posted (such as the
// open-the-downloaded-file message) are delivered once the command's
// handlers have returned.
#pragma once

namespace varnex {

// Delivers the messages posted so far, through the dialog layer's pump.
void PumpPostedMessages();

}  // namespace varnex

// What a read of the console gave.
#pragma once

namespace platform::dialogs {

enum class ReadResult {
  kLine,         // a line (possibly empty)
  kEnded,        // the end of input, or the process was asked to end
  kInterrupted,  // a Ctrl-C came first; whatever was typed is dropped
};

}  // namespace platform::dialogs

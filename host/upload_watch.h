// What the host saw of a document's last save to its server. The module
// uploads in its saved handler: it turns on the busy cursor, shows a
// progress bar while the file goes out and tells a failure in a warning
// or error box (a cancel in any box). The console's presenters report
// those moments here while a document is being saved; `info` reads the
// outcome. The saves one command makes count as one.
#pragma once

#include <cstdint>
#include <map>

#include "platform/host/document_model.h"

namespace varnex {

enum class LastUpload {
  kNone,         // no save of this document in this run reached the module's upload
  kNothingSent,  // the last save sent nothing (stopped, declined, nothing to send)
  kReached,      // the file went out whole and no failure was told
  kFailed,       // a failure or a cancel was told
};

class UploadWatch {
 public:
  // The process's watch, which the presenters and the commands share.
  static UploadWatch& Process();

  // A command begins: a save from now on is a new one.
  void NextCommand() { ++command_; }

  // While `saving` is being saved (or as a save of it begins): the module
  // is at work, a bar moved
  // (`complete`: it reached its end), a box was shown (`failure`: it
  // tells an error, a warning or a cancel).
  void Working(const platform::host::Document& saving);
  void Progress(const platform::host::Document& saving, bool complete);
  void Told(const platform::host::Document& saving, bool failure);

  LastUpload Of(const platform::host::Document& document) const;

 private:
  struct Seen {
    const void* pdf = nullptr;  // tells a later document at the same address apart
    std::uint64_t command = 0;
    bool sent = false;
    bool failed = false;
  };
  Seen& Current(const platform::host::Document& saving);

  std::uint64_t command_ = 1;
  std::map<const platform::host::Document*, Seen> seen_;
};

}  // namespace varnex

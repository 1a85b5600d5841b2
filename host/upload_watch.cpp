/*
 * Keeps what was reported during each document's last save and turns it into an outcome. Reports
 * go through Current, which starts a fresh record when the command or the document's PDF has
 * changed; Of only reads.
 */
#include "host/upload_watch.h"

namespace varnex {

UploadWatch& UploadWatch::Process() {
  static UploadWatch watch;
  return watch;
}

UploadWatch::Seen& UploadWatch::Current(const platform::host::Document& saving) {
  Seen& seen = seen_[&saving];
  if (seen.pdf != saving.pdf.get() || seen.command != command_)
    seen = Seen{saving.pdf.get(), command_, false, false};
  return seen;
}

void UploadWatch::Working(const platform::host::Document& saving) { Current(saving); }

void UploadWatch::Progress(const platform::host::Document& saving, bool complete) {
  Seen& seen = Current(saving);
  if (complete) seen.sent = true;
}

void UploadWatch::Told(const platform::host::Document& saving, bool failure) {
  Seen& seen = Current(saving);
  if (failure) seen.failed = true;
}

LastUpload UploadWatch::Of(const platform::host::Document& document) const {
  const auto found = seen_.find(&document);
  if (found == seen_.end() || found->second.pdf != document.pdf.get()) return LastUpload::kNone;
  // Failure is checked first, so an upload whose bar reached its end still counts as failed once
  // an error was told.
  if (found->second.failed) return LastUpload::kFailed;
  return found->second.sent ? LastUpload::kReached : LastUpload::kNothingSent;
}

}  // namespace varnex

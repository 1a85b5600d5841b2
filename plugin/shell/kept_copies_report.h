// The word at start-up about kept local copies.
#pragma once

namespace tarnwick {

// When local copies are kept (after failed uploads, or left by a process
// that ended without cleaning up), says which ones, with the document each
// came from; shows nothing otherwise.
void ReportKeptLocalCopies();

}  // namespace tarnwick

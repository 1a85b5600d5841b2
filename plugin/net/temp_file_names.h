// Names of the local copies of downloaded documents.
#pragma once

#include <string>

namespace tarnwick {

// The file name stem (no directory, no extension) for the document at
// `url` (as requested, escapes kept): the path's text after its last "/", cut
// at its last ".", decoded once by PercentDecodeOnce (so the escapes of "/",
// NUL and controls stay as written). A bare NUL or control character becomes
// "_", a stem that is empty, "." or ".." becomes "document", and a stem
// longer than a file name may be is shortened at a character boundary; so
// the name never leaves the directory it is put in.
std::u16string TempFileStem(const std::u16string& url);

// The record beside a local copy that names the document it came from:
// the copy's path followed by this.
inline constexpr char16_t kSourceRecordSuffix[] = u".source";

// A free path in `directory` (which ends in "/") for a local copy with the
// file name stem `stem`: directory + stem + ".pdf", or with "(1)", "(2)",
// ... put before ".pdf" while that name or its record is taken. Nothing
// that exists is ever removed or reused: an old copy may hold the only
// record of a user's edits. Empty when no name is free.
std::u16string FreeLocalCopyPath(const std::u16string& directory, const std::u16string& stem);

// FreeLocalCopyPath for the document at `url` (stem TempFileStem(url)).
std::u16string ChooseTempFilePath(const std::u16string& directory, const std::u16string& url);

}  // namespace tarnwick

// Names of the local copies of downloaded documents.
#pragma once

#include <cstdint>
#include <functional>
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

// Whether `path` is the local file of a document session that is open, so
// that it must not be replaced. Filled in by the session list; without a
// hook no file is in use.
using LocalCopyInUseHook = std::function<bool(const std::u16string& path)>;
void SetLocalCopyInUseHook(LocalCopyInUseHook hook);

// A free path for the local copy of `url` in `directory` (which ends in
// "/"): directory + stem + ".pdf". An existing file of that name that is
// not in use is deleted and its name taken; otherwise "(1)", "(2)", ... is
// put before ".pdf". Empty when no name is free.
std::u16string ChooseTempFilePath(const std::u16string& directory, const std::u16string& url);

// ChooseTempFilePath in the user's temporary directory. Empty with `error`
// set when there is no usable temporary directory or no free name.
std::u16string TempFilePathForUrl(const std::u16string& url, std::uint32_t& error);

}  // namespace tarnwick

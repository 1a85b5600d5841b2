/*
 * Gives each downloaded document a local path in a folder owned by this process and moves copies
 * between that folder and the kept folder. A copy and its record travel as a pair: the record is
 * written before the caller creates the copy, and MoveCopy carries both for Keep, Reclaim and the
 * sweep. The folder methods build on one another, from the user's temporary folder to the kept or
 * process folder, and an empty string passes a failure up. The process folder is made lazily,
 * after folders of ended processes have been swept into the kept one. Paths are UTF-16 at the
 * public interface and UTF-8 towards the system layer.
 */
#include "plugin/net/local_copies.h"

#include <algorithm>

#include "platform/system/process_folder.h"
#include "platform/system/temp_directory.h"
#include "plugin/net/temp_file_names.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {

namespace sys = platform::system;

namespace {

// Written and matched byte for byte, so changing this or the key makes records already on disk
// undecodable.
constexpr std::string_view kRecordHeading = "Tarnwick local copy\n";
constexpr std::string_view kSourceKey = "source ";
constexpr char kKeptFolderName[] = "kept/";
// Checked before the buffer is allocated, so an oversized file beside a copy is not loaded into
// memory.
constexpr std::size_t kMaxRecordBytes = 64 * 1024;

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The percent sign is escaped along with control bytes, so a decoder can take each "%" as the
// start of an escape. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text as it is.
bool NeedsEscape(unsigned char byte) { return byte < 0x20 || byte == 0x7F || byte == '%'; }

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

std::string RecordPath(const std::string& copy) { return copy + Utf8FromUtf16(kSourceRecordSuffix); }

// A record that is missing, too large, unreadable or malformed gives the same empty result;
// callers then treat the document as unknown. The open error is dropped here.
std::optional<std::u16string> ReadRecord(const std::string& copy) {
  std::uint32_t error = 0;
  auto file = sys::InputFile::Open(RecordPath(copy), error);
  if (!file || file->Size() > kMaxRecordBytes) return std::nullopt;
  std::string text(static_cast<std::size_t>(file->Size()), '\0');
  std::size_t got = 0;
  if (!file->Read(text.data(), text.size(), got)) return std::nullopt;
  // Cuts the buffer to the bytes actually read, so zero padding does not reach the decoder.
  text.resize(got);
  return DecodeSourceRecord(text);
}

bool WriteRecord(const std::string& copy, const std::u16string& url, std::uint32_t& error) {
  auto file = sys::OutputFile::Create(RecordPath(copy), error);
  if (!file) return false;
  const std::string text = EncodeSourceRecord(url);
  // The record counts as written only once Close succeeds too. After a failure the partial file is
  // removed, so no half record stays behind.
  if (file->Write(text.data(), text.size()) && file->Close()) return true;
  error = file->error();
  sys::RemoveFile(RecordPath(copy));
  return false;
}

// The name stem a copy keeps when it moves: its document's, else its own.
std::u16string StemOf(const std::string& copy, const std::optional<std::u16string>& url) {
  if (url && !url->empty()) return TempFileStem(*url);
  // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole string is the name.
  // "a/b.pdf" gives the stem "b".
  std::string name = copy.substr(copy.rfind('/') + 1);
  if (EndsWith(name, ".pdf")) name.erase(name.size() - 4);
  return Utf16FromUtf8(name);
}

}  // namespace

std::string EncodeSourceRecord(const std::u16string& url) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text(kRecordHeading);
  text += kSourceKey;
  // The byte is unsigned so that the shift and the comparison with 0x20 work for values above
  // 0x7F. A newline (0x0A) becomes "%0A": 0x0A >> 4 is 0 and 0x0A & 0xF is 10, the digit "A".
  for (const unsigned char byte : Utf8FromUtf16(url)) {
    if (NeedsEscape(byte)) {
      text += '%';
      text += kHex[byte >> 4];
      text += kHex[byte & 0xF];
    } else {
      text += static_cast<char>(byte);
    }
  }
  text += '\n';
  return text;
}

std::optional<std::u16string> DecodeSourceRecord(std::string_view text) {
  if (text.substr(0, kRecordHeading.size()) != kRecordHeading) return std::nullopt;
  text.remove_prefix(kRecordHeading.size());
  if (text.substr(0, kSourceKey.size()) != kSourceKey) return std::nullopt;
  text.remove_prefix(kSourceKey.size());
  const std::size_t end = text.find('\n');
  // The closing newline is required, so a record cut short in its url is rejected instead of
  // yielding a shortened url.
  if (end == std::string_view::npos) return std::nullopt;
  text = text.substr(0, end);
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      bytes += text[i];
      continue;
    }
    // Both digits must lie inside the text: "%41" has size 3 and passes at i = 0, while "%4" has
    // size 2 and fails. The size test runs first, which keeps the two lookups in range.
    if (i + 2 >= text.size() || HexValue(text[i + 1]) < 0 || HexValue(text[i + 2]) < 0) return std::nullopt;
    bytes += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
    // Skips the two digits; the loop's own increment steps past the percent sign.
    i += 2;
  }
  return Utf16FromUtf8(bytes);
}

LocalCopies& LocalCopies::Process() {
  // Never destroyed: sessions ended at exit still give their copies back.
  static LocalCopies* const copies = new LocalCopies;
  return *copies;
}

LocalCopies::LocalCopies() = default;

std::u16string LocalCopies::CopiesFolder(std::uint32_t& error) {
  return Utf16FromUtf8(ProcessFolderPath(error));
}

// Defined here because the header only forward-declares ProcessFolder, and unique_ptr needs the
// complete type to delete it.
LocalCopies::~LocalCopies() = default;

std::string LocalCopies::UserFolder(std::uint32_t& error) {
  std::string folder = sys::UserTempDirectory(&error);
  // The call returned no path for the refused folder, so the path is fetched separately for
  // UnsafeFolder().
  if (folder.empty() && error == sys::kErrorUnsafeFolder)
    unsafeFolder_ = Utf16FromUtf8(sys::UserTempDirectoryPath());
  return folder;
}

std::string LocalCopies::KeptFolder(std::uint32_t& error) {
  const std::string user = UserFolder(error);
  if (user.empty()) return {};
  const std::string kept = user + kKeptFolderName;
  if (sys::MakePrivateDirectory(kept, &error)) return kept;
  if (error == sys::kErrorUnsafeFolder) unsafeFolder_ = Utf16FromUtf8(kept);
  return {};
}

std::string LocalCopies::ProcessFolderPath(std::uint32_t& error) {
  const std::string user = UserFolder(error);
  if (user.empty()) return {};
  // A test may move the temporary folder under a running process.
  if (processFolder_ && processFolder_->path().rfind(user, 0) != 0) processFolder_.reset();
  if (!processFolder_) {
    // Runs before this process creates its folder, so leftovers are dealt with before new copies
    // are made.
    SweepEndedProcesses(user);
    processFolder_ = sys::ProcessFolder::Create(user, error);
    if (!processFolder_) return {};
  }
  return processFolder_->path();
}

void LocalCopies::SweepEndedProcesses(const std::string& userFolder) {
  // One sweep per user folder: later calls return at once unless the temporary folder has changed.
  if (sweptFolder_ == userFolder) return;
  sweptFolder_ = userFolder;
  std::uint32_t error = 0;
  const std::string kept = KeptFolder(error);
  if (kept.empty()) return;
  const std::string suffix = Utf8FromUtf16(kSourceRecordSuffix);
  sys::SweepEndedProcessFolders(userFolder, [&](const std::string& folder, const std::string& name) {
    const std::string path = folder + name;
    // Records are tested for first and only orphans are deleted here; a record whose copy exists
    // is left for MoveCopy to take along. Names that are neither records nor ".pdf" files are not
    // touched by this callback.
    if (EndsWith(name, suffix)) {
      // A record without its copy names nothing.
      if (!sys::PathExists(path.substr(0, path.size() - suffix.size()))) sys::RemoveFile(path);
      return;
    }
    // Whatever copy a process left is kept: it may hold unsaved edits.
    if (EndsWith(name, ".pdf")) MoveCopy(Utf16FromUtf8(path), kept);
  });
}

// Shared by Keep, Reclaim and the sweep. The url in the record is used for the new name only; the
// record file itself moves unchanged.
std::u16string LocalCopies::MoveCopy(const std::u16string& path, const std::string& directory) {
  const std::string from = Utf8FromUtf16(path);
  const std::optional<std::u16string> url = ReadRecord(from);
  const std::u16string target = FreeLocalCopyPath(Utf16FromUtf8(directory), StemOf(from, url));
  if (target.empty()) return {};
  const std::string to = Utf8FromUtf16(target);
  // Tests for the file and not for a decoded url, so a record that cannot be read still moves with
  // its copy.
  const bool hasRecord = sys::PathExists(RecordPath(from));
  // The record first: a copy never sits anywhere without its record.
  if (hasRecord && !sys::MoveWithoutReplacing(RecordPath(from), RecordPath(to))) return {};
  if (!sys::MoveWithoutReplacing(from, to)) {
    // Puts the record back beside the copy that did not move, so the pair is together again at the
    // old place.
    if (hasRecord) sys::MoveWithoutReplacing(RecordPath(to), RecordPath(from));
    return {};
  }
  return target;
}

std::u16string LocalCopies::NewCopyPath(const std::u16string& url, std::uint32_t& error) {
  const std::string folder = ProcessFolderPath(error);
  if (folder.empty()) return {};
  const std::u16string path = ChooseTempFilePath(Utf16FromUtf8(folder), url);
  if (path.empty()) {
    error = sys::kErrorNameTooLong;
    return {};
  }
  // The record exists from here on although the copy does not; a caller that never creates the
  // copy can clean up with Discard.
  if (!WriteRecord(Utf8FromUtf16(path), url, error)) return {};
  return path;
}

void LocalCopies::Discard(const std::u16string& path) {
  if (path.empty()) return;
  const std::string copy = Utf8FromUtf16(path);
  // Each file is checked separately, since a path from NewCopyPath may have a record but no copy
  // yet.
  if (sys::PathExists(copy)) sys::RemoveFile(copy);
  if (sys::PathExists(RecordPath(copy))) sys::RemoveFile(RecordPath(copy));
}

std::u16string LocalCopies::Keep(const std::u16string& path) {
  if (path.empty()) return path;
  std::uint32_t error = 0;
  const std::string kept = KeptFolder(error);
  // A copy already in the kept folder stays put; moving it again would only give it another name.
  if (kept.empty() || path.rfind(Utf16FromUtf8(kept), 0) == 0) return path;
  const std::u16string moved = MoveCopy(path, kept);
  return moved.empty() ? path : moved;
}

std::vector<KeptCopy> LocalCopies::KeptCopies() {
  std::uint32_t error = 0;
  const std::string user = UserFolder(error);
  if (user.empty()) return {};
  // Sweeping before the listing makes copies left by ended processes show up in this same result.
  SweepEndedProcesses(user);
  const std::string kept = KeptFolder(error);
  if (kept.empty()) return {};
  std::vector<KeptCopy> copies;
  for (const std::string& name : sys::DirectoryEntries(kept)) {
    if (!EndsWith(name, ".pdf")) continue;
    const std::string path = kept + name;
    copies.push_back(
        KeptCopy{Utf16FromUtf8(path), ReadRecord(path).value_or(std::u16string()), sys::ModifiedTime(path)});
  }
  std::sort(copies.begin(), copies.end(), [](const KeptCopy& a, const KeptCopy& b) {
    // Equal times fall back to the path, which gives a fixed order: times 20, 10, 10 list the 20
    // first, then the two others by path.
    return a.modified != b.modified ? a.modified > b.modified : a.path < b.path;
  });
  return copies;
}

std::u16string LocalCopies::Reclaim(const std::u16string& keptPath, std::uint32_t& error) {
  // Cleared so that a value left over from an earlier call is not taken for a folder error when
  // only the move fails.
  error = 0;
  const std::string folder = ProcessFolderPath(error);
  if (folder.empty()) return {};
  return MoveCopy(keptPath, folder);
}

bool LocalCopies::DiscardKept(const std::u16string& keptPath) {
  const std::string copy = Utf8FromUtf16(keptPath);
  // The copy goes first: if it cannot be removed, its record stays and still names the document.
  if (!sys::RemoveFile(copy)) return false;
  sys::RemoveFile(RecordPath(copy));
  return true;
}

// A later call that needs the folder makes a new one through ProcessFolderPath.
void LocalCopies::ReleaseProcessFolder() { processFolder_.reset(); }

}  // namespace tarnwick

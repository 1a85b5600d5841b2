/*
 * Manages local copies of documents, each beside a small text record of its source URL and state.
 * New copies go into a folder of this process; copies worth keeping move to a kept folder under
 * the user's temporary folder, where they can be listed, reclaimed, saved elsewhere or discarded.
 * The first use of a user folder sweeps what ended processes left: possible edits move to the kept
 * folder, other copies are deleted. Throughout, a copy without a readable record counts as edited,
 * so the order in which copy and record are written, moved and deleted matters.
 */
#include "plugin/net/local_copies.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/system/process_folder.h"
#include "platform/system/temp_directory.h"
#include "plugin/net/temp_file_names.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {

namespace sys = platform::system;

namespace {

// Part of the format on disk: DecodeSourceRecord refuses a record that begins otherwise, and its
// copy then counts as edited. The keys below are matched just as strictly, with their trailing
// space.
constexpr std::string_view kRecordHeading = "Tarnwick local copy\n";
constexpr std::string_view kSourceKey = "source ";
constexpr std::string_view kStateKey = "state ";
// The record being replaced is written here first.
constexpr char kNewRecordSuffix[] = ".new";
constexpr char kKeptFolderName[] = "kept/";
// A larger file is not read at all and counts as no record.
constexpr std::size_t kMaxRecordBytes = 64 * 1024;

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Control bytes are escaped so that a line break in a URL cannot end its line in the record, and
// "%" so that decoding is unambiguous.
bool NeedsEscape(unsigned char byte) { return byte < 0x20 || byte == 0x7F || byte == '%'; }

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

std::string RecordPath(const std::string& copy) { return copy + Utf8FromUtf16(kSourceRecordSuffix); }

// These words are stored in records and matched again by StateNamed. Changing one makes existing
// records with the old word read as edited.
constexpr std::string_view StateName(CopyState state) {
  switch (state) {
    case CopyState::kDownloading:
      return "downloading";
    case CopyState::kDownloaded:
      return "downloaded";
    case CopyState::kEdited:
      return "edited";
  }
  return "edited";
}

// An unknown word reads as edited: a copy whose state is unclear is kept.
CopyState StateNamed(std::string_view name) {
  for (const CopyState state : {CopyState::kDownloading, CopyState::kDownloaded}) {
    if (name == StateName(state)) return state;
  }
  return CopyState::kEdited;
}

bool HoldsEdits(const std::optional<SourceRecord>& record) {
  // A copy without a readable record may hold anything.
  return !record || record->state == CopyState::kEdited;
}

// An absent, oversized, unreadable or malformed record all give nothing; callers do not learn
// which it was. The size is checked before the buffer is allocated.
std::optional<SourceRecord> ReadRecord(const std::string& copy) {
  std::uint32_t error = 0;
  auto file = sys::InputFile::Open(RecordPath(copy), error);
  if (!file || file->Size() > kMaxRecordBytes) return std::nullopt;
  std::string text(static_cast<std::size_t>(file->Size()), '\0');
  std::size_t got = 0;
  if (!file->Read(text.data(), text.size(), got)) return std::nullopt;
  text.resize(got);
  return DecodeSourceRecord(text);
}

// With `durable`, the text is synced before the file is closed, so that a later rename cannot put
// an unwritten record in place. After a failed write the partial file is removed, and the error is
// taken before that.
bool WriteRecordFile(const std::string& path, const SourceRecord& record, std::uint32_t& error,
                     bool durable = false) {
  auto file = sys::OutputFile::Create(path, error);
  if (!file) return false;
  const std::string text = EncodeSourceRecord(record);
  if (file->Write(text.data(), text.size()) && (!durable || file->Sync()) && file->Close()) return true;
  error = file->error();
  sys::RemoveFile(path);
  return false;
}

// Writes straight to the final name, which suits a new copy that has no older record to lose.
// Changes to an existing record go through ReplaceRecord.
bool WriteRecord(const std::string& copy, const SourceRecord& record, std::uint32_t& error) {
  return WriteRecordFile(RecordPath(copy), record, error);
}

// Writes the record aside, on the disk, and renames it over the old one.
bool ReplaceRecord(const std::string& copy, const SourceRecord& record) {
  // Until the rename succeeds the old record is untouched, so a failure at any step here leaves
  // the copy with its former URL and state.
  const std::string fresh = RecordPath(copy) + kNewRecordSuffix;
  std::uint32_t error = 0;
  if (!WriteRecordFile(fresh, record, error, true)) return false;
  if (sys::ReplaceFile(fresh, RecordPath(copy))) return true;
  sys::RemoveFile(fresh);
  return false;
}

// The name stem a copy keeps when it moves: its document's, else its own.
std::u16string StemOf(const std::string& copy, const std::optional<SourceRecord>& record) {
  if (record && !record->url.empty()) return TempFileStem(record->url);
  // For "/tmp/x/report.pdf" without a known URL this gives "report". Without a slash, npos + 1
  // wraps to 0 and the whole text is taken.
  std::string name = copy.substr(copy.rfind('/') + 1);
  if (EndsWith(name, ".pdf")) name.erase(name.size() - 4);
  return Utf16FromUtf8(name);
}

// A name beside `target` that nothing has, for writing it aside; empty
// when none is free.
std::string FreeAsideName(const std::string& target) {
  // Tries ".part", then ".part1" up to ".part99". The name stays in the target's own folder, so
  // the final step is a rename and not another copy.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = target + ".part" + (attempt == 0 ? "" : std::to_string(attempt));
    if (!sys::PathExists(name)) return name;
  }
  return {};
}

constexpr std::size_t kCopyBlock = 64 * 1024;

// On failure a partly written `to` may remain; SaveKeptAs removes it. The result of Close counts
// too, since a write error may show only then.
bool CopyFileContents(const std::string& from, const std::string& to, std::uint32_t& error) {
  auto source = sys::InputFile::Open(from, error);
  if (!source) return false;
  auto target = sys::OutputFile::Create(to, error);
  if (!target) return false;
  std::vector<std::uint8_t> block(kCopyBlock);
  for (;;) {
    std::size_t got = 0;
    if (!source->Read(block.data(), block.size(), got)) {
      error = source->error();
      return false;
    }
    if (got == 0) break;
    if (!target->Write(block.data(), got)) {
      error = target->error();
      return false;
    }
  }
  if (target->Close()) return true;
  error = target->error();
  return false;
}

}  // namespace

std::u16string KeptCopyFileName(const KeptCopy& copy) {
  if (!copy.url.empty()) return TempFileStem(copy.url) + u".pdf";
  const std::size_t slash = copy.path.rfind(u'/');
  return slash == std::u16string::npos ? copy.path : copy.path.substr(slash + 1);
}

// "100%" followed by a line feed becomes "100%25%0A". Bytes from 0x80 up pass through as UTF-8;
// they must be compared unsigned, as a signed char would make them negative and so below 0x20.
std::string EscapeRecordText(std::u16string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (const unsigned char byte : Utf8FromUtf16(text)) {
    if (NeedsEscape(byte)) {
      escaped += '%';
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0xF];
    } else {
      escaped += static_cast<char>(byte);
    }
  }
  return escaped;
}

std::optional<std::u16string> UnescapeRecordText(std::string_view escaped) {
  std::string bytes;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '%') {
      bytes += escaped[i];
      continue;
    }
    // Both digits must be present: "%4" has size 2, so 0 + 2 >= 2 refuses it, while "%41" passes
    // and gives 4 * 16 + 1 = 65, "A". One bad escape refuses the whole text.
    if (i + 2 >= escaped.size() || HexValue(escaped[i + 1]) < 0 || HexValue(escaped[i + 2]) < 0)
      return std::nullopt;
    bytes += static_cast<char>(HexValue(escaped[i + 1]) * 16 + HexValue(escaped[i + 2]));
    i += 2;
  }
  return Utf16FromUtf8(bytes);
}

std::string EncodeSourceRecord(const SourceRecord& record) {
  std::string text(kRecordHeading);
  text += kSourceKey;
  text += EscapeRecordText(record.url);
  text += '\n';
  text += kStateKey;
  text += StateName(record.state);
  text += '\n';
  return text;
}

std::optional<SourceRecord> DecodeSourceRecord(std::string_view text) {
  if (text.substr(0, kRecordHeading.size()) != kRecordHeading) return std::nullopt;
  text.remove_prefix(kRecordHeading.size());
  if (text.substr(0, kSourceKey.size()) != kSourceKey) return std::nullopt;
  text.remove_prefix(kSourceKey.size());
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  const std::optional<std::u16string> url = UnescapeRecordText(text.substr(0, end));
  if (!url) return std::nullopt;
  text.remove_prefix(end + 1);
  // A record that has a URL but no state line is still valid and reads as edited, so its copy is
  // kept.
  SourceRecord record{*url, CopyState::kEdited};
  if (text.substr(0, kStateKey.size()) == kStateKey) {
    text.remove_prefix(kStateKey.size());
    record.state = StateNamed(text.substr(0, text.find('\n')));
  }
  return record;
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

LocalCopies::~LocalCopies() = default;

// When the folder is refused as unsafe, its path is remembered in unsafeFolder_; the empty result
// alone would not say which folder it was.
std::string LocalCopies::UserFolder(std::uint32_t& error) {
  std::string folder = sys::UserTempDirectory(&error);
  if (folder.empty() && error == sys::kErrorUnsafeFolder)
    unsafeFolder_ = Utf16FromUtf8(sys::UserTempDirectoryPath());
  return folder;
}

// The result ends with "/", so callers append a file name directly. Empty means that the folder
// could not be had, with the reason in `error`.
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
    SweepEndedProcesses(user);
    processFolder_ = sys::ProcessFolder::Create(user, error);
    if (!processFolder_) return {};
  }
  return processFolder_->path();
}

// Runs once for each change of user folder: sweptFolder_ is set before the work starts. Without a
// kept folder nothing is swept, because edits would have nowhere to go.
void LocalCopies::SweepEndedProcesses(const std::string& userFolder) {
  if (sweptFolder_ == userFolder) return;
  sweptFolder_ = userFolder;
  std::uint32_t error = 0;
  const std::string kept = KeptFolder(error);
  if (kept.empty()) return;
  const std::string suffix = Utf8FromUtf16(kSourceRecordSuffix);
  sys::SweepEndedProcessFolders(userFolder, [&](const std::string& folder, const std::string& name) {
    const std::string path = folder + name;
    // A record being replaced when the process ended; the old one stands.
    if (EndsWith(name, suffix + kNewRecordSuffix)) {
      sys::RemoveFile(path);
      return;
    }
    if (EndsWith(name, suffix)) {
      // A record without its copy names nothing.
      if (!sys::PathExists(path.substr(0, path.size() - suffix.size()))) sys::RemoveFile(path);
      return;
    }
    // Files that are neither records nor PDF copies are left alone.
    if (!EndsWith(name, ".pdf")) return;
    // A download that never ended, or the server's own content: no work
    // of the user's is in it.
    if (!HoldsEdits(ReadRecord(path))) {
      sys::RemoveFile(path);
      sys::RemoveFile(RecordPath(path));
      return;
    }
    MoveCopy(Utf16FromUtf8(path), kept);
  });
}

// Moves a copy and its record together and returns the new path, or empty when the copy stayed
// where it was. Neither move replaces a file, so a name taken after FreeLocalCopyPath chose it
// makes the move fail and overwrites nothing.
std::u16string LocalCopies::MoveCopy(const std::u16string& path, const std::string& directory) {
  const std::string from = Utf8FromUtf16(path);
  const std::optional<SourceRecord> record = ReadRecord(from);
  const std::u16string target = FreeLocalCopyPath(Utf16FromUtf8(directory), StemOf(from, record));
  if (target.empty()) return {};
  const std::string to = Utf8FromUtf16(target);
  const bool hasRecord = sys::PathExists(RecordPath(from));
  // The record first: a copy never sits anywhere without its record.
  if (hasRecord && !sys::MoveWithoutReplacing(RecordPath(from), RecordPath(to))) return {};
  if (!sys::MoveWithoutReplacing(from, to)) {
    // The copy did not move, so its record goes back beside it; otherwise the copy would lose its
    // URL and state.
    if (hasRecord) sys::MoveWithoutReplacing(RecordPath(to), RecordPath(from));
    return {};
  }
  return target;
}

std::u16string LocalCopies::NewCopyPath(const std::u16string& url, std::uint32_t& error, CopyState state) {
  const std::string folder = ProcessFolderPath(error);
  if (folder.empty()) return {};
  const std::u16string path = ChooseTempFilePath(Utf16FromUtf8(folder), url);
  if (path.empty()) {
    error = sys::kErrorNameTooLong;
    return {};
  }
  // The record is written before the copy exists. If the process ends in between, a record without
  // a copy is left, which the sweep deletes; the other way round, a copy without a record would be
  // kept as possible edits.
  if (!WriteRecord(Utf8FromUtf16(path), SourceRecord{url, state}, error)) return {};
  return path;
}

bool LocalCopies::SetCopySource(const std::u16string& path, const std::u16string& url) {
  return UpdateRecord(path, [&](SourceRecord& record) { record.url = url; });
}

bool LocalCopies::SetCopyState(const std::u16string& path, CopyState state) {
  return UpdateRecord(path, [&](SourceRecord& record) { record.state = state; });
}

std::optional<CopyState> LocalCopies::StateOf(const std::u16string& path) const {
  if (path.empty()) return std::nullopt;
  const std::optional<SourceRecord> record = ReadRecord(Utf8FromUtf16(path));
  if (!record) return std::nullopt;
  return record->state;
}

// Returns false when the copy has no readable record, and creates none. A change that alters
// nothing succeeds without touching the disk.
bool LocalCopies::UpdateRecord(const std::u16string& path, const std::function<void(SourceRecord&)>& change) {
  if (path.empty()) return false;
  const std::string copy = Utf8FromUtf16(path);
  std::optional<SourceRecord> record = ReadRecord(copy);
  if (!record) return false;
  const SourceRecord before = *record;
  change(*record);
  return *record == before || ReplaceRecord(copy, *record);
}

// The copy goes before its record. If the process ends between the two, the leftover record names
// nothing and is swept, whereas a leftover copy without a record would count as edited.
void LocalCopies::Discard(const std::u16string& path) {
  if (path.empty()) return;
  const std::string copy = Utf8FromUtf16(path);
  if (sys::PathExists(copy)) sys::RemoveFile(copy);
  if (sys::PathExists(RecordPath(copy))) sys::RemoveFile(RecordPath(copy));
}

// Returns the path where the copy now is: the new one after a move, the given one when it was
// already kept or could not be moved. The listener is called only after a real move.
std::u16string LocalCopies::Keep(const std::u16string& path) {
  if (path.empty()) return path;
  std::uint32_t error = 0;
  const std::string kept = KeptFolder(error);
  if (kept.empty() || path.rfind(Utf16FromUtf8(kept), 0) == 0) return path;
  const std::u16string moved = MoveCopy(path, kept);
  if (moved.empty()) return path;
  if (keptListener_) keptListener_();
  return moved;
}

std::vector<KeptCopy> LocalCopies::KeptCopies() {
  std::uint32_t error = 0;
  const std::string user = UserFolder(error);
  if (user.empty()) return {};
  // Sweeping first brings edits left by ended processes into the list.
  SweepEndedProcesses(user);
  const std::string kept = KeptFolder(error);
  if (kept.empty()) return {};
  std::vector<KeptCopy> copies;
  for (const std::string& name : sys::DirectoryEntries(kept)) {
    if (!EndsWith(name, ".pdf")) continue;
    const std::string path = kept + name;
    const std::optional<SourceRecord> record = ReadRecord(path);
    // Copies recorded as downloading or downloaded are not listed. One without a readable record
    // is, with an empty URL.
    if (!HoldsEdits(record)) continue;
    copies.push_back(
        KeptCopy{Utf16FromUtf8(path), record ? record->url : std::u16string(), sys::ModifiedTime(path)});
  }
  // Newest first; equal times fall back to the path, so the order does not depend on how the
  // folder was read.
  std::sort(copies.begin(), copies.end(), [](const KeptCopy& a, const KeptCopy& b) {
    return a.modified != b.modified ? a.modified > b.modified : a.path < b.path;
  });
  return copies;
}

// Brings a kept copy, with its record, back into this process's folder. The empty result is the
// sign of failure, since MoveCopy gives no error code.
std::u16string LocalCopies::Reclaim(const std::u16string& keptPath, std::uint32_t& error) {
  error = 0;
  const std::string folder = ProcessFolderPath(error);
  if (folder.empty()) return {};
  return MoveCopy(keptPath, folder);
}

// The record is removed only once the copy is gone. If the copy cannot be deleted, both stay and
// its URL and state remain known.
bool LocalCopies::DiscardKept(const std::u16string& keptPath) {
  const std::string copy = Utf8FromUtf16(keptPath);
  if (!sys::RemoveFile(copy)) return false;
  sys::RemoveFile(RecordPath(copy));
  return true;
}

bool LocalCopies::IsKeptPath(const std::u16string& path) const {
  // Asked at every save: it looks, and makes no folder.
  const std::string user = sys::UserTempDirectoryPath();
  if (user.empty() || path.empty()) return false;
  // The host keeps the paths it opens with their links resolved.
  std::string folder = user + kKeptFolderName;
  folder.pop_back();  // its "/"
  std::error_code failed;
  const std::filesystem::path kept = std::filesystem::weakly_canonical(folder, failed);
  if (failed) return false;
  const std::filesystem::path file = std::filesystem::weakly_canonical(Utf8FromUtf16(path), failed);
  // Only files directly in the folder match: "kept/a.pdf" has "kept" as its parent, "kept/x/a.pdf"
  // does not. A path that cannot be resolved counts as not kept.
  return !failed && file.parent_path() == kept;
}

// Copies the kept file to a name beside the target and then renames it, so the target never holds
// a half-written file. The kept copy and its record stay where they are, whatever the outcome.
LocalCopies::SaveOutcome LocalCopies::SaveKeptAs(const std::u16string& keptPath, const std::u16string& target,
                                                 bool replace, std::uint32_t& error) {
  error = 0;
  const std::string to = Utf8FromUtf16(target);
  if (!replace && sys::PathExists(to)) return SaveOutcome::kTargetExists;
  const std::string aside = FreeAsideName(to);
  if (aside.empty()) {
    error = sys::kErrorNameTooLong;
    return SaveOutcome::kFailed;
  }
  if (!CopyFileContents(Utf8FromUtf16(keptPath), aside, error)) {
    sys::RemoveFile(aside);
    return SaveOutcome::kFailed;
  }
  // Without `replace`, the move itself refuses an existing target; the check at the top only saves
  // a needless copy.
  if (replace ? sys::ReplaceFile(aside, to) : sys::MoveWithoutReplacing(aside, to))
    return SaveOutcome::kSaved;
  sys::RemoveFile(aside);
  // Someone put a file there since the look above.
  if (!replace && sys::PathExists(to)) return SaveOutcome::kTargetExists;
  // The rename gives no error code of its own, so a general write fault is reported.
  error = sys::kErrorWriteFault;
  return SaveOutcome::kFailed;
}

// The next call that needs the folder creates a new one through ProcessFolderPath.
void LocalCopies::ReleaseProcessFolder() { processFolder_.reset(); }

}  // namespace tarnwick

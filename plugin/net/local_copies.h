// The local copies of downloaded documents: where they are made, and the
// copies kept because they hold changes the server never received.
//
// Each process makes its copies in its own locked folder inside the user's
// private temporary folder, so one process never touches another's open
// documents. Beside each copy, before the copy itself, goes a small record
// that names the document it came from and what the copy holds: still
// being downloaded, the server's content, or edits (a save reached it). A
// copy the program keeps moves with its record into the folder "kept"; so
// does every edited copy that an ended process left behind (a crash), at
// the next start, while its downloads and unedited copies are removed:
// they hold no work of the user's. Nothing in "kept" is removed or
// overwritten except at the user's word.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::system {
class ProcessFolder;
}

namespace tarnwick {

struct KeptCopy {
  std::u16string path;
  std::u16string url;         // the document it came from; empty when unknown
  std::int64_t modified = 0;  // last change, seconds since 1970
};

// What a local copy holds.
enum class CopyState {
  kDownloading,  // a download into it began and has not ended
  kDownloaded,   // the server's content: downloaded whole, or its edits uploaded
  kEdited,       // a save reached it that the server may not have
};

struct SourceRecord {
  std::u16string url;  // the document it came from
  CopyState state = CopyState::kEdited;
  bool operator==(const SourceRecord&) const = default;
};

// The file name a kept copy is saved under outside the kept folder: the
// name of the document it came from, else its own.
std::u16string KeptCopyFileName(const KeptCopy& copy);

// The text of the record of a local copy, and back: nothing when the text
// is not such a record. Control characters and "%" in the url are escaped,
// so a record is always three lines whatever the url holds. A record of
// two lines (written before copies had a state) reads as edited: it was
// kept whatever it held.
std::string EncodeSourceRecord(const SourceRecord& record);
std::optional<SourceRecord> DecodeSourceRecord(std::string_view text);

// A text as one value of a line of such records: UTF-8 with control
// characters and "%" as "%XX", so it never holds a line break or a tab.
// Nothing when the value is not such a text.
std::string EscapeRecordText(std::u16string_view text);
std::optional<std::u16string> UnescapeRecordText(std::string_view escaped);

class LocalCopies {
 public:
  static LocalCopies& Process();
  LocalCopies();
  ~LocalCopies();
  LocalCopies(const LocalCopies&) = delete;
  LocalCopies& operator=(const LocalCopies&) = delete;

  // A new, free path for a local copy of the document at `url` in this
  // process's folder, with its record already written (state `state`:
  // kDownloading for a download, kEdited for a copy the host writes the
  // user's document into). Empty with `error`
  // set when there is no usable folder or no free name; after
  // kErrorUnsafeFolder, UnsafeFolder() says which folder was refused.
  std::u16string NewCopyPath(const std::u16string& url, std::uint32_t& error,
                             CopyState state = CopyState::kDownloading);
  // Records what the copy at `path` now holds. The record is replaced
  // whole (written aside, then renamed), so a crash leaves the old state or
  // the new one. False when it could not be written: the old state stays.
  bool SetCopyState(const std::u16string& path, CopyState state);
  // What the copy at `path` holds as its record says; nothing without a
  // readable record.
  std::optional<CopyState> StateOf(const std::u16string& path) const;
  // Records that the copy at `path` now belongs to the document at `url`
  // (the user's version saved under a name of its own), as SetCopyState.
  bool SetCopySource(const std::u16string& path, const std::u16string& url);
  // Removes a local copy and its record.
  void Discard(const std::u16string& path);
  // Moves a local copy and its record into the kept folder and returns
  // where the copy is now. When it cannot be moved it stays where it is
  // (and its folder with it, for the next start to find).
  std::u16string Keep(const std::u16string& path);

  // Every kept copy that holds edits, newest first. The first call of the
  // process first moves the edited copies ended processes left into the
  // kept folder.
  std::vector<KeptCopy> KeptCopies();
  // Takes a kept copy back as a local copy of this process; returns its
  // new path. Empty when it could not be moved (another process took it
  // first), or with `error` set when this process has no usable folder.
  std::u16string Reclaim(const std::u16string& keptPath, std::uint32_t& error);
  // Removes a kept copy; only when the user said so.
  bool DiscardKept(const std::u16string& keptPath);
  // Whether `path` names a file in the kept folder.
  bool IsKeptPath(const std::u16string& path) const;
  // Writes the content of the kept copy at `keptPath` to `target` (a file
  // outside the kept folder, named by the user's choice); the kept copy
  // stays. The file is written aside in the target's folder and then
  // renamed: a file already at `target` is replaced only with `replace`,
  // else kTargetExists and nothing changed. kFailed with `error` set when
  // it could not be written (nothing is left behind).
  enum class SaveOutcome { kSaved, kTargetExists, kFailed };
  SaveOutcome SaveKeptAs(const std::u16string& keptPath, const std::u16string& target, bool replace,
                         std::uint32_t& error);
  // Called after Keep moved a copy into the kept folder (null: nobody).
  void SetKeptListener(std::function<void()> listener) { keptListener_ = std::move(listener); }

  // This process's folder of local copies (ending in "/"), made and locked
  // on first use; empty with `error` set when it cannot be had.
  std::u16string CopiesFolder(std::uint32_t& error);

  // The folder refused last for being unsafe, ending in "/".
  const std::u16string& UnsafeFolder() const { return unsafeFolder_; }
  // Ends this process's folder: called once every session is gone.
  void ReleaseProcessFolder();

 private:
  std::string UserFolder(std::uint32_t& error);
  std::string KeptFolder(std::uint32_t& error);
  std::string ProcessFolderPath(std::uint32_t& error);
  void SweepEndedProcesses(const std::string& userFolder);
  // Reads the record of the copy at `path`, lets `change` change it and
  // writes it back whole when it did; false when it could not be.
  bool UpdateRecord(const std::u16string& path, const std::function<void(SourceRecord&)>& change);
  // Moves `path` and its record into `directory` under a free name;
  // returns the new path, empty when it was not moved.
  std::u16string MoveCopy(const std::u16string& path, const std::string& directory);

  std::unique_ptr<platform::system::ProcessFolder> processFolder_;
  std::function<void()> keptListener_;
  std::u16string unsafeFolder_;
  std::string sweptFolder_;  // the user folder already swept
};

}  // namespace tarnwick

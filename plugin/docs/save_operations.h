// SaveOperations: uploads of a document's local copy. The whole-PDF check
// before, the question when someone else changed the server's copy, and
// Keep Both, which puts the user's version next to theirs.
#pragma once

#include <string>

#include "plugin/docs/document_delegate.h"

namespace tarnwick {

class CSPDocInfo;

class SaveOperations {
 public:
  // Works on `session` (its engine, state and local copy), which outlives
  // it.
  explicit SaveOperations(CSPDocInfo& session) : session_(session) {}

  // Uploads the local copy over the server's, asking first when someone
  // else changed the server's copy (Overwrite, Don't Save, Keep Both). True
  // when the user's version reached the server (under its name or, with
  // Keep Both, a new one); false after telling why, or after Don't Save.
  // The local copy's record follows the outcome.
  bool UploadChanges();
  // Uploads `localPath` to `serverPath`. With `ifMatch` (an ETag) the server
  // may only replace that version; when it refuses because the file changed
  // meanwhile (412), nothing is shown and `changedMeanwhile` is set.
  // With `onlyIfAbsent`, the server may only create the file; a file that
  // is there already sets `changedMeanwhile` the same way. False when
  // nothing was uploaded.
  bool PutFile(const std::u16string& serverPath, const std::u16string& localPath,
               const std::u16string& ifMatch = {}, bool* changedMeanwhile = nullptr,
               bool onlyIfAbsent = false);

 private:
  CSPDocInfo& session_;

  // UploadChanges without the record's bookkeeping.
  bool UploadLocalCopy();
  // Whether the file at `path` passes the cheap checks of a whole PDF;
  // tells the user why not.
  bool LocalCopyIsWhole(const std::u16string& path) const;
  // The local copy's record follows what the last upload left.
  void NoteUploadOutcome();
  // The question about a server copy someone else changed, naming the file
  // Keep Both would make.
  ServerChangeAnswer AskAboutServerChange(std::u16string& keepBothName);
  // The name the user's version gets, or empty when no free name could be
  // found (with a message unless `quiet`).
  std::u16string FreeNameForMyVersion(bool quiet);
  // Puts the local copy next to the server's version as "NAME (LOGIN's
  // changes).pdf" (numbered while that name is taken), leaves the server's
  // version alone and says where each is. `name`: the one the question
  // showed; found anew when empty. Afterwards the session is the new
  // file's. False when nothing was uploaded.
  bool KeepBothVersions(std::u16string name);
  // The session follows the user's version saved as `name` next to the
  // original in the same folder.
  void FollowFileSavedAs(const std::u16string& name);
};

}  // namespace tarnwick

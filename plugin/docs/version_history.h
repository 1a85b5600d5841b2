// VersionOperations: the versions of a document. Listing them, reading the
// current one, restoring one, and bringing the open local copy up to the
// version the server now holds.
#pragma once

#include <string>
#include <vector>

#include "plugin/net/web_service_records.h"

namespace tarnwick {

class CSPDocInfo;

class VersionOperations {
 public:
  // Works on `session` (its engine, address and local copy), which
  // outlives it.
  explicit VersionOperations(CSPDocInfo& session) : session_(session) {}

  // Every version GetVersions lists, appended to `versions`; `keepsVersions`
  // tells whether the library keeps versions. False after telling why
  // (1062, 1063, 1064).
  bool LoadVersionList(std::vector<VersionEntry>& versions, bool& keepsVersions);
  // The current version's major and minor numbers as text; both stay as
  // they were when the answer lists no current version. False after telling
  // why.
  bool GetCurrentVersion(std::u16string& majorOut, std::u16string& minorOut);
  // RestoreVersion of `label` (checking the file out first where the
  // library requires it); then the local copy becomes the restored version,
  // the host reads it again and the user is told. False after telling why.
  bool RestoreVersion(const std::u16string& label);
  // Downloads the server's copy over the local copy (which the host has
  // open, unmodified) and has the host read it again. False after telling
  // why; the local copy then stays as it was.
  bool RefreshLocalCopy();

 private:
  // GetVersions of the file sent, its failure told; the answer is the
  // engine's to read.
  bool SendGetVersions();

  CSPDocInfo& session_;
};

}  // namespace tarnwick

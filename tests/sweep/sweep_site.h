// A small SharePoint site for the fault sweep: one library with three
// columns (a required text, a choice, a lookup into a second list) holding
// the scenarios' PDF, two more (one checked out by another user) and a
// folder, answering on the scripted transport by what each request asks
// for, and remembering what it did (the check-out, the uploads, the
// property updates, the check-in, the files Save As made).
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/scripted_transport.h"

namespace sweep {

inline constexpr char kSiteHost[] = "sp.sweep.test";
inline constexpr char kFileAddress[] = "http://sp.sweep.test/sites/team/Docs/Plan.pdf";
inline constexpr char kFilePath[] = "/sites/team/Docs/Plan.pdf";
inline constexpr char kLibraryAddress[] = "http://sp.sweep.test/sites/team/Docs";
inline constexpr char kLibraryPath[] = "/sites/team/Docs";
// The library's other files: one anybody may replace, one checked out by
// another user.
inline constexpr char kReplaceableFile[] = "Report.pdf";
inline constexpr char kLockedFile[] = "Locked.pdf";

// The document's column values as the server holds them.
struct ItemValues {
  std::string code;     // Document_x0020_Code, required
  std::string status;   // Status, a choice
  std::string project;  // Project, a lookup ("id;#title")

  bool operator==(const ItemValues&) const = default;
};

// The value of the column named `staticName`; null for a column the site
// does not have.
const std::string* ColumnValue(const ItemValues& values, std::string_view staticName);

// What the server did to a file other than the scenarios' PDF.
struct FileEffects {
  bool checkedOut = false;  // to the user
  int uploads = 0;          // PUTs whose whole entity arrived
  int checkIns = 0;
  int itemUpdates = 0;
  ItemValues values;

  bool operator==(const FileEffects&) const = default;
};

// What the server did, as its own state shows it.
struct SiteEffects {
  bool checkedOut = false;  // the file is checked out to the user
  int uploads = 0;          // PUTs whose whole entity arrived
  int checkIns = 0;
  int discards = 0;
  int itemUpdates = 0;  // UpdateListItems batches applied
  ItemValues values;
  // The other files that were made or changed, by name.
  std::map<std::string, FileEffects> otherFiles = {};

  bool operator==(const SiteEffects&) const = default;
};

class SweepSite {
 public:
  // `pdf`: the file's bytes; `values`: the document's column values.
  SweepSite(std::string pdf, ItemValues values);

  // Installs the site as `transport`'s responder; the transport must
  // outlive neither this object nor its use.
  void Serve(platform::http::ScriptedTransport& transport);

  // Settles what the last request left open (an upload's entity arrives
  // after its answer was chosen) and returns the server's state.
  SiteEffects Effects();
  // Check-outs granted so far (a later check-in does not undo the count).
  int checkOutsGranted() const { return checkOutsGranted_; }
  // Requests about a file the library does not hold (properties, check-in
  // of a file whose upload never arrived), one line each.
  const std::vector<std::string>& requestsForMissingFiles() const { return requestsForMissingFiles_; }
  // Whole entities that arrived and are not whole PDFs (no "%PDF-" header
  // or no "%%EOF" near their end), one line each.
  const std::vector<std::string>& brokenUploads() const { return brokenUploads_; }

 private:
  std::optional<platform::http::ScriptedResponse> Answer(const platform::http::RecordedSend& send);
  void SettlePendingUpload();
  std::optional<platform::http::ScriptedResponse> AnswerLists(const std::string& action,
                                                              const platform::http::RecordedSend& send);
  std::optional<platform::http::ScriptedResponse> AnswerOtherFile(const std::string& action,
                                                                  const platform::http::RecordedSend& send);
  platform::http::ScriptedResponse AnswerPropfind(const platform::http::RecordedSend& send);
  platform::http::ScriptedResponse AnswerDocsMetaInfo(const platform::http::RecordedSend& send);
  bool ApplyUpdate(const std::string& body);  // false: no such item

  // A file other than the scenarios' PDF.
  struct OtherFile {
    std::string id;
    std::string bytes;
    std::string otherOwner;  // checked out by another user
    FileEffects effects;
  };
  OtherFile* FindOther(const std::string& name);

  std::string pdf_;
  platform::http::ScriptedTransport* transport_ = nullptr;
  std::optional<std::size_t> pendingUpload_;  // index of a PUT not yet settled
  SiteEffects effects_;
  int checkOutsGranted_ = 0;
  std::map<std::string, OtherFile> others_;
  std::map<std::string, FileEffects> othersAtStart_;
  int nextItemId_ = 20;
  std::vector<std::string> requestsForMissingFiles_;
  std::vector<std::string> brokenUploads_;
};

// Whether `bytes` starts as a PDF and ends with its end marker.
bool LooksLikeWholePdf(const std::string& bytes);

}  // namespace sweep

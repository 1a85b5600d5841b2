// A small SharePoint site for the fault sweep: one library with one PDF
// and three columns (a required text, a choice, a lookup into a second
// list), answering on the scripted transport by what each request asks
// for, and remembering what it did (the check-out, the uploads, the
// property updates, the check-in).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http/scripted_transport.h"

namespace sweep {

inline constexpr char kSiteHost[] = "sp.sweep.test";
inline constexpr char kFileAddress[] = "http://sp.sweep.test/sites/team/Docs/Plan.pdf";
inline constexpr char kFilePath[] = "/sites/team/Docs/Plan.pdf";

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

// What the server did, as its own state shows it.
struct SiteEffects {
  bool checkedOut = false;  // the file is checked out to the user
  int uploads = 0;          // PUTs whose whole entity arrived
  int checkIns = 0;
  int discards = 0;
  int itemUpdates = 0;  // UpdateListItems batches applied
  ItemValues values;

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

 private:
  std::optional<platform::http::ScriptedResponse> Answer(const platform::http::RecordedSend& send);
  void SettlePendingUpload();
  std::optional<platform::http::ScriptedResponse> AnswerLists(const std::string& action,
                                                              const platform::http::RecordedSend& send);
  void ApplyUpdate(const std::string& body);

  std::string pdf_;
  platform::http::ScriptedTransport* transport_ = nullptr;
  std::optional<std::size_t> pendingUpload_;  // index of a PUT not yet settled
  SiteEffects effects_;
  int checkOutsGranted_ = 0;
};

}  // namespace sweep

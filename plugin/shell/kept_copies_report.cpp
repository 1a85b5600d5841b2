/*
 * Builds one message from all kept copies, a line for each path and a second for its source where
 * the URL is known.
 */
#include "plugin/shell/kept_copies_report.h"

#include "plugin/docs/cspdocinfo.h"
#include "plugin/net/local_copies.h"
#include "plugin/res/string_ids.h"
#include "plugin/shell/kept_copies_command.h"
#include "plugin/util/messages.h"

namespace tarnwick {

void ReportKeptLocalCopies() {
  static bool reported = false;
  if (reported) return;
  // Set before the list is read, so later calls stay silent even when the first found nothing.
  reported = true;
  const std::vector<KeptCopy> kept = LocalCopies::Process().KeptCopies();
  if (kept.empty()) return;
  OfferKeptCopiesOnFilePage();
  std::u16string list;
  for (const KeptCopy& copy : kept) {
    list += copy.path + u"\r\n";
    if (!copy.url.empty()) list += u"    from " + DecodedDocumentUrl(copy.url) + u"\r\n";
  }
  ShowMessageBox(FormatWithText(LoadMessage(res::kStrKeptCopiesAtStart), list), {}, kMbIconExclamation,
                 nullptr);
}

}  // namespace tarnwick

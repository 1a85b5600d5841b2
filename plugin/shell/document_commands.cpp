#include "plugin/shell/document_commands.h"

#include "plugin/docs/checkout_checkin.h"
#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/doc_info_list.h"
#include "plugin/docs/list_queries.h"
#include "plugin/docs/metadata/property_changes.h"
#include "plugin/docs/save_operations.h"
#include "plugin/docs/soap_call.h"
#include "plugin/docs/version_history.h"
#include "plugin/docs/webdav_session.h"
#include "plugin/res/string_ids.h"
#include "plugin/ui/document_dialogs.h"
#include "plugin/util/messages.h"

namespace tarnwick {
namespace {

// Reads the leading digits and stops at the first other character: "12" gives 12, "7.3" gives 7,
// and an empty text gives 0.
std::int32_t ToNumber(const std::u16string& text) {
  std::int32_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    value = value * 10 + (c - u'0');
  }
  return value;
}

std::u16string Decimal(std::int32_t number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

void ShowCheckedOutByOther(const CSPDocInfo& session) {
  ShowMessageBox(session.GetFileUrl() + LoadMessage(res::kStrCheckedOutByOtherCannotCheckOut), {},
                 kMbIconInformation, nullptr);
}

// 1026, and the version the check-in made when the library keeps versions:
// the number the dialog offered for the choice taken, which is the number
// the server gives it.
void ShowCheckedIn(const std::u16string& major, const std::u16string& minor, CheckInType checkInType) {
  std::u16string text = LoadMessage(res::kStrCheckInSucceeded);
  // An empty major means no version is known, so only the success text is shown.
  if (!major.empty()) {
    const std::u16string made = CheckInVersionLabel(ToNumber(major), ToNumber(minor), checkInType);
    text += u"\r\n" + FormatWithText(LoadMessage(res::kStrCheckInMadeVersion), made);
  }
  ShowMessageBox(text, {}, kMbIconInformation, nullptr);
}

}  // namespace

// The checked-out version already carries the number a minor check-in ends with. From 2.3, a minor
// check-in gives 2.3, overwriting the minor gives 2.2 and a major one gives 3.0; from 2.0, a minor
// one gives 2.1.
std::u16string CheckInVersionLabel(std::int32_t major, std::int32_t minor, CheckInType checkInType) {
  switch (checkInType) {
    case CheckInType::kMinor:
      return Decimal(major) + u"." + Decimal(minor == 0 ? 1 : minor);
    case CheckInType::kOverwriteMinor:
      return Decimal(major) + u"." + Decimal(minor - 1);
    case CheckInType::kMajor:
      break;
  }
  return Decimal(major + 1) + u".0";
}

void RunCheckOutCommand(CSPDocInfo& session) {
  if (session.GetCheckOutOwner() == CheckOutOwner::kAnotherUser) {
    ShowCheckedOutByOther(session);
    return;
  }
  BusyCursor busy;
  if (CheckOutOperations(session).CheckOut()) session.SetCheckedOut(true);
}

namespace {

// Saves what changed before a check-in; false (after saying why) when the
// server would not get the latest copy.
bool SaveBeforeCheckIn(CSPDocInfo& session) {
  switch (SaveForCheckIn(session, host::HostApp::GetActiveDocument())) {
    case SaveForCheckInOutcome::kNotSaved:
      ShowError(res::kStrCheckInStoppedNotSaved);
      return false;
    case SaveForCheckInOutcome::kNotUploaded:
      ShowError(res::kStrCheckInStoppedUploadFailed);
      return false;
    case SaveForCheckInOutcome::kServerUpToDate:
      break;
  }
  return true;
}

// On a WebDAV server a check-in saves what changed and releases the lock;
// there are no versions to choose from.
void RunWebDavCheckIn(CSPDocInfo& session) {
  if (!SaveBeforeCheckIn(session)) return;
  BusyCursor busy;
  if (!WebDavLock(session).Unlock(false)) return;
  session.SetChangesPending(false);
  session.SetCheckedOut(false);
  ShowMessageBox(LoadMessage(res::kStrDavUnlocked), {}, kMbIconInformation, nullptr);
}

}  // namespace

void RunCheckInCommand(CSPDocInfo& session) {
  if (session.IsWebDav()) {
    RunWebDavCheckIn(session);
    return;
  }
  std::u16string major, minor;
  {
    BusyCursor busy;
    if (!VersionOperations(session).GetCurrentVersion(major, minor)) return;
  }
  const CheckInAnswer answer = RunCheckInDialog(ToNumber(major), ToNumber(minor),
                                                host::HostApp::GetMainWindow(), session.GetVersioningMode());
  if (answer.result != kIdOk) return;
  if (!SaveBeforeCheckIn(session)) return;
  BusyCursor busy;
  if (!CheckOutOperations(session).CheckIn(answer.checkInType, answer.comment, false)) return;
  session.SetChangesPending(false);
  session.SetCheckedOut(false);
  ShowCheckedIn(major, minor, answer.checkInType);
  if (answer.keepCheckedOut && CheckOutOperations(session).CheckOut()) session.SetCheckedOut(true);
}

SaveForCheckInOutcome SaveForCheckIn(CSPDocInfo& session, host::DocumentHandle document) {
  session.TakeUploadOk();  // an earlier failure is not this save's
  if (document != nullptr && host::HostDoc::IsModified(document)) {
    // The mark must be set before the save: HostDoc::Save comes back through OnDocumentSaved into
    // SaveToServer, which takes the mark and, if the upload fails, notes that for TakeUploadOk
    // below.
    session.MarkSaveForCheckIn();
    host::HostDoc::Save(document);
    // The save handler clears the flag: still set, the host never got as
    // far as telling us it saved (a write error, a refused save).
    const bool handlerRan = !session.TakeSaveForCheckIn();
    if (!handlerRan) return SaveForCheckInOutcome::kNotSaved;
  } else if (session.IsLocalCopyUnsaved()) {
    // Saved locally, but that save never reached the server: checking in
    // now would publish the older server copy.
    session.MarkSaveForCheckIn();
    SaveToServer(session);
    // SaveToServer returns early, without taking the mark, when the session may not save. Taking
    // it here keeps it from being read by a later, ordinary save.
    session.TakeSaveForCheckIn();
  }
  const bool uploaded = session.TakeUploadOk();
  return uploaded ? SaveForCheckInOutcome::kServerUpToDate : SaveForCheckInOutcome::kNotUploaded;
}

void RunDiscardCommand(CSPDocInfo& session) {
  if (AskById(res::kStrConfirmDiscardCheckOut, kMbOkCancel, kMbIconExclamation) != kIdOk) return;
  BusyCursor busy;
  if (!CheckOutOperations(session).Discard()) return;
  session.SetCheckedOut(false);
  session.ReleaseMetadata();
  CheckOutOperations(session).ReloadAfterDiscard();
}

namespace {

bool SendPropertyEdits(CSPDocInfo& session) {
  BusyCursor busy;
  if (!ListQueries(session).UpdateItemMetadata(session.GetMetadata())) return false;
  session.SetChangesPending(true);
  return true;
}

}  // namespace

int EditDocumentProperties(CSPDocInfo& session) {
  if (!session.EnsureMetadata(false)) return -1;
  // A failed update keeps the edits and offers them again: OK sends them
  // once more, Cancel goes back to the server's values.
  for (bool retry = false;; retry = true) {
    if (RunDocumentPropertiesDialog(session, false, host::HostApp::GetMainWindow()) != kIdOk) {
      if (retry) session.ReleaseMetadata();
      return 0;
    }
    if (MarkedChanges(ColumnsOf(session.GetMetadata())).empty() || SendPropertyEdits(session)) return 1;
    ShowMessageBox(LoadMessage(res::kStrPropertyEditsKept), {}, kMbIconInformation, nullptr);
  }
}

void RunDocumentPropertiesCommand() {
  CSPDocInfo* session = DocInfoList::Process().FindByHostDocument(host::HostApp::GetActiveDocument());
  if (session != nullptr) EditDocumentProperties(*session);
}

int CheckOutBeforeSave(CSPDocInfo* session) {
  if (session != nullptr && !session->GetReadOnlyVersion().empty()) {
    // A version is looked at, never changed on the server.
    ShowMessageBox(FormatWithText(LoadMessage(res::kStrVersionIsReadOnly), session->GetReadOnlyVersion()), {},
                   kMbIconExclamation, nullptr);
    return 0;
  }
  if (session == nullptr || session->MaySave()) return 1;
  if (RunCheckOutPromptWhenSave(host::HostApp::GetMainWindow()) != kIdOk) return 0;
  if (session->GetCheckOutOwner() == CheckOutOwner::kAnotherUser) {
    ShowCheckedOutByOther(*session);
    return 0;
  }
  if (!CheckOutOperations(*session).CheckOut()) return 0;
  session->SetCheckedOut(true);
  return 1;
}

void SaveToServer(CSPDocInfo& session) {
  namespace told = host::upload_outcome;
  const host::DocumentHandle document = session.GetHostDocument();
  if (!session.MaySave()) {
    if (document != nullptr) host::HostDoc::SetUploadOutcome(document, told::kNothingSent);
    return;
  }
  const bool forCheckIn = session.TakeSaveForCheckIn();
  int uploaded = 0;
  {
    BusyCursor busy;
    uploaded = SaveOperations(session).UploadChanges();
  }
  if (uploaded) {
    session.SetChangesPending(true);
  } else if (forCheckIn) {
    session.NoteUploadForCheckInFailed();
  }
  const bool declined = session.TakeUploadDeclined();
  if (document == nullptr) return;
  // Saving nothing to the server leaves the document's changes unsaved.
  if (declined) host::HostDoc::SetChangeMark(document, 1);
  host::HostDoc::SetUploadOutcome(document, uploaded   ? told::kReached
                                            : declined ? told::kNothingSent
                                                       : told::kNotReached);
}

void OfferCheckInOnClose(CSPDocInfo& session) {
  // A WebDAV lock is released when the file closes; there is nothing to choose.
  if (session.IsWebDav()) return;
  if (!session.IsCheckedOut() || !session.HasChangesPending() || session.KeepsOnClose()) return;
  session.SetChangesPending(false);
  // Several documents may be open: the question names its file.
  const std::u16string question =
      LoadMessage(res::kStrAskCheckInBeforeClose) + u"\r\n" +
      FormatWithText(LoadMessage(res::kStrCheckInBeforeCloseFile), session.GetFileUrl());
  if (ShowMessageBox(question, {}, kMbYesNo | kMbIconQuestion, nullptr) != kIdYes) return;
  std::u16string major, minor;
  if (!VersionOperations(session).GetCurrentVersion(major, minor)) major.clear(), minor.clear();
  const CheckInAnswer answer = RunCheckInDialog(ToNumber(major), ToNumber(minor),
                                                host::HostApp::GetMainWindow(), session.GetVersioningMode());
  if (answer.result != kIdOk) return;
  int checkedIn = 0;
  {
    BusyCursor busy;
    checkedIn = CheckOutOperations(session).CheckIn(answer.checkInType, answer.comment, false);
  }
  if (checkedIn) {
    session.SetCheckedOut(false);
    ShowCheckedIn(major, minor, answer.checkInType);
  }
  if (answer.keepCheckedOut && CheckOutOperations(session).CheckOut()) session.SetCheckedOut(true);
}

void DetachFromServer(CSPDocInfo& session) {
  if (session.IsCheckedOut() && ShowMessageBox(LoadMessage(res::kStrAskDiscardWhenDetached), {},
                                               kMbYesNo | kMbIconQuestion, nullptr) == kIdYes) {
    CheckOutOperations(session).Discard();
  }
  DocInfoList::Process().Remove(&session);
}

}  // namespace tarnwick

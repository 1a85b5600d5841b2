/*
 * Stores confirmed property values and turns the error codes of refused input into warnings.
 * SetPropertyValue finds the state controller through the registered session, so a value set while
 * none is registered is stored without a record.
 */
#include "plugin/ui/base_edit_prop_dlg.h"

#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/metadata/metadata.h"
#include "plugin/docs/metadata/metadata_state.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"

namespace tarnwick {
namespace {

// A borrowed pointer, never deleted here.
CSPDocInfo*& EditingSession() {
  static CSPDocInfo* session = nullptr;
  return session;
}

}  // namespace

void CBaseEditPropDlg::ReportEditError(std::int32_t code) {
  switch (code) {
    case kEditErrorRequiredEmpty:
      ShowWarning(res::kStrRequiredValueMissing, HostWindow());
      break;
    case kEditErrorInvalidNumber:
      ShowWarning(res::kStrInvalidNumber, HostWindow());
      break;
    case kEditErrorInvalidUrl:
      ShowWarning(res::kStrInvalidUrl, HostWindow());
      break;
    default:
      break;
  }
}

void SetPropertyValue(CMetaData& property, const std::u16string& newValue) {
  if (property.IsRequired() && newValue.empty()) throw EditpropException{kEditErrorRequiredEmpty};
  if (CSPDocInfo* session = CurrentEditingSession()) {
    if (const std::shared_ptr<CMetadataStateCtrler> state = session->GetStateController()) {
      // Recording must come before the assignment, and only the first record counts: after edits
      // from A to B to C, the state still holds A.
      state->RecordIfAbsent(property);
    }
  }
  property.value = newValue;
  property.modified = 1;
}

void RegisterEditingSession(CSPDocInfo* session) { EditingSession() = session; }

CSPDocInfo* CurrentEditingSession() { return EditingSession(); }

}  // namespace tarnwick

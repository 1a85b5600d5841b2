// Which editor a property's Type gets, and running it from the properties
// dialog.
#pragma once

#include "platform/dialogs/window.h"

namespace tarnwick {

class CMetaData;
class CSPDocInfo;
class PropertyChanges;

enum class EditorOutcome {
  kNotShown,       // no editor for the type, its choices could not be loaded, or it failed to start
  kCancelled,      // the editor ended with Cancel (or closed as cancelled)
  kSingleValueOk,  // CEditPropertyDlg ended with OK
  kOtherEditorOk,  // any other editor ended with OK
};

// Loads what the property's editor needs from the server (reporting a
// failure itself, owned by `owner`), then runs the editor modally on
// `draft`: it starts from the draft's value and records an edit there,
// leaving `property` as it is. The single-value editor is owned by
// `owner`; the others run without one.
EditorOutcome RunPropertyEditor(CMetaData& property, PropertyChanges& draft, CSPDocInfo& session,
                                platform::dialogs::WindowId owner);

}  // namespace tarnwick

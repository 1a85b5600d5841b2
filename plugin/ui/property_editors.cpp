/*
 * Chooses an editor by the property's Type and runs it modally on the draft. Single-value types
 * share CEditPropertyDlg, and the other supported types get a dialog of their own from
 * MakeOtherEditor. Where choices have to come from the server, they are loaded before the editor
 * is created, so a failed load means that no dialog appears. Both paths reduce the modal result to
 * an EditorOutcome.
 */
#include "plugin/ui/property_editors.h"

#include <memory>
#include <new>

#include "plugin/docs/column_choices.h"
#include "plugin/docs/metadata/metadata.h"
#include "plugin/ui/edit_prop_metadata_dlg.h"
#include "plugin/ui/edit_prop_multi_list_dlg.h"
#include "plugin/ui/edit_prop_url_dlg.h"
#include "plugin/ui/edit_prop_user_group_dlg.h"
#include "plugin/ui/edit_property_dlg.h"

namespace tarnwick {
namespace {

namespace pd = platform::dialogs;

// Whole names are compared, case included, so "LookupMulti" does not match "Lookup" and goes on to
// MakeOtherEditor.
bool IsSingleValueType(const std::u16string& type) {
  for (const char16_t* name : {u"Text", u"Note", u"DateTime", u"Boolean", u"Number", u"Currency", u"Choice",
                               u"OutcomeChoice", u"Lookup"}) {
    if (type == name) return true;
  }
  return false;
}

bool TypeIs(const CMetaData& property, std::initializer_list<const char16_t*> names) {
  for (const char16_t* name : names) {
    if (property.Type == name) return true;
  }
  return false;
}

// The editor of every kind but the single-value one; null when the type
// has none or its data could not be loaded.
std::shared_ptr<CBaseEditPropDlg> MakeOtherEditor(CMetaData& property, CSPDocInfo& session,
                                                  pd::WindowId owner) {
  const host::WindowHandle messageOwner = reinterpret_cast<host::WindowHandle>(owner);
  try {
    if (TypeIs(property, {u"URL"})) return std::make_shared<CEditPropURLDlg>(&property);
    if (TypeIs(property, {u"MultiChoice"})) {
      // The Type text alone does not prove the class of the object. The cast checks it, and a
      // mismatch gives no editor.
      if (auto* choice = dynamic_cast<CMetaDataChoice*>(&property))
        return std::make_shared<CEditPropMultiChoicesDlg>(*choice);
      return nullptr;
    }
    if (TypeIs(property, {u"TaxonomyFieldType", u"TaxonomyFieldTypeMulti"})) {
      auto* terms = dynamic_cast<CMetaDataTaxonomy*>(&property);
      // The cast is tested first, so a property of the wrong class causes no request. The same
      // order holds for people and lookups below.
      if (terms == nullptr || !LoadColumnChoices(*terms, session, messageOwner)) return nullptr;
      return std::make_shared<CEditPropMetadataDlg>(*terms);
    }
    if (TypeIs(property, {u"User", u"UserMulti"})) {
      auto* people = dynamic_cast<CMetaDataPersonGroup*>(&property);
      if (people == nullptr || !LoadColumnChoices(*people, session, messageOwner)) return nullptr;
      return std::make_shared<CEditPropUserGroupDlg>(*people, session);
    }
    if (TypeIs(property, {u"LookupMulti"})) {
      auto* lookup = dynamic_cast<CMetaDataLookup*>(&property);
      if (lookup == nullptr || !LoadColumnChoices(*lookup, session, messageOwner)) return nullptr;
      return std::make_shared<CEditPropMultiLookupDlg>(*lookup);
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory counts as having no editor, so the caller sees kNotShown; other
    // exceptions pass through.
    return nullptr;
  }
  return nullptr;
}

}  // namespace

EditorOutcome RunPropertyEditor(CMetaData& property, PropertyChanges& draft, CSPDocInfo& session,
                                pd::WindowId owner) {
  if (IsSingleValueType(property.Type)) {
    // Among the single-value types, Lookup alone needs its choices loaded from the server first.
    if (property.Type == u"Lookup" &&
        !LoadColumnChoices(property, session, reinterpret_cast<host::WindowHandle>(owner))) {
      return EditorOutcome::kNotShown;
    }
    CEditPropertyDlg editor(owner);
    // The property and the draft must both be set before DoModal, as the editor starts from the
    // draft's value.
    editor.SetProperty(&property);
    editor.EditInto(draft);
    const std::int32_t result = editor.DoModal();
    // A result of -1 means the dialog did not start, which is kept apart from a cancel by the
    // user.
    if (result == -1) return EditorOutcome::kNotShown;
    return result == pd::kIdOk ? EditorOutcome::kSingleValueOk : EditorOutcome::kCancelled;
  }
  const std::shared_ptr<CBaseEditPropDlg> editor = MakeOtherEditor(property, session, owner);
  // Covers an unsupported type, a class mismatch, a failed load and lack of memory alike.
  if (!editor) return EditorOutcome::kNotShown;
  editor->EditInto(draft);
  const std::int32_t result = editor->DoModal();
  if (result == -1) return EditorOutcome::kNotShown;
  return result == pd::kIdOk ? EditorOutcome::kOtherEditorOk : EditorOutcome::kCancelled;
}

}  // namespace tarnwick

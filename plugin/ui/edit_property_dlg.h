// CEditPropertyDlg: the editor of a property with one value (Text, Note,
// DateTime, Boolean, Number, Currency, Choice, OutcomeChoice, Lookup). One
// template holds a control for each kind; the editor shows the ones its
// property needs.
#pragma once

#include <cstdint>
#include <string>

#include "plugin/ui/base_edit_prop_dlg.h"

namespace tarnwick {

class CMetaData;
class CMetaDataNumCur;

class CEditPropertyDlg : public CBaseEditPropDlg {
 public:
  explicit CEditPropertyDlg(platform::dialogs::WindowId owner);

  // The property to edit; it must outlive the modal run.
  void SetProperty(CMetaData* property) {
    property_ = property;
    EditColumn(property);
  }

  // Adds code 21 (the range message) and code 22 (a date the server does
  // not take) to the base's messages.
  void ReportEditError(std::int32_t code) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  // Each raises EditpropException (or any exception) when the value cannot
  // be shown; the editor then closes as cancelled.
  void Prepare();
  void PrepareNote();
  void PrepareText();
  void PrepareDateTime();
  void PrepareBoolean();
  void PrepareNumber(CMetaDataNumCur& number);
  void PrepareChoice();
  void PrepareLookup();
  void ShowChoiceList();

  // The editor's input as one text, to tell an edit from none.
  std::u16string InputState() const;
  void StoreInput();
  std::u16string DateTimeInput() const;
  std::u16string NumberInput(const CMetaDataNumCur& number) const;
  void StoreChoice();
  void StoreLookup();

  CMetaData* property_ = nullptr;
  std::u16string shownInput_;  // InputState() as the editor opened
};

// The number of an exponent text written out in plain digits: "1.23E+25" ->
// "123" and 23 zeros, "1.5E-05" -> "0.000015". Other texts come back as
// they are.
std::u16string PlainDigitsOfExponentText(const std::u16string& text);

// The server text of what was typed into a number editor: "0012,345.50 "
// -> "12345.5". Raises EditpropException 1 for text that is not a number,
// 21 for a number outside the column's bounds; an empty input gives the
// empty value.
std::u16string NumberValueOfInput(const std::u16string& typed, const CMetaDataNumCur& number);

// The range message of code 21 for `number`: 1101, 1033 or 1034 with the
// bounds as the user sees them.
std::u16string RangeMessage(const CMetaDataNumCur& number);

}  // namespace tarnwick

// The list editors: the choices of a MultiChoice property, or the entries
// of a LookupMulti property's list, each row with a check mark.
#pragma once

#include <string>
#include <vector>

#include "plugin/ui/base_edit_prop_dlg.h"

namespace platform::dialogs {
class ListView;
}

namespace tarnwick {

class CMetaData;
class CMetaDataChoice;
class CMetaDataLookup;

// The dialog code both list editors share; they differ in the three
// operations below.
class CEditPropMultiListDlg : public CBaseEditPropDlg {
 public:
  // Runs without an owner window; `property` must outlive the run.
  explicit CEditPropMultiListDlg(CMetaData& property);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnNotify(const platform::dialogs::ControlEvent& event) override;

  // Adds one row per entry, in order.
  virtual void FillList(platform::dialogs::ListView& list) = 0;
  // Whether entry `row` is part of the current value.
  virtual bool IsInValue(int row) const = 0;
  // The server's form of the value made of the ticked entries (empty for
  // none).
  virtual std::u16string ValueOf(const std::vector<int>& tickedRows) const = 0;

  CMetaData& property_;
};

class CEditPropMultiChoicesDlg : public CEditPropMultiListDlg {
 public:
  explicit CEditPropMultiChoicesDlg(CMetaDataChoice& property);

 protected:
  void FillList(platform::dialogs::ListView& list) override;
  bool IsInValue(int row) const override;
  // ";#A;#B;#", the form SharePoint stores several choices in.
  std::u16string ValueOf(const std::vector<int>& tickedRows) const override;

 private:
  const CMetaDataChoice& choices_;
  // The schema's choices, then the value's fill-in values (made when the
  // list is filled).
  std::vector<std::u16string> rows_;
};

class CEditPropMultiLookupDlg : public CEditPropMultiListDlg {
 public:
  explicit CEditPropMultiLookupDlg(CMetaDataLookup& property);

 protected:
  void FillList(platform::dialogs::ListView& list) override;
  bool IsInValue(int row) const override;
  // "1;#A;#2;#B", the form SharePoint stores several lookups in.
  std::u16string ValueOf(const std::vector<int>& tickedRows) const override;

 private:
  const CMetaDataLookup& lookup_;
  // The list's entries "id;#text", then the value's entries the list does
  // not hold (a list loaded in part, an entry since deleted); made when the
  // list is filled.
  std::vector<std::u16string> rows_;
  std::size_t listed_ = 0;  // how many of rows_ come from the list
};

// The identifiers of a lookup value "1;#A;#2;#B" (1 and 2).
std::vector<std::u16string> LookupValueIds(const std::u16string& value);

// The entries of a lookup value "1;#A;#2;#B" ("1;#A" and "2;#B").
std::vector<std::u16string> LookupValueEntries(const std::u16string& value);

}  // namespace tarnwick

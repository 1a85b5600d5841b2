#include "plugin/ui/edit_property_dlg.h"

#include <cstdlib>

#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/date_time_picker.h"
#include "platform/dialogs/edit_box.h"
#include "plugin/docs/metadata/metadata.h"
#include "plugin/docs/metadata/metadata_conversions.h"
#include "plugin/res/module_instance.h"
#include "plugin/res/resource_ids.h"
#include "plugin/res/string_ids.h"
#include "plugin/ui/property_text.h"
#include "plugin/util/messages.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

namespace ids = res::edit_property;
namespace pd = platform::dialogs;

constexpr std::size_t kLimitedNoteLength = 510;
// Also bounds the zeros that PlainDigitsOfExponentText writes out: a text with exponent 401 is
// returned unchanged.
constexpr std::int32_t kLongestExponent = 400;  // beyond any double

// ASCII white space only; a no-break space, for example, counts as text and is not trimmed.
bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

// Text made up of white space alone gives an empty string, because start then meets end.
std::u16string Trimmed(const std::u16string& text) {
  std::size_t start = 0, end = text.size();
  while (start < end && IsSpace(text[start])) ++start;
  while (end > start && IsSpace(text[end - 1])) --end;
  return text.substr(start, end - start);
}

// Pads with zeros on the left: 7 at width 2 gives "07". A longer number is not cut, and the value
// must not be negative, or the zeros would land before its sign.
std::u16string Digits(int value, int width) {
  std::u16string text = Utf16FromUtf8(std::to_string(value));
  while (static_cast<int>(text.size()) < width) text.insert(text.begin(), u'0');
  return text;
}

// "YYYY-MM-DD HH:MM:SS" of the date of `day` and the time of `clock`.
std::u16string MomentText(const pd::DateTime& day, const pd::DateTime& clock) {
  return Digits(day.year, 4) + u"-" + Digits(day.month, 2) + u"-" + Digits(day.day, 2) + u" " +
         Digits(clock.hour, 2) + u":" + Digits(clock.minute, 2) + u":" + Digits(clock.second, 2);
}

}  // namespace

// Works on the text instead of a double, so no digit is lost to rounding. It collects the
// mantissa's digits and works out where the decimal point falls among them.
std::u16string PlainDigitsOfExponentText(const std::u16string& text) {
  const std::size_t e = text.find_first_of(u"Ee");
  if (e == std::u16string::npos) return text;
  // strtol takes the sign and leading zeros, so "+25" gives 25 and "-05" gives -5. An exponent too
  // large for a long comes back as the type's limit and is caught by the range test below.
  const long exponent = std::strtol(Utf8FromUtf16(text.substr(e + 1)).c_str(), nullptr, 10);
  if (exponent > kLongestExponent || exponent < -kLongestExponent) return text;
  std::u16string mantissa = text.substr(0, e);
  // The sign is removed first so that the point's position counts digits only. A minus is put back
  // at the end, a plus is dropped.
  const bool negative = !mantissa.empty() && mantissa.front() == u'-';
  if (negative || (!mantissa.empty() && mantissa.front() == u'+')) mantissa.erase(0, 1);
  const std::size_t point = mantissa.find(u'.');
  const long before = static_cast<long>(point == std::u16string::npos ? mantissa.size() : point);
  std::u16string digits;
  for (char16_t c : mantissa) {
    if (c >= u'0' && c <= u'9') digits += c;
  }
  // For "1.5E-05" the digits are "15", before is 1 and place is -4, so four zeros follow "0." and
  // the result is "0.000015". For "1.23E+25" place is 26 with three digits, so 23 zeros are
  // appended. For "1.234E+2" place is 3 and the point goes inside: "123.4".
  const long place = before + exponent;  // digits before the point once written out
  std::u16string plain;
  if (place >= static_cast<long>(digits.size())) {
    plain = digits + std::u16string(static_cast<std::size_t>(place) - digits.size(), u'0');
  } else if (place <= 0) {
    plain = u"0." + std::u16string(static_cast<std::size_t>(-place), u'0') + digits;
  } else {
    plain = digits.substr(0, static_cast<std::size_t>(place)) + u"." +
            digits.substr(static_cast<std::size_t>(place));
  }
  return negative ? u"-" + plain : plain;
}

// Normalises the typed text, checks it, and only then converts it. Throws for text that is no
// number or is out of bounds, so the caller never stores such input.
std::u16string NumberValueOfInput(const std::u16string& typed, const CMetaDataNumCur& number) {
  std::size_t start = 0;
  while (start < typed.size() && IsSpace(typed[start])) ++start;
  std::u16string text = typed.substr(start);
  // Tested before the zeros are stripped, so only blank input is returned as the empty value here.
  if (text.empty()) return {};
  std::size_t zeros = 0;
  while (zeros < text.size() && text[zeros] == u'0') ++zeros;
  text.erase(0, zeros);
  while (!text.empty() && IsSpace(text.back())) text.pop_back();
  // Commas go before the validity check and strtod, so "12,345.50" is checked and read as
  // 12345.50.
  std::erase(text, u',');
  if (!IsValidNumberText(text)) throw EditpropException{kEditErrorInvalidNumber};
  const double v = std::strtod(Utf8FromUtf16(text).c_str(), nullptr);
  // For a percentage column v is on the scale the user sees, the one PrepareNumber shows. The
  // bound checks and NumberValueText all receive it on that scale.
  if (BelowMinimum(number, v) || AboveMaximum(number, v)) throw EditpropException{kEditErrorOutOfRange};
  return NumberValueText(v, number.percentage != 0);
}

// Picks the message by which bounds the column has. The last return is reached whenever there is
// no minimum, so callers should only ask for a column that has a bound.
std::u16string RangeMessage(const CMetaDataNumCur& number) {
  const std::u16string minimum = RangeText(number, RangeBound::kMinimum);
  const std::u16string maximum = RangeText(number, RangeBound::kMaximum);
  if (number.hasMinimum && number.hasMaximum) {
    // The minimum is filled in first and the maximum into that result, so the nesting has to
    // follow the order of the bounds in the message.
    return FormatWithText(FormatWithText(LoadMessage(res::kStrValueOutOfRange), minimum), maximum);
  }
  if (number.hasMinimum) return FormatWithText(LoadMessage(res::kStrValueBelowMinimum), minimum);
  return FormatWithText(LoadMessage(res::kStrValueAboveMaximum), maximum);
}

CEditPropertyDlg::CEditPropertyDlg(pd::WindowId owner)
    : CBaseEditPropDlg(res::kDlgEditProperty, res::ModuleInstance(), owner) {}

// Codes not handled here go on to the base class. An out-of-range code for a property that is not
// a number shows nothing.
void CEditPropertyDlg::ReportEditError(std::int32_t code) {
  if (code == kEditErrorOutOfRange) {
    if (const auto* number = dynamic_cast<const CMetaDataNumCur*>(property_)) {
      ShowMessageBox(RangeMessage(*number), {}, kMbIconExclamation, HostWindow());
    }
    return;
  }
  if (code == kEditErrorDateOutOfRange) {
    ShowWarning(res::kStrDateOutOfRange, HostWindow());
    return;
  }
  CBaseEditPropDlg::ReportEditError(code);
}

bool CEditPropertyDlg::OnInitDialog() {
  CBaseEditPropDlg::OnInitDialog();
  TranslateDialog(HostWindow(), res::kDlgEditProperty);
  try {
    if (property_ == nullptr) throw EditpropException{};
    Prepare();
    shownInput_ = InputState();
  } catch (...) {
    // A value the editor cannot show: nothing to edit.
    EndDialog(pd::kIdCancel);
    return false;
  }
  SetDlgItemText(ids::kNameLabel, property_->DisplayName);
  return false;
}

// Matches the type names exactly, including case. StoreInput branches on the same kinds, so a new
// type needs a branch in both. An unknown type throws, which closes the dialog.
void CEditPropertyDlg::Prepare() {
  const std::u16string& type = property_->Type;
  if (type == u"Note") return PrepareNote();
  if (type == u"Text") return PrepareText();
  if (type == u"DateTime") return PrepareDateTime();
  if (type == u"Boolean") return PrepareBoolean();
  if (type == u"Number" || type == u"Currency") {
    auto* number = dynamic_cast<CMetaDataNumCur*>(property_);
    if (number == nullptr) throw EditpropException{};
    return PrepareNumber(*number);
  }
  if (type == u"Choice" || type == u"OutcomeChoice") return PrepareChoice();
  if (type == u"Lookup") return PrepareLookup();
  throw EditpropException{};
}

void CEditPropertyDlg::PrepareNote() {
  auto* edit = Get<pd::EditBox>(ids::kNoteEdit);
  if (edit == nullptr) throw EditpropException{};
  const pd::PixelRect rect = edit->GetRect();
  edit->Resize(rect.width, rect.height * 4);
  ResizeClientBy(0, rect.height * 3);
  MoveControlsBy({pd::kIdOk, pd::kIdCancel}, 0, rect.height * 3);
  const auto* note = dynamic_cast<const CMetaDataMulText*>(property_);
  if (note != nullptr && !note->unlimitedLength) edit->SetLimitText(kLimitedNoteLength);
  // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): OnInitDialog refuses a null property first.
  edit->SetText(Value());
  edit->SetFocus();
  edit->SelectAll();
  HideControls({ids::kTextEdit, ids::kDatePicker, ids::kTimePicker, ids::kBooleanBox, ids::kPercentLabel,
                ids::kNumberEdit});
}

void CEditPropertyDlg::PrepareText() {
  auto* edit = Get<pd::EditBox>(ids::kTextEdit);
  if (edit == nullptr) throw EditpropException{};
  const auto* text = dynamic_cast<const CMetaDataText*>(property_);
  if (text != nullptr && text->MaxLength > 0) edit->SetLimitText(static_cast<std::size_t>(text->MaxLength));
  edit->SetText(Value());
  edit->SetFocus();
  edit->SelectAll();
  HideControls({ids::kNoteEdit, ids::kDatePicker, ids::kTimePicker, ids::kBooleanBox, ids::kPercentLabel,
                ids::kNumberEdit});
}

void CEditPropertyDlg::PrepareDateTime() {
  auto* date = Get<pd::DateTimePicker>(ids::kDatePicker);
  auto* time = Get<pd::DateTimePicker>(ids::kTimePicker);
  if (date == nullptr || time == nullptr) throw EditpropException{};
  if (const std::u16string current = Value(); !current.empty()) {
    const std::optional<PropertyMoment> moment = SplitDateValue(current);
    if (!moment) throw EditpropException{};
    const pd::DateTime value{moment->year, moment->month,  moment->day,
                             moment->hour, moment->minute, moment->second};
    time->SetFormat(u"HH:mm");
    if (!date->SetTime(value) || !time->SetTime(value)) throw EditpropException{};
    const auto* column = dynamic_cast<const CMetaDataDateTime*>(property_);
    if (column != nullptr && column->Format == u"DateOnly") time->Enable(false);
  }
  date->SetFocus();
  HideControls({ids::kTextEdit, ids::kNoteEdit, ids::kBooleanBox, ids::kPercentLabel, ids::kNumberEdit});
}

void CEditPropertyDlg::PrepareBoolean() {
  SetDlgItemText(ids::kBooleanBox, property_->DisplayName);
  CheckDlgButton(ids::kBooleanBox, Value() == u"1");
  SetFocusTo(ids::kBooleanBox);
  HideControls({ids::kNameLabel, ids::kTextEdit, ids::kNoteEdit, ids::kDatePicker, ids::kTimePicker,
                ids::kPercentLabel, ids::kNumberEdit});
}

void CEditPropertyDlg::PrepareNumber(CMetaDataNumCur& number) {
  auto* edit = Get<pd::EditBox>(ids::kNumberEdit);
  if (edit == nullptr) throw EditpropException{};
  // Exponents are written out first so that the scaling and formatting below work on plain digits.
  std::u16string text = PlainDigitsOfExponentText(number.value);
  if (number.percentage) {
    // A percentage is stored as a fraction and shown times one hundred: 0.25 appears as 25. Empty
    // text stays empty.
    if (!text.empty()) text = TimesHundredText(text);
  } else {
    HideControls({ids::kPercentLabel});
  }
  if (!text.empty()) text = FormatNumberForDisplay(text, number.decimals, 0);
  // Without a stated number of decimals, zeros at the end of the fraction carry no meaning and are
  // dropped after formatting.
  if (number.decimalsAbsent) TrimFractionZeros(text);
  edit->SetText(text);
  edit->BringToTop();
  edit->SetFocus();
  edit->SelectAll();
  HideControls({ids::kNoteEdit, ids::kDatePicker, ids::kTimePicker, ids::kTextEdit, ids::kBooleanBox});
}

void CEditPropertyDlg::ShowChoiceList() {
  auto* list = Get<pd::ComboBox>(ids::kChoiceList);
  const pd::Control* text = GetControl(ids::kTextEdit);
  if (list == nullptr || text == nullptr) throw EditpropException{};
  const pd::PixelRect place = text->GetRect();
  const pd::PixelRect own = list->GetRect();
  list->Move({place.left, place.top, own.width, own.height});
  list->Show(true);
  list->SetFilterable(true);
  list->SetFocus();
  HideControls({ids::kPercentLabel, ids::kNoteEdit, ids::kDatePicker, ids::kTimePicker, ids::kTextEdit,
                ids::kBooleanBox, ids::kNumberEdit});
}

void CEditPropertyDlg::PrepareChoice() {
  const auto* choice = dynamic_cast<const CMetaDataChoice*>(property_);
  if (choice == nullptr) throw EditpropException{};
  ShowChoiceList();
  auto* list = Get<pd::ComboBox>(ids::kChoiceList);
  for (const std::u16string& entry : choice->choices) list->AddString(entry);
  const std::u16string current = Value();
  const std::u16string& wanted = current.empty() ? property_->Default : current;
  for (int i = 0; i < list->GetCount(); ++i) {
    if (list->GetLBText(i) == wanted) {
      list->SetCurSel(i);
      break;
    }
  }
}

void CEditPropertyDlg::PrepareLookup() {
  auto* lookup = dynamic_cast<CMetaDataLookup*>(property_);
  if (lookup == nullptr) throw EditpropException{};
  ShowChoiceList();
  auto* list = Get<pd::ComboBox>(ids::kChoiceList);
  const std::u16string none = LoadMessage(res::kStrLookupNoneEntry);
  std::vector<std::u16string>& entries = lookup->lookupValues;
  if (!entries.empty() && entries.front() != none) entries.insert(entries.begin(), none);
  for (const std::u16string& entry : entries) list->AddString(LookupDisplayText(entry));
  const std::u16string current = Value();
  if (current.empty()) return;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] == current) {
      list->SetCurSel(static_cast<int>(i));
      break;
    }
  }
}

// The dialog closes only after StoreInput returns normally, so refused input stays on screen to be
// corrected.
void CEditPropertyDlg::OnOK() {
  try {
    StoreInput();
  } catch (const EditpropException& refusal) {
    ReportEditError(refusal.editorErrorCode);
    return;
  }
  EndDialog(pd::kIdOk);
}

std::u16string CEditPropertyDlg::InputState() const {
  const std::u16string& type = property_->Type;
  if (type == u"Note") return GetDlgItemText(ids::kNoteEdit);
  if (type == u"Text") return GetDlgItemText(ids::kTextEdit);
  if (type == u"Boolean") return IsDlgButtonChecked(ids::kBooleanBox) ? u"1" : u"0";
  if (type == u"Number" || type == u"Currency") return GetDlgItemText(ids::kNumberEdit);
  if (type == u"DateTime") {
    const auto* date = Get<pd::DateTimePicker>(ids::kDatePicker);
    const auto* time = Get<pd::DateTimePicker>(ids::kTimePicker);
    if (date == nullptr || time == nullptr) return {};
    return MomentText(date->GetTime(), time->GetTime());
  }
  return {};
}

void CEditPropertyDlg::StoreInput() {
  const std::u16string& type = property_->Type;
  if (type == u"Choice" || type == u"OutcomeChoice") return StoreChoice();
  if (type == u"Lookup") return StoreLookup();
  // What the editor shows is rounded or reformatted; only an edit replaces
  // the server's text. An empty required value is refused all the same.
  const bool requiredEmpty = property_->IsRequired() && Value().empty();
  if (InputState() == shownInput_) {
    if (requiredEmpty) throw EditpropException{kEditErrorRequiredEmpty};
    return;
  }
  std::u16string value;
  if (type == u"Note") {
    value = Trimmed(GetDlgItemText(ids::kNoteEdit));
  } else if (type == u"Text") {
    value = Trimmed(GetDlgItemText(ids::kTextEdit));
  } else if (type == u"DateTime") {
    value = DateTimeInput();
  } else if (type == u"Boolean") {
    value = IsDlgButtonChecked(ids::kBooleanBox) ? u"1" : u"0";
  } else if (const auto* number = dynamic_cast<const CMetaDataNumCur*>(property_)) {
    value = NumberInput(*number);
  } else {
    return;
  }
  if (value == Value() && !requiredEmpty) return;
  Store(value);
}

std::u16string CEditPropertyDlg::DateTimeInput() const {
  const auto* date = Get<pd::DateTimePicker>(ids::kDatePicker);
  const auto* time = Get<pd::DateTimePicker>(ids::kTimePicker);
  if (date == nullptr || time == nullptr) return {};
  const pd::DateTime& day = date->GetTime();
  const pd::DateTime& clock = time->GetTime();
  // The picker goes further than the server's calendar.
  if (day.year < kFirstPropertyYear || day.year > kLastPropertyYear)
    throw EditpropException{kEditErrorDateOutOfRange};
  return MomentText(day, clock);
}

std::u16string CEditPropertyDlg::NumberInput(const CMetaDataNumCur& number) const {
  return NumberValueOfInput(GetDlgItemText(ids::kNumberEdit), number);
}

void CEditPropertyDlg::StoreChoice() {
  const auto* list = Get<pd::ComboBox>(ids::kChoiceList);
  if (list == nullptr || list->GetCurSel() < 0) return;
  const std::u16string chosen = list->GetLBText(list->GetCurSel());
  if (chosen == Value()) return;
  Store(chosen);
}

void CEditPropertyDlg::StoreLookup() {
  const auto* list = Get<pd::ComboBox>(ids::kChoiceList);
  auto* lookup = dynamic_cast<CMetaDataLookup*>(property_);
  if (list == nullptr || lookup == nullptr) return;
  const int selected = list->GetCurSel();
  if (selected < 0 || static_cast<std::size_t>(selected) >= lookup->lookupValues.size()) return;
  const std::u16string& entry = lookup->lookupValues[static_cast<std::size_t>(selected)];
  if (LookupDisplayText(entry) == LookupDisplayText(Value())) return;
  const bool none = selected == 0 && entry == LoadMessage(res::kStrLookupNoneEntry);
  Store(none ? std::u16string() : entry);
}

}  // namespace tarnwick

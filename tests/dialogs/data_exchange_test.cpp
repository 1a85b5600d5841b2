// Dialog-data exchange through OnInitDialog and OnOK.
#include "platform/dialogs/data_exchange.h"

#include <gtest/gtest.h>

#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/dialog.h"
#include "tests/dialogs/backend_under_test.h"
#include "tests/dialogs/test_module.h"

namespace dialogs_test {
namespace {

using namespace platform::dialogs;
namespace s = sampler;

// Binds a member to each kind of control. The initial values differ from what the script enters,
// so a test can tell whether a value came from the member or from the user.
class ExchangingDialog : public Dialog {
 public:
  ExchangingDialog() : Dialog(kSamplerTemplate, TestModule()) {}

  std::u16string name = u"initial";
  std::u16string notes = u"line one\r\nline two";
  bool agree = true;
  int choice = 1;
  int filter = 0;
  DateTime date{2013, 5, 17, 14, 30, 0};
  bool exchangeMissingControl = false;

 protected:
  bool OnInitDialog() override {
    // The rows must exist before the base class runs the exchange, because filter selects one of
    // them by index.
    Get<ComboBox>(s::kFilter)->AddString(u"All Files");
    Get<ComboBox>(s::kFilter)->AddString(u"PDF Files(*.pdf)");
    return Dialog::OnInitDialog();
  }
  void DoDataExchange(DataExchange& exchange) override {
    ExchangeText(exchange, s::kName, name);
    ExchangeText(exchange, s::kNotes, notes);
    ExchangeCheck(exchange, s::kAgree, agree);
    // Takes the first button of the group and exchanges a zero-based position: 1 ticks the second
    // button, kRadioB, and a click on 16, the third, reads back as 2.
    ExchangeRadio(exchange, s::kRadioA, choice);
    ExchangeComboIndex(exchange, s::kFilter, filter);
    ExchangeDateTime(exchange, s::kDate, date);
    // No control has this id, which makes the exchange fail on demand.
    if (exchangeMissingControl) ExchangeText(exchange, 4242, name);
  }
};

class DataExchangeTest : public ::testing::TestWithParam<BackendKind> {};

TEST_P(DataExchangeTest, MembersFillControlsAndOkReadsThemBack) {
  BackendUnderTest backend(GetParam(), {"set 11 typed name", "set 12 a\\nb", "uncheck 13", "click 16",
                                        "select 19 1", "set 22 2020-01-31", "click 1"});
  ExchangingDialog dialog;
  EXPECT_EQ(dialog.DoModal(), kResultOk);

  // The view is the state recorded when the dialog opened, so it still holds the initial values
  // although the script has since changed every control.
  const DialogView& shown = backend.dialogsShown().at(0);
  EXPECT_EQ(shown.Find(s::kName)->text, u"initial");
  EXPECT_EQ(shown.Find(s::kNotes)->text, u"line one\r\nline two");
  EXPECT_EQ(shown.Find(s::kAgree)->checked, true);
  EXPECT_EQ(shown.Find(s::kRadioB)->checked, true);
  EXPECT_EQ(shown.Find(s::kRadioA)->checked, false);
  EXPECT_EQ(shown.Find(s::kFilter)->text, u"All Files");
  EXPECT_EQ(shown.Find(s::kDate)->text, u"5/17/2013");

  EXPECT_EQ(dialog.name, u"typed name");
  EXPECT_EQ(dialog.notes, u"a\r\nb");
  EXPECT_FALSE(dialog.agree);
  EXPECT_EQ(dialog.choice, 2);
  EXPECT_EQ(dialog.filter, 1);
  // The date control replaces year, month and day; 14:30 comes from the member's initial value.
  EXPECT_EQ(dialog.date, (DateTime{2020, 1, 31, 14, 30, 0}));
  EXPECT_TRUE(backend.refusals().empty());
}

TEST_P(DataExchangeTest, CancelLeavesMembersAlone) {
  // The edit is changed first, so an unchanged name proves that Cancel skips the reading back.
  BackendUnderTest backend(GetParam(), {"set 11 changed", "click 2"});
  ExchangingDialog dialog;
  EXPECT_EQ(dialog.DoModal(), kResultCancel);
  EXPECT_EQ(dialog.name, u"initial");
}

TEST_P(DataExchangeTest, FailedExchangeKeepsTheDialogOpen) {
  BackendUnderTest backend(GetParam(), {"click 1", "click 1"});
  ExchangingDialog dialog;
  dialog.exchangeMissingControl = true;
  // Both OKs fail; the end of input then cancels.
  EXPECT_EQ(dialog.DoModal(), kResultCancel);
  // Two clicks and the end of input make three turns, so the dialog was still up after each failed
  // OK.
  EXPECT_EQ(backend.views().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Backends, DataExchangeTest, ::testing::ValuesIn(kAllBackends),
                         [](const auto& info) { return BackendName(info.param); });

}  // namespace
}  // namespace dialogs_test

// Child dialogs (pages) in the windowed backend: drawn inside the host's
// page area rather than as windows, kept disabled once left, dropped on
// request; an ordinary dialog stays a window of its own.
#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QWidget>

#include "platform/dialogs/dialog_backend.h"
#include "platform/dialogs/qt/qt_dialog_backend.h"
#include "platform/dialogs/qt/qt_dialog_window.h"
#include "tests/dialogs/backend_under_test.h"

namespace dialogs_test {
namespace {

using namespace platform::dialogs;

// Stands in for the main window: lends a widget for pages to be drawn in and remembers whether the
// backend last asked for it to be shown.
class FakePageHost final : public qt::PageHost {
 public:
  // Given the widget as parent, the layout installs itself there and is deleted with it, so no
  // pointer is kept.
  FakePageHost() { new QVBoxLayout(&area); }
  QWidget* PageArea() override { return &area; }
  void ShowPageArea(bool isShown) override { shown = isShown; }

  QWidget area;
  bool shown = false;
};

// Builds a view by hand, without a Dialog behind it. The instance number is what WindowOf looks
// up, and the child flag is what separates a page from an ordinary dialog. The button gives "click
// 1053" something to press.
DialogView PageView(std::uint64_t instance, bool child) {
  DialogView view;
  view.instance = instance;
  view.templateId = 1062;
  view.child = child;
  view.client = {0, 0, 300, 200};
  ControlView button;
  button.id = 1053;
  button.kind = ControlKind::kButton;
  button.text = u"Browse";
  button.rect = {10, 10, 80, 24};
  button.visible = true;
  view.controls.push_back(button);
  return view;
}

// The script holds one line for each NextDialogAction call: a click and a cancel for the page,
// then a cancel for the ordinary dialog.
TEST(PageHostTest, ChildDialogsArePagesInTheHostsWindow) {
  BackendUnderTest backend(BackendKind::kWindow, {"click 1053", "cancel", "cancel"});
  qt::QtDialogBackend& windows = *backend.windowBackend();
  FakePageHost host;
  windows.SetPageHost(&host);

  const DialogView page = PageView(7, true);
  std::optional<DialogAction> action = CurrentDialogBackend().NextDialogAction(page);
  ASSERT_TRUE(action);
  EXPECT_EQ(action->kind, ActionKind::kClick);
  // Kept so that later checks can tell that the page is still the same object, not one drawn
  // again.
  qt::QtDialogWindow* drawn = windows.WindowOf(7);
  ASSERT_NE(drawn, nullptr);
  EXPECT_FALSE(drawn->window()->isWindow());
  EXPECT_EQ(drawn->window()->parentWidget(), &host.area);
  EXPECT_TRUE(host.shown);
  EXPECT_TRUE(windows.PageActive());

  // Left with cancel: still drawn, disabled, and no longer taking actions.
  action = CurrentDialogBackend().NextDialogAction(page);
  ASSERT_TRUE(action);
  EXPECT_EQ(action->kind, ActionKind::kCancel);
  // Reading a cancel is not the end by itself; this call reports it, and the page is then kept but
  // disabled.
  CurrentDialogBackend().DialogEnded(page, kResultCancel);
  ASSERT_EQ(windows.WindowOf(7), drawn);
  EXPECT_FALSE(drawn->window()->isEnabled());
  EXPECT_FALSE(windows.PageActive());

  // An ordinary dialog is a window of its own; the page stays.
  const DialogView dialog = PageView(8, false);
  CurrentDialogBackend().NextDialogAction(dialog);
  ASSERT_NE(windows.WindowOf(8), nullptr);
  EXPECT_TRUE(windows.WindowOf(8)->window()->isWindow());
  CurrentDialogBackend().DialogEnded(dialog, kResultCancel);
  EXPECT_EQ(windows.WindowOf(8), nullptr);
  EXPECT_EQ(windows.WindowOf(7), drawn);

  windows.DropPages();
  EXPECT_EQ(windows.WindowOf(7), nullptr);
  EXPECT_FALSE(host.shown);
  // The host is declared after the backend and so destroyed before it; the backend must let go of
  // the pointer first.
  windows.SetPageHost(nullptr);
}

TEST(PageHostTest, AnotherPageReplacesTheOneShown) {
  BackendUnderTest backend(BackendKind::kWindow, {"cancel", "cancel"});
  qt::QtDialogBackend& windows = *backend.windowBackend();
  FakePageHost host;
  windows.SetPageHost(&host);
  CurrentDialogBackend().NextDialogAction(PageView(1, true));
  // A view built anew still refers to the same page, since the instance number matches.
  CurrentDialogBackend().DialogEnded(PageView(1, true), kResultCancel);
  CurrentDialogBackend().NextDialogAction(PageView(2, true));
  EXPECT_EQ(windows.WindowOf(1), nullptr);
  ASSERT_NE(windows.WindowOf(2), nullptr);
  // Page 2 has given its cancel, but DialogEnded was not called for it, so it still counts as
  // active.
  EXPECT_TRUE(windows.PageActive());
  windows.DropPages();
  windows.SetPageHost(nullptr);
}

}  // namespace
}  // namespace dialogs_test

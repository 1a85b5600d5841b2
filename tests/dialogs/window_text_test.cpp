// A server's text in the windowed backend: a window title holds none of its
// control characters; a widget shows each as U+FFFD, line breaks kept.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/qt/qt_dialog_window.h"
#include "tests/dialogs/backend_under_test.h"
#include "tests/dialogs/test_module.h"

namespace dialogs_test {
namespace {

using namespace platform::dialogs;

// Changes the text in the view only, not in the dialog behind it. An id that no control has
// changes nothing and gives no error.
void SetText(DialogView& view, std::uint32_t id, const std::u16string& text) {
  for (ControlView& control : view.controls) {
    if (control.id == id) control.text = text;
  }
}

TEST(WindowTextTest, TitlesDropControlsAndWidgetsReplaceThem) {
  BackendUnderTest application(BackendKind::kWindow, {});  // the offscreen application
  Dialog dialog(kCheckInTemplate, TestModule());
  ASSERT_TRUE(dialog.Create(nullptr));
  DialogView view = dialog.Describe();
  // Three characters must vanish from the title: the escape, the bell and the direction override.
  // The printable "]0;pwned" between them stays.
  view.caption =
      u"\x1b]0;pwned\x07"
      u"Check In \u202eTARNWICK\\bob";
  // The bell, U+0085 and the escape each become one U+FFFD, so the text keeps its length; "[2J" is
  // ordinary text and remains.
  SetText(view, 1019, u"Rep\x07ort \u0085\x1b[2J");
  // The ampersand marks the shortcut key and must come through untouched.
  SetText(view, 1012, u"&Keep \u202eit");
  SetText(view, 1011, u"first\x1b[31m\r\nsecond\u2066");
  qt::QtDialogWindow window(view, nullptr, [](const DialogAction&) {});
  window.Sync(view);

  EXPECT_EQ(window.window()->windowTitle(), QStringLiteral("]0;pwnedCheck In TARNWICK\\bob"));
  auto* label = qobject_cast<QLabel*>(window.ControlWidget(1019));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QString::fromUtf16(u"Rep\ufffdort \ufffd\ufffd[2J"));
  auto* box = qobject_cast<QCheckBox*>(window.ControlWidget(1012));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QString::fromUtf16(u"&Keep \ufffdit"));
  auto* edit = qobject_cast<QPlainTextEdit*>(window.ControlWidget(1011));
  ASSERT_NE(edit, nullptr);
  // The edit control stores a line break as a paragraph boundary and gives it back as a single
  // "\n", so the "\r" is absent here without having been replaced.
  EXPECT_EQ(edit->toPlainText(), QString::fromUtf16(u"first\ufffd[31m\nsecond\ufffd"));
  dialog.DestroyWindow();
}

}  // namespace
}  // namespace dialogs_test

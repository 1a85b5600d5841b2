// Every dialog template of the module drawn by the windowed backend: the
// picture has the client size, each control's widget sits where the
// template puts it (dialog units converted with the template font's base
// units) within a pixel, a closed combo at its style's height, and
// something is drawn inside each visible control that draws itself. The
// pictures stay under the build folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/qt/qt_dialog_window.h"
#include "platform/dialogs/qt/qt_screenshots.h"
#include "plugin/res/dialog_templates.h"
#include "plugin/res/module_instance.h"
#include "tests/dialogs/backend_under_test.h"

namespace dialogs_test {
namespace {

using namespace platform::dialogs;

bool DrawsItself(ControlKind kind) {
  switch (kind) {
    case ControlKind::kButton:
    case ControlKind::kEdit:
    case ControlKind::kListView:
    case ControlKind::kTreeView:
    case ControlKind::kComboBox:
    case ControlKind::kDropDownList:
    case ControlKind::kListBox:
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton:
      return true;
    default:
      return false;
  }
}

// More than one colour inside `rect` of `image`.
bool HasDrawing(const QImage& image, const PixelRect& rect) {
  const QRgb first =
      image.pixel(std::clamp(rect.left, 0, image.width() - 1), std::clamp(rect.top, 0, image.height() - 1));
  for (int y = std::max(0, rect.top); y < std::min(image.height(), rect.bottom()); ++y) {
    for (int x = std::max(0, rect.left); x < std::min(image.width(), rect.right()); ++x) {
      if (image.pixel(x, y) != first) return true;
    }
  }
  return false;
}

TEST(TemplateDrawingTest, EveryTemplateIsDrawnWhereItsUnitsSay) {
  BackendUnderTest application(BackendKind::kWindow, {});  // the offscreen application
  qt::Screenshots pictures(TARNWICK_TEMPLATE_PICTURES);
  ASSERT_FALSE(tarnwick::res::DialogTemplates().empty());
  for (const DialogTemplate& source : tarnwick::res::DialogTemplates()) {
    SCOPED_TRACE("template " + std::to_string(source.id));
    Dialog dialog(source.id, tarnwick::res::ModuleInstance());
    ASSERT_TRUE(dialog.Create(nullptr));
    const DialogView view = dialog.Describe();
    qt::QtDialogWindow window(view, nullptr, [](const DialogAction&) {});
    window.window()->show();
    QApplication::processEvents();
    window.Sync(view);
    const QImage image = window.Grab();
    pictures.Write(std::to_string(source.id), image, window.GeometryJson());

    const DialogBaseUnits units =
        BaseUnitsForFont(source.fontFace != nullptr ? source.fontFace : u"", source.fontPointSize);
    const PixelRect client = DialogUnitsToPixels(source.rect, units);
    EXPECT_EQ(image.width(), client.width * image.devicePixelRatio());
    EXPECT_EQ(image.height(), client.height * image.devicePixelRatio());
    for (std::size_t i = 0; i < source.controlCount; ++i) {
      const ControlTemplate& control = source.controls[i];
      SCOPED_TRACE("control " + std::to_string(control.id));
      const PixelRect wanted = DialogUnitsToPixels(control.rect, units);
      QWidget* widget = window.ControlWidget(control.id);
      ASSERT_NE(widget, nullptr);
      const QRect drawn = widget->geometry();
      EXPECT_LE(std::abs(drawn.x() - wanted.left), 1);
      EXPECT_LE(std::abs(drawn.y() - wanted.top), 1);
      EXPECT_LE(std::abs(drawn.right() + 1 - wanted.right()), 1);
      if (control.kind == ControlKind::kComboBox || control.kind == ControlKind::kDropDownList) {
        // The template's height is the dropped-down list's; closed, a combo is as tall as the style draws it.
        EXPECT_EQ(drawn.height(), widget->sizeHint().height());
        EXPECT_LT(drawn.height(), wanted.height);
      } else {
        EXPECT_LE(std::abs(drawn.bottom() + 1 - wanted.bottom()), 1);
      }
      EXPECT_EQ(widget->isVisible(), (control.style & kStyleHidden) == 0);
      if (widget->isVisible() && DrawsItself(control.kind) && wanted.width > 2 && wanted.height > 2) {
        EXPECT_TRUE(HasDrawing(image, wanted)) << "nothing drawn in the control's rectangle";
      }
    }
    dialog.DestroyWindow();
  }
}

}  // namespace
}  // namespace dialogs_test

// Controls a person only looks at: labels, group boxes, separators,
// pictures and icons, and the empty frame of a custom control (a window
// the dialog's code fills, such as a browser host).
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

#include "platform/dialogs/qt/qt_control.h"
#include "platform/dialogs/text_convert.h"
#include "platform/dialogs/visible_text.h"

namespace platform::dialogs::qt {
namespace {

// "&Name" without its mnemonic mark, "&&" as one "&".
QString WithoutMnemonic(const std::u16string& text) {
  // A mark is dropped and the character after it is copied unseen, so "A&&B" gives "A&B". A lone
  // "&" at the very end stays, as nothing follows it.
  QString shown;
  const QString source = WidgetText(text);
  for (qsizetype i = 0; i < source.size(); ++i) {
    if (source[i] == u'&' && i + 1 < source.size()) ++i;
    shown += source[i];
  }
  return shown;
}

// One class serves several kinds. The kind picks the widget once, in the constructor; Sync then
// goes by the widget's type, and needs kind_ only to tell a picture from text, since both are
// labels.
class QtStatic final : public QtControl {
 public:
  QtStatic(const ControlView& view, QWidget* parent, ActionSink sink)
      : QtControl(view.id, std::move(sink)), kind_(view.kind) {
    switch (kind_) {
      case ControlKind::kGroupBox:
        widget_ = new QGroupBox(parent);
        break;
      case ControlKind::kSeparator: {
        auto* rule = new QFrame(parent);
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        widget_ = rule;
        break;
      }
      case ControlKind::kCustom: {
        auto* frame = new QFrame(parent);
        frame->setFrameShape(QFrame::StyledPanel);
        widget_ = frame;
        break;
      }
      default: {
        auto* label = new QLabel(parent);
        // Without this, QLabel would guess the format and could render text that looks like markup
        // instead of showing it literally.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        widget_ = label;
        break;
      }
    }
  }
  QWidget* widget() const override { return widget_; }

  void Sync(const ControlView& view, const IconLookup& icons) override {
    Quiet quiet(*this);
    if (auto* group = qobject_cast<QGroupBox*>(widget_)) {
      group->setTitle(WithoutMnemonic(view.text));
      return;
    }
    auto* label = qobject_cast<QLabel*>(widget_);
    // Separators and custom frames end here: they are plain QFrames and take nothing from the view
    // after creation.
    if (label == nullptr) return;
    if (kind_ == ControlKind::kIcon || kind_ == ControlKind::kPicture) {
      bool isNumber = false;
      // The text of an icon or picture control is read as a decimal icon number: "101" looks up
      // icon 101, while "logo" or "0" leaves the icon null, and the empty pixmap below then clears
      // the picture shown before.
      const std::uint32_t iconId = ToQString(view.text).toUInt(&isNumber);
      QIcon icon;
      if (isNumber && iconId != 0) {
        ImageSource source;
        source.kind = ImageSource::Kind::kModuleIcon;
        source.iconId = iconId;
        icon = icons(source);
      }
      label->setAlignment(Qt::AlignCenter);
      label->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(view.rect.width, view.rect.height));
      return;
    }
    label->setText(WithoutMnemonic(view.text));
  }

  std::optional<DialogAction> Actuate(const DialogAction&) override { return std::nullopt; }

 private:
  ControlKind kind_;
  QWidget* widget_ = nullptr;
};

}  // namespace

std::unique_ptr<QtControl> CreateQtStatic(const ControlView& view, QWidget* parent, ActionSink sink) {
  return std::make_unique<QtStatic>(view, parent, std::move(sink));
}

// The one place that maps a control's kind to its widget class. Kinds without a case, such as
// group boxes, separators and icons, fall to QtStatic, whose own default is a text label.
std::unique_ptr<QtControl> CreateQtControl(const ControlView& view, QWidget* parent, ActionSink sink) {
  switch (view.kind) {
    case ControlKind::kButton:
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton:
      return CreateQtButton(view, parent, std::move(sink));
    case ControlKind::kEdit:
      return CreateQtEdit(view, parent, std::move(sink));
    case ControlKind::kComboBox:
    case ControlKind::kDropDownList:
      return CreateQtCombo(view, parent, std::move(sink));
    case ControlKind::kListBox:
      return CreateQtListBox(view, parent, std::move(sink));
    case ControlKind::kListView:
      return CreateQtListView(view, parent, std::move(sink));
    case ControlKind::kTreeView:
      return CreateQtTreeView(view, parent, std::move(sink));
    case ControlKind::kDatePicker:
    case ControlKind::kTimePicker:
      return CreateQtPicker(view, parent, std::move(sink));
    case ControlKind::kBrowser:
      return CreateQtBrowser(view, parent, std::move(sink));
    default:
      return CreateQtStatic(view, parent, std::move(sink));
  }
}

QString ToQString(const std::u16string& text) {
  const std::u16string shown = ShownText(text);
  return QString::fromUtf16(shown.data(), static_cast<qsizetype>(shown.size()));
}

QString ToQString(std::string_view utf8) { return ToQString(Utf16FromUtf8(utf8)); }

QString TitleQString(const std::u16string& text) {
  const std::u16string shown = TitleText(text);
  return QString::fromUtf16(shown.data(), static_cast<qsizetype>(shown.size()));
}

// Both sides hold 16-bit units, so the units are copied as they are, unpaired surrogates included.
std::u16string ToU16(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<std::size_t>(text.size()));
}

// Shortens the text where it has line breaks: "a\r\nb" has four units, the result three, so
// positions in one do not fit the other. A lone "\r" stays.
QString WidgetText(const std::u16string& text) {
  QString shown = ToQString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

// The "&" marks are kept, since Qt reads the same mark in its own widgets.
QString MnemonicText(const std::u16string& text) { return WidgetText(text); }

}  // namespace platform::dialogs::qt

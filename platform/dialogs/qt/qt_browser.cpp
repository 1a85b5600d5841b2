// A web page's form in a browser control: its texts as labels, its inputs
// as line edits (passwords masked), its buttons as push buttons, numbered
// from 1 in page order as the transcript numbers them. What a person types
// is sent when the field is left (or Enter is pressed), so a page is not
// asked to settle on every keystroke.
//
// When the page lives in a browser window of its own, the form is only
// mirrored here, disabled, under a note that says where to sign in.
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <map>

#include "platform/dialogs/qt/qt_control.h"
#include "platform/dialogs/text_convert.h"

namespace platform::dialogs::qt {
namespace {

bool IsPassword(const PageItemView& item) {
  return item.kind == PageItemView::Kind::kInput && item.type == u"password";
}

// What decides the widgets: every item but an input's value.
bool SameForm(const std::vector<PageItemView>& a, const std::vector<PageItemView>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].type != b[i].type || a[i].name != b[i].name) return false;
    if (a[i].kind != PageItemView::Kind::kInput && a[i].value != b[i].value) return false;
  }
  return true;
}

class QtBrowserPage final : public QtControl {
 public:
  QtBrowserPage(const ControlView& view, QWidget* parent, ActionSink sink)
      : QtControl(view.id, std::move(sink)), area_(new QScrollArea(parent)) {
    area_->setWidgetResizable(true);
    area_->setFrameShape(QFrame::StyledPanel);
    area_->setFocusPolicy(Qt::NoFocus);
    Rebuild({});
  }
  QWidget* widget() const override { return area_; }

  void Sync(const ControlView& view, const IconLookup&) override {
    Quiet quiet(*this);
    if (!SameForm(shown_, view.pageItems)) {
      Rebuild(view.pageItems);
      return;
    }
    // Same form: values the page now holds, except where a person is typing.
    std::uint32_t number = 0;
    for (const PageItemView& item : view.pageItems) {
      if (item.kind == PageItemView::Kind::kText) continue;
      ++number;
      auto edit = inputs_.find(number);
      if (edit == inputs_.end() || IsPassword(item) || edit->second->hasFocus()) continue;
      const QString text = ToQString(item.value);
      if (edit->second->text() != text) edit->second->setText(text);
    }
    shown_ = view.pageItems;
  }

  std::optional<DialogAction> Actuate(const DialogAction& action) override {
    Quiet quiet(*this);
    if (action.kind == ActionKind::kSet) {
      auto edit = inputs_.find(action.controlId);
      if (edit == inputs_.end()) return std::nullopt;
      edit->second->setText(QString::fromStdString(action.text));
      DialogAction done = action;
      done.text = edit->second->text().toStdString();
      return done;
    }
    if (action.kind == ActionKind::kClick) {
      auto button = buttons_.find(action.controlId);
      if (button == buttons_.end()) return std::nullopt;
      button->second->click();
      return action;
    }
    return std::nullopt;
  }

  void SetElsewhere(bool elsewhere) override {
    if (elsewhere == elsewhere_) return;
    elsewhere_ = elsewhere;
    Rebuild(shown_);
  }

 private:
  void Rebuild(const std::vector<PageItemView>& items) {
    // What was typed into a password field is overwritten before the field goes.
    for (auto& [number, edit] : inputs_) {
      if (edit->echoMode() != QLineEdit::Normal) {
        edit->setText(QString(edit->text().size(), QChar(u' ')));
        edit->clear();
      }
    }
    inputs_.clear();
    buttons_.clear();
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    if (elsewhere_) {
      auto* note =
          new QLabel(QStringLiteral("The page is open in a browser window of its own; sign in there."));
      note->setWordWrap(true);
      note->setObjectName(QStringLiteral("page-elsewhere"));
      column->addWidget(note);
    }
    auto* mirrored = new QWidget;
    auto* rows = new QFormLayout(mirrored);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    column->addWidget(mirrored);
    column->addStretch(1);
    std::uint32_t number = 0;
    for (const PageItemView& item : items) {
      switch (item.kind) {
        case PageItemView::Kind::kText: {
          auto* text = new QLabel(ToQString(item.value));
          text->setTextFormat(Qt::PlainText);
          text->setWordWrap(true);
          rows->addRow(text);
          break;
        }
        case PageItemView::Kind::kInput: {
          const std::uint32_t id = ++number;
          auto* edit = new QLineEdit;
          edit->setObjectName(QStringLiteral("page-item-%1").arg(id));
          if (IsPassword(item)) {
            edit->setEchoMode(QLineEdit::Password);
          } else {
            edit->setText(ToQString(item.value));
          }
          // Sent when left or on Enter; the dialog routes Enter itself.
          QObject::connect(edit, &QLineEdit::editingFinished, [this, id, edit] {
            if (!edit->isModified()) return;
            edit->setModified(false);
            DialogAction set = Make(ActionKind::kSet);
            set.controlId = id;
            set.text = edit->text().toStdString();
            Report(set);
          });
          rows->addRow(ToQString(item.name.empty() ? item.type : item.name), edit);
          inputs_.emplace(id, edit);
          break;
        }
        case PageItemView::Kind::kButton: {
          const std::uint32_t id = ++number;
          auto* button = new QPushButton(ToQString(item.value));
          button->setObjectName(QStringLiteral("page-item-%1").arg(id));
          button->setAutoDefault(false);
          QObject::connect(button, &QPushButton::clicked, [this, id] {
            DialogAction click = Make(ActionKind::kClick);
            click.controlId = id;
            Report(click);
          });
          rows->addRow(QString(), button);
          buttons_.emplace(id, button);
          break;
        }
      }
    }
    mirrored->setEnabled(!elsewhere_);
    // The old form and its widgets go with the replaced scroll widget.
    area_->setWidget(form);
    shown_ = items;
  }

  QScrollArea* area_;
  std::vector<PageItemView> shown_;
  std::map<std::uint32_t, QLineEdit*> inputs_;
  std::map<std::uint32_t, QPushButton*> buttons_;
  bool elsewhere_ = false;
};

}  // namespace

std::unique_ptr<QtControl> CreateQtBrowser(const ControlView& view, QWidget* parent, ActionSink sink) {
  return std::make_unique<QtBrowserPage>(view, parent, std::move(sink));
}

}  // namespace platform::dialogs::qt

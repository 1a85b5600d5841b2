#include "host/window/site_page_drawing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dialog_backend.h"
#include "platform/dialogs/qt/qt_dialog_backend.h"
#include "platform/dialogs/visible_text.h"
#include "platform/dialogs/window.h"

namespace varnex::window {
namespace {

namespace pd = platform::dialogs;
using platform::host::DrawnControl;
using platform::host::ImageInfo;
using platform::host::UiModel;

// A folder's row is as tall as 20 dialog units of the page's font (the
// size a one-row list of a page is made): the name over the address, in
// pixel sizes of their own.
constexpr int kRowDialogUnits = 20;
constexpr int kNamePixels = 13;
constexpr int kAddressPixels = 11;
constexpr int kRowPadding = 3;
constexpr int kRowIconGap = 8;
constexpr int kLabelIconGap = 8;

QColor AddressColour() { return {96, 96, 96}; }

QString Shown(const std::u16string& text) {
  const std::u16string shown = pd::ShownText(text);
  return QString::fromUtf16(shown.data(), static_cast<qsizetype>(shown.size()));
}

QPixmap PixmapOf(const ImageInfo& image) {
  QPixmap pixmap;
  if (image.encoded != nullptr && !image.encoded->empty()) {
    pixmap.loadFromData(image.encoded->data(), static_cast<uint>(image.encoded->size()));
  }
  return pixmap;
}

// The host's font sizes are points, at 96 dots per inch.
QFont FontOfSize(QFont font, std::int32_t points) {
  if (points > 0) font.setPixelSize((points * 96 + 36) / 72);
  return font;
}

// Colours come as 0xBBGGRR.
QColor ColourOf(std::uint32_t colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

// The page window a site entry shows now, or null.
pd::WindowId ShownPageWindow(const UiModel& ui) {
  for (const platform::host::FilePage* page : ui.ribbon.filePages) {
    for (const platform::host::SiteEntry& entry : page->entries) {
      auto* window = static_cast<pd::WindowId>(entry.window);
      if (window != nullptr && pd::IsWindowObject(window)) return window;
    }
  }
  return nullptr;
}

// The host control that stands for the dialog control `window` (the one a
// plug-in made last, should it have made several), or null.
const DrawnControl* DrawnFor(const UiModel& ui, pd::WindowId window, std::uint64_t serial) {
  if (window == nullptr || !pd::IsWindowObject(window) || window->serial != serial) return nullptr;
  const DrawnControl* found = nullptr;
  ui.controls.ForEach([&](const DrawnControl& control) {
    if (control.window == window && (found == nullptr || control.serial > found->serial)) found = &control;
  });
  return found;
}

// A folder list's rows as the host draws them: the icon, the folder's name
// and below it its address, in smaller grey type. The rows are read from
// the host's list at each drawing (the plug-in refills it by making a new
// one); the list widget's own texts stand in while it has none.
class FolderRowDelegate final : public QStyledItemDelegate {
 public:
  FolderRowDelegate(QObject* parent, const UiModel& ui, pd::WindowId list, int rowHeight)
      : QStyledItemDelegate(parent), ui_(ui), list_(list), serial_(list->serial), rowHeight_(rowHeight) {
    name_ = pd::qt::DialogFont();
    name_.setPixelSize(kNamePixels);
    name_.setBold(true);
    address_ = pd::qt::DialogFont();
    address_.setPixelSize(kAddressPixels);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return QSize(option.rect.width(), rowHeight_);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    QString text = item.text;
    QPixmap icon;
    if (const DrawnControl* list = DrawnFor(ui_, list_, serial_)) {
      const auto row = static_cast<std::size_t>(index.row());
      if (row < list->rows.size()) {
        text = Shown(list->rows[row].text);
        const std::int32_t image = list->rows[row].image;
        if (image >= 0 && static_cast<std::size_t>(image) < list->images.size())
          icon = Icon(list->images[static_cast<std::size_t>(image)]);
      }
    }
    item.text.clear();
    item.icon = QIcon();
    QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, option.widget);  // background, selection

    const QStringList lines = text.split(u'\n');
    // The two lines together, in the middle of the row.
    const QFontMetrics nameMetrics(name_);
    const QFontMetrics addressMetrics(address_);
    const int linesHeight = nameMetrics.height() + (lines.size() > 1 ? addressMetrics.height() : 0);
    const int top = option.rect.top() + std::max(0, (option.rect.height() - linesHeight) / 2);
    const QRect area = option.rect.adjusted(kRowPadding + 2, 0, -kRowPadding, 0);
    int left = area.left();
    if (!icon.isNull()) {
      painter->drawPixmap(left, area.top() + (area.height() - icon.height()) / 2, icon);
      left += icon.width() + kRowIconGap;
    }
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QColor textColour = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QRect nameRect(left, top, area.right() - left, nameMetrics.height());
    painter->save();
    painter->setFont(name_);
    painter->setPen(textColour);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(lines.value(0), Qt::ElideRight, nameRect.width()));
    if (lines.size() > 1) {
      const QRect addressRect(left, nameRect.bottom() + 1, nameRect.width(), addressMetrics.height());
      painter->setFont(address_);
      painter->setPen(selected ? textColour : AddressColour());
      painter->drawText(addressRect, Qt::AlignLeft | Qt::AlignVCenter,
                        addressMetrics.elidedText(lines.value(1), Qt::ElideMiddle, addressRect.width()));
    }
    painter->restore();
  }

 private:
  QPixmap Icon(const ImageInfo& image) const {
    // Every row of a list has the same image: decoded once per image given.
    if (image.encoded != cachedFor_) {
      cachedFor_ = image.encoded;
      cached_ = PixmapOf(image);
    }
    return cached_;
  }

  const UiModel& ui_;
  pd::WindowId list_;
  std::uint64_t serial_;
  int rowHeight_;
  QFont name_;
  QFont address_;
  mutable std::shared_ptr<const std::vector<unsigned char>> cachedFor_;
  mutable QPixmap cached_;
};

// A host button: its image above its text, `spacing` pixels apart, on the
// button's own face.
class ImageAboveText final : public QObject {
 public:
  explicit ImageAboveText(QPushButton& button) : QObject(&button), button_(button) {
    button.installEventFilter(this);
  }
  void Set(QPixmap image, int spacing) {
    image_ = std::move(image);
    spacing_ = spacing;
    button_.update();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &button_ || event->type() != QEvent::Paint) return false;
    QStylePainter painter(&button_);
    QStyleOptionButton option;
    option.initFrom(&button_);
    if (button_.isDown()) option.state |= QStyle::State_Sunken;
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    const QFontMetrics metrics(button_.font());
    const int textHeight = metrics.height();
    const int total = (image_.isNull() ? 0 : image_.height() + spacing_) + textHeight;
    int top = (button_.height() - total) / 2;
    if (!image_.isNull()) {
      painter.drawPixmap((button_.width() - image_.width()) / 2, top, image_);
      top += image_.height() + spacing_;
    }
    painter.setPen(button_.palette().color(button_.isEnabled() ? QPalette::Active : QPalette::Disabled,
                                           QPalette::ButtonText));
    painter.drawText(QRect(0, top, button_.width(), textHeight), Qt::AlignHCenter | Qt::TextShowMnemonic,
                     button_.text());
    return true;
  }

 private:
  QPushButton& button_;
  QPixmap image_;
  int spacing_ = 0;
};

void DrawLabel(QLabel& label, const DrawnControl& control) {
  label.setFont(FontOfSize(pd::qt::DialogFont(), control.fontSize));
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, ColourOf(control.textColour));
  label.setPalette(palette);
  label.setWordWrap(false);
  label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The icon sits at the left, the text after it.
  auto* icon = label.findChild<QLabel*>(QStringLiteral("host-icon"), Qt::FindDirectChildrenOnly);
  const QPixmap pixmap = PixmapOf(control.image);
  if (pixmap.isNull()) {
    if (icon != nullptr) icon->hide();
    label.setContentsMargins(0, 0, 0, 0);
    return;
  }
  if (icon == nullptr) {
    icon = new QLabel(&label);
    icon->setObjectName(QStringLiteral("host-icon"));
  }
  icon->setPixmap(pixmap);
  icon->setGeometry(0, (label.height() - pixmap.height()) / 2, pixmap.width(), pixmap.height());
  icon->show();
  label.setContentsMargins(pixmap.width() + kLabelIconGap, 0, 0, 0);
}

void DrawList(QListWidget& list, const UiModel& ui, pd::WindowId window, int rowHeight) {
  auto* rows = dynamic_cast<FolderRowDelegate*>(list.itemDelegate());
  if (rows == nullptr) {
    list.setItemDelegate(new FolderRowDelegate(&list, ui, window, rowHeight));
    list.setUniformItemSizes(true);
    // The page is the list's background: rows without a box around them.
    list.setFrameShape(QFrame::NoFrame);
    list.setTextElideMode(Qt::ElideMiddle);
  }
  list.viewport()->update();
}

void DrawButton(QPushButton& button, const DrawnControl& control) {
  // By its C++ type: the class has no meta-object of its own to find it by.
  ImageAboveText* look = nullptr;
  for (QObject* child : button.children()) {
    if ((look = dynamic_cast<ImageAboveText*>(child)) != nullptr) break;
  }
  if (look == nullptr) look = new ImageAboveText(button);
  look->Set(PixmapOf(control.image), control.imageSpacing);
}

// Each host control made on the page's controls, on its widget.
void DrawHostControls(QWidget& page, const pd::Dialog& dialog, const UiModel& ui) {
  const pd::WindowId pageWindow = dialog.window();
  const int rowHeight = pd::VerticalUnitsToPixels(kRowDialogUnits, dialog.baseUnits());
  for (pd::WindowId child : pd::ChildWindows(pageWindow)) {
    const DrawnControl* control = DrawnFor(ui, child, child->serial);
    if (control == nullptr) continue;
    QWidget* widget =
        page.findChild<QWidget*>(QStringLiteral("control-%1").arg(control->id), Qt::FindDirectChildrenOnly);
    if (widget == nullptr) continue;
    if (control->kind == DrawnControl::kLabel) {
      if (auto* label = qobject_cast<QLabel*>(widget)) DrawLabel(*label, *control);
    } else if (control->kind == DrawnControl::kListBox) {
      if (auto* list = qobject_cast<QListWidget*>(widget)) DrawList(*list, ui, child, rowHeight);
    } else if (control->kind == DrawnControl::kButton) {
      if (auto* button = qobject_cast<QPushButton*>(widget)) DrawButton(*button, *control);
    }
  }
}

}  // namespace

SitePageDrawing::SitePageDrawing(QWidget& area, platform::host::HostState& state)
    : QObject(&area), area_(&area), state_(state) {
  area.installEventFilter(this);
}

bool SitePageDrawing::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_ && event->type() == QEvent::Resize) Fit();
  return false;
}

void SitePageDrawing::Fit() {
  if (area_ == nullptr || state_.ui == nullptr) return;
  pd::WindowId window = ShownPageWindow(*state_.ui);
  auto* dialog = window != nullptr ? dynamic_cast<pd::Dialog*>(window->handler) : nullptr;
  if (dialog == nullptr || dialog->window() != window) return;
  auto* page = area_->findChild<QDialog*>(QStringLiteral("dialog-%1").arg(dialog->templateId()),
                                          Qt::FindDirectChildrenOnly);
  if (page == nullptr) return;
  const QSize size = area_->size();
  const pd::PixelRect client = dialog->GetClientRect();
  if (!size.isEmpty() && (client.width != size.width() || client.height != size.height())) {
    // As a window manager resizes a child window: the size first, then the news.
    dialog->SetClientSize(size.width(), size.height());
    window->handler->HandleMessage({window, pd::kMsgSize, static_cast<std::uintptr_t>(size.width()),
                                    static_cast<std::intptr_t>(size.height())});
    if (!pd::IsWindowObject(window)) return;
  }
  const pd::DialogView view = dialog->Describe();
  if (auto* backend = dynamic_cast<pd::qt::QtDialogBackend*>(&pd::CurrentDialogBackend())) {
    if (pd::qt::QtDialogWindow* shown = backend->WindowOf(view.instance)) shown->Sync(view);
  }
  page->move(0, 0);
  DrawHostControls(*page, *dialog, *state_.ui);
}

}  // namespace varnex::window

/*
 * Loads a PDF and shows one page of it as an image in a scroll area. ShowFile decides whether the
 * file must be read again, while ShowPage and Zoom change just the page or the scale. They all end
 * in Render, which draws the page and brings the buttons and labels in line with it.
 */
#include "host/window/pdf_view.h"

#include <poppler-qt6.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace varnex::window {
namespace {

// Zoom 1 draws at 96 dots per inch: a page 8.5 inches wide becomes 816 pixels wide, and 1632 at
// zoom 2.
constexpr double kScreenDpi = 96.0;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;

QToolButton* Button(const QString& text, const QString& name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setObjectName(name);
  return button;
}

}  // namespace

PdfView::PdfView(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* navigation = new QHBoxLayout;
  previous_ = Button(QStringLiteral("◀ Previous"), QStringLiteral("page-previous"), this);
  next_ = Button(QStringLiteral("Next ▶"), QStringLiteral("page-next"), this);
  position_ = new QLabel(this);
  auto* zoomOut = Button(QStringLiteral("−"), QStringLiteral("zoom-out"), this);
  auto* zoomIn = Button(QStringLiteral("+"), QStringLiteral("zoom-in"), this);
  zoomText_ = new QLabel(this);
  navigation->addWidget(previous_);
  navigation->addWidget(position_);
  navigation->addWidget(next_);
  navigation->addStretch();
  navigation->addWidget(zoomOut);
  navigation->addWidget(zoomText_);
  navigation->addWidget(zoomIn);
  layout->addLayout(navigation);
  scroll_ = new QScrollArea(this);
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scroll_->setBackgroundRole(QPalette::Dark);
  // Made without a parent because setWidget hands it to the scroll area, which then owns it.
  image_ = new QLabel;
  image_->setObjectName(QStringLiteral("page-image"));
  scroll_->setWidget(image_);
  layout->addWidget(scroll_, 1);
  // The buttons pass the neighbouring index unchecked; ShowPage ignores one outside the document.
  connect(previous_, &QToolButton::clicked, this, [this] { ShowPage(page_ - 1); });
  connect(next_, &QToolButton::clicked, this, [this] { ShowPage(page_ + 1); });
  connect(zoomOut, &QToolButton::clicked, this, [this] { Zoom(zoom_ / 1.25); });
  connect(zoomIn, &QToolButton::clicked, this, [this] { Zoom(zoom_ * 1.25); });
  // Needs the widgets made above, so it comes last; it sets the "No page" state.
  Render();
}

PdfView::~PdfView() = default;

void PdfView::ShowFile(const std::filesystem::path& path, bool reread) {
  std::error_code error;
  // With an error code, a missing file gives a minimum time instead of an exception.
  const auto modified =
      path.empty() ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, error);
  // Refresh calls this often, so an unchanged file returns here. A file that failed to load is
  // tried again on each call.
  if (path == path_ && !reread && modified == modified_ && (document_ || path.empty())) return;
  const bool samePath = path == path_;
  path_ = path;
  modified_ = modified;
  document_.reset();
  if (!path.empty()) {
    document_ = Poppler::Document::load(QString::fromStdString(path.string()));
    // A document that still needs a password is treated as none.
    if (document_ && document_->isLocked()) document_.reset();
    if (document_) {
      document_->setRenderHint(Poppler::Document::Antialiasing);
      document_->setRenderHint(Poppler::Document::TextAntialiasing);
    }
  }
  if (!samePath) page_ = 0;
  // A reread keeps the page if it still exists: at index 4, a file cut to 3 pages returns to the
  // first.
  if (page_ >= pageCount()) page_ = 0;
  Render();
}

int PdfView::pageCount() const { return document_ ? document_->numPages() : 0; }

void PdfView::ShowPage(int index) {
  if (index < 0 || index >= pageCount() || index == page_) return;
  page_ = index;
  Render();
}

// `factor` is the new zoom itself, not a multiplier. Six steps up from 1 give about 3.81; the
// seventh asks for 4.77 and gets 4.
void PdfView::Zoom(double factor) {
  zoom_ = std::clamp(factor, kMinZoom, kMaxZoom);
  Render();
}

void PdfView::Render() {
  // Cleared first, so a failed load or page leaves a null image and not the previous page.
  rendered_ = QImage();
  if (document_) {
    if (std::unique_ptr<Poppler::Page> page = document_->page(page_)) {
      rendered_ = page->renderToImage(kScreenDpi * zoom_, kScreenDpi * zoom_);
    }
  }
  image_->setPixmap(QPixmap::fromImage(rendered_));
  // The scroll area does not resize its widget by default, so the label must take the new
  // picture's size itself.
  image_->adjustSize();
  position_->setText(pageCount() > 0 ? QStringLiteral("Page %1 of %2").arg(page_ + 1).arg(pageCount())
                                     : QStringLiteral("No page"));
  previous_->setEnabled(page_ > 0);
  next_->setEnabled(page_ + 1 < pageCount());
  zoomText_->setText(QStringLiteral("%1%").arg(qRound(zoom_ * 100)));
}

}  // namespace varnex::window

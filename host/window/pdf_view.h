// The active document's pages, rendered with Poppler: one page at a time
// in a scroll area, with page navigation and zoom.
#pragma once

#include <QImage>
#include <QWidget>
#include <filesystem>
#include <memory>

class QLabel;
class QScrollArea;
class QToolButton;
namespace Poppler {
class Document;
}

namespace varnex::window {

class PdfView final : public QWidget {
 public:
  explicit PdfView(QWidget* parent);
  ~PdfView() override;

  // Shows `path` from its first page; the same path is read again only when
  // `reread` (after a reload) or when the file changed. Empty shows nothing.
  void ShowFile(const std::filesystem::path& path, bool reread);

  void ShowPage(int index);
  void Zoom(double factor);
  int pageCount() const;
  int page() const { return page_; }
  double zoom() const { return zoom_; }
  // The page as last rendered (null when none).
  const QImage& rendered() const { return rendered_; }

 private:
  void Render();

  std::unique_ptr<Poppler::Document> document_;
  std::filesystem::path path_;
  std::filesystem::file_time_type modified_{};
  int page_ = 0;
  double zoom_ = 1.0;
  QImage rendered_;
  QScrollArea* scroll_;
  QLabel* image_;
  QLabel* position_;
  QToolButton* previous_;
  QToolButton* next_;
  QLabel* zoomText_;
};

}  // namespace varnex::window

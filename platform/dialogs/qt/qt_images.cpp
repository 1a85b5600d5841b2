// Icons of image lists and picture controls: module icons are PNG
// resources of the dialog's module; system and file-type icons come from
// the freedesktop icon theme, with Qt's own as the fallback.
#include <QApplication>
#include <QMimeDatabase>
#include <QPixmap>
#include <QStyle>

#include "platform/dialogs/qt/qt_dialog_window.h"
#include "platform/system/module_resources.h"

namespace platform::dialogs::qt {

QIcon IconFor(const ImageSource& source, const void* module) {
  QStyle* style = QApplication::style();
  switch (source.kind) {
    case ImageSource::Kind::kModuleIcon: {
      for (auto type : {system::ResourceType::kIcon, system::ResourceType::kPng}) {
        auto found = system::FindModuleResource(module, type, source.iconId);
        if (!found) continue;
        QPixmap pixmap;
        if (pixmap.loadFromData(static_cast<const uchar*>(found->data), static_cast<uint>(found->size))) {
          return QIcon(pixmap);
        }
      }
      return {};
    }
    case ImageSource::Kind::kSystemIcon:
      if (source.systemIcon == SystemIcon::kFolder) {
        return QIcon::fromTheme(QStringLiteral("folder"), style->standardIcon(QStyle::SP_DirIcon));
      }
      return QIcon::fromTheme(QStringLiteral("dialog-information"),
                              style->standardIcon(QStyle::SP_MessageBoxInformation));
    case ImageSource::Kind::kFileType: {
      // The theme's file the platform layer found, where Qt knows no theme
      // (the offscreen platform, a bare X session): a PDF gets its own icon.
      if (!source.file.empty()) {
        const QIcon themed(QString::fromStdString(source.file));
        if (!themed.pixmap(16, 16).isNull()) return themed;
      }
      const QMimeType type = QMimeDatabase().mimeTypeForFile(
          QStringLiteral("file") + ToQString(source.extension), QMimeDatabase::MatchExtension);
      return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(),
                                                                style->standardIcon(QStyle::SP_FileIcon)));
    }
  }
  return {};
}

}  // namespace platform::dialogs::qt

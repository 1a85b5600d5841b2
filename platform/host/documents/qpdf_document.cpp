// PdfFile on qpdf. qpdf reports failures by exceptions; none leaves here.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <system_error>

#include "platform/host/pdf_file.h"
#include "platform/host/text_convert.h"

namespace platform::host {
namespace {

// A file descriptor closed with its owner.
class FileDescriptor {
 public:
  // Takes ownership of fd. A negative value from a failed open is accepted and never closed.
  // Copying is deleted because two owners would close the same number twice.
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Syncing a folder makes a rename inside it durable, which syncing the file alone does not ensure.
bool SyncPath(const std::filesystem::path& path, int flags) {
  FileDescriptor fd(::open(path.c_str(), flags | O_CLOEXEC));
  return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

class QpdfDocument final : public PdfFile {
 public:
  explicit QpdfDocument(std::unique_ptr<QPDF> pdf) : pdf_(std::move(pdf)) {}

  std::u16string Title() const override {
    try {
      QPDFObjectHandle info = pdf_->getTrailer().getKey("/Info");
      // An absent key reads as a null object, not an exception, so a file without /Info gets an
      // empty title here.
      if (!info.isDictionary()) return {};
      QPDFObjectHandle title = info.getKey("/Title");
      return title.isString() ? Utf16(title.getUTF8Value()) : std::u16string();
    } catch (const std::exception&) {
      return {};
    }
  }

  bool SetTitle(std::u16string_view title, std::string& error) override {
    try {
      QPDFObjectHandle trailer = pdf_->getTrailer();
      QPDFObjectHandle info = trailer.getKey("/Info");
      if (!info.isDictionary()) {
        // The PDF format wants /Info in the trailer to be an indirect reference, so the new
        // dictionary becomes an object of its own. Handles share that object, so the title set
        // after attaching it still reaches the document. It stays in memory until WriteTo.
        info = pdf_->makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
      }
      info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(Utf8(title)));
      return true;
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
  }

  // Writes to a temporary file beside the target and renames it over the target, so a failure
  // before the rename leaves an existing file untouched.
  bool WriteTo(const std::filesystem::path& path, std::string& error) override {
    // The temporary must share the target's folder because rename cannot cross file systems. A
    // bare "a.pdf" gives the folder "." and the pattern "./.a.pdf.XXXXXX".
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    FileDescriptor temporary(::mkostemp(pattern.data(), O_CLOEXEC));
    if (temporary.get() < 0) {
      error = "cannot create a file in " + folder.string() + ": " + std::generic_category().message(errno);
      return false;
    }
    // mkostemp has replaced the X's in pattern with the chosen name, so the path can be taken only
    // now.
    const std::filesystem::path temporaryPath = pattern;
    try {
      QPDFWriter writer(*pdf_, temporaryPath.c_str());
      writer.write();
    } catch (const std::exception& e) {
      error = e.what();
      std::filesystem::remove(temporaryPath, ignored_);
      return false;
    }
    // The descriptor refers to the file the writer filled by name. Syncing before the rename keeps
    // the target from naming data that is not yet on disk.
    if (::fsync(temporary.get()) != 0 || std::rename(temporaryPath.c_str(), path.c_str()) != 0) {
      error = "cannot write " + path.string() + ": " + std::generic_category().message(errno);
      std::filesystem::remove(temporaryPath, ignored_);
      return false;
    }
    SyncPath(folder, O_RDONLY | O_DIRECTORY);
    return true;
  }

  std::size_t PageCount() const override {
    try {
      // The 0 returned on an exception looks the same as an empty document.
      return QPDFPageDocumentHelper(*pdf_).getAllPages().size();
    } catch (const std::exception&) {
      return 0;
    }
  }

 private:
  std::unique_ptr<QPDF> pdf_;
  std::error_code ignored_;
};

}  // namespace

// Returns null and fills error when the file cannot be read or parsed; on success error is left
// unchanged.
std::unique_ptr<PdfFile> OpenPdfFile(const std::filesystem::path& path, std::string& error) {
  try {
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    pdf->processFile(path.c_str());
    // Walking the page tree reads every page object: a file whose pages
    // are broken fails here rather than later.
    QPDFPageDocumentHelper(*pdf).getAllPages();
    return std::make_unique<QpdfDocument>(std::move(pdf));
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

}  // namespace platform::host

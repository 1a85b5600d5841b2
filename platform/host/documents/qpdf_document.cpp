// PdfFile on qpdf. qpdf reports failures by exceptions; none leaves here.
#include <exception>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>

#include "platform/host/documents/safe_file_write.h"
#include "platform/host/pdf_file.h"
#include "platform/host/text_convert.h"

namespace platform::host {
namespace {

// qpdf's output stage into the safe write; a failed write stops qpdf.
class SafeWritePipeline final : public Pipeline {
 public:
  explicit SafeWritePipeline(SafeFileWrite& file) : Pipeline("safe file write", nullptr), file_(file) {}
  void write(unsigned char const* data, size_t length) override {
    if (!file_.Write(data, length)) throw std::runtime_error(file_.failure());
  }
  void finish() override {}

 private:
  SafeFileWrite& file_;
};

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

  bool WriteTo(const std::filesystem::path& path, std::string& error) override {
    std::unique_ptr<SafeFileWrite> file = SafeFileWrite::Begin(path, error);
    if (!file) return false;
    try {
      SafeWritePipeline output(*file);
      QPDFWriter writer(*pdf_);
      writer.setOutputPipeline(&output);
      writer.write();
    } catch (const std::exception& e) {
      error = file->failure().empty() ? e.what() : file->failure();
      return false;
    }
    return file->Commit(error);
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

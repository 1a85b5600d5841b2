// A PDF file the host has open: read and checked at open, edited in
// memory, written out whole. The backend is documents/qpdf_document.cpp.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform::host {

class PdfFile {
 public:
  virtual ~PdfFile() = default;

  // The document's title from its information dictionary; empty when none.
  virtual std::u16string Title() const = 0;

  // Replaces the title in memory. False with `error` set when the document
  // cannot take it.
  virtual bool SetTitle(std::u16string_view title, std::string& error) = 0;

  // Writes the document to `path`: to a temporary file in the same folder,
  // flushed to disk, then renamed over `path`, so that `path` holds either
  // the old file or the complete new one. False with `error` set on failure
  // (`path` is then untouched): any short or failed write, a failed flush,
  // close or rename of the written file. The error is in words, "the disk
  // holding FOLDER is full" for a full disk.
  virtual bool WriteTo(const std::filesystem::path& path, std::string& error) = 0;

  virtual std::size_t PageCount() const = 0;
};

// Opens and checks the PDF at `path` (its cross-reference data and page
// tree must be readable). Null with `error` set when it is not a PDF the
// host can show.
std::unique_ptr<PdfFile> OpenPdfFile(const std::filesystem::path& path, std::string& error);

}  // namespace platform::host

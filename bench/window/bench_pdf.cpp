/*
 * Builds the whole PDF in memory and writes it in one go. The object bodies are collected first,
 * then numbered by their place in the list while their byte offsets are noted, and the
 * cross-reference table and trailer are made from those offsets.
 */
#include "bench/window/bench_pdf.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace window_bench {
namespace {

std::string PageContent(int page) {
  std::string text =
      "BT /F1 24 Tf 72 760 Td (Quarterly report, page " + std::to_string(page + 1) + ") Tj ET\n";
  for (int line = 0; line < 30; ++line) {
    text += "BT /F1 11 Tf 72 " + std::to_string(720 - line * 20) + " Td (Line " + std::to_string(line + 1) +
            ": figures for the region, the quarter and the year to date.) Tj ET\n";
  }
  for (int bar = 0; bar < 12; ++bar) {
    // The modulo keeps the red part to one digit: bar 8 gives 0.9 and bar 9 starts again at 0.1.
    text += "0." + std::to_string(bar % 9 + 1) + " 0.3 0.6 rg " + std::to_string(72 + bar * 38) + " 80 30 " +
            std::to_string(20 + bar * 7) + " re f\n";
  }
  return text;
}

}  // namespace

void WritePdf(const std::filesystem::path& path, int pages) {
  // Objects: 1 catalog, 2 page tree, 3 font, then a page and its content
  // for each page.
  std::vector<std::string> objects;
  std::string kids;
  // Page objects take the even numbers from 4, so page 1 is object 6 and its content object 7; the
  // pushes below must keep this order.
  for (int page = 0; page < pages; ++page) kids += std::to_string(4 + page * 2) + " 0 R ";
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  for (int page = 0; page < pages; ++page) {
    const std::string content = PageContent(page);
    objects.push_back(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
        "/Contents " +
        std::to_string(5 + page * 2) + " 0 R >>");
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                      "endstream");
  }
  std::string file = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Taken before the append, so it points at the object's number.
    offsets.push_back(file.size());
    file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = file.size();
  file += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char entry[32];
    // Each entry must be exactly 20 bytes, hence the space before the newline.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    file += entry;
  }
  file += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n";
  // Binary mode, since newline translation would shift the offsets.
  std::ofstream(path, std::ios::binary) << file;
}

}  // namespace window_bench

// PDF files for the window bench, written out by hand: `pages` pages, each
// with a heading, a few lines of text and some vector drawing.
#pragma once

#include <filesystem>

namespace window_bench {

void WritePdf(const std::filesystem::path& path, int pages);

}  // namespace window_bench

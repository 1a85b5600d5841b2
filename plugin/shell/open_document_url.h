// The one routine through which every SharePoint file is opened.
#pragma once

#include <string>

namespace tarnwick {

// Opens the file at `address` (percent-encoded or not): reuses its session
// when one exists, otherwise prepares a new one and downloads the file.
void OpenDocumentUrl(const std::u16string& address, bool formsAuth);

}  // namespace tarnwick

// CSiteWebServices: the site engine of the add-a-place check and the online
// file browser. Lists folders with WebDAV PROPFIND.
#pragma once

#include <map>
#include <string>

#include "plugin/net/base_web_services.h"

namespace tarnwick {

struct FolderEntry {
  std::u16string href;  // as the server sent it
  bool isFolder = false;
  bool isPdf = false;
};

// Orders names by UTF-16 code units, as std::less does, with a tight loop:
// the listing's names share long prefixes and the generic character
// traits compare one unit per call.
struct CodeUnitLess {
  bool operator()(const std::u16string& a, const std::u16string& b) const {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    const char16_t* x = a.data();
    const char16_t* y = b.data();
    for (std::size_t i = 0; i < n; ++i) {
      if (x[i] != y[i]) return x[i] < y[i];
    }
    return a.size() < b.size();
  }
};

// Keyed by display name, ordered by UTF-16 code units.
using FolderTable = std::map<std::u16string, FolderEntry, CodeUnitLess>;

class CSiteWebServices : public CBaseWebServices {
 public:
  CSiteWebServices();
  ~CSiteWebServices() override;

  void SetUrlPath(const std::u16string& path);
  void DeriveFolderPath();
  std::u16string FolderUrl(bool decode) const;
  // 1 on success; on failure raises the request failure signal when
  // `raiseOnFailure`, otherwise returns 0.
  int Propfind(const std::u16string& path, int depth, bool raiseOnFailure);
  // Turns the multistatus answer in responseBytes into `table`.
  int ReadFolderEntries(FolderTable& table);
  bool ListFolder(FolderTable& table);
  bool OpenFolderUrl(const std::u16string& url, FolderTable& table);

  std::u16string folderPath = u"/";
  std::u16string urlPath = u"/";
};

// Checks that `url` names a reachable site; see the site probe.
bool ConnectSite(const std::u16string& url, std::u16string& siteUrlOut, bool probe);

}  // namespace tarnwick

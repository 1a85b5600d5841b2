// CSiteWebServices: the site engine of the add-a-place check and the online
// file browser. Lists folders with WebDAV PROPFIND.
#pragma once

#include <string>

#include "plugin/net/base_web_services.h"
#include "plugin/net/folder_table.h"
#include "plugin/net/progress_meter.h"

namespace tarnwick {

class CSiteWebServices : public CBaseWebServices {
 public:
  CSiteWebServices();
  explicit CSiteWebServices(platform::http::HttpTransport& transport);
  ~CSiteWebServices() override;

  void SetUrlPath(const std::u16string& path);
  void DeriveFolderPath();
  std::u16string FolderUrl(bool decode) const;
  // 1 on success; on failure raises the request failure signal when
  // `raiseOnFailure`, otherwise returns 0.
  int Propfind(const std::u16string& path, int depth, bool raiseOnFailure);
  // PROPFIND of folderPath, its entries read into `table` (emptied first),
  // the meter `progress` gives following the listing. False when the
  // request failed, the answer could not be read (answerUnreadable) or no
  // meter could be made.
  bool ListFolder(FolderTable& table, ProgressObserver& progress);
  // Lists the folder at `url`, as ListFolder.
  bool OpenFolderUrl(const std::u16string& url, FolderTable& table, ProgressObserver& progress);
  // After a successful PROPFIND: true when nothing of SharePoint answers
  // here (no SharePoint build named, no information page, no web
  // services), so the site is a plain WebDAV place. A SharePoint answer
  // costs no further request.
  bool LacksSharePointServices();

  // The folder listed, and the path of the address the site was opened at
  // (both server paths without a trailing "/", "/" for the root).
  const std::u16string& folderPath() const { return folderPath_; }
  const std::u16string& urlPath() const { return urlPath_; }
  void SetFolderPath(const std::u16string& path) { folderPath_ = path; }

 private:
  std::u16string folderPath_ = u"/";
  std::u16string urlPath_ = u"/";
};

// Checks that `url` names a reachable site; see the site probe. With
// `webDavPlaceOut`, a probed site is also checked for SharePoint's
// services and the result told there.
bool ConnectSite(const std::u16string& url, std::u16string& siteUrlOut, bool probe,
                 bool* webDavPlaceOut = nullptr);
// As ConnectSite, with the probe sent through `transport`.
bool ConnectSiteThrough(platform::http::HttpTransport& transport, const std::u16string& url,
                        std::u16string& siteUrlOut, bool probe, bool* webDavPlaceOut = nullptr);

}  // namespace tarnwick

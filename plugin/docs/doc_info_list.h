// DocInfoList: the process-wide list of document sessions. It owns them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/host_api.h"

namespace tarnwick {

class CSPDocInfo;

class DocInfoList {
 public:
  static DocInfoList& Process();
  DocInfoList();
  ~DocInfoList();

  // Takes `session`; one whose discardOnRegister is set is destroyed at once.
  void Register(std::unique_ptr<CSPDocInfo> session);
  CSPDocInfo* FindByHostDocument(host::DocumentHandle document) const;
  CSPDocInfo* FindByUrl(const std::u16string& url) const;
  CSPDocInfo* FindByLocalPath(const std::u16string& path) const;
  bool IsOpenedLocalCopy(const std::u16string& path) const;
  bool Contains(const CSPDocInfo* session) const;
  // Destroys `session` when it is in the list.
  void Remove(CSPDocInfo* session);
  void RemoveAll();
  // Every session whose last save did not reach the server keeps its local
  // copy and says where; run while the host can still show messages.
  void KeepUnsavedLocalCopies();
  std::size_t size() const { return sessions_.size(); }
  // The sessions in the order they were registered.
  const std::vector<std::unique_ptr<CSPDocInfo>>& sessions() const { return sessions_; }

 private:
  std::vector<std::unique_ptr<CSPDocInfo>> sessions_;
};

}  // namespace tarnwick

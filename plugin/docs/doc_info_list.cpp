#include "plugin/docs/doc_info_list.h"

#include <algorithm>

#include "plugin/docs/cspdocinfo.h"
#include "plugin/net/local_copies.h"

namespace tarnwick {

DocInfoList& DocInfoList::Process() {
  static DocInfoList list;
  return list;
}

DocInfoList::DocInfoList() = default;

// Sessions still open at process exit go without contacting the server;
// then this process's folder of local copies can go too.
DocInfoList::~DocInfoList() {
  // Explicit because the member vector would otherwise outlive this body, leaving sessions alive
  // when the folder is released.
  RemoveAll();
  LocalCopies::Process().ReleaseProcessFolder();
}

void DocInfoList::Register(std::unique_ptr<CSPDocInfo> session) {
  if (!session || session->DiscardsOnRegister()) return;
  sessions_.push_back(std::move(session));
}

CSPDocInfo* DocInfoList::FindByHostDocument(host::DocumentHandle document) const {
  for (const auto& session : sessions_) {
    // A null `document` matches the first session with no host document bound yet.
    if (session->GetHostDocument() == document) return session.get();
  }
  return nullptr;
}

CSPDocInfo* DocInfoList::FindByUrl(const std::u16string& url) const {
  for (const auto& session : sessions_) {
    // Exact comparison, so `url` must already be in DecodedDocumentUrl's form; an address with
    // escapes kept, such as "a%20b.pdf", misses "a b.pdf".
    if (session->GetFileUrl() == url) return session.get();
  }
  return nullptr;
}

CSPDocInfo* DocInfoList::FindByLocalPath(const std::u16string& path) const {
  for (const auto& session : sessions_) {
    if (session->GetLocalPath() == path) return session.get();
  }
  return nullptr;
}

bool DocInfoList::IsOpenedLocalCopy(const std::u16string& path) const {
  const CSPDocInfo* session = FindByLocalPath(path);
  return session != nullptr && session->GetHostDocument() != nullptr;
}

bool DocInfoList::Contains(const CSPDocInfo* session) const {
  // Compares addresses without dereferencing `session`, so a pointer to a session already
  // destroyed may be passed.
  return std::any_of(sessions_.begin(), sessions_.end(),
                     [&](const auto& held) { return held.get() == session; });
}

void DocInfoList::Remove(CSPDocInfo* session) {
  auto found = std::find_if(sessions_.begin(), sessions_.end(),
                            [&](const auto& held) { return held.get() == session; });
  if (found == sessions_.end()) return;
  // Moved out first: the session's destructor may look the list up.
  std::unique_ptr<CSPDocInfo> doomed = std::move(*found);
  sessions_.erase(found);
  // A document that stays open (saved as a local file) is no server's any more.
  if (doomed->GetHostDocument() != nullptr) host::HostDoc::SetSourceAddress(doomed->GetHostDocument(), u"");
}

void DocInfoList::KeepUnsavedLocalCopies() {
  for (const auto& session : sessions_) session->KeepUnsavedLocalCopy();
}

void DocInfoList::RemoveAll() {
  std::vector<std::unique_ptr<CSPDocInfo>> doomed = std::move(sessions_);
  sessions_.clear();
}

}  // namespace tarnwick

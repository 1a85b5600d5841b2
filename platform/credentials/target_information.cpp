#include "platform/credentials/target_information.h"

#include "platform/system/ascii_case.h"

namespace platform::credentials {

void TargetInformationStore::RecordChallenge(std::string_view host, std::string_view packageName) {
  if (host.empty()) return;
  CredentialTargetInformation info;
  info.targetName = std::string(host);
  info.dnsServerName = std::string(host);
  info.packageName = std::string(packageName);
  byHost_[platform::system::AsciiLowered(host)] = std::move(info);
}

std::optional<CredentialTargetInformation> TargetInformationStore::Find(std::string_view host) const {
  auto found = byHost_.find(platform::system::AsciiLowered(host));
  if (found == byHost_.end()) return std::nullopt;
  return found->second;
}

void TargetInformationStore::Clear() { byHost_.clear(); }

TargetInformationStore& TargetInformationStore::Process() {
  static TargetInformationStore store;
  return store;
}

}  // namespace platform::credentials

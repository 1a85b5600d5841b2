/*
 * Keeps the latest authentication challenge of each host in a map keyed by the lower-cased name.
 * Recording and finding must both go through LowerCase, while the record itself keeps the spelling
 * it was given.
 */
#include "platform/credentials/target_information.h"

#include <cctype>

namespace platform::credentials {
namespace {

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  // tolower is undefined for negative values other than EOF, so a char that may be signed goes
  // through unsigned char.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

void TargetInformationStore::RecordChallenge(std::string_view host, std::string_view packageName) {
  if (host.empty()) return;
  CredentialTargetInformation info;
  info.targetName = std::string(host);
  info.dnsServerName = std::string(host);
  info.packageName = std::string(packageName);
  byHost_[LowerCase(host)] = std::move(info);
}

std::optional<CredentialTargetInformation> TargetInformationStore::Find(std::string_view host) const {
  auto found = byHost_.find(LowerCase(host));
  if (found == byHost_.end()) return std::nullopt;
  // Returns a copy, which later RecordChallenge or Clear calls do not affect.
  return found->second;
}

void TargetInformationStore::Clear() { byHost_.clear(); }

TargetInformationStore& TargetInformationStore::Process() {
  static TargetInformationStore store;
  return store;
}

}  // namespace platform::credentials

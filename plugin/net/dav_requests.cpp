/*
 * Builds the WebDAV lock requests, sends them through the engine and turns the XML answers into
 * DavLock values. A request with a body puts it into the engine, sends, and clears it again before
 * looking at the result, so that it cannot travel with a later request. Granting, refreshing and
 * discovering a lock share ReadActiveLock, and a token passes LockConditionLine before it goes
 * into a header.
 */
#include "plugin/net/dav_requests.h"

#include <string>

#include "plugin/net/base_web_services.h"
#include "plugin/net/soap_operations.h"
#include "plugin/net/xml_walk.h"
#include "plugin/util/utf8_units.h"
#include "sdk/host_text.h"

namespace tarnwick {
namespace {

constexpr std::uint32_t kStatusOk = 200;
constexpr std::uint32_t kStatusCreated = 201;
constexpr std::uint32_t kStatusNoContent = 204;
constexpr std::uint32_t kStatusMultiStatus = 207;

host::XmlElement Child(host::XmlElement parent, const char* name) {
  host::XmlElement child = host::HostXml::CreateElement(name);
  host::HostXml::AppendChild(parent, child);
  return child;
}

// Releases the tree once it is text, so the caller must not use `root` afterwards.
std::string Serialized(host::XmlElement root) {
  host::HostByteText markup;
  host::HostXml::Serialize(root, markup.handle());
  host::HostXml::Release(root);
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + markup.Value();
}

std::u16string TimeoutLine(std::uint32_t seconds) {
  return u"Timeout: Second-" + Utf16FromUtf8(std::to_string(seconds)) + u"\r\n";
}

}  // namespace

std::uint32_t TimeoutSeconds(std::u16string_view text) {
  constexpr std::u16string_view kPrefix = u"Second-";
  if (text.substr(0, kPrefix.size()) != kPrefix) return 0;
  std::uint64_t seconds = 0;
  // Reading stops at the first character that is no digit, so "Second-600, Infinite" gives 600.
  // The cap is tested after each digit, which keeps the value below 2^32 before the next
  // multiplication and the 64-bit sum from overflowing.
  for (char16_t c : text.substr(kPrefix.size())) {
    if (c < u'0' || c > u'9') break;
    seconds = seconds * 10 + static_cast<std::uint64_t>(c - u'0');
    if (seconds > 0xffffffffu) return 0xffffffffu;
  }
  return static_cast<std::uint32_t>(seconds);
}

namespace {

std::u16string Trimmed(const std::u16string& text) {
  const std::size_t first = text.find_first_not_of(u" \t\r\n");
  if (first == std::u16string::npos) return {};
  const std::size_t last = text.find_last_not_of(u" \t\r\n");
  return text.substr(first, last - first + 1);
}

host::XmlElement ActiveLockOf(host::XmlElement root) {
  if (host::XmlElement direct = FindPath(root, {"lockdiscovery", "activelock"})) return direct;
  // A multistatus: the lock discovery sits in one of the propstats.
  for (std::int32_t i = 0;; ++i) {
    // A propstat without an active lock is passed over; the search ends with null at the first
    // index that has no propstat.
    host::XmlElement propstat =
        host::HostXml::GetChildAt(FindPath(root, {"response"}), nullptr, "propstat", i);
    if (propstat == nullptr) return nullptr;
    if (host::XmlElement lock = FindPath(propstat, {"prop", "lockdiscovery", "activelock"})) return lock;
  }
}

int SendBodiless(CBaseWebServices& engine, const std::u16string& verb, const std::u16string& extra,
                 const std::u16string& path, std::initializer_list<std::uint32_t> success) {
  engine.OpenSession(false);
  // Clears whatever body an earlier request left in the engine.
  engine.SetRawBody({});
  return engine.SendExpecting(verb, engine.BuildHeaders(extra), path, success);
}

}  // namespace

bool OffersDavLocks(std::u16string_view davHeader) {
  std::size_t start = 0;
  // `<=` lets an empty last item through, as in "1,"; start then becomes size + 1 and the loop
  // ends. For "1, 2" the items are "1" and " 2", and the second matches after trimming. Items are
  // compared whole, so "20" does not count as class 2.
  while (start <= davHeader.size()) {
    std::size_t comma = davHeader.find(u',', start);
    if (comma == std::u16string_view::npos) comma = davHeader.size();
    std::u16string_view item = davHeader.substr(start, comma - start);
    while (!item.empty() && (item.front() == u' ' || item.front() == u'\t')) item.remove_prefix(1);
    while (!item.empty() && (item.back() == u' ' || item.back() == u'\t')) item.remove_suffix(1);
    if (item == u"2") return true;
    start = comma + 1;
  }
  return false;
}

std::string LockRequestBody(const std::u16string& owner) {
  host::XmlElement info = host::HostXml::CreateElement("D:lockinfo");
  host::HostXml::SetAttribute(info, "xmlns:D", u"DAV:");
  Child(Child(info, "D:lockscope"), "D:exclusive");
  Child(Child(info, "D:locktype"), "D:write");
  host::HostXml::SetText(Child(info, "D:owner"), owner.c_str(), 0);
  return Serialized(info);
}

std::optional<DavLock> ReadActiveLock(const XmlResponseHolder& answer) {
  if (answer.root() == nullptr) return std::nullopt;
  host::XmlElement lock = ActiveLockOf(answer.root());
  if (lock == nullptr) return std::nullopt;
  XmlTextReader text;
  DavLock found;
  // Markup that is indented puts white space around the token, and a token sent back with it would
  // not match.
  if (host::XmlElement token = FindPath(lock, {"locktoken", "href"})) found.token = Trimmed(text.Text(token));
  if (host::XmlElement owner = FindPath(lock, {"owner"})) {
    // An owner is often written as a link (mailto:, a profile page).
    host::XmlElement href = FindPath(owner, {"href"});
    found.owner = Trimmed(text.Text(href != nullptr ? href : owner));
  }
  if (host::XmlElement timeout = FindPath(lock, {"timeout"}))
    found.timeoutSeconds = TimeoutSeconds(text.Text(timeout));
  return found;
}

std::u16string LockConditionLine(const std::u16string& token) {
  // A line break would end the header and an angle bracket would end the token within it.
  // RefreshLock and ReleaseLock also use the empty result as their test for a token they must not
  // send.
  if (token.empty() || token.find_first_of(u"\r\n<>") != std::u16string::npos) return {};
  return u"If: (<" + token + u">)\r\n";
}

int RequestLock(CBaseWebServices& engine, const std::u16string& path, const std::u16string& owner,
                std::uint32_t timeoutSeconds, DavLock& granted) {
  engine.OpenSession(false);
  engine.SetRawBody(LockRequestBody(owner));
  const std::u16string extra =
      u"Content-Type: text/xml; charset=utf-8\r\nDepth: 0\r\n" + TimeoutLine(timeoutSeconds);
  // A server may answer 201 when the LOCK created the resource.
  const int ok = engine.SendExpecting(u"LOCK", engine.BuildHeaders(extra), path, {kStatusOk, kStatusCreated});
  engine.SetRawBody({});
  if (!ok) return 0;
  // An answer without a readable lock leaves an empty DavLock, so that the header below can still
  // supply the token. `granted` is overwritten even when the call then returns 0.
  granted = ReadActiveLock(ParseAnswer(engine.responseBytes())).value_or(DavLock{});
  // The header is what the server promises to honour; the body may be missing.
  std::u16string header = Trimmed(engine.answerLockToken());
  // Turns "<opaquelocktoken:1>" into "opaquelocktoken:1", the form DavLock keeps; a bare token
  // passes unchanged, and "<>" is too short to be stripped.
  if (header.size() > 2 && header.front() == u'<' && header.back() == u'>')
    header = header.substr(1, header.size() - 2);
  if (!header.empty()) granted.token = header;
  // Without a token no later refresh or unlock could name the lock, so this counts as not granted.
  return granted.token.empty() ? 0 : 1;
}

int RefreshLock(CBaseWebServices& engine, const std::u16string& path, const std::u16string& token,
                std::uint32_t timeoutSeconds, DavLock& granted) {
  if (LockConditionLine(token).empty()) return 0;
  if (!SendBodiless(engine, u"LOCK", LockConditionLine(token) + TimeoutLine(timeoutSeconds), path,
                    {kStatusOk})) {
    return 0;
  }
  // Only the timeout is taken from the answer. When the answer describes no lock, the timeout
  // already in `granted` stays, as does the owner in either case.
  if (const std::optional<DavLock> answer = ReadActiveLock(ParseAnswer(engine.responseBytes())))
    granted.timeoutSeconds = answer->timeoutSeconds;
  granted.token = token;
  return 1;
}

int ReleaseLock(CBaseWebServices& engine, const std::u16string& path, const std::u16string& token) {
  // The If line itself is not sent here; building it only checks that the token fits between angle
  // brackets.
  if (LockConditionLine(token).empty()) return 0;
  return SendBodiless(engine, u"UNLOCK", u"Lock-Token: <" + token + u">\r\n", path,
                      {kStatusNoContent, kStatusOk});
}

int DiscoverLock(CBaseWebServices& engine, const std::u16string& path, bool& held, DavLock& lock) {
  // Reset first, so a failed request never leaves an old true behind. A return of 1 with `held`
  // false means the server answered and named no active lock; `lock` is then left untouched.
  held = false;
  engine.OpenSession(false);
  host::XmlElement find = host::HostXml::CreateElement("D:propfind");
  host::HostXml::SetAttribute(find, "xmlns:D", u"DAV:");
  Child(Child(find, "D:prop"), "D:lockdiscovery");
  engine.SetRawBody(Serialized(find));
  const int ok = engine.SendExpecting(
      u"PROPFIND", engine.BuildHeaders(u"Content-Type: text/xml; charset=utf-8\r\nDepth: 0\r\n"), path,
      {kStatusMultiStatus});
  // Cleared before the result is tested, so the failure path leaves no body behind either.
  engine.SetRawBody({});
  if (!ok) return 0;
  if (std::optional<DavLock> found = ReadActiveLock(ParseAnswer(engine.responseBytes()))) {
    lock = std::move(*found);
    held = true;
  }
  return 1;
}

}  // namespace tarnwick

// The lock reader of the WebDAV requests, over parsed answers.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plugin/net/dav_requests.h"
#include "plugin/net/soap_operations.h"
#include "tests/support/bound_host.h"

namespace tarnwick {
namespace {

// Parses answer texts with ParseAnswer and checks what ReadActiveLock makes of the result. The
// table covers a lock answer, a property listing, answers without a lock and text that cannot be
// parsed. A lock that is found must give its token, owner and timeout; otherwise the result must
// be empty.
class DavReaderTest : public BoundHostTest {};

// The spaces and line breaks around both href values are deliberate: the expected token and owner
// have none.
constexpr char kActiveLock[] =
    "<D:activelock><D:locktype><D:write/></D:locktype><D:lockscope><D:exclusive/></D:lockscope>"
    "<D:owner><D:href> mailto:ben@contoso.example </D:href></D:owner><D:timeout>Second-600</D:timeout>"
    "<D:locktoken><D:href>\n opaquelocktoken:e71d4fae-5dec\n</D:href></D:locktoken></D:activelock>";

TEST_F(DavReaderTest, ActiveLockOfALockOrAPropfindAnswer) {
  struct Case {
    std::string answer;
    // No token value means that no lock is expected, and the other fields are then not compared.
    // An empty token is different: a lock was found that names none.
    std::optional<std::u16string> token, owner;
    std::uint32_t timeoutSeconds = 0;
  };
  const std::string prop =
      std::string("<D:prop xmlns:D=\"DAV:\"><D:lockdiscovery>") + kActiveLock + "</D:lockdiscovery></D:prop>";
  // The first propstat has no lockdiscovery, so the reader has to go on to the second to find the
  // lock.
  const std::string multistatus =
      std::string(
          "<D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>/f.pdf</D:href>"
          "<D:propstat><D:prop><D:getetag/></D:prop><D:status>HTTP/1.1 404</D:status></D:propstat>"
          "<D:propstat><D:prop><D:lockdiscovery>") +
      kActiveLock + "</D:lockdiscovery></D:prop></D:propstat></D:response></D:multistatus>";
  // "Second-600" is read as 600, and "Infinite" as 0.
  const Case cases[] = {
      {prop, u"opaquelocktoken:e71d4fae-5dec", u"mailto:ben@contoso.example", 600},
      {multistatus, u"opaquelocktoken:e71d4fae-5dec", u"mailto:ben@contoso.example", 600},
      // A plain owner text, an infinite lock.
      {"<D:prop xmlns:D=\"DAV:\"><D:lockdiscovery><D:activelock><D:owner>Ben</D:owner>"
       "<D:timeout>Infinite</D:timeout></D:activelock></D:lockdiscovery></D:prop>",
       u"", u"Ben", 0},
      // No lock held, or no answer to read.
      {"<D:multistatus xmlns:D=\"DAV:\"><D:response><D:propstat><D:prop><D:lockdiscovery/></D:prop>"
       "</D:propstat></D:response></D:multistatus>",
       std::nullopt, std::nullopt},
      {"<D:prop xmlns:D=\"DAV:\"><D:lockdiscovery>", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const std::optional<DavLock> lock = ReadActiveLock(ParseAnswer(c.answer));
    // Has to stop the test on a mismatch, because the lines below read c.token and c.owner without
    // checking them.
    ASSERT_EQ(lock.has_value(), c.token.has_value());
    if (!lock) continue;
    EXPECT_EQ(lock->token, *c.token);
    EXPECT_EQ(lock->owner, *c.owner);
    EXPECT_EQ(lock->timeoutSeconds, c.timeoutSeconds);
  }
}

}  // namespace
}  // namespace tarnwick

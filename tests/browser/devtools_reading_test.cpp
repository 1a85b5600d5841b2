// Reading what Chromium sends on the DevTools pipe: messages sorted into
// answers and events, the results of the page's calls, and its events.
// Whatever shape a message has, reading it gives a value or nothing and
// never throws.
#include "platform/browser/devtools_reading.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::browser {
namespace {

using Json = DevToolsJson;
using Kind = PageEventMeaning::Kind;

TEST(DevToolsMessages, SortIntoAnswersAndEventsAndKeepTheUnended) {
  std::string pending = std::string("{\"id\":3,\"result\":{}}") + '\0' + "not json" + '\0' + "[1]" + '\0' +
                        "{\"method\":\"Page.loadEventFired\"}" + '\0' + "{\"id\":4,\"res";
  std::map<int, Json> answers;
  std::deque<Json> events;
  TakeDevToolsMessages(pending, answers, events);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(AnswerResult(answers.at(3)), Json::object());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(TextOf(events.front(), "method"), "Page.loadEventFired");
  EXPECT_EQ(pending, "{\"id\":4,\"res");
  EXPECT_EQ(AnswerResult(Json::parse(R"({"id":5,"error":{"code":-32000}})")), std::nullopt);
}

TEST(DevToolsResults, ReadTheirValuesOrNothingWhateverTheirShape) {
  struct Case {
    const char* result;
    std::string target;
    std::optional<std::string> evaluated = {}, cookies = {};
  };
  const Case cases[] = {
      {R"({"targetInfos":[{"type":"browser","targetId":"B"},{"type":"page","targetId":"T1"}]})", "T1"},
      {R"({"result":{"type":"string","value":"[]"}})", "", "[]"},
      {R"({"cookies":[{"name":"FedAuth","value":"77u"},{"name":"rtFa","value":"a=="}]})", "", std::nullopt,
       "FedAuth=77u; rtFa=a=="},
      {R"({"cookies":[]})", ""},
      // Results of another shape than the call's.
      {R"("text")", ""},
      {"5", ""},
      {"[1,2]", ""},
      {"null", ""},
      {R"({"targetInfos":"T1","result":"x","cookies":{"name":"a"}})", ""},
      {R"({"result":{"value":7}})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    const Json result = Json::parse(c.result);
    EXPECT_EQ(FirstPageTarget(result), c.target);
    EXPECT_EQ(EvaluatedText(result), c.evaluated);
    EXPECT_EQ(CookieHeaderOf(result), c.cookies);
  }
}

TEST(DevToolsEvents, MeanWhatTheyReportForThePageOnly) {
  struct Case {
    const char* event;
    Kind kind;
    bool topLevel = false;
    std::string url = {};
  };
  const Case cases[] = {
      {R"({"method":"Page.frameNavigated","sessionId":"S1",
           "params":{"frame":{"id":"T1","url":"https://login.example/a","urlFragment":"#s"}}})",
       Kind::kNavigated, true, "https://login.example/a#s"},
      {R"({"method":"Page.frameNavigated","sessionId":"S1","params":{"frame":{"parentId":"T1","url":"u"}}})",
       Kind::kNavigated, false, "u"},
      {R"({"method":"Page.navigatedWithinDocument","sessionId":"S1","params":{"frameId":"T1","url":"v"}})",
       Kind::kNavigated, true, "v"},
      {R"({"method":"Page.frameStoppedLoading","sessionId":"S1","params":{"frameId":"T1"}})", Kind::kLoaded},
      {R"({"method":"Page.frameStoppedLoading","sessionId":"S1","params":{"frameId":"F2"}})", Kind::kNone},
      {R"({"method":"Page.frameNavigated","sessionId":"S2","params":{"frame":{"url":"u"}}})", Kind::kNone},
      {R"({"method":"Target.targetDestroyed","params":{"targetId":"T1"}})", Kind::kClosed},
      // Params of another shape read as none.
      {R"({"method":"Page.frameNavigated","sessionId":"S1","params":7})", Kind::kNavigated, true},
      {R"({"method":"Page.frameNavigated","sessionId":"S1","params":{"frame":"T1"}})", Kind::kNavigated,
       true},
      {R"({"method":"Target.detachedFromTarget","params":["S1"]})", Kind::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    const PageEventMeaning meaning = ReadPageEvent(Json::parse(c.event), "S1", "T1");
    EXPECT_EQ(meaning.kind, c.kind);
    EXPECT_EQ(meaning.topLevel, c.topLevel);
    EXPECT_EQ(meaning.url, c.url);
  }
}

}  // namespace
}  // namespace platform::browser

// The term set walk against a server whose terms list themselves and each
// other: it must end, asking for each term once.
#include <gtest/gtest.h>

#include <memory>

#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/list_queries.h"
#include "plugin/docs/metadata/metadata.h"
#include "plugin/net/auth_caches.h"
#include "tests/support/bound_host.h"
#include "tests/support/scripted_transport.h"

namespace tarnwick {
namespace {

// The markup is escaped because it travels as text inside the Result element: parsing the envelope
// yields a string that is XML in its own right. The arguments are inserted as they are, so they
// must not contain quotes or markup characters.
std::string Term(const std::string& id, const std::string& label, const std::string& path, bool hasChildren) {
  return "&lt;T a9=\"" + id + "\"&gt;&lt;LS&gt;&lt;TL a32=\"" + label +
         "\" /&gt;&lt;/LS&gt;&lt;TMS&gt;&lt;TM a12=\"Set\" a40=\"" + path + "\" a69=\"" +
         (hasChildren ? "true" : "false") + "\" /&gt;&lt;/TMS&gt;&lt;/T&gt;";
}

// The operation names both the Response and the Result element, so it has to match the request
// this answer is queued for.
platform::http::ScriptedResponse Children(const std::string& operation, const std::string& terms) {
  platform::http::ScriptedResponse response;
  response.headers = "Content-Type: text/xml; charset=utf-8\r\n";
  response.body =
      "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
      "<soap:Body><" +
      operation + "Response xmlns=\"http://schemas.microsoft.com/sharepoint/taxonomy/soap/\"><" + operation +
      "Result>&lt;TermStore&gt;" + terms + "&lt;/TermStore&gt;</" + operation + "Result></" + operation +
      "Response></soap:Body></soap:Envelope>";
  return response;
}

class TermWalk : public BoundHostTest {
 protected:
  void SetUp() override {
    BoundHostTest::SetUp();
    // This memory belongs to the process, so it is cleared to keep an earlier test's sign-in from
    // changing the requests made here.
    ProcessSignInMemory() = SignInMemory{};
    session_ =
        std::make_unique<CSPDocInfo>(u"http://sp.example.com/sites/demo/Docs/a.pdf", false, false, scripted_);
    // Gives the session its site up front. The requests below go to paths under it, and none is
    // spent on finding it.
    session_->AdoptWebUrl(u"http://sp.example.com/sites/demo");
  }
  void TearDown() override {
    // The session goes first, while the transport it was given and the base fixture's setup still
    // exist.
    session_.reset();
    BoundHostTest::TearDown();
  }

  platform::http::ScriptedTransport scripted_;
  platform::http::ScriptedTransport* transport_ = &scripted_;
  std::unique_ptr<CSPDocInfo> session_;
};

TEST_F(TermWalk, VisitsEachTermOnceThroughSelfListsAndCycles) {
  // Answers are queued in the order of the walk: the set's top level, then the children of X, then
  // those of Y.
  transport_->Enqueue(Children("GetChildTermsInTermSet", Term("x", "X", "", true)));
  // X lists itself and Y; Y lists X again.
  transport_->Enqueue(Children("GetChildTermsInTerm", Term("x", "X", "X", true) + Term("y", "Y", "X", true)));
  transport_->Enqueue(Children("GetChildTermsInTerm", Term("x", "X", "Y", true)));
  TermMap terms;
  std::u16string root;
  EXPECT_TRUE(ListQueries(*session_).LoadTaxonomyTerms(u"1033", u"store", u"set", terms, root));
  // One request for the set and one each for X and Y. Following X again from its own list or from
  // Y's would make a fourth, with no answer queued.
  EXPECT_EQ(transport_->Sends().size(), 3u);
  EXPECT_EQ(transport_->Pending(), 0u);
  EXPECT_EQ(terms.size(), 2u);
  EXPECT_EQ(root, u"Set|0");
  for (const auto& send : transport_->Sends()) {
    EXPECT_EQ(send.path, "/sites/demo/_vti_bin/taxonomyclientservice.asmx");
  }
}

TEST_F(TermWalk, AFailedRequestEndsTheWalk) {
  // The top level succeeds, so the failure strikes a nested request and must still make the whole
  // load return false.
  transport_->Enqueue(Children("GetChildTermsInTermSet", Term("x", "X", "", true)));
  platform::http::ScriptedResponse refused;
  refused.status = 500;
  refused.reason = "Internal Server Error";
  transport_->Enqueue(refused);
  TermMap terms;
  std::u16string root;
  EXPECT_FALSE(ListQueries(*session_).LoadTaxonomyTerms(u"1033", u"store", u"set", terms, root));
  // The status of the refused request stays readable on the session after the walk has ended.
  EXPECT_EQ(session_->GetWebServices().httpStatus(), 500u);
}

}  // namespace
}  // namespace tarnwick

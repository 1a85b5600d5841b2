#include <gtest/gtest.h>

#include "tests/soap/soap_fixture.h"

namespace tarnwick {
namespace {

class TermReaderTest : public SoapEngineTest {};

TEST_F(TermReaderTest, TermSetAnswerCarriesATermStoreDocument) {
  std::list<TermInfo> terms;
  ASSERT_EQ(AnsweredWith("child_terms_in_term_set.xml").ReadChildTerms(terms, 0, false), 1);
  ASSERT_EQ(terms.size(), 3u);
  auto term = terms.begin();
  EXPECT_EQ(term->termId, u"1c7e0d44-2f21-4f6a-9b0c-8a1c9d2b3e4f");
  EXPECT_EQ(term->label, u"Europe|1");
  EXPECT_EQ(term->pathTail, u"Regions");  // a root term has no label path: the term set name
  EXPECT_TRUE(term->hasChildTerms);
  EXPECT_EQ(term->level, 1);
  ++term;
  EXPECT_EQ(term->label, u"Asia & Pacific|1");
  EXPECT_EQ(term->pathTail, u"Asia");
  EXPECT_FALSE(term->hasChildTerms);  // no a69
  ++term;
  EXPECT_EQ(term->label, u"");  // no LS/TL
  EXPECT_EQ(term->pathTail, u"");
  EXPECT_FALSE(term->hasChildTerms);
}

TEST_F(TermReaderTest, UnderTermReadsTheTermResponseOnly) {
  std::string underTerm = Fixture("child_terms_in_term_set.xml");
  for (std::size_t at = underTerm.find("InTermSet"); at != std::string::npos;
       at = underTerm.find("InTermSet")) {
    underTerm.replace(at, 9, "InTerm");
  }
  std::list<TermInfo> terms;
  ASSERT_EQ(Answered(underTerm).ReadChildTerms(terms, 2, true), 1);
  ASSERT_EQ(terms.size(), 3u);
  EXPECT_EQ(terms.front().level, 3);
  EXPECT_EQ(terms.front().label, u"Europe|3");

  terms.clear();
  EXPECT_EQ(Answered(underTerm).ReadChildTerms(terms, 2, false), 1);  // the other response: nothing
  EXPECT_TRUE(terms.empty());
}

TEST_F(TermReaderTest, EmptyOrBrokenInnerDocumentGivesNoTerms) {
  for (const char* inner : {"", "&lt;TermStore&gt;", "&lt;TermStore/&gt;", "plain"}) {
    std::list<TermInfo> terms;
    const std::string answer =
        std::string("<Envelope><Body><GetChildTermsInTermSetResponse><GetChildTermsInTermSetResult>") +
        inner + "</GetChildTermsInTermSetResult></GetChildTermsInTermSetResponse></Body></Envelope>";
    EXPECT_EQ(Answered(answer).ReadChildTerms(terms, 0, false), 1) << inner;
    EXPECT_TRUE(terms.empty()) << inner;
  }
  std::list<TermInfo> terms;
  EXPECT_EQ(Answered("<broken").ReadChildTerms(terms, 0, false), 0);
}

}  // namespace
}  // namespace tarnwick

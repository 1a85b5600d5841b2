/*
 * Checks how child terms are read from a taxonomy answer, whose result element carries a second
 * XML document as escaped text. ReadChildTerms takes the parsed answer, the parent's level and a
 * flag that selects which of the two responses to look for. It returns no value when the outer
 * answer did not parse, and an empty list when that parsed but held no terms.
 */
#include <gtest/gtest.h>

#include "plugin/net/soap_readers.h"
#include "tests/soap/soap_fixture.h"

namespace tarnwick {
namespace {

class TermReaderTest : public SoapEngineTest {};

TEST_F(TermReaderTest, TermSetAnswerCarriesATermStoreDocument) {
  // The parent level is 0, so these terms are at level 1. An answer without a value would make
  // value() throw and fail the test.
  const std::vector<TermInfo> terms =
      ReadChildTerms(ParsedFixture("child_terms_in_term_set.xml"), 0, false).value();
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
  // A term without a label still counts as one of the three, and its label stays fully empty
  // instead of becoming a bare |1.
  EXPECT_EQ(term->label, u"");  // no LS/TL
  EXPECT_EQ(term->pathTail, u"");
  EXPECT_FALSE(term->hasChildTerms);
}

TEST_F(TermReaderTest, UnderTermReadsTheTermResponseOnly) {
  std::string underTerm = Fixture("child_terms_in_term_set.xml");
  // Reuses the fixture by renaming its elements to the other response. Searching from the start
  // each time still ends, because the replacement InTerm no longer contains InTermSet.
  for (std::size_t at = underTerm.find("InTermSet"); at != std::string::npos;
       at = underTerm.find("InTermSet")) {
    underTerm.replace(at, 9, "InTerm");
  }
  const std::optional<std::vector<TermInfo>> terms = ReadChildTerms(Parsed(underTerm), 2, true);
  ASSERT_TRUE(terms);
  ASSERT_EQ(terms->size(), 3u);
  EXPECT_EQ(terms->front().level, 3);
  EXPECT_EQ(terms->front().label, u"Europe|3");

  const std::optional<std::vector<TermInfo>> other = ReadChildTerms(Parsed(underTerm), 2, false);
  ASSERT_TRUE(other);  // the other response: nothing
  EXPECT_TRUE(other->empty());
}

TEST_F(TermReaderTest, EmptyOrBrokenInnerDocumentGivesNoTerms) {
  // The markup is escaped so that the outer answer stays well formed and only the inner document
  // is empty, unclosed, without terms or not XML.
  for (const char* inner : {"", "&lt;TermStore&gt;", "&lt;TermStore/&gt;", "plain"}) {
    const std::string answer =
        std::string("<Envelope><Body><GetChildTermsInTermSetResponse><GetChildTermsInTermSetResult>") +
        inner + "</GetChildTermsInTermSetResult></GetChildTermsInTermSetResponse></Body></Envelope>";
    const std::optional<std::vector<TermInfo>> terms = ReadChildTerms(Parsed(answer), 0, false);
    ASSERT_TRUE(terms) << inner;
    EXPECT_TRUE(terms->empty()) << inner;
  }
  EXPECT_EQ(ReadChildTerms(Parsed("<broken"), 0, false), std::nullopt);
}

}  // namespace
}  // namespace tarnwick

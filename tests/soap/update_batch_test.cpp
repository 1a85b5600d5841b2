// Property edits to the UpdateListItems body, byte for byte: the edits in
// the order first made, each with its last value, then the item's names.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "plugin/docs/item_update.h"
#include "plugin/docs/soap_call.h"
#include "plugin/net/soap_envelope.h"
#include "tests/support/bound_host.h"

namespace tarnwick {
namespace {

// The expected text is spelled out here instead of being taken from the module, so a change of
// attribute order or spacing in the built envelope fails the comparison. `updates` goes in
// unescaped, so callers pass finished Field elements.
std::string UpdateEnvelope(const std::string& updates) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
         "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
         "<UpdateListItems xmlns=\"http://schemas.microsoft.com/sharepoint/soap/\">"
         "<listName>{L}</listName><updates><Batch OnError=\"Continue\"><Method Cmd=\"Update\" ID=\"1\">" +
         updates + "</Method></Batch></updates></UpdateListItems></soap:Body></soap:Envelope>";
}

// These are the values of `item` in the test below, in the order the batch ends with: FileRef, ID,
// ContentTypeId, ContentType. Changing one side means changing the other.
constexpr char kItemFields[] =
    "<Field Name=\"FileRef\">/sites/demo/Docs/a.pdf</Field><Field Name=\"ID\">7</Field>"
    "<Field Name=\"ContentTypeId\">0x0101</Field><Field Name=\"ContentType\">Document</Field>";

struct Edit {
  // The static name, already in its encoded form where it has one, as in Due_x0020_Date.
  const char16_t* column;
  const char16_t* value;  // as read
  const char16_t* after;
};

using UpdateBatchTest = BoundHostTest;

TEST_F(UpdateBatchTest, EditsBecomeTheBatchByteForByte) {
  struct Case {
    const char* name;
    std::vector<Edit> edits;  // recorded in this order
    std::string fields;       // the Field elements before the item's own
  };
  // In the row with a column edited twice, Status is recorded first, then Code, then Status again.
  // The second Status edit replaces the value but keeps the first place, so Status goes out as
  // Final ahead of Code. In the escaping row the carriage return becomes a character reference
  // while the line feed stays literal, because an XML parser would otherwise turn the pair into a
  // single line feed.
  const Case cases[] = {
      {"no edit sends only the item's names", {}, ""},
      {"edits in the order first made",
       {{u"Title", u"Plan A", u"Plan B"}, {u"Approved", u"0", u"1"}},
       "<Field Name=\"Title\">Plan B</Field><Field Name=\"Approved\">1</Field>"},
      {"a column edited twice goes once, with its last value",
       {{u"Status", u"Draft", u"Review"}, {u"Code", u"X-1", u"X-2"}, {u"Status", u"Draft", u"Final"}},
       "<Field Name=\"Status\">Final</Field><Field Name=\"Code\">X-2</Field>"},
      {"back to the value read is still sent",
       {{u"Title", u"A", u"B"}, {u"Title", u"A", u"A"}},
       "<Field Name=\"Title\">A</Field>"},
      {"an emptied value is an empty field",
       {{u"Department", u"1;#Finance", u""}},
       "<Field Name=\"Department\"></Field>"},
      {"server forms and encoded names go as they are",
       {{u"Audience", u"", u";#Red;#Blue;#"}, {u"Due_x0020_Date", u"", u"2024-06-01 14:30:00"}},
       "<Field Name=\"Audience\">;#Red;#Blue;#</Field>"
       "<Field Name=\"Due_x0020_Date\">2024-06-01 14:30:00</Field>"},
      {"text is escaped as XML needs",
       {{u"Notes", u"", u"R&D <draft>\r\nnext"}},
       "<Field Name=\"Notes\">R&amp;D &lt;draft&gt;&#13;\nnext</Field>"},
  };
  const UpdatedItem item{u"/sites/demo/Docs/a.pdf", u"7", u"0x0101", u"Document"};
  for (const Case& c : cases) {
    // A new draft for each case, so edits recorded for one row cannot show up in the next.
    PropertyChanges draft;
    for (const Edit& edit : c.edits) {
      CMetaData column;
      column.StaticName = edit.column;
      // The column carries the value as read, and the edited value is passed to Record on its own.
      // A second edit of a column therefore still gives the value first read.
      column.value = edit.value;
      draft.Record(column, edit.after);
    }
    // The order here is the order of the elements in the body: listName, then updates. The batch
    // goes through CamlParameter because its tags must arrive as markup, not as escaped text.
    const std::vector<SoapParameter> parameters = {{"listName", u"{L}"},
                                                   CamlParameter("updates", UpdateBatch(draft.list(), item))};
    const std::optional<std::string> built =
        BuildSoapEnvelope(kUpdateListItems, std::span<const SoapParameter>(parameters));
    // Stops the test before an empty optional is dereferenced; a mere mismatch below lets the
    // remaining cases run.
    ASSERT_TRUE(built.has_value()) << c.name;
    EXPECT_EQ(*built, UpdateEnvelope(c.fields + kItemFields)) << c.name;
  }
}

}  // namespace
}  // namespace tarnwick

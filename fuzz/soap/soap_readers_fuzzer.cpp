// libFuzzer target: any answer bytes through every SOAP reader, as the
// answer of a SOAP call that just succeeded.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/soap/fuzz_host.h"
#include "plugin/docs/metadata/column_readers.h"
#include "plugin/docs/metadata/metadata.h"
#include "plugin/net/soap_readers.h"

using namespace tarnwick;

namespace {

// The columns read from the answer become the fields of the row request, so the row reader runs
// against definitions the same input supplied. The request only points at them, so both stay local
// to one call.
void ReadColumnsAndRowInto(const XmlResponseHolder& answer, bool fromContentType) {
  MetadataColumns columns;
  ReadColumns(answer, &columns, fromContentType);
  ListItemRequest request;
  request.fields = &columns;
  ReadListItemInto(answer, request);
}

}  // namespace

// No result is compared with anything: an input fails only by a crash, a sanitizer report or an
// escaping exception.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Must precede ParseAnswer, as the XML functions are registered here; later calls find the host
  // already bound.
  fuzz::BindSubstituteHost();
  const XmlResponseHolder answer = ParseAnswer(std::string_view(reinterpret_cast<const char*>(data), size));

  ReadCheckOutResult(answer);
  ReadUndoCheckOutResult(answer);
  ReadCheckInResult(answer);
  ReadUrlSegments(answer);
  ReadWebUrl(answer);
  std::u16string contentType, contentTypeId, itemId, modified, checkoutUser;
  // With null fields this request collects only the five texts, the opposite of the one built in
  // ReadColumnsAndRowInto.
  ListItemRequest request{nullptr, &contentType, &contentTypeId, &itemId, &modified, &checkoutUser};
  ReadListItemInto(answer, request);
  ReadUpdateResult(answer);
  ReadVersions(answer);
  ReadVersionList(answer);
  ReadVersionList(answer, true);
  ReadContentTypeId(answer);
  ReadColumnsAndRowInto(answer, false);
  ReadColumnsAndRowInto(answer, true);
  ReadPrincipals(answer);
  ReadPeopleRows(answer);
  ReadLookupValues(answer, u"ows_Title");
  ReadNextPagePosition(answer);
  ReadFaultErrorCode(answer);
  ReadChildTerms(answer, 0, false);
  ReadChildTerms(answer, 1, true);
  ReadListAttribute(answer, u"{A}", u"Title");
  ReadListItemCount(answer, u"{A}");
  return 0;
}

// libFuzzer target: any answer bytes through every SOAP reader of the
// document engine, as if a SOAP call had just succeeded.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "fuzz/soap/fuzz_host.h"
#include "plugin/docs/metadata/metadata.h"
#include "plugin/net/doc_web_services.h"

using namespace tarnwick;

namespace {

void ReadFieldsAndFree(CDocWebServices& engine, bool fromContentType) {
  host::ArrayHandle columns = host::HostArray::Create();
  engine.ReadFields(columns, fromContentType);
  ListItemRequest request;
  request.fields = columns;
  engine.ReadListItem(request);
  for (std::int32_t i = 0; i < host::HostArray::GetCount(columns); ++i) {
    delete static_cast<CMetaData*>(host::HostArray::GetAt(columns, i));
  }
  host::HostArray::Destroy(columns);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::BindSubstituteHost();
  CDocWebServices engine;
  engine.bodyKind = kBodySoap;
  engine.responseBytes.assign(reinterpret_cast<const char*>(data), size);

  engine.ReadCheckOutResult();
  engine.ReadUndoCheckOutResult();
  engine.ReadCheckInResult();
  std::u16string a, b;
  engine.ReadUrlSegments(a, b);
  engine.ReadWebUrl(a);
  std::u16string contentType, contentTypeId, itemId, modified, checkoutUser;
  ListItemRequest request{nullptr, &contentType, &contentTypeId, &itemId, &modified, &checkoutUser};
  engine.ReadListItem(request);
  engine.ReadUpdateResult();
  engine.ReadVersions(a, b);
  engine.ReadContentTypeId(a);
  ReadFieldsAndFree(engine, false);
  ReadFieldsAndFree(engine, true);
  std::vector<PrincipalInfo> people;
  engine.ReadPrincipals(&people);
  engine.ReadPeopleRows(&people);
  std::vector<std::u16string> values;
  engine.ReadLookupValues(u"ows_Title", values);
  std::list<TermInfo> terms;
  engine.ReadChildTerms(terms, 0, false);
  engine.ReadChildTerms(terms, 1, true);
  engine.ReadListAttribute(u"{A}", u"Title");
  engine.ReadListItemCount(u"{A}");
  return 0;
}

// The column model made from answers: the columns a list (or a content
// type) defines, and the values of one list item.
#pragma once

#include <string>

#include "plugin/docs/metadata/metadata.h"
#include "plugin/net/doc_web_services.h"
#include "plugin/net/soap_readers.h"

namespace tarnwick {

// What ReadListItemInto fills: the values of the columns in `fields` (may
// be null) and each requested text (null = not requested).
struct ListItemRequest {
  const MetadataColumns* fields = nullptr;
  std::u16string* contentType = nullptr;
  std::u16string* contentTypeId = nullptr;
  std::u16string* itemId = nullptr;
  std::u16string* lastModified = nullptr;
  std::u16string* checkoutUser = nullptr;
};

// The editable Field definitions of a GetList answer (a GetListContentType
// answer with `fromContentType`) as new columns added to `columns`. A
// hidden Note column links the managed-metadata column it serves (one found
// earlier in `columns`) to itself. 1 when the answer lists Fields and every
// column could be read and kept; with null columns, 1 when it lists Fields.
int ReadColumns(const XmlResponseHolder& answer, MetadataColumns* columns, bool fromContentType);

// The first row of a GetListItems answer into `request`. 1 also when no row
// is listed (nothing is written then); 0 when the answer has no root or a
// value could not be read.
int ReadListItemInto(const XmlResponseHolder& answer, ListItemRequest& request);

// GetListContentType of `contentTypeId` of `listName` (Lists.asmx of the web
// at `webPath`, the server root when empty), its columns added to
// `columns`. 0 without columns (nothing is sent) or when the request or the
// reading failed.
int RequestContentTypeFields(CDocWebServices& engine, MetadataColumns* columns,
                             const std::u16string& contentTypeId, const std::u16string& listName,
                             const std::u16string& webPath = {});

}  // namespace tarnwick

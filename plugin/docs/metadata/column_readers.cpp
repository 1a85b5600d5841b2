#include "plugin/docs/metadata/column_readers.h"

#include <array>
#include <string_view>
#include <vector>

#include "plugin/docs/metadata/metadata.h"
#include "plugin/util/utf8_units.h"
#include "sdk/host_text.h"

namespace tarnwick {
namespace {

// A managed-metadata column keeps its value in a hidden Note column whose
// display name is the column's followed by "_0"; the term column found
// earlier in `columns` reads and writes through that note column from now
// on. The name must match exactly and the column be a term column:
// "Region 10_0" belongs to "Region 10", never to a Text column "Region 1".
void LinkNoteCompanion(const FieldDefinition& note, MetadataColumns& columns) {
  constexpr std::u16string_view kSuffix = u"_0";
  if (!note.displayName.ends_with(kSuffix)) return;
  const std::u16string name = note.displayName.substr(0, note.displayName.size() - kSuffix.size());
  for (const std::unique_ptr<CMetaData>& held : columns) {
    auto* column = dynamic_cast<CMetaDataTaxonomy*>(held.get());
    if (column == nullptr || column->DisplayName != name) continue;
    column->StaticName = note.staticName;
    return;
  }
}

// SharePoint's lookup form (id ";#" value) reduced to the value.
void DropThroughFirstHash(std::u16string& text) {
  const std::size_t hash = text.find(u'#');
  if (hash != std::u16string::npos) text.erase(0, hash + 1);
}

}  // namespace

int ReadColumns(const XmlResponseHolder& answer, MetadataColumns* columns, bool fromContentType) {
  const FieldDefinitions definitions = ReadFieldDefinitions(answer, fromContentType);
  if (!definitions.found) return 0;
  if (columns == nullptr) return 1;
  host::HostWideText scratch;
  for (const FieldDefinition& field : definitions.fields) {
    if (!field.editable) {
      if (field.type == u"Note") LinkNoteCompanion(field, *columns);
      continue;
    }
    std::unique_ptr<CMetaData> column = CreateMetaData(KindOfType(field.type));
    if (column == nullptr) continue;
    column->ParseField(field.element, scratch);
    columns->push_back(std::move(column));
  }
  return definitions.whole && !scratch.unreadable() ? 1 : 0;
}

int ReadListItemInto(const XmlResponseHolder& answer, ListItemRequest& request) {
  std::vector<CMetaData*> columns;
  std::vector<std::string> attributes;
  if (request.fields != nullptr) {
    for (const std::unique_ptr<CMetaData>& field : *request.fields) {
      if (field == nullptr) continue;
      columns.push_back(field.get());
      attributes.push_back("ows_" + Utf8FromUtf16(field->StaticName));
    }
  }
  const std::array<std::u16string*, 5> texts{request.contentType, request.contentTypeId, request.itemId,
                                             request.lastModified, request.checkoutUser};
  constexpr std::array<const char*, 5> kTextAttributes{"ows_ContentType", "ows_ContentTypeId", "ows_ID",
                                                       "ows_Last_x0020_Modified", "ows_CheckoutUser"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (texts[i] != nullptr) attributes.emplace_back(kTextAttributes[i]);
  }
  ListItemRow row = ReadListItem(answer, attributes);
  if (!row.read) return 0;
  if (!row.found) return 1;
  std::size_t next = 0;
  for (CMetaData* column : columns) column->value = std::move(row.values[next++]);
  for (std::u16string* text : texts) {
    if (text != nullptr) *text = std::move(row.values[next++]);
  }
  if (request.lastModified != nullptr) DropThroughFirstHash(*request.lastModified);
  if (request.checkoutUser != nullptr) DropThroughFirstHash(*request.checkoutUser);
  // Values read as empty that were not: the session would show and keep them.
  return row.incomplete ? 0 : 1;
}

int RequestContentTypeFields(CDocWebServices& engine, MetadataColumns* columns,
                             const std::u16string& contentTypeId, const std::u16string& listName,
                             const std::u16string& webPath) {
  if (columns == nullptr) return 0;
  if (!engine.PostContentTypeCall(contentTypeId, listName, webPath)) return 0;
  return engine.ReadSoapAnswer(ReadColumns, columns, true);
}

}  // namespace tarnwick

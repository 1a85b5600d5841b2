// ReadFields: the list's (or a content type's) Field definitions into
// column objects.
#include "plugin/docs/metadata/metadata.h"
#include "plugin/net/doc_web_services.h"
#include "plugin/net/soap_operations.h"
#include "plugin/net/xml_walk.h"

namespace tarnwick {
namespace {

struct FieldFlags {
  std::u16string hidden, fromBaseType, readOnly, joinType, type;

  bool Editable() const {
    return hidden != u"TRUE" && readOnly != u"TRUE" && joinType != u"INNER" && type != u"Attachments" &&
           fromBaseType != u"TRUE";
  }
};

FieldFlags ReadFlags(XmlTextReader& reader, host::XmlElement field) {
  FieldFlags flags;
  reader.Attribute(field, "Hidden", flags.hidden);
  reader.Attribute(field, "FromBaseType", flags.fromBaseType);
  reader.Attribute(field, "ReadOnly", flags.readOnly);
  reader.Attribute(field, "JoinType", flags.joinType);
  reader.Attribute(field, "Type", flags.type);
  return flags;
}

// A managed-metadata column keeps its value in a hidden Note column whose
// display name is the column's followed by "_0"; the column found earlier
// in `fieldArray` reads and writes through that note column from now on.
void LinkNoteCompanion(XmlTextReader& reader, host::XmlElement note, host::ArrayHandle fieldArray) {
  std::u16string name = reader.Attribute(note, "DisplayName");
  while (!name.empty() && (name.back() == u'_' || name.back() == u'0')) name.pop_back();
  const std::int32_t count = host::HostArray::GetCount(fieldArray);
  for (std::int32_t i = 0; i < count; ++i) {
    auto* column = static_cast<CMetaData*>(host::HostArray::GetAt(fieldArray, i));
    if (column == nullptr || column->DisplayName != name) continue;
    reader.Attribute(note, "StaticName", column->StaticName);
    return;
  }
}

}  // namespace

int CDocWebServices::ReadFields(host::ArrayHandle fieldArray, bool fromContentType) {
  XmlResponseHolder answer;
  if (!ParseResponse(answer)) return 0;
  host::XmlElement owner =
      fromContentType ? FindPath(answer.root(), {"Body", "GetListContentTypeResponse",
                                                 "GetListContentTypeResult", "ContentType"})
                      : FindPath(answer.root(), {"Body", "GetListResponse", "GetListResult", "List"});
  host::XmlElement fields = FindPath(owner, {"Fields"});
  if (fields == nullptr) return 0;
  if (fieldArray == nullptr) return 1;

  host::HostWideText scratch;
  XmlTextReader reader(scratch);
  const std::int32_t count = host::HostXml::CountChildren(fields, nullptr, "Field");
  for (std::int32_t i = 0; i < count; ++i) {
    host::XmlElement field = host::HostXml::GetChildAt(fields, nullptr, "Field", i);
    // A counted child the host cannot hand back: the columns are incomplete.
    if (field == nullptr) return 0;
    const FieldFlags flags = ReadFlags(reader, field);
    if (!flags.Editable()) {
      if (flags.type == u"Note") LinkNoteCompanion(reader, field, fieldArray);
      continue;
    }
    CMetaData* column = CreateMetaData(KindOfType(flags.type));
    if (column == nullptr) continue;
    // The array owns the column from here on (the session releases it);
    // one the array refused would be lost and missing from the dialog.
    if (host::HostArray::Add(fieldArray, column) < 0) {
      delete column;
      return 0;
    }
    column->ParseField(field, scratch);
  }
  return scratch.unreadable() ? 0 : 1;
}

}  // namespace tarnwick

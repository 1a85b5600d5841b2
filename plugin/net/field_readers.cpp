// ReadFieldDefinitions: the list's (or a content type's) Field definitions,
// as the column model is made from them.
#include "plugin/net/soap_readers.h"
#include "plugin/net/xml_walk.h"

namespace tarnwick {
namespace {

// Keeps the attributes as raw text, because type is needed again after the editable test.
struct FieldFlags {
  std::u16string hidden, fromBaseType, readOnly, joinType, type;

  // One matching condition is enough to rule a field out. The comparisons are exact, so only
  // upper-case "TRUE" counts as set, and an empty attribute rules nothing out.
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

}  // namespace

// found tells that a Fields element exists; whole is assigned only after the loop has passed every
// counted field, so an early return leaves the fields read so far without that confirmation.
FieldDefinitions ReadFieldDefinitions(const XmlResponseHolder& answer, bool fromContentType) {
  FieldDefinitions definitions;
  host::XmlElement owner =
      fromContentType ? FindPath(answer.root(), {"Body", "GetListContentTypeResponse",
                                                 "GetListContentTypeResult", "ContentType"})
                      : FindPath(answer.root(), {"Body", "GetListResponse", "GetListResult", "List"});
  host::XmlElement fields = FindPath(owner, {"Fields"});
  if (fields == nullptr) return definitions;
  definitions.found = true;

  XmlTextReader reader;
  const std::int32_t count = host::HostXml::CountChildren(fields, nullptr, "Field");
  // A negative count cast to size_t would become a huge number and make reserve throw.
  definitions.fields.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  for (std::int32_t i = 0; i < count; ++i) {
    host::XmlElement field = host::HostXml::GetChildAt(fields, nullptr, "Field", i);
    // A counted child the host cannot hand back: the columns are incomplete.
    if (field == nullptr) return definitions;
    FieldFlags flags = ReadFlags(reader, field);
    FieldDefinition definition;
    definition.element = field;
    definition.editable = flags.Editable();
    // Names are read only for Note fields that are not editable; in other definitions both stay
    // unfilled.
    if (!definition.editable && flags.type == u"Note") {
      reader.Attribute(field, "DisplayName", definition.displayName);
      reader.Attribute(field, "StaticName", definition.staticName);
    }
    // Moved last, since the Note test above still needs the text.
    definition.type = std::move(flags.type);
    definitions.fields.push_back(std::move(definition));
  }
  definitions.whole = !reader.failed();
  return definitions;
}

}  // namespace tarnwick

// ParseField of every class: a column read from its Field element.
#include "plugin/docs/metadata/metadata.h"
#include "plugin/net/xml_walk.h"

namespace tarnwick {
namespace {

using host::HostXml::FindChild;

}  // namespace

// Reads what the column types have in common. Each override calls this first and then adds its own
// attributes, with a reader over the same scratch text.
void CMetaData::ParseField(host::XmlElement field, host::HostWideText& scratch) {
  XmlTextReader reader(scratch);
  reader.Attribute(field, "Type", Type);
  reader.Attribute(field, "DisplayName", DisplayName);
  reader.Attribute(field, "Required", Required);
  reader.Attribute(field, "StaticName", StaticName);
  if (host::XmlElement defaultValue = FindChild(field, nullptr, "Default"))
    reader.Text(defaultValue, Default);
}

void CMetaDataText::ParseField(host::XmlElement field, host::HostWideText& scratch) {
  CMetaData::ParseField(field, scratch);
  host::HostXml::GetAttributeInt(field, "MaxLength", &MaxLength);
}

void CMetaDataMulText::ParseField(host::XmlElement field, host::HostWideText& scratch) {
  CMetaData::ParseField(field, scratch);
  XmlTextReader reader(scratch);
  // Only the exact text "FALSE" clears the mark; with other values the member keeps what it had.
  if (reader.AttributeEquals(field, "UnlimitedLengthInDocumentLibrary", u"FALSE")) unlimitedLength = 0;
}

void CMetaDataNumCur::ParseField(host::XmlElement field, host::HostWideText& scratch) {
  CMetaData::ParseField(field, scratch);
  XmlTextReader reader(scratch);
  // Bounds are read as doubles: a 32-bit float loses digits of large bounds.
  if (host::HostXml::HasAttribute(field, "Min")) {
    hasMinimum = 1;
    host::HostXml::GetAttributeFloat(field, "Min", &minimum);
  }
  if (host::HostXml::HasAttribute(field, "Max")) {
    hasMaximum = 1;
    host::HostXml::GetAttributeFloat(field, "Max", &maximum);
  }
  if (host::HostXml::HasAttribute(field, "LCID")) host::HostXml::GetAttributeInt(field, "LCID", &LCID);
  if (host::HostXml::HasAttribute(field, "Decimals")) {
    host::HostXml::GetAttributeInt(field, "Decimals", &decimals);
  } else {
    // Makes RangeText drop trailing zeros, since the column asks for no fixed number of decimals.
    decimalsAbsent = 1;
  }
  // The bounds stay as read, as fractions: a Max of 0.5 is shown and compared as 50.
  if (reader.AttributeEquals(field, "Percentage", u"TRUE")) percentage = 1;
}

void CMetaDataDateTime::ParseField(host::XmlElement field, host::HostWideText& scratch) {
  CMetaData::ParseField(field, scratch);
  XmlTextReader reader(scratch);
  reader.Attribute(field, "Format", Format);
}

void CMetaDataChoice::ParseField(host::XmlElement field, host::HostWideText& scratch) {
  CMetaData::ParseField(field, scratch);
  host::XmlElement list = FindChild(field, nullptr, "CHOICES");
  // A column without a CHOICES element is accepted with no choices added, and the scratch text is
  // not marked unreadable.
  if (list == nullptr) return;
  XmlTextReader reader(scratch);
  const std::int32_t count = host::HostXml::CountChildren(list, nullptr, "CHOICE");
  for (std::int32_t i = 0; i < count; ++i) {
    host::XmlElement choice = host::HostXml::GetChildAt(list, nullptr, "CHOICE", i);
    // A counted choice the host cannot hand back: the column is incomplete.
    if (choice == nullptr) {
      // The choices read so far stay in the vector; the mark is what tells the caller that the
      // list is cut short.
      scratch.MarkUnreadable();
      return;
    }
    choices.push_back(reader.Text(choice));
  }
}

void CMetaDataLookup::ParseField(host::XmlElement field, host::HostWideText& scratch) {
  CMetaData::ParseField(field, scratch);
  XmlTextReader reader(scratch);
  reader.Attribute(field, "ShowField", ShowField);
  // When List is empty, LoadChoices counts the items of the session's own list instead.
  reader.Attribute(field, "List", List);
}

void CMetaDataPersonGroup::ParseField(host::XmlElement field, host::HostWideText& scratch) {
  CMetaData::ParseField(field, scratch);
  XmlTextReader reader(scratch);
  reader.Attribute(field, "List", List);
  reader.Attribute(field, "ShowField", ShowField);
  allowGroups = reader.AttributeEquals(field, "UserSelectionMode", u"PeopleAndGroups") ? 1 : 0;
  // With a scope of 0, LoadChoices succeeds without a request; another value is passed on as the
  // group to query.
  host::HostXml::GetAttributeInt(field, "UserSelectionScope", &UserSelectionScope);
}

// Builds termSource in the form SplitTermSource takes apart: the show field, then each id behind
// its name. "Term1033" with SspId "a" and TermSetId "b" gives "Term1033SspIdaTermSetIdb".
void CMetaDataTaxonomy::ParseField(host::XmlElement field, host::HostWideText& scratch) {
  CMetaData::ParseField(field, scratch);
  XmlTextReader reader(scratch);
  reader.Attribute(field, "ShowField", termSource);
  host::XmlElement properties = FindPath(field, {"Customization", "ArrayOfProperty"});
  // termSource is then the show field alone. If that is just "Term1033", SplitTermSource answers
  // false and LoadChoices reports that the term set is not named.
  if (properties == nullptr) return;
  const std::int32_t count = host::HostXml::CountChildren(properties, nullptr, "Property");
  std::u16string name;
  for (std::int32_t i = 0; i < count; ++i) {
    host::XmlElement property = host::HostXml::GetChildAt(properties, nullptr, "Property", i);
    host::XmlElement nameElement = FindChild(property, nullptr, "Name");
    if (nameElement == nullptr) continue;
    reader.Text(nameElement, name);
    // Other properties are left out, as their text would end up inside one of the ids.
    if (name != u"SspId" && name != u"TermSetId") continue;
    // Names are appended in document order, and SplitTermSource needs SspId first. A property
    // without a Value still adds its name, so its id is read as empty.
    termSource.append(name);
    if (host::XmlElement valueElement = FindChild(property, nullptr, "Value"))
      termSource.append(reader.Text(valueElement));
  }
}

}  // namespace tarnwick

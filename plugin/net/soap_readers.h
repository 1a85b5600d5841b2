// Readers of the document web-service answers: free functions over a
// parsed answer (an answer without a root reads as nothing), walking it by
// local names. None sends, shows or keeps anything.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "plugin/net/soap_operations.h"
#include "plugin/net/web_service_records.h"

namespace tarnwick {

// The answer of a call that says "true" when it did what was asked.
struct CallResult {
  bool succeeded = false;
  // Not the answer to the call: the result element is missing.
  bool unreadable = false;
};

CallResult ReadCheckOutResult(const XmlResponseHolder& answer);
CallResult ReadUndoCheckOutResult(const XmlResponseHolder& answer);
CallResult ReadCheckInResult(const XmlResponseHolder& answer);
// An answer without an error code counts as success.
bool ReadUpdateResult(const XmlResponseHolder& answer);

// The list and item of a GetURLSegments answer. The identifiers are given
// (when present) even when the result is not "true".
struct UrlSegments {
  bool succeeded = false;
  std::optional<std::u16string> listId;
  std::optional<std::u16string> itemId;
};
UrlSegments ReadUrlSegments(const XmlResponseHolder& answer);

// The result text of WebUrlFromPageUrl; nothing without the element.
std::optional<std::u16string> ReadWebUrl(const XmlResponseHolder& answer);

// The current version (marked "@") of a GetVersions answer.
struct CurrentVersion {
  // Versioning is on and a marked version of the form "major.minor" is listed.
  bool found = false;
  std::u16string major, minor;
};
// Nothing when the answer has no versioning element.
std::optional<CurrentVersion> ReadVersions(const XmlResponseHolder& answer);

// Every version of a GetVersions (or RestoreVersion, `restored`) answer,
// newest first as listed; `keepsVersions` from its versioning element.
struct VersionList {
  // Not of that form (no versioning element): nothing else is set.
  bool unreadable = true;
  std::vector<VersionEntry> versions;
  bool keepsVersions = false;
};
VersionList ReadVersionList(const XmlResponseHolder& answer, bool restored = false);

// The ID of the first content type of a GetListContentTypes answer.
std::optional<std::u16string> ReadContentTypeId(const XmlResponseHolder& answer);

// The first row of a GetListItems answer: the values of the attributes
// asked for, in the order asked, each empty when absent.
struct ListItemRow {
  // False when the answer is not of that form (nothing read).
  bool read = false;
  // A row was listed; without one nothing below is set.
  bool found = false;
  // A value could not be read from the host (it reads as empty).
  bool incomplete = false;
  std::vector<std::u16string> values;
};
ListItemRow ReadListItem(const XmlResponseHolder& answer, const std::vector<std::string>& attributes);

// One Field element of a GetList or GetListContentType answer, as the
// column model is made from it.
struct FieldDefinition {
  // The element, valid while the answer is held: the model reads its
  // column details from it.
  host::XmlElement element = nullptr;
  std::u16string type;
  // Shown for editing; the others are left out, except a hidden Note
  // column that carries a managed-metadata column's value.
  bool editable = false;
  // Of a Note column that is not editable: the display name (the column
  // it serves, followed by "_0") and its static name.
  std::u16string displayName;
  std::u16string staticName;
};
struct FieldDefinitions {
  // The answer lists Fields.
  bool found = false;
  // Every field and text could be read; otherwise `fields` ends where the
  // host failed.
  bool whole = false;
  std::vector<FieldDefinition> fields;
};
FieldDefinitions ReadFieldDefinitions(const XmlResponseHolder& answer, bool fromContentType);

// SearchPrincipals results; nothing when the answer is not of that form.
std::optional<std::vector<PrincipalInfo>> ReadPrincipals(const XmlResponseHolder& answer);
// Person rows of a GetListItems answer, at most 101; nothing without the
// data element.
std::optional<std::vector<PrincipalInfo>> ReadPeopleRows(const XmlResponseHolder& answer);
// "ID;#value" of each row that has attribute `attribute`; nothing when a
// row or a text could not be read.
std::optional<std::vector<std::u16string>> ReadLookupValues(const XmlResponseHolder& answer,
                                                            const std::u16string& attribute);
// The ListItemCollectionPositionNext of a GetListItems answer: where the
// next page starts; empty on the last page.
std::u16string ReadNextPagePosition(const XmlResponseHolder& answer);
// The errorcode of a SOAP fault; empty when there is none.
std::u16string ReadFaultErrorCode(const XmlResponseHolder& answer);

// The child terms of a GetChildTermsInTermSet (GetChildTermsInTerm,
// `underTerm`) answer, each at `parentLevel` + 1; nothing when the answer
// has no root.
std::optional<std::vector<TermInfo>> ReadChildTerms(const XmlResponseHolder& answer, std::int32_t parentLevel,
                                                    bool underTerm);

// Attribute `attributeName` of the list `listId` of a GetListCollection
// answer; empty when either is missing.
std::u16string ReadListAttribute(const XmlResponseHolder& answer, const std::u16string& listId,
                                 const std::u16string& attributeName);
// The ItemCount of that list; 0 when missing or not a number.
std::int32_t ReadListItemCount(const XmlResponseHolder& answer, const std::u16string& listId);

}  // namespace tarnwick

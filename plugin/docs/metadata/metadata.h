// The CMetaData family: one object per editable library column, holding
// the item's value in the server's text form and a modified mark.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plugin/net/web_service_records.h"
#include "sdk/host_api.h"
#include "sdk/host_text.h"

namespace tarnwick {

// Kind numbers of the family; any other number makes a plain CMetaData.
enum MetaDataKind : std::int32_t {
  kKindPlain = 1,
  kKindTaxonomy = 2,
  kKindLookup = 3,
  kKindChoice = 4,
  kKindNumCur = 5,
  kKindText = 6,
  kKindDateTime = 7,
  kKindMulText = 8,
  kKindPersonGroup = 9,
};

class CMetaData {
 public:
  CMetaData() = default;
  virtual ~CMetaData() = default;
  CMetaData(const CMetaData&) = delete;
  CMetaData& operator=(const CMetaData&) = delete;

  // Reads the column from its `Field` element. `scratch` is a host text the
  // caller lends for attribute reads (its content is overwritten). Absent
  // attributes read as empty text; numbers that are absent keep their
  // defaults.
  virtual void ParseField(host::XmlElement field, host::HostWideText& scratch);

  bool IsRequired() const { return Required == u"TRUE"; }

  std::u16string Type;
  std::u16string DisplayName;
  std::u16string StaticName;
  std::u16string Required;
  std::u16string value;
  std::u16string Default;
  std::int32_t modified = 0;
};

class CMetaDataText : public CMetaData {
 public:
  void ParseField(host::XmlElement field, host::HostWideText& scratch) override;
  std::int32_t MaxLength = 0;
};

class CMetaDataMulText : public CMetaData {
 public:
  void ParseField(host::XmlElement field, host::HostWideText& scratch) override;
  std::int32_t unlimitedLength = 1;
};

class CMetaDataNumCur : public CMetaData {
 public:
  void ParseField(host::XmlElement field, host::HostWideText& scratch) override;
  double minimum = 1.0;
  double maximum = 0.0;
  std::int32_t decimals = 6;
  std::int32_t decimalsAbsent = 0;
  std::int32_t percentage = 0;
  std::int32_t hasMinimum = 0;
  std::int32_t hasMaximum = 0;
  std::int32_t LCID = 0;
};

class CMetaDataDateTime : public CMetaData {
 public:
  ~CMetaDataDateTime() override = default;
  void ParseField(host::XmlElement field, host::HostWideText& scratch) override;
  std::u16string Format;
};

class CMetaDataChoice : public CMetaData {
 public:
  ~CMetaDataChoice() override = default;
  void ParseField(host::XmlElement field, host::HostWideText& scratch) override;
  // The offered choices in schema order; the default is not among them.
  std::vector<std::u16string> choices;
};

class CMetaDataLookup : public CMetaData {
 public:
  ~CMetaDataLookup() override = default;
  void ParseField(host::XmlElement field, host::HostWideText& scratch) override;
  std::vector<std::u16string> lookupValues;  // "id;#text" of each item of the looked-up list
  bool loaded = false;
  std::u16string ShowField;
  // The looked-up list (its `List` attribute); the values come from there,
  // or from the document's own list when the schema names none.
  std::u16string List;
};

class CMetaDataPersonGroup : public CMetaData {
 public:
  ~CMetaDataPersonGroup() override = default;
  void ParseField(host::XmlElement field, host::HostWideText& scratch) override;
  std::int32_t allowGroups = 0;
  std::u16string List;
  std::u16string ShowField;
  std::int32_t UserSelectionScope = 0;  // SharePoint group id; 0 for no limit
  // The group's members after LoadColumnChoices, then the result of the editor's
  // last search; kept for the next time the editor opens.
  std::vector<PrincipalInfo> members;
};

// Loaded terms: key TermKey(name, level) -> (term key text, term id);
// several pairs may share one key.
using TermMap = std::multimap<std::u16string, std::pair<std::u16string, std::u16string>>;

class CMetaDataTaxonomy : public CMetaData {
 public:
  ~CMetaDataTaxonomy() override = default;
  void ParseField(host::XmlElement field, host::HostWideText& scratch) override;
  std::u16string termSource;  // ShowField, then "SspId" id, "TermSetId" id
  std::u16string rootText;
  TermMap terms;
  bool pathMode = false;
};

// The kind number of a SharePoint `Type` text (exact comparison); 1 when it
// names none of the family's types.
std::int32_t KindOfType(const std::u16string& type);
// A new object of `kind` (a plain CMetaData for 1 and unknown kinds); null
// when memory runs out.
std::unique_ptr<CMetaData> CreateMetaData(std::int32_t kind);

// A library's columns in schema order, each owned here.
using MetadataColumns = std::vector<std::unique_ptr<CMetaData>>;

// The 17 type names the dialogs compare against, in this fixed order.
inline constexpr int kMetaDataTypeCount = 17;
extern const char16_t* const kMetaDataTypeNames[kMetaDataTypeCount];

}  // namespace tarnwick

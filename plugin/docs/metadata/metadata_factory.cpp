// The family's factory and its type names.
#include <array>
#include <new>
#include <string_view>

#include "plugin/docs/metadata/metadata.h"

namespace tarnwick {
namespace {

// Pairs the text of a Type attribute with the kind CreateMetaData takes; single and multi-value
// types share one kind.
struct TypeKind {
  std::u16string_view type;
  std::int32_t kind;
};

// Compared in this order, exactly and case-sensitively.
constexpr std::array<TypeKind, 14> kTypeKinds{{
    {u"TaxonomyFieldType", kKindTaxonomy},
    {u"TaxonomyFieldTypeMulti", kKindTaxonomy},
    {u"Lookup", kKindLookup},
    {u"LookupMulti", kKindLookup},
    {u"Choice", kKindChoice},
    {u"MultiChoice", kKindChoice},
    {u"OutcomeChoice", kKindChoice},
    {u"Number", kKindNumCur},
    {u"Currency", kKindNumCur},
    {u"Text", kKindText},
    {u"Note", kKindMulText},
    {u"DateTime", kKindDateTime},
    {u"User", kKindPersonGroup},
    {u"UserMulti", kKindPersonGroup},
}};

}  // namespace

// The names need not have a kind of their own: "Boolean", "DateOnly" and "URL" are listed here but
// are plain to KindOfType. More names than kMetaDataTypeCount do not compile, while fewer would
// leave null pointers at the end.
const char16_t* const kMetaDataTypeNames[kMetaDataTypeCount] = {
    u"Number",      u"Boolean",       u"DateOnly",
    u"DateTime",    u"Note",          u"URL",
    u"Text",        u"Currency",      u"Choice",
    u"MultiChoice", u"OutcomeChoice", u"TaxonomyFieldType",
    u"User",        u"Lookup",        u"TaxonomyFieldTypeMulti",
    u"UserMulti",   u"LookupMulti",
};

std::int32_t KindOfType(const std::u16string& type) {
  for (const TypeKind& entry : kTypeKinds) {
    if (entry.type == type) return entry.kind;
  }
  // A type without an entry is not an error; the column is then handled by the base class.
  return kKindPlain;
}

// The caller owns the object. The nothrow form gives null when its memory cannot be had, so the
// result must be tested before use.
CMetaData* CreateMetaData(std::int32_t kind) {
  switch (kind) {
    case kKindTaxonomy:
      return new (std::nothrow) CMetaDataTaxonomy;
    case kKindLookup:
      return new (std::nothrow) CMetaDataLookup;
    case kKindChoice:
      return new (std::nothrow) CMetaDataChoice;
    case kKindNumCur:
      return new (std::nothrow) CMetaDataNumCur;
    case kKindText:
      return new (std::nothrow) CMetaDataText;
    case kKindDateTime:
      return new (std::nothrow) CMetaDataDateTime;
    case kKindMulText:
      return new (std::nothrow) CMetaDataMulText;
    case kKindPersonGroup:
      return new (std::nothrow) CMetaDataPersonGroup;
    // Covers kKindPlain and also a kind without a case, so an unknown number still gives a usable
    // column.
    default:
      return new (std::nothrow) CMetaData;
  }
}

}  // namespace tarnwick

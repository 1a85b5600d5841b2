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

// Out of memory is a null column, as the readers expect, not an exception.
template <typename Column>
std::unique_ptr<CMetaData> Make() {
  return std::unique_ptr<CMetaData>(new (std::nothrow) Column);
}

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

std::unique_ptr<CMetaData> CreateMetaData(std::int32_t kind) {
  switch (kind) {
    case kKindTaxonomy:
      return Make<CMetaDataTaxonomy>();
    case kKindLookup:
      return Make<CMetaDataLookup>();
    case kKindChoice:
      return Make<CMetaDataChoice>();
    case kKindNumCur:
      return Make<CMetaDataNumCur>();
    case kKindText:
      return Make<CMetaDataText>();
    case kKindDateTime:
      return Make<CMetaDataDateTime>();
    case kKindMulText:
      return Make<CMetaDataMulText>();
    case kKindPersonGroup:
      return Make<CMetaDataPersonGroup>();
    default:
      return Make<CMetaData>();
  }
}

}  // namespace tarnwick

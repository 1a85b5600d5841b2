/*
 * Turns property changes and an item's identity into the CAML batch that
 * ListQueries::UpdateItemMetadata sends.
 */
#include "plugin/docs/item_update.h"

#include <utility>
#include <vector>

namespace tarnwick {

CamlNode UpdateBatch(std::span<const PropertyChange> changes, const UpdatedItem& item) {
  std::vector<CamlNode> fields;
  // The four extra places are for the item's own fields below: three changes, for instance, make
  // seven Field nodes.
  fields.reserve(changes.size() + 4);
  for (const PropertyChange& change : changes)
    fields.push_back(CamlText("Field", {{"Name", change.column}}, change.after));
  fields.push_back(CamlText("Field", {{"Name", u"FileRef"}}, item.fileRef));
  fields.push_back(CamlText("Field", {{"Name", u"ID"}}, item.id));
  fields.push_back(CamlText("Field", {{"Name", u"ContentTypeId"}}, item.contentTypeId));
  fields.push_back(CamlText("Field", {{"Name", u"ContentType"}}, item.contentType));
  return Caml("Batch", {{"OnError", u"Continue"}},
              {Caml("Method", {{"Cmd", u"Update"}, {"ID", u"1"}}, std::move(fields))});
}

}  // namespace tarnwick

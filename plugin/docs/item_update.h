// The UpdateListItems batch of an item's property edits, as a plain CAML
// value: nothing here talks to the server.
#pragma once

#include <span>
#include <string>

#include "plugin/docs/caml.h"
#include "plugin/docs/metadata/property_changes.h"

namespace tarnwick {

// What names the item the batch updates.
struct UpdatedItem {
  std::u16string fileRef;  // the file's address
  std::u16string id;
  std::u16string contentTypeId;
  std::u16string contentType;
};

// Batch OnError=Continue holding one Method Cmd=Update ID=1: a Field per
// change (Name = its column, text = its new value), in order, then FileRef,
// ID, ContentTypeId and ContentType of `item`. The value as read plays no
// part: the server takes the new values as they are.
CamlNode UpdateBatch(std::span<const PropertyChange> changes, const UpdatedItem& item);

}  // namespace tarnwick

#pragma once

#include <CoreDataModel/ManagedComposedElement.hpp>

#include <Model/LayerToolDocuments.hpp>

#include <platform/objectstore/Context.hpp>

#include <memory>
#include <optional>

// The crop and mask tool settings of a layer: a tool-document record with optional crop and mask parts.
// Errors are core_data_model::ManagedModelException; nothing here saves. Parts a write unlinks are left for
// the orphan clean-up.
namespace persistent_store {

[[nodiscard]] model::ToolDocument readToolDocument(const core_data_model::ManagedToolDocument& record);
// A stored tool position outside 0...4 reads as the wand.
[[nodiscard]] model::MaskDocument readMaskDocument(const core_data_model::ManagedMaskDocument& record);
// Writes what differs, making or unlinking the crop and mask parts. managedObjectContextNotFound,
// insertNewObjectType.
void updateToolDocument(core_data_model::ManagedToolDocument& record, const model::ToolDocument& toolDocument);
void updateMaskDocument(core_data_model::ManagedMaskDocument& record, const model::MaskDocument& maskDocument);
// insertNewObjectType.
std::shared_ptr<core_data_model::ManagedToolDocument> insertToolDocument(
    const std::optional<model::ToolDocument>& toolDocument, platform::objectstore::Context& context);
std::shared_ptr<core_data_model::ManagedMaskDocument> insertMaskDocument(
    const model::MaskDocument& maskDocument, platform::objectstore::Context& context);

} // namespace persistent_store

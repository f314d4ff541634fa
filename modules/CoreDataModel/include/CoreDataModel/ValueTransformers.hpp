#pragma once

#include <platform/archive/ArchiveObject.hpp>
#include <platform/archive/ClassSet.hpp>
#include <platform/objectstore/ValueTransformer.hpp>

#include <any>
#include <memory>
#include <string_view>

namespace core_data_model {

// The names transformable attributes of the store model give their transformers.
namespace transformer_names {
inline constexpr std::string_view colorSerializer = "ColorSerializerValueTransformer";
inline constexpr std::string_view url = "NSURLValueTransformer";
inline constexpr std::string_view value = "NSValueValueTransformer";
inline constexpr std::string_view pdfPageTick = "PDFPageTickTransformer";
inline constexpr std::string_view color = "UIColorValueTransformer";
inline constexpr std::string_view fontDescriptor = "UIFontDescriptorValueTransformer";
} // namespace transformer_names

// A transformer that keeps the attribute's object as a platform::archive::ArchiveObject in memory and stores it
// as a keyed archive. Only objects of `allowedClasses` (or their subclasses, also inside arrays, dictionaries
// and sets) are written or read: encoding another object throws, and stored bytes that hold one, or that do
// not decode, read as null.
[[nodiscard]] platform::objectstore::ValueTransformer archivingTransformer(platform::archive::ClassSet allowedClasses);

// Registers the six transformers of the store model (and the archive classes they read) under their names.
void registerValueTransformers(platform::objectstore::ValueTransformerRegistry& registry);

// A registry holding the six, made once and shared by every store.
[[nodiscard]] std::shared_ptr<const platform::objectstore::ValueTransformerRegistry> valueTransformers();

// The archive object an attribute holds; nullptr when it holds nothing (or, which never happens for the
// transformers above, something else).
[[nodiscard]] const platform::archive::ArchiveObject* archiveObject(const std::any& object);

} // namespace core_data_model

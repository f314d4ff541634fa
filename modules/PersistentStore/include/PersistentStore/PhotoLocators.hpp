#pragma once

#include <Model/DataLocator.hpp>

#include <platform/photos/PhotoLibrary.hpp>

#include <QString>

#include <optional>

// Locators of photo-library items: a local identifier alone, or a cloud-identifier record (JSON with
// "cloudIdentifier" and "localIdentifier") where the library has cloud identifiers. Nothing here throws.
namespace persistent_store {

// The local identifier of a local-identifier locator, or the one inside a cloud-identifier record.
[[nodiscard]] std::optional<QString> localIdentifierOf(const model::DataLocator& locator);
// The cloud identifier of a cloud-identifier record.
[[nodiscard]] std::optional<QString> photoCloudIdentifierOf(const model::DataLocator& locator);
// A cloud-identifier locator when the library knows the item's cloud identifier, else the local identifier.
[[nodiscard]] model::DataLocator photoLibraryLocator(
    const QString& localIdentifier, platform::photos::PhotoLibrary& library);

} // namespace persistent_store

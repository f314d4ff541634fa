#include <PersistentStore/PhotoLocators.hpp>

#include <Model/DataLocatorCloudIdentifier.hpp>

namespace persistent_store {

namespace {

std::optional<model::DataLocatorCloudIdentifier> cloudRecord(const model::DataLocator& locator)
{
    if (locator.kind() != model::DataLocator::Kind::cloudIdentifier) {
        return std::nullopt;
    }
    return model::DataLocatorCloudIdentifier::fromJsonString(locator.value());
}

} // namespace

std::optional<QString> localIdentifierOf(const model::DataLocator& locator)
{
    if (locator.kind() == model::DataLocator::Kind::localIdentifier) {
        return locator.value();
    }
    if (const auto record = cloudRecord(locator)) {
        return record->localIdentifier;
    }
    return std::nullopt;
}

std::optional<QString> photoCloudIdentifierOf(const model::DataLocator& locator)
{
    if (const auto record = cloudRecord(locator)) {
        return record->cloudIdentifier;
    }
    return std::nullopt;
}

model::DataLocator photoLibraryLocator(const QString& localIdentifier, platform::photos::PhotoLibrary& library)
{
    if (library.supportsCloudIdentifiers()) {
        if (const std::optional<QString> cloud = library.cloudIdentifier(localIdentifier)) {
            if (const auto json = model::DataLocatorCloudIdentifier { *cloud, localIdentifier }.jsonString()) {
                return model::DataLocator::cloudIdentifier(*json);
            }
        }
    }
    return model::DataLocator::localIdentifier(localIdentifier);
}

} // namespace persistent_store

#include <DictionaryRepresentable/DictionaryErrors.hpp>
#include <DictionaryRepresentable/ElementDictionary.hpp>

#include "IdRecording.hpp"
#include "ValueForms.hpp"

#include <array>

namespace dictionary_representable {

namespace {

const QString locatorKey = QStringLiteral("locator");
const QString typeKey = QStringLiteral("type");

// The case names, at the kinds' positions.
const std::array<QString, model::DataLocator::kindCount> kindNames {
    QStringLiteral("localIdentifier"),
    QStringLiteral("resourceName"),
    QStringLiteral("assetDirectoryFilename"),
    QStringLiteral("applicationSupport"),
    QStringLiteral("cloudIdentifier"),
};

} // namespace

Dictionary dictionary(const model::DataLocator& locator)
{
    return forms::Builder()
        .string(locatorKey, locator.value())
        .string(typeKey, kindNames.at(static_cast<std::size_t>(locator.index())))
        .build();
}

model::DataLocator dataLocatorFromDictionary(const Dictionary& dictionary)
{
    using E = DataLocatorError;
    using X = DataLocatorException;
    QString locator = requireValue<X>(forms::string(dictionary, locatorKey), E::locatorNotFound);
    const QString type = requireValue<X>(forms::string(dictionary, typeKey), E::typeNotFound);
    for (std::size_t index = 0; index < kindNames.size(); ++index) {
        if (kindNames[index] == type) {
            return *model::DataLocator::fromIndex(static_cast<std::int64_t>(index), std::move(locator));
        }
    }
    throw X(E::typeUnknown);
}

} // namespace dictionary_representable

#pragma once

#include <platform/archive/ArchiveObject.hpp>

#include <QString>
#include <QUrl>
#include <QUuid>

#include <cstdint>
#include <optional>

// Typed reading of one looked-up value: a value of another type counts as absent.
namespace legacy_model::detail {

using platform::archive::ArchiveObject;

[[nodiscard]] std::optional<bool> boolValue(const ArchiveObject* object);
[[nodiscard]] std::optional<std::int64_t> integerValue(const ArchiveObject* object);
[[nodiscard]] std::optional<float> floatValue(const ArchiveObject* object);
[[nodiscard]] std::optional<double> doubleValue(const ArchiveObject* object);
[[nodiscard]] std::optional<QString> stringValue(const ArchiveObject* object);
[[nodiscard]] std::optional<QByteArray> dataValue(const ArchiveObject* object);
[[nodiscard]] std::optional<QUrl> urlValue(const ArchiveObject* object);
// Canonical hyphenated UUID text only.
[[nodiscard]] std::optional<QUuid> uuidValue(const ArchiveObject* object);
[[nodiscard]] const platform::archive::ObjectDictionary* dictionaryValue(const ArchiveObject* object);
// Every element a string-keyed dictionary, or nothing.
[[nodiscard]] std::optional<std::vector<const platform::archive::ObjectDictionary*>> dictionaryArrayValue(
    const ArchiveObject* object);

template <typename Geometry> [[nodiscard]] std::optional<Geometry> boxedValue(const ArchiveObject* object)
{
    const auto* boxed = object ? object->asBoxed<Geometry>() : nullptr;
    return boxed ? std::optional<Geometry>(*boxed) : std::nullopt;
}

} // namespace legacy_model::detail

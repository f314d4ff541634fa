#pragma once

#include <LegacyModel/LegacySourceModel.hpp>

#include <platform/archive/ArchiveObject.hpp>

#include <QUuid>

#include <initializer_list>
#include <memory>
#include <utility>

namespace legacy_migration::testing {

using platform::archive::ArchiveObject;

// A source built from its package dictionary, as the earlier generation wrote it.
inline std::shared_ptr<legacy_model::LegacySourceModel> packageSource(
    legacy_model::LegacySourceType type, std::initializer_list<std::pair<const char*, ArchiveObject>> keys)
{
    platform::archive::ObjectDictionary dictionary;
    dictionary.entries.emplace_back(
        ArchiveObject::string(QStringLiteral("type")), ArchiveObject::integer(static_cast<std::int64_t>(type)));
    dictionary.entries.emplace_back(ArchiveObject::string(QStringLiteral("uuid")),
        ArchiveObject::string(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    for (const auto& [key, value] : keys) {
        dictionary.entries.emplace_back(ArchiveObject::string(QString::fromLatin1(key)), value);
    }
    return legacy_model::LegacySourceModel::make(dictionary);
}

inline ArchiveObject seconds(double start, double duration)
{
    constexpr std::int32_t scale = 600;
    return legacy_model::dictionaryOf(legacy_model::LegacyMediaTimeRange {
        { static_cast<std::int64_t>(start * scale), scale, legacy_model::LegacyMediaTime::validFlag, 0 },
        { static_cast<std::int64_t>(duration * scale), scale, legacy_model::LegacyMediaTime::validFlag, 0 } });
}

inline ArchiveObject transformObject(double a, double b, double c, double d, double tx, double ty)
{
    platform::archive::ObjectDictionary matrix;
    const std::pair<const char*, double> entries[] { { "a", a }, { "b", b }, { "c", c }, { "d", d }, { "tx", tx },
        { "ty", ty } };
    for (const auto& [key, value] : entries) {
        matrix.entries.emplace_back(ArchiveObject::string(QString::fromLatin1(key)), ArchiveObject::real(value));
    }
    return ArchiveObject::dictionary(std::move(matrix));
}

} // namespace legacy_migration::testing

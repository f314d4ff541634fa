#pragma once

#include <LegacyModel/LegacyRecord.hpp>

#include <platform/archive/ArchiveObject.hpp>

#include <QUuid>

#include <initializer_list>
#include <memory>
#include <utility>

namespace legacy_model::testing {

using platform::archive::ArchiveObject;
using platform::archive::ObjectDictionary;

inline ArchiveObject text(const char* value)
{
    return ArchiveObject::string(QString::fromUtf8(value));
}

inline ObjectDictionary dictionary(std::initializer_list<std::pair<const char*, ArchiveObject>> entries)
{
    ObjectDictionary made;
    for (const auto& [key, value] : entries) {
        made.entries.emplace_back(text(key), value);
    }
    return made;
}

inline ArchiveObject object(ObjectDictionary value)
{
    return ArchiveObject::dictionary(std::move(value));
}

inline ArchiveObject array(std::initializer_list<ArchiveObject> elements)
{
    return ArchiveObject::array(elements);
}

inline ArchiveObject uuidText(const QUuid& uuid)
{
    return ArchiveObject::string(uuid.toString(QUuid::WithoutBraces));
}

inline std::shared_ptr<LegacyRecord> record(
    const char* entity, std::initializer_list<std::pair<const char*, ArchiveObject>> attributes)
{
    auto made = std::make_shared<LegacyRecord>(QString::fromLatin1(entity));
    for (const auto& [key, value] : attributes) {
        made->setAttribute(QString::fromLatin1(key), value);
    }
    return made;
}

inline LegacyRecordSet ordered(std::initializer_list<std::shared_ptr<const LegacyRecord>> records)
{
    return { true, records };
}

inline LegacyRecordSet unordered(std::initializer_list<std::shared_ptr<const LegacyRecord>> records)
{
    return { false, records };
}

} // namespace legacy_model::testing

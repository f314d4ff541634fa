#include <LegacyModel/LegacyRecord.hpp>

namespace legacy_model {

const platform::archive::ArchiveObject* LegacyRecord::attribute(const QString& name) const
{
    const auto found = attributes_.find(name);
    return found == attributes_.end() ? nullptr : &found->second;
}

const LegacyRecord* LegacyRecord::toOne(const QString& name) const
{
    const auto found = relationships_.find(name);
    if (found == relationships_.end()) {
        return nullptr;
    }
    const auto* record = std::get_if<std::shared_ptr<const LegacyRecord>>(&found->second);
    return record ? record->get() : nullptr;
}

const LegacyRecordSet* LegacyRecord::toMany(const QString& name) const
{
    const auto found = relationships_.find(name);
    return found == relationships_.end() ? nullptr : std::get_if<LegacyRecordSet>(&found->second);
}

void LegacyRecord::setAttribute(const QString& name, platform::archive::ArchiveObject value)
{
    attributes_.insert_or_assign(name, std::move(value));
}

void LegacyRecord::setRelationship(const QString& name, Relationship value)
{
    relationships_.insert_or_assign(name, std::move(value));
}

} // namespace legacy_model

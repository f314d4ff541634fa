#pragma once

#include <platform/archive/ArchiveObject.hpp>

#include <QString>

#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace legacy_model {

class LegacyRecord;

// The records of a to-many relationship; `ordered` tells an ordered set from an unordered one.
struct LegacyRecordSet {
    bool ordered = false;
    std::vector<std::shared_ptr<const LegacyRecord>> records;
};

// One record of the earlier generation's store: its entity, its attributes as plain values (numbers, strings,
// data, dates, URLs, colours, boxed geometry) and its relationships.
class LegacyRecord {
public:
    using Relationship = std::variant<std::shared_ptr<const LegacyRecord>, LegacyRecordSet>;

    explicit LegacyRecord(QString entityName)
        : entityName_(std::move(entityName))
    {
    }

    [[nodiscard]] const QString& entityName() const { return entityName_; }

    // The value of an attribute, or nullptr when the record has none.
    [[nodiscard]] const platform::archive::ArchiveObject* attribute(const QString& name) const;
    // The record of a to-one relationship, or nullptr.
    [[nodiscard]] const LegacyRecord* toOne(const QString& name) const;
    // The records of a to-many relationship, or nullptr.
    [[nodiscard]] const LegacyRecordSet* toMany(const QString& name) const;

    void setAttribute(const QString& name, platform::archive::ArchiveObject value);
    void setRelationship(const QString& name, Relationship value);

private:
    QString entityName_;
    std::map<QString, platform::archive::ArchiveObject> attributes_;
    std::map<QString, Relationship> relationships_;
};

} // namespace legacy_model

#pragma once

#include <QMetaType>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace platform::cloud {

// A file held by a record. Reading it needs its local file, which a store may fail to provide.
struct Asset {
    std::optional<QString> localFile;

    friend bool operator==(const Asset&, const Asset&) = default;
};

// A record's name inside a zone of a database.
struct RecordID {
    QString recordName;
    QString zoneName = QStringLiteral("_defaultZone");

    friend bool operator==(const RecordID&, const RecordID&) = default;
};

// A field that names another record, with the action the service applies to the holder when the named record
// goes (kept and written back; the folder store does not act on it). Two references are equal when they name
// the same record, whatever their actions.
struct Reference {
    enum class Action { none, deleteSelf };

    RecordID recordID;
    Action action = Action::none;

    friend bool operator==(const Reference& a, const Reference& b) { return a.recordID == b.recordID; }
};

// The value of one field, of one of the store's field types.
using FieldValue = std::variant<QString, std::int64_t, double, QDateTime, QByteArray, Asset, QStringList,
    std::vector<QByteArray>, std::vector<Asset>, Reference>;

// One record: its type, its name and the fields that were asked for.
class Record {
public:
    Record() = default;
    Record(QString recordType, RecordID recordID)
        : recordType_(std::move(recordType))
        , recordID_(std::move(recordID))
    {
    }

    [[nodiscard]] const QString& recordType() const { return recordType_; }
    [[nodiscard]] const RecordID& recordID() const { return recordID_; }
    [[nodiscard]] const std::map<QString, FieldValue>& fields() const { return fields_; }

    void set(const QString& key, FieldValue value) { fields_.insert_or_assign(key, std::move(value)); }
    void remove(const QString& key) { fields_.erase(key); }
    // Keeps only the named fields.
    void keepOnly(const QStringList& keys);

    // The field's value when it is present and of type T; a value of another type counts as missing.
    template <typename T> [[nodiscard]] std::optional<T> value(const QString& key) const
    {
        const auto found = fields_.find(key);
        if (found == fields_.end()) {
            return std::nullopt;
        }
        if (const T* typed = std::get_if<T>(&found->second)) {
            return *typed;
        }
        return std::nullopt;
    }

    friend bool operator==(const Record&, const Record&) = default;

private:
    QString recordType_;
    RecordID recordID_;
    std::map<QString, FieldValue> fields_;
};

} // namespace platform::cloud

// A reference is the argument of a predicate such as "propId == %@".
Q_DECLARE_METATYPE(platform::cloud::Reference)

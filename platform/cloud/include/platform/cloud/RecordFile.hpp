#pragma once

#include <platform/cloud/Record.hpp>

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>

namespace platform::cloud {

// The JSON form of a record in a folder store: {"recordType": ..., "fields": {name: {kind: value}}} with the
// kinds "string", "int", "double", "date" (ISO 8601), "bytes" (base64), "asset" (a file name in the record's
// folder), "strings", "bytesList" and "assets". Asset files are named by bare names; one that does not exist
// is an asset without a local file.

// Throws CloudException(recordUnreadable) for malformed text, unknown kinds or values of the wrong type, and
// CloudException(invalidName) for an asset name that is not a bare file name.
[[nodiscard]] Record readRecord(const QByteArray& json, const QString& recordFolder, const RecordID& recordID);

// What an asset field's value names, as an asset. Throws CloudException.
using AssetReader = std::function<Asset(const QJsonValue&)>;

// The same form as an object already parsed, its assets read by `readAsset`. Throws as readRecord.
[[nodiscard]] Record readRecordObject(const QJsonObject& object, const RecordID& recordID, const AssetReader& readAsset);

// One value in the form of a field ({kind: value}); an asset becomes its file's name.
[[nodiscard]] QJsonObject writeFieldValue(const FieldValue& value);

// The record's fields in the same form; asset fields become their files' names (the caller places the files
// beside it).
[[nodiscard]] QByteArray writeRecord(const Record& record);

} // namespace platform::cloud

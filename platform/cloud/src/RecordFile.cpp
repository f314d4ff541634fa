#include <platform/cloud/CloudError.hpp>
#include <platform/cloud/RecordFile.hpp>

#include <platform/files/CheckedPath.hpp>
#include <platform/files/FilesError.hpp>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform::cloud {
namespace {

[[noreturn]] void unreadable(const QString& detail)
{
    throw CloudException(CloudError::recordUnreadable, detail);
}

Asset readAssetFile(const QJsonValue& value, const QString& folder)
{
    if (!value.isString()) {
        unreadable(QStringLiteral("an asset is not a file name"));
    }
    QString path;
    try {
        path = files::checkedJoin(folder, value.toString());
    } catch (const files::FilesException& error) {
        throw CloudException(CloudError::invalidName, std::string(error.what()));
    }
    if (!QFileInfo(path).isFile()) {
        return Asset {};
    }
    return Asset { path };
}

QByteArray readBytes(const QJsonValue& value)
{
    if (!value.isString()) {
        unreadable(QStringLiteral("bytes are not base64 text"));
    }
    auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        unreadable(QStringLiteral("bytes are not base64 text"));
    }
    return *decoded;
}

QJsonArray readArray(const QJsonValue& value)
{
    if (!value.isArray()) {
        unreadable(QStringLiteral("a list is not an array"));
    }
    return value.toArray();
}

FieldValue readValue(const QString& kind, const QJsonValue& value, const AssetReader& readAsset)
{
    if (kind == QLatin1String("string")) {
        if (!value.isString()) {
            unreadable(QStringLiteral("a string is not text"));
        }
        return value.toString();
    }
    if (kind == QLatin1String("int")) {
        const double number = value.toDouble();
        if (!value.isDouble() || number != static_cast<double>(static_cast<std::int64_t>(number))) {
            unreadable(QStringLiteral("an int is not a whole number"));
        }
        return static_cast<std::int64_t>(number);
    }
    if (kind == QLatin1String("double")) {
        if (!value.isDouble()) {
            unreadable(QStringLiteral("a double is not a number"));
        }
        return value.toDouble();
    }
    if (kind == QLatin1String("date")) {
        const QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        if (!value.isString() || !date.isValid()) {
            unreadable(QStringLiteral("a date is not ISO 8601 text"));
        }
        return date;
    }
    if (kind == QLatin1String("bytes")) {
        return readBytes(value);
    }
    if (kind == QLatin1String("asset")) {
        return readAsset(value);
    }
    if (kind == QLatin1String("strings")) {
        QStringList strings;
        for (const auto& element : readArray(value)) {
            if (!element.isString()) {
                unreadable(QStringLiteral("a string list holds something else"));
            }
            strings.append(element.toString());
        }
        return strings;
    }
    if (kind == QLatin1String("bytesList")) {
        std::vector<QByteArray> list;
        for (const auto& element : readArray(value)) {
            list.push_back(readBytes(element));
        }
        return list;
    }
    if (kind == QLatin1String("assets")) {
        std::vector<Asset> list;
        for (const auto& element : readArray(value)) {
            list.push_back(readAsset(element));
        }
        return list;
    }
    if (kind == QLatin1String("reference")) {
        const QJsonObject object = value.toObject();
        const QJsonValue name = object.value(QStringLiteral("recordName"));
        const QJsonValue zone = object.value(QStringLiteral("zoneName"));
        const QString action = object.value(QStringLiteral("action")).toString();
        if (!value.isObject() || !name.isString() || name.toString().isEmpty() || !zone.isString()
            || (action != QLatin1String("none") && action != QLatin1String("deleteSelf"))) {
            unreadable(QStringLiteral("a reference needs a record name, a zone and an action"));
        }
        return Reference { RecordID { name.toString(), zone.toString() },
            action == QLatin1String("deleteSelf") ? Reference::Action::deleteSelf : Reference::Action::none };
    }
    unreadable(QStringLiteral("unknown field kind ") + kind);
}

QJsonValue assetName(const Asset& asset)
{
    return asset.localFile ? QJsonValue(QFileInfo(*asset.localFile).fileName()) : QJsonValue(QString());
}

} // namespace

QJsonObject writeFieldValue(const FieldValue& value)
{
    return std::visit(
        [](const auto& typed) -> QJsonObject {
            using T = std::decay_t<decltype(typed)>;
            if constexpr (std::is_same_v<T, QString>) {
                return { { QStringLiteral("string"), typed } };
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return { { QStringLiteral("int"), static_cast<double>(typed) } };
            } else if constexpr (std::is_same_v<T, double>) {
                return { { QStringLiteral("double"), typed } };
            } else if constexpr (std::is_same_v<T, QDateTime>) {
                return { { QStringLiteral("date"), typed.toUTC().toString(Qt::ISODateWithMs) } };
            } else if constexpr (std::is_same_v<T, QByteArray>) {
                return { { QStringLiteral("bytes"), QString::fromLatin1(typed.toBase64()) } };
            } else if constexpr (std::is_same_v<T, Asset>) {
                return { { QStringLiteral("asset"), assetName(typed) } };
            } else if constexpr (std::is_same_v<T, QStringList>) {
                return { { QStringLiteral("strings"), QJsonArray::fromStringList(typed) } };
            } else if constexpr (std::is_same_v<T, Reference>) {
                return { { QStringLiteral("reference"),
                    QJsonObject { { QStringLiteral("recordName"), typed.recordID.recordName },
                        { QStringLiteral("zoneName"), typed.recordID.zoneName },
                        { QStringLiteral("action"),
                            typed.action == Reference::Action::deleteSelf ? QStringLiteral("deleteSelf")
                                                                           : QStringLiteral("none") } } } };
            } else if constexpr (std::is_same_v<T, std::vector<QByteArray>>) {
                QJsonArray array;
                for (const auto& bytes : typed) {
                    array.append(QString::fromLatin1(bytes.toBase64()));
                }
                return { { QStringLiteral("bytesList"), array } };
            } else {
                QJsonArray array;
                for (const auto& asset : typed) {
                    array.append(assetName(asset));
                }
                return { { QStringLiteral("assets"), array } };
            }
        },
        value);
}

Record readRecord(const QByteArray& json, const QString& recordFolder, const RecordID& recordID)
{
    QJsonParseError parseError {};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        unreadable(QStringLiteral("not a JSON object"));
    }
    return readRecordObject(document.object(), recordID,
        [&recordFolder](const QJsonValue& value) { return readAssetFile(value, recordFolder); });
}

Record readRecordObject(const QJsonObject& object, const RecordID& recordID, const AssetReader& readAsset)
{
    if (!object.value(QStringLiteral("recordType")).isString() || !object.value(QStringLiteral("fields")).isObject()) {
        unreadable(QStringLiteral("no record type or fields"));
    }
    Record record(object.value(QStringLiteral("recordType")).toString(), recordID);
    const QJsonObject fields = object.value(QStringLiteral("fields")).toObject();
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        const QJsonObject typed = field.value().toObject();
        if (!field.value().isObject() || typed.size() != 1) {
            unreadable(QStringLiteral("field ") + field.key() + QStringLiteral(" has no single kind"));
        }
        record.set(field.key(), readValue(typed.begin().key(), typed.begin().value(), readAsset));
    }
    return record;
}

QByteArray writeRecord(const Record& record)
{
    QJsonObject fields;
    for (const auto& [key, value] : record.fields()) {
        fields.insert(key, writeFieldValue(value));
    }
    const QJsonObject object { { QStringLiteral("recordType"), record.recordType() },
        { QStringLiteral("fields"), fields } };
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

} // namespace platform::cloud

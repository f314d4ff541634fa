#include <Model/DataLocatorCloudIdentifier.hpp>

#include <QJsonDocument>
#include <QJsonObject>

namespace model {

using namespace Qt::StringLiterals;

namespace {
const QString cloudIdentifierKey = u"cloudIdentifier"_s;
const QString localIdentifierKey = u"localIdentifier"_s;
} // namespace

std::optional<QString> DataLocatorCloudIdentifier::jsonString() const
{
    const QJsonObject object { { cloudIdentifierKey, cloudIdentifier }, { localIdentifierKey, localIdentifier } };
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<DataLocatorCloudIdentifier> DataLocatorCloudIdentifier::fromJsonString(const QString& jsonString)
{
    const QByteArray utf8 = jsonString.toUtf8();
    // A lone surrogate is replaced on conversion; such a text is refused rather than read altered.
    if (QString::fromUtf8(utf8) != jsonString) {
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    const QJsonValue cloud = object.value(cloudIdentifierKey);
    const QJsonValue local = object.value(localIdentifierKey);
    if (!cloud.isString() || !local.isString()) {
        return std::nullopt;
    }
    return DataLocatorCloudIdentifier { cloud.toString(), local.toString() };
}

void DataLocatorCloudIdentifier::hash(platform::hashing::Hasher& hasher) const
{
    hasher.combine(cloudIdentifier.toStdString());
    hasher.combine(localIdentifier.toStdString());
}

} // namespace model

#include <AppFeature/UserActivity.hpp>

#include <Common/Names.hpp>

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace app_feature {

namespace {

const QString activityTypeKey = QStringLiteral("activityType");
const QString userInfoKey = QStringLiteral("userInfo");

QString uriKey()
{
    return QString(common::StateRestorationKey::compositionDocumentURI);
}

} // namespace

QByteArray UserActivity::toJson() const
{
    QJsonObject root;
    root.insert(activityTypeKey, activityType);
    if (userInfo) {
        QVariantMap entries = *userInfo;
        if (const QVariant uri = entries.value(uriKey()); uri.metaType() == QMetaType::fromType<QUrl>()) {
            entries.insert(uriKey(), uri.toUrl().toString());
        }
        root.insert(userInfoKey, QJsonObject::fromVariantMap(entries));
    }
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<UserActivity> UserActivity::fromJson(const QByteArray& bytes)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    if (!root.value(activityTypeKey).isString()) {
        return std::nullopt;
    }
    UserActivity activity;
    activity.activityType = root.value(activityTypeKey).toString();
    if (const QJsonValue info = root.value(userInfoKey); info.isObject()) {
        QVariantMap entries = info.toObject().toVariantMap();
        if (const QVariant uri = entries.value(uriKey()); uri.metaType() == QMetaType::fromType<QString>()) {
            const QUrl url(uri.toString(), QUrl::StrictMode);
            if (url.isValid()) {
                entries.insert(uriKey(), url);
            }
        }
        activity.userInfo = std::move(entries);
    }
    return activity;
}

} // namespace app_feature

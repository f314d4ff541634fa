#include "App/ActivityFile.hpp"

#include <Common/DebugLog.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace app {

namespace {

// Far more than any activity: a larger file is not one of ours.
constexpr qint64 largestActivityFile = 1 << 20;

} // namespace

std::optional<app_feature::UserActivity> readActivityFile(const QString& path)
{
    QFile file(path);
    if (file.size() > largestActivityFile || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    std::optional<app_feature::UserActivity> activity = app_feature::UserActivity::fromJson(file.readAll());
    if (!activity || activity->activityType != app_feature::mainActivityType) {
        return std::nullopt;
    }
    return activity;
}

bool writeActivityFile(const QString& path, const app_feature::UserActivity& activity)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    const QByteArray bytes = activity.toJson();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        common::debugLog(common::DLogWarningLevel::error,
            QStringLiteral("ERROR: the open screens cannot be saved: ") + file.errorString());
        return false;
    }
    return true;
}

} // namespace app
